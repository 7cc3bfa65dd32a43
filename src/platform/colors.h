// Colours as the design and the windows hold them: a 32-bit RGB value with red
// in the low byte (Rgb() in model/design.h), and the classic 16-colour palette.
#pragma once

#include <QColor>
#include <cstdint>

namespace voran {

// A stored RGB value (red in the low byte) as a QColor. Only the low 24 bits count.
inline QColor ColorFromRgb(std::int32_t rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
inline std::int32_t RgbFromColor(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Colour n (0..15) of the classic 16-colour palette; other values wrap to 0..15.
inline QColor QBColor(int n) {
    static constexpr unsigned char table[16][3] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},  {128, 0, 0}, {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},    {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255}};
    const auto& e = table[n & 15];
    return QColor(e[0], e[1], e[2]);
}

} // namespace voran
