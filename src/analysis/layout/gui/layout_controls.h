// Small pieces the layout family's windows share: a number read from a box
// and a text placed on a picture.
#pragma once

#include <QLineEdit>
#include <QString>

#include "common/errors.h"
#include "common/number_text.h"
#include "platform/drawing_surface.h"

namespace voran {

// A box's number (its leading numeric part); 0 for a text beyond a double's range.
inline double BoxValue(const QLineEdit* box) {
    try {
        return Val(box->text().toStdString());
    } catch (const VoranError&) {
        return 0;
    }
}

// `text` with its top-left corner at (x, y) in the picture's scale, moved
// in just enough to lie inside the picture where it would stick out (an
// axis's name beside the frame's edge); the position is left after it.
inline void TextAt(DrawingSurface& s, double x, double y, const QString& text) {
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.PrintInside(text);
}

} // namespace voran
