// A child window that counts how often its activation ran, with "&Exit" and
// the window list on its own menu bar, for the tests of when child windows
// are activated.
#pragma once

#include <QString>

#include "platform/child_window.h"

namespace voran::test {

class Counted : public ChildWindow {
public:
    explicit Counted(const QString& name, bool onWindowChange = false) : ChildWindow(name, name) {
        if (onWindowChange) activateOnWindowChange();
        addCommand("Exit", QStringLiteral("&Exit"), [this] { Exit_Click(); });
        addWindowsMenu();
        setSizeTwips(3000, 2000);
    }
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
};

} // namespace voran::test
