// The checks the window walks make on each window and dialog they open: its
// controls' texts whole in the program's fonts, no control over another, the
// texts a picture draws inside it and clear of one another, the window inside
// its work area; and the dialogs the windows open themselves, opened from
// them.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "optimize/gui/optimize_window.h"
#include "optimize/optimizer_model.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/grid.h"
#include "platform/shapes.h"
#include "platform/wrap_button.h"
#include "program_fixture.h"

namespace voran::test {

inline std::string Where(const QWidget* w) {
    std::string path;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        path = p->objectName().toStdString() + (path.empty() ? "" : "/" + path);
    return path;
}

// The room a control leaves its text, and the text, or no text to check.
struct TextRoom {
    QString text;
    int width = 0, height = 0;
};

inline std::optional<TextRoom> RoomFor(const QWidget* w) {
    const QStyle* s = w->style();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return std::nullopt;
        QString text = l->text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        const QRect r = l->contentsRect();
        return TextRoom{text, r.width() - 2 * l->margin(), r.height() - 2 * l->margin()};
    }
    if (qobject_cast<const WrapButton*>(w)) return std::nullopt; // checked wrapped, below
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect r = s->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return TextRoom{b->text(), r.width() - icon, r.height()};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        auto* b = static_cast<const QAbstractButton*>(w);
        if (b->text().isEmpty()) return std::nullopt;
        const bool check = qobject_cast<const QCheckBox*>(w);
        const int indicator =
            s->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                           nullptr, w) +
            s->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                 : QStyle::PM_RadioButtonLabelSpacing,
                           nullptr, w);
        return TextRoom{b->text(), b->width() - indicator, b->height()};
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty()) return std::nullopt;
        return TextRoom{g->title(), g->width() - 8, g->height()};
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) // the height a line of text needs
        return TextRoom{QStringLiteral("0"), e->width(), e->height() - 2};
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        const int arrow = s->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
        return TextRoom{c->currentText().isEmpty() ? QStringLiteral("0") : c->currentText(),
                        c->width() - arrow - 6, c->height() - 2};
    }
    return std::nullopt;
}

inline bool IsDecoration(const QWidget* w) {
    return qobject_cast<const Shape*>(w) || qobject_cast<const LineShape*>(w) ||
           w->property("voranFormScrollBar").toBool() || w->objectName().isEmpty() ||
           w->objectName().startsWith(QLatin1String("qt_"));
}

inline bool IsCarried(const QString& family) {
    return family == QLatin1String(kSansFamily) || family == QLatin1String(kMonoFamily);
}

// Text drawn inside a picture lies inside it, in a font the program carries,
// and clear of every other text drawn there.
inline void ExpectDrawnTextFits(QWidget* window, const std::string& name) {
    for (DrawnTextLog* log : window->findChildren<DrawnTextLog*>()) {
        QWidget* s = log->picture();
        if (!s->isVisibleTo(window)) continue;
        s->repaint(); // a picture that paints itself logs its texts as it paints
        // Half a pixel of anti-aliased edge is no cut.
        const QRectF picture = QRectF(s->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        const auto& texts = log->texts();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const DrawnText& t = texts[i];
            const std::string where = name + " " + Where(s) + ": \"" + t.text.toStdString() + "\"";
            const QRectF& b = t.box;
            EXPECT_TRUE(picture.contains(b)) << where << " leaves the picture (" << b.left() << ","
                                             << b.top() << " - " << b.right() << "," << b.bottom()
                                             << " in " << s->width() << "x" << s->height() << ")";
            EXPECT_TRUE(IsCarried(t.family)) << where << " is drawn in " << t.family.toStdString();
            // Not under a control placed on the picture.
            for (QWidget* c : s->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!c->isVisibleTo(window) || IsDecoration(c)) continue;
                EXPECT_FALSE(QRectF(c->geometry()).intersects(b.adjusted(0.5, 0.5, -0.5, -0.5)))
                    << where << " lies under " << Where(c);
            }
            for (std::size_t j = 0; j < i; ++j) {
                const DrawnText& u = texts[j];
                // The same text again on (nearly) the same place: emboldening.
                const QPointF moved = b.center() - u.box.center();
                if (t.text == u.text && std::abs(moved.x()) <= 2 && std::abs(moved.y()) <= 2)
                    continue;
                const QRectF both = b.adjusted(0.5, 0.5, -0.5, -0.5) & u.box;
                EXPECT_TRUE(both.isEmpty())
                    << where << " overlaps \"" << u.text.toStdString() << "\"";
            }
        }
    }
}

// The checks on the controls of `root` that `window` shows.
inline void ExpectControlsFit(QWidget* root, QWidget* window, const std::string& name) {
    const auto controls = root->findChildren<QWidget*>();
    for (QWidget* c : controls) {
        if (!c->isVisibleTo(window) || c->isWindow()) continue;
        EXPECT_TRUE(IsCarried(QFontInfo(c->font()).family()))
            << name << " " << Where(c) << " draws in "
            << QFontInfo(c->font()).family().toStdString();
        // A wrapped text needs its height, unless it scrolls.
        if (auto* l = qobject_cast<QLabel*>(c); l && l->wordWrap() && !l->text().isEmpty()) {
            const bool scrolls = qobject_cast<QScrollArea*>(
                l->parentWidget() ? l->parentWidget()->parentWidget() : nullptr);
            if (!scrolls) {
                EXPECT_LE(l->heightForWidth(l->width()), l->height())
                    << name << " " << Where(c)
                    << ": wrapped text cut at the bottom: " << l->text().toStdString();
            }
        }
        // A wrapping button's caption needs its lines' height and its longest word.
        if (auto* b = qobject_cast<WrapButton*>(c); b && !b->text().isEmpty()) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            const QRect text = QFontMetrics(b->font()).boundingRect(
                QRect(0, 0, r.width(), 10000), Qt::AlignCenter | Qt::TextWordWrap, b->text());
            EXPECT_LE(text.width(), r.width()) << name << " " << Where(c) << ": a word is cut";
            EXPECT_LE(text.height(), r.height())
                << name << " " << Where(c) << ": wrapped caption cut at the bottom";
        }
        // A box shows the whole number or caption the program wrote into it,
        // its first character and its last.
        if (auto* e = qobject_cast<QLineEdit*>(c); e && !e->text().isEmpty()) {
            EXPECT_TRUE(test::ShowsWhole(e))
                << name << " " << Where(c) << ": \"" << e->text().toStdString() << "\" is cut";
        }
        if (auto room = RoomFor(c)) {
            const QFontMetrics fm(c->font());
            const QRect text =
                fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::TextShowMnemonic, room->text);
            EXPECT_LE(text.width(), room->width)
                << name << " " << Where(c) << ": \"" << room->text.toStdString() << "\" is cut ("
                << text.width() << " > " << room->width << ")";
            EXPECT_LE(fm.height(), room->height)
                << name << " " << Where(c) << ": text taller than its control";
        }
    }
    // Every cell of a grid holds its text, headers in bold.
    for (Grid* g : root->findChildren<Grid*>())
        if (g->isVisibleTo(window)) test::ExpectCellsWhole(*g, name + " " + Where(g));
    // Captions side by side on one line keep at least a blank's width between
    // their texts, so that two headings never read as one.
    std::vector<std::pair<const QLabel*, QRect>> captions;
    for (QWidget* c : controls) {
        auto* l = qobject_cast<QLabel*>(c);
        if (!l || !l->isVisibleTo(window) || l->wordWrap() || !l->pixmap().isNull() ||
            l->text().trimmed().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        const QFontMetrics fm(l->font());
        const QRect room =
            l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                               fm.size(Qt::TextShowMnemonic, l->text()), room);
        // The ink, without the blanks the text may start or end with.
        const QString t = l->text();
        const QRegularExpression ink(QStringLiteral("[^ ]"));
        const int lead = fm.horizontalAdvance(t.left(t.indexOf(ink)));
        const int trail = fm.horizontalAdvance(t.mid(t.lastIndexOf(ink) + 1));
        captions.emplace_back(l, QRect(l->mapTo(root, text.topLeft() + QPoint(lead, 0)),
                                       QSize(text.width() - lead - trail, text.height())));
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        for (std::size_t j = 0; j < captions.size(); ++j) {
            const auto& [a, ra] = captions[i];
            const auto& [b, rb] = captions[j];
            if (i == j || ra.left() > rb.left() || ra.bottom() < rb.top() || rb.bottom() < ra.top())
                continue;
            const int blank = QFontMetrics(a->font()).horizontalAdvance(QLatin1Char(' '));
            EXPECT_GE(rb.left() - ra.right() - 1, blank)
                << name << " " << Where(a) << " \"" << a->text().toStdString() << "\" runs into "
                << Where(b) << " \"" << b->text().toStdString() << "\"";
        }
    }
    // Controls placed side by side on the same parent must not overlap.
    for (QWidget* a : controls) {
        if (!a->isVisibleTo(window) || IsDecoration(a)) continue;
        for (QWidget* b : controls) {
            if (b <= a || b->parentWidget() != a->parentWidget() || !b->isVisibleTo(window) ||
                IsDecoration(b))
                continue;
            const QRect both = a->geometry() & b->geometry();
            EXPECT_TRUE(both.isEmpty()) << name << " " << Where(a) << " overlaps " << Where(b);
        }
    }
}

// The checks on one window; `work` is where it must lie (its parent's
// coordinates). A tab control shows one page at a time: each of its other
// pages is shown in turn and checked, and the page shown at first comes back.
inline void ExpectFits(QWidget* window, QWidget* frame, const QRect& work,
                       const std::string& label) {
    QApplication::processEvents();
    const std::string name = label + " " + window->objectName().toStdString();
    EXPECT_TRUE(work.contains(frame->geometry())) << name << " lies outside the work area";
    ExpectControlsFit(window, window, name);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window)) continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            ExpectControlsFit(tabs->widget(i), window,
                              name + " tab \"" + tabs->tabText(i).toStdString() + "\"");
        }
        tabs->setCurrentIndex(shown);
        QApplication::processEvents();
    }
}

// Presses the button or triggers the menu command `name` of window `w`.
inline void PressNamed(QWidget* w, const char* name) {
    if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        b->click();
    else if (auto* a = w->findChild<QAction*>(QString::fromLatin1(name)))
        a->trigger();
    else
        ADD_FAILURE() << w->objectName().toStdString() << " has no " << name;
    QApplication::processEvents();
}

// The dialogs the windows open themselves, each opened from its window
// (opened from its command) and run through `checkModal`, which returns the
// name of the dialog it saw: `prepare` gives the window what the dialog shows
// (a computed result), `open` opens the dialog. `bflRow` is the optimiser's
// row of the back focal length, the design's last surface.
inline void VisitInnerDialogs(test::Program& p, int bflRow,
                              const std::function<QString(std::function<void()>)>& checkModal) {
    auto pressing = [](const char* name) { return [name](QWidget* w) { PressNamed(w, name); }; };
    auto gridCell = [](int row, int col) {
        return [row, col](QWidget* w) { static_cast<FrmOpt*>(w)->MSFlexGrid1_Click(row, col); };
    };
    struct InnerDialog {
        const char* command;
        const char* window;
        const char* dialog;
        std::function<void(QWidget*)> prepare, open;
    };
    const std::function<void(QWidget*)> nothing = [](QWidget*) {};
    const InnerDialog inner[] = {
        {"MnuAnlMultiAnalisi1", "FrmMultiAnl", "FrmSettings1", nothing, pressing("Settings")},
        {"MnuAnlDiffMTFfield", "FrmMTFfield", "FrmMTFText", pressing("Command1"),
         pressing("Command2")},
        {"MnuAnlGeoMTFfield", "FrmMTFGeoField", "FrmMTFGeoText", pressing("Command1"),
         pressing("Command2")},
        {"MnuAnlOPDcurves", "FrmOPDfan", "FrmOPDfanText", pressing("Command1"),
         pressing("Command2")},
        {"MnuWF", "FrmWFront", "FrmExportAberrator", nothing, pressing("ExportOPD")},
        {"MnuToolsOPT", "FrmOpt", "FrmVarOPT", nothing, gridCell(1, kOptColRadiusVar)},
        {"MnuToolsOPT", "FrmOpt", "FrmVarOPTthick", nothing, gridCell(1, kOptColThicknessVar)},
        {"MnuToolsOPT", "FrmOpt", "FrmVarBFL", nothing, gridCell(bflRow, kOptColThicknessVar)},
        {"MnuToolsOPT", "FrmOpt", "FrmVarConic", nothing, gridCell(1, kOptColConicVar)},
    };
    for (const InnerDialog& d : inner) {
        p.main.command(QString::fromLatin1(d.command))->trigger();
        QWidget* w = p.main.childWindow(QString::fromLatin1(d.window));
        ASSERT_NE(w, nullptr) << d.command;
        d.prepare(w);
        // An MTF whose image no grid holds (the finite singlet's full field)
        // has no table to list, and the window says why.
        if (QLatin1String(d.dialog) == QLatin1String("FrmMTFText") &&
            test::ControlText(w, QStringLiteral("LblStatus"))
                .startsWith(QLatin1String("No grid up to ")))
            continue;
        EXPECT_EQ(checkModal([&] { d.open(w); }), QString::fromLatin1(d.dialog)) << d.window;
    }
}

} // namespace voran::test
