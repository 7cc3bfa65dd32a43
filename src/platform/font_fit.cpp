#include "platform/font_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/controls.h"
#include "platform/visibility.h"
#include "platform/wrap_button.h"

namespace voran {

bool ShowsTexts(const QWidget* c) {
    if (auto* l = qobject_cast<const QLabel*>(c)) return l->pixmap().isNull();
    return qobject_cast<const QPushButton*>(c) || qobject_cast<const QCheckBox*>(c) ||
           qobject_cast<const QRadioButton*>(c) || qobject_cast<const QGroupBox*>(c) ||
           qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c);
}

namespace {

// The texts a control shows, for its font to fit: a caption, a button's,
// an option's or a frame's title, the entries of a list, a box's text while
// it is the program's (a box the user types into scrolls), and the texts
// MakeRoomFor gave it. Nothing for a control of another kind: its font
// takes the height factor.
std::optional<QStringList> TextsOf(const QWidget* c) {
    if (!ShowsTexts(c)) return std::nullopt;
    QStringList texts = c->property(kRoomFor).toStringList();
    if (auto* l = qobject_cast<const QLabel*>(c)) {
        QString text = l->text();
        if (l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        texts << text;
    } else if (qobject_cast<const QPushButton*>(c) || qobject_cast<const QCheckBox*>(c) ||
               qobject_cast<const QRadioButton*>(c)) {
        texts << static_cast<const QAbstractButton*>(c)->text();
    } else if (auto* g = qobject_cast<const QGroupBox*>(c)) {
        texts << g->title();
    } else if (auto* box = qobject_cast<const QLineEdit*>(c)) {
        if (!box->isModified()) texts << box->text();
    } else if (auto* list = qobject_cast<const QComboBox*>(c)) {
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        if (list->isEditable() && !list->lineEdit()->isModified()) texts << list->currentText();
    }
    texts.removeAll(QString());
    return texts;
}

// A text's room on one line at a font: its width (its advance, or the
// whole pixels its layout takes where those are more) and its height.
struct TextExtent {
    int width = 0, height = 0;
};

TextExtent ExtentOf(const QFontMetrics& m, const QString& t) {
    const QSize r = m.size(Qt::TextShowMnemonic, t);
    return {std::max(r.width(), m.horizontalAdvance(t)), std::max(r.height(), m.height())};
}

// The extents of texts at a font that every fit asks for again (a caption
// at its designed font), kept between fits: `font` with its key.
struct KeptFont {
    QFont font;
    QString key;
    explicit KeptFont(const QFont& f) : font(f), key(f.key() + QChar(0)) {}
};

TextExtent KeptExtentOf(const KeptFont& font, const QString& t) {
    static QHash<QString, TextExtent> kept;
    const QString key = font.key + t;
    if (auto it = kept.constFind(key); it != kept.constEnd()) return *it;
    if (kept.size() > 4096) kept.clear();
    return kept[key] = ExtentOf(QFontMetrics(font.font), t);
}

// How much the room a need has exceeds it, as the factor room / need: at 1
// or more the need is met.
double Headroom(double room, double need) {
    if (need > 0) return room / need;
    return room >= need ? HUGE_VAL : -HUGE_VAL;
}

// The room a label gives its text when it is `size` large, its font's
// metrics `fm`: inside its frame and margin; a framed label also indents its
// text from the frame on the side it is aligned to, as it paints it.
QRect CaptionRoom(const QLabel* l, const QSize& size, const QFontMetrics& fm) {
    const QRect now = l->contentsRect();
    QRect room = QRect(QPoint(), size)
                     .adjusted(now.left(), now.top(), now.right() + 1 - l->width(),
                               now.bottom() + 1 - l->height());
    room.adjust(l->margin(), l->margin(), -l->margin(), -l->margin());
    const int indent = l->indent() >= 0 ? l->indent()
                       : l->frameWidth() > 0
                           ? fm.horizontalAdvance(QLatin1Char('x')) / 2 - l->margin()
                           : 0;
    if (indent > 0) {
        if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) room.setWidth(room.width() - indent);
        if (l->alignment() & (Qt::AlignTop | Qt::AlignBottom))
            room.setHeight(room.height() - indent);
    }
    return room;
}

// How far `texts` show whole in `c` at `font` when it is `size` large, as
// the least headroom of their needs (they do at 1 or more): each on its line
// in the room the control gives it, or, where the control wraps its
// caption, wrapped with no word wider than the room and no more lines than
// its height holds. Text widths grow nearly in proportion to the font, so
// the headroom also tells about how much larger the font could be.
double TextsHeadroom(const QWidget* c, const QStringList& texts, const QFont& font,
                     const QSize& size, const FontGrowth& growth) {
    const QFontMetrics fm(font);
    const QRect whole(QPoint(), size);
    std::vector<TextExtent> extents;
    extents.reserve(texts.size());
    // At the designed font, as at every fit before.
    const bool designed = font.pointSizeF() == growth.designedPoints;
    const std::optional<KeptFont> kept = designed ? std::optional<KeptFont>(font) : std::nullopt;
    for (const QString& t : texts)
        extents.push_back(kept ? KeptExtentOf(*kept, t) : ExtentOf(fm, t));
    auto onOneLine = [&](const QRect& room) {
        double least = HUGE_VAL;
        for (const TextExtent& e : extents)
            least = std::min(
                {least, Headroom(room.width(), e.width), Headroom(room.height(), e.height)});
        return least;
    };
    auto wrapped = [&](const QRect& room, Qt::Alignment align) {
        double least = HUGE_VAL;
        for (const QString& t : texts) {
            const QRect r =
                fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                int(align) | Qt::TextWordWrap | Qt::TextShowMnemonic, t);
            least = std::min(
                {least, Headroom(room.width(), r.width()), Headroom(room.height(), r.height())});
        }
        return least;
    };
    const QStyle* style = c->style();
    if (auto* l = qobject_cast<const QLabel*>(c)) {
        const QRect room = CaptionRoom(l, size, fm);
        if (l->wordWrap()) return wrapped(room, l->alignment());
        double least = onOneLine(room);
        // A caption keeps beside its text the spare room it had at the
        // designed size, grown with its font, up to a blank: captions side
        // by side never run into one another.
        if (growth.designedPoints <= 0 || !growth.designed.isValid()) return least;
        QFont designedFont = font;
        designedFont.setPointSizeF(growth.designedPoints);
        const KeptFont keptDesigned(designedFont);
        const int designedRoom = room.width() - (size.width() - growth.designed.width());
        const double scale = font.pointSizeF() / growth.designedPoints;
        const int blank = fm.horizontalAdvance(QLatin1Char(' '));
        for (std::size_t i = 0; i < extents.size(); ++i) {
            const int designedWidth = KeptExtentOf(keptDesigned, texts[int(i)]).width;
            const double had = std::max(0, designedRoom - designedWidth) * scale;
            const double keep = std::min<double>(blank, had);
            least = std::min(least, Headroom(room.width(), extents[i].width + keep));
        }
        return least;
    }
    if (auto* b = qobject_cast<const QPushButton*>(c)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.rect = whole;
        opt.text = b->text();
        QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        if (!b->icon().isNull()) room.setLeft(room.left() + b->iconSize().width() + 4);
        return qobject_cast<const WrapButton*>(c) ? wrapped(room, Qt::AlignCenter)
                                                  : onOneLine(room);
    }
    if (qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c)) {
        const bool check = qobject_cast<const QCheckBox*>(c);
        const int indicator = style->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                                       : QStyle::PM_ExclusiveIndicatorWidth,
                                                 nullptr, c) +
                              style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                                       : QStyle::PM_RadioButtonLabelSpacing,
                                                 nullptr, c);
        return onOneLine(whole.adjusted(indicator, 0, 0, 0));
    }
    // A frame's title stands clear of its corners.
    if (qobject_cast<const QGroupBox*>(c)) return onOneLine(whole.adjusted(4, 0, -4, 0));
    if (auto* box = qobject_cast<const QLineEdit*>(c)) {
        double least = Headroom(size.height() - 2, fm.height());
        for (const QString& t : texts)
            least = std::min(least, Headroom(size.width(), BoxWidthFor(box, t, fm)));
        return least;
    }
    if (auto* list = qobject_cast<const QComboBox*>(c)) {
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        opt.rect = whole;
        opt.editable = list->isEditable();
        opt.frame = list->hasFrame();
        const QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list);
        // The entry's text a few pixels inside the field, and clear of the arrow.
        const int arrow = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        return onOneLine(field.intersected(whole.adjusted(0, 1, -arrow - 6, -1)));
    }
    return HUGE_VAL;
}

// The points a control's font takes: as many as `growth` allows, as far as
// its texts still fit it at `size` (the largest size they fit to a tenth of
// a point, halving the range between its least and grown points), and never
// fewer than its least.
double FittingPoints(const QWidget* c, QStringList texts, const FontGrowth& growth,
                     const QSize& size) {
    if (growth.grown <= growth.least) return growth.least;
    if (texts.isEmpty()) return growth.grown;
    QFont f = c->font();
    // Of a long list of entries only the widest at the designed font can be
    // the widest at another: glyph widths round to other pixels at other
    // sizes, but not by a fifth of a text.
    if (texts.size() > 8 && growth.designedPoints > 0) {
        QFont designedFont = f;
        designedFont.setPointSizeF(growth.designedPoints);
        const KeptFont designed(designedFont);
        std::vector<int> widths;
        for (const QString& t : texts)
            widths.push_back(KeptExtentOf(designed, t).width);
        const int widest = *std::max_element(widths.begin(), widths.end());
        QStringList widestTexts;
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (widths[i] * 5 >= widest * 4) widestTexts << texts[int(i)];
        texts = std::move(widestTexts);
    }
    // The texts fit at every size up to `fitting` and at none from `failing`.
    double fitting = -HUGE_VAL, failing = HUGE_VAL;
    auto measure = [&](double points) {
        f.setPointSizeF(points);
        const double headroom = TextsHeadroom(c, texts, f, size, growth);
        if (headroom >= 1)
            fitting = std::max(fitting, points);
        else
            failing = std::min(failing, points);
        return headroom;
    };
    auto fits = [&](double points) {
        if (points <= fitting) return true;
        if (points >= failing) return false;
        return measure(points) >= 1;
    };
    // Where the texts stop fitting, told by their headroom at the designed
    // font (measured once for all sizes) and then at that guess; a
    // measurement just below and just above it answers most of the halvings.
    if (growth.designedPoints > 0) {
        QFont designed = f;
        designed.setPointSizeF(growth.designedPoints);
        double guess = growth.designedPoints * TextsHeadroom(c, texts, designed, size, growth);
        if (guess > growth.least && guess < growth.grown) guess *= measure(guess);
        constexpr double kNear = 0.02;
        if (guess - kNear > growth.least && guess + kNear < growth.grown) {
            measure(guess - kNear);
            measure(guess + kNear);
        }
    }
    if (fits(growth.grown)) return growth.grown;
    double lo = growth.least, hi = growth.grown;
    while (hi - lo > 0.1) {
        const double mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

// Whether the user has typed into box `c` since the program last wrote it.
bool Typed(const QWidget* c) {
    if (auto* box = qobject_cast<const QLineEdit*>(c)) return box->isModified();
    if (auto* list = qobject_cast<const QComboBox*>(c))
        return list->isEditable() && list->lineEdit()->isModified();
    return false;
}

// Where `text`, wrapped at `width` in `font` as a label paints it, breaks
// inside a word (a line may end after a dash, as in "-->"): the width up to
// the last blank of the first line so cut, at which that line breaks at the
// blank instead; 0 where every line ends at a blank or the text's end, or
// where the cut word starts its line.
int WidthToBreakAtABlank(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int narrower = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int start = line.textStart(), end = start + line.textLength();
        if (end >= text.size() || text[end - 1].isSpace() || text[end].isSpace()) continue;
        const int blank = text.lastIndexOf(QLatin1Char(' '), end - 1);
        if (blank > start) narrower = static_cast<int>(std::ceil(line.cursorToX(blank)));
        break;
    }
    layout.endLayout();
    return narrower;
}

} // namespace

void SetPoints(QWidget* c, double points) {
    if (c->font().pointSizeF() == points) return;
    QFont f = c->font();
    f.setPointSizeF(points);
    c->setFont(f);
}

void BreakAtBlanks(QLabel* l) {
    if (!l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return;
    const QFontMetrics fm(l->font());
    const QRect room = CaptionRoom(l, l->size(), fm);
    int width = room.width();
    // Each narrowing moves a cut word to the next line; a few at most.
    for (int k = 0; k < 8; ++k) {
        const int narrower = WidthToBreakAtABlank(l->text(), l->font(), width);
        if (narrower <= 0 || narrower >= width) break;
        width = narrower;
    }
    if (width == room.width() || WidthToBreakAtABlank(l->text(), l->font(), width) > 0) return;
    const QRect lines = fm.boundingRect(QRect(0, 0, width, 100000),
                                        int(l->alignment()) | Qt::TextWordWrap, l->text());
    if (lines.height() > room.height()) return;
    QRect g = l->geometry();
    const int less = room.width() - width;
    if (l->alignment() & Qt::AlignRight)
        g.setLeft(g.left() + less);
    else if (l->alignment() & Qt::AlignHCenter)
        g.adjust(less / 2, 0, -(less - less / 2), 0);
    else
        g.setRight(g.right() - less);
    l->setGeometry(g);
}

FontFit& FontFit::Of(QWidget* control) {
    for (QObject* child : control->children())
        if (auto* fit = dynamic_cast<FontFit*>(child)) return *fit;
    return *new FontFit(control);
}

FontFit::FontFit(QWidget* control) : QObject(control) { control->installEventFilter(this); }

void FontFit::fit(const FontGrowth& growth, const QSize& size,
                  std::shared_ptr<const FontGroup> group) {
    growth_ = growth;
    group_ = std::move(group);
    fitted_.clear();
    refit(size, !group_);
}

void FontFit::ShowGroup(const FontGroup& group) {
    for (const QPointer<FontFit>& m : group)
        if (m) return m->showGroup();
}

bool FontFit::eventFilter(QObject* watched, QEvent* e) {
    if (watched != parent()) return false;
    if (e->type() == QEvent::Paint) refit(control()->size());
    // A control of a group shown again counts in it again.
    if (e->type() == QEvent::Show) showGroup();
    return false;
}

void FontFit::refit(const QSize& size, bool show) {
    // An editor floated over a cell since writes in its grid's font.
    if (growth_.grown <= 0 || IsFloating(control())) return;
    QStringList texts = TextsOf(control()).value_or(QStringList());
    // A box the user types into keeps the font fitted to the program's
    // text in it: what is typed scrolls, as it does in a box not grown.
    if (Typed(control()) && programTexts_)
        texts = *programTexts_;
    else
        programTexts_ = texts;
    const QString key =
        texts.join(QChar(0)) + QStringLiteral("|%1x%2").arg(size.width()).arg(size.height());
    if (key == fitted_) return;
    fitted_ = key;
    points_ = FittingPoints(control(), texts, growth_, size);
    if (show) showGroup();
}

void FontFit::showGroup() {
    if (!group_) {
        if (points_ > 0) SetPoints(control(), points_);
        return;
    }
    auto counts = [](const QPointer<FontFit>& m) {
        return m && m->points_ > 0 && !IsFloating(m->control());
    };
    double points = HUGE_VAL;
    for (const QPointer<FontFit>& m : *group_)
        if (counts(m) && !m->control()->isHidden()) points = std::min(points, m->points_);
    if (points == HUGE_VAL) return;
    for (const QPointer<FontFit>& m : *group_)
        if (counts(m)) SetPoints(m->control(), points);
}

} // namespace voran
