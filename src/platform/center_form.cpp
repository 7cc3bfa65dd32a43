/*
 * Shares out the free space between a window and its screen, computed in floating point and
 * rounded to whole pixels.
 */
#include "platform/center_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "common/errors.h"

namespace voran {

void CenterForm(QWidget* window, short dx, short dy) {
    if (dx == 0 || dy == 0) throw MathError(MathFailure::DivisionByZero, "CenterForm divisor 0");
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect s = screen->geometry();
    const QRect outer = window->frameGeometry();
    // A 1920 pixel wide screen, an 800 pixel window and dx 2 give 560, counted from the screen's
    // own left edge.
    const float left = (static_cast<float>(s.width()) - static_cast<float>(outer.width())) / dx;
    const float top = (static_cast<float>(s.height()) - static_cast<float>(outer.height())) / dy;
    window->move(s.left() + static_cast<int>(std::lround(left)),
                 s.top() + static_cast<int>(std::lround(top)));
}

} // namespace voran
