// A push button whose caption wraps onto further lines when it is wider
// than the button, as the classic command buttons do; text() is the caption
// as given.
#pragma once

#include <QPushButton>

namespace voran {

class WrapButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace voran
