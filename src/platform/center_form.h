#pragma once

class QWidget;

namespace voran {

// Places a top-level window at (screen - window) / divisor in each direction:
// 2 and 2 centre it. A window larger than the screen gets a negative position.
// A divisor of 0 throws MathError.
void CenterForm(QWidget* window, short dx, short dy);

} // namespace voran
