// What a window needs before its results mean anything: the inputs a user
// types first and the buttons that compute. The window walks and the resize
// benchmark share them.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>
#include <vector>

namespace voran::test {

// What a user types into a window before its computing button means
// anything: the ghost window's pair of reflecting surfaces, the element
// drawing's lens.
struct TypedInput {
    const char *window, *box, *text;
};
inline constexpr TypedInput kTypedInputs[] = {{"FrmGhost", "Text1", "2"},
                                              {"FrmGhost", "Text2", "1"},
                                              {"FrmVolume", "Text1", "1"},
                                              {"FrmVolume", "Text2", "2"}};

// Presses the buttons and menu commands that compute a window's results, in
// the order the window holds them; with `focus` its focusing buttons too. A
// button that plots one value against another ("... vs. ...") computes.
inline void PressUpdates(QWidget* w, bool focus = false) {
    static const QRegularExpression compute(
        QStringLiteral("update|plot|trace|calculat|draw|analy|\\bvs\\."),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression focusing(QStringLiteral("focus"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QPointer<QWidget> window(w);
    std::vector<QPointer<QPushButton>> buttons;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        buttons.emplace_back(b);
    for (const QPointer<QPushButton>& b : buttons) {
        // A press may rebuild or close the window.
        if (!window || !b || !b->isVisibleTo(w) || !b->isEnabled()) continue;
        const QString caption = QString(b->text()).remove(QLatin1Char('&'));
        if (!compute.match(caption).hasMatch() && !(focus && focusing.match(caption).hasMatch()))
            continue;
        b->click();
        QApplication::processEvents();
    }
    if (!window) return;
    for (QAction* a : w->findChildren<QAction*>()) {
        if (!a->isEnabled() || a->menu()) continue;
        if (QString(a->text()).remove(QLatin1Char('&')).trimmed() != QLatin1String("Update"))
            continue;
        a->trigger();
        QApplication::processEvents();
    }
}

} // namespace voran::test
