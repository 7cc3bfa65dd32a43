#include "platform/controls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "common/number_text.h"
#include "platform/application_filter.h"

namespace voran {

namespace {
// A box whose text the program writes shows the start of that text: left to
// itself the cursor stays at the end, and a number longer than the box
// would lose its head (9.18952308637936E-10 read as 18952308637936E-10).
// Typed, pasted or dropped text marks the box modified and is left as the
// user placed it while the box has the focus; once the user leaves it for
// another control or window, it too shows from its start. A menu or Alt
// that holds the keys for a while leaves it as it was, and so does leaving
// a cell editor, which keeps its caret for the keys that follow.
class BoxStart : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        // Sent once, before a control is first shown: the text written while
        // it was being built is shown from its start, and every later one.
        if (e->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                connect(box, &QLineEdit::textChanged, this, &BoxStart::written,
                        Qt::UniqueConnection);
                Home(box);
            }
        if (e->type() == QEvent::FocusOut) {
            auto* focus = static_cast<QFocusEvent*>(e);
            // A list the user may type into holds its text in a box of its own.
            auto* list = qobject_cast<QComboBox*>(watched);
            QPointer<QLineEdit> box = list ? list->lineEdit() : qobject_cast<QLineEdit*>(watched);
            // The program going behind another one leaves the box as it is:
            // the box gets the keys back when the program comes back.
            const bool programLeft =
                focus->reason() == Qt::ActiveWindowFocusReason && !QApplication::activeWindow();
            if (box && !programLeft && !IsCellEditor(box))
                WhenFocusReallyLeaves(static_cast<QWidget*>(watched), focus, [box] {
                    if (box && !box->hasFocus()) box->setCursorPosition(0);
                });
        }
        return false;
    }

private:
    void written() { Home(qobject_cast<QLineEdit*>(sender())); }
    static void Home(QLineEdit* box) {
        if (box && !box->hasFocus() && !box->isModified()) box->setCursorPosition(0);
    }
};
} // namespace

void ShowWrittenBoxesFromStart() { WatchApplication<BoxStart>(); }

int BoxWidthFor(const QLineEdit* box, const QString& text) {
    return BoxWidthFor(box, text, box->fontMetrics());
}

int BoxWidthFor(const QLineEdit* box, const QString& text, const QFontMetrics& metrics) {
    // As the box lays its text out: the text and its caret inside a margin
    // of two pixels a side, inside the text margins, inside the frame.
    constexpr int kTextMargin = 2;
    const QMargins tm = box->textMargins(), cm = box->contentsMargins();
    const int inner = metrics.horizontalAdvance(text) + 1 + 2 * kTextMargin + tm.left() +
                      tm.right() + cm.left() + cm.right();
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (box->isReadOnly()) opt.state |= QStyle::State_ReadOnly;
    return box->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(inner, box->height()), box)
        .width();
}

namespace {
// The frame that holds `w` inside `form`, or none.
const QGroupBox* FrameHolding(const QWidget* w, const QWidget* form) {
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (const auto* frame = qobject_cast<const QGroupBox*>(p)) return frame;
    return nullptr;
}

const char* const kBoxCaption = "voranBoxCaption";
} // namespace

void SetBoxCaption(QLineEdit* box, const QString& caption) {
    box->setProperty(kBoxCaption, caption);
}

QString BoxCaption(const QWidget* form, const QLineEdit* box) {
    if (const QString given = box->property(kBoxCaption).toString(); !given.isEmpty()) return given;
    const QRect g(box->mapTo(form, QPoint(0, 0)), box->size());
    const QGroupBox* frame = FrameHolding(box, form);
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    bool bestLeft = false;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        // A label's text, or an option's or button's caption standing for
        // one, in the box's own frame; a number shown beside it is a value.
        QString text;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            text = l->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            text = b->text().remove(QLatin1Char('&'));
        text = text.simplified();
        if (text.isEmpty() || IsNumberText(text.toStdString()) || !w->isVisibleTo(form) ||
            FrameHolding(w, form) != frame)
            continue;
        const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
        // On the left on the box's line: the caption's height spans the
        // box's middle, or its middle lies by the box (a caption of several
        // lines, a box between two options).
        const bool beside = (r.top() <= g.center().y() && r.bottom() >= g.center().y()) ||
                            (r.center().y() >= g.top() - 4 && r.center().y() <= g.bottom() + 4);
        const bool left = r.right() <= g.left() + 2 && beside;
        const bool above =
            r.bottom() <= g.top() + 2 && r.right() >= g.left() && r.left() <= g.right();
        if (!left && !above) continue;
        // The nearest on the left, else the nearest above.
        const int distance = left ? g.left() - r.right() : g.top() - r.bottom();
        if ((left && !bestLeft) || (left == bestLeft && distance < bestDistance)) {
            best = text;
            bestDistance = distance;
            bestLeft = left;
        }
    }
    // "N.:" or "N°:": the caption's own colon goes before the message's.
    while (best.endsWith(QLatin1Char(':')))
        best.chop(1);
    if (!best.trimmed().isEmpty()) return best.trimmed();
    for (const QWidget* w = box->parentWidget(); w && w != form; w = w->parentWidget())
        if (const auto* holder = qobject_cast<const QGroupBox*>(w))
            if (!holder->title().trimmed().isEmpty()) return holder->title().simplified();
    return box->objectName();
}

QString BoxCaption(const QLineEdit* box) {
    // Up to the child window an MDI frame holds, or to the dialog.
    const QWidget* form = box;
    while (form->parentWidget() && !form->isWindow() &&
           !qobject_cast<const QMdiSubWindow*>(form->parentWidget()))
        form = form->parentWidget();
    return BoxCaption(form, box);
}

namespace {
// An option button or check box takes a press, move or release anywhere in
// its box as one on its circle or square: the style's own rule counts only
// the circle and the caption's text, so a click beside a short caption in a
// wide box gave the focus without choosing.
class OptionBoxClicks : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: break;
        default: return false;
        }
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const bool radio = qobject_cast<QRadioButton*>(watched) != nullptr;
        if (!button || !(radio || qobject_cast<QCheckBox*>(watched))) return false;
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        if (!button->rect().contains(at)) return false;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        QStyle* style = button->style();
        const QRect click = style->subElementRect(
            radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &opt, button);
        if (click.contains(at)) return false;
        const QPoint indicator = style
                                     ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator
                                                            : QStyle::SE_CheckBoxIndicator,
                                                      &opt, button)
                                     .center();
        QMouseEvent onIndicator(m->type(), QPointF(indicator),
                                QPointF(button->mapToGlobal(indicator)), m->button(), m->buttons(),
                                m->modifiers(), m->pointingDevice());
        QCoreApplication::sendEvent(button, &onIndicator);
        e->setAccepted(onIndicator.isAccepted());
        return true;
    }
};
} // namespace

void ChooseOptionsAnywhereInTheirBox() { WatchApplication<OptionBoxClicks>(); }

void ShowDisabledCaptionsGreyed() {
    // The system's grey for a disabled caption.
    const QColor grey(128, 128, 128);
    QPalette p = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, grey);
    QApplication::setPalette(p);
}

void MakeTypableList(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

namespace {
// Sets `roles` for the enabled looks only: the disabled look keeps the grey.
void SetEnabledColour(QWidget* w, std::initializer_list<QPalette::ColorRole> roles,
                      const QColor& colour) {
    QPalette p = w->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : roles)
            p.setColor(group, role, colour);
    w->setPalette(p);
}
} // namespace

void SetCaptionColour(QWidget* w, const QColor& colour) {
    SetEnabledColour(w, {QPalette::WindowText}, colour);
}

void SetTextColour(QWidget* w, const QColor& colour) {
    SetEnabledColour(w, {QPalette::WindowText, QPalette::Text}, colour);
}

void SetFillColour(QWidget* w, const QColor& fill) {
    QPalette p = w->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(role, fill);
    w->setPalette(p);
    // A drop-down list opens in a window of its own, drawn with the menus'
    // palette: only its background is given the fill.
    if (qobject_cast<QComboBox*>(w))
        w->setStyleSheet(
            QStringLiteral("QComboBox QAbstractItemView { background: %1; }").arg(fill.name()));
}

void SetCheckColours(QWidget* box, const QColor& back, const QColor& caption) {
    QPalette p = box->palette();
    // A check box fills with either role, by style.
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Button, back);
    box->setPalette(p);
    SetCaptionColour(box, caption);
    box->setAutoFillBackground(true);
}

namespace {

// Sets the box's margins for its size and pixel ratio as each arrives.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QAbstractScrollArea* box) : QObject(box), box_(box) { fit(); }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == box_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show ||
                          e->type() == QEvent::ScreenChangeInternal))
            fit();
        return false;
    }

private:
    // How far in from the box's far edge (its `extent`) the frame's far line
    // goes, so that it starts on a whole device pixel: the contents end where
    // it starts and leave it whole. 0 at a whole ratio.
    int shortBy(int extent) const {
        const double ratio = box_->devicePixelRatioF();
        for (int k = 0; k < 4; ++k) {
            const double start = ratio * (extent - box_->frameWidth() - k);
            if (std::fabs(start - std::round(start)) < 1e-9) return k;
        }
        return 0;
    }
    void fit() {
        // A frame's own width is part of its margins.
        const int frame = box_->frameWidth();
        const QMargins want(frame, frame, frame + shortBy(box_->width()),
                            frame + shortBy(box_->height()));
        if (box_->contentsMargins() != want) box_->setContentsMargins(want);
    }
    QAbstractScrollArea* box_;
};

} // namespace

void KeepFrameWhole(QAbstractScrollArea* box) { box->installEventFilter(new FrameKeeper(box)); }

double TwipsForTexts(const QLabel* label, std::initializer_list<QString> texts) {
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString& t : texts) {
        // The ink may reach past the advance (an italic's overhang).
        const QRect ink = fm.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, t);
        widest = std::max({widest, fm.horizontalAdvance(t), ink.width()});
    }
    const int frame = label->width() - label->contentsRect().width();
    return PixelsToTwips(widest + frame + 2 * label->margin());
}

} // namespace voran
