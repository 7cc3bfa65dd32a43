#include "platform/controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <initializer_list>

#include "platform/application_filter.h"

namespace voran {

namespace {
// A box whose text the program writes shows the start of that text: left to
// itself the cursor stays at the end, and a number longer than the box
// would lose its head (9.18952308637936E-10 read as 18952308637936E-10).
// Typed, pasted or dropped text marks the box modified and is left as the
// user placed it; so is a box that has the focus.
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

void ShowDisabledCaptionsGreyed() {
    // The system's grey for a disabled caption.
    const QColor grey(128, 128, 128);
    QPalette p = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, grey);
    QApplication::setPalette(p);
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

} // namespace voran
