#pragma once

#include <QIcon>

namespace voran {

// The toolbar's pictures, 32 x 32, by their 1-based index in the image list.
QPixmap ToolbarPicture(int index);
// The program's icon.
QIcon ApplicationIcon();

} // namespace voran
