// Window and control sizes are given in twips (1/1440 inch). The program
// draws at a fixed 15 twips per pixel, so a layout is the same on every
// screen.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <cmath>

namespace voran {

inline constexpr int TwipsPerPixel = 15;

// Twips to whole pixels, halves to the even neighbour (the toolkit's rounding).
inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixel));
}
inline constexpr double PixelsToTwips(double pixels) { return pixels * TwipsPerPixel; }

inline QSize TwipsSize(double width, double height) {
    return {TwipsToPixels(width), TwipsToPixels(height)};
}
inline QRect TwipsRect(double left, double top, double width, double height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}
// Places a control at a position and size given in twips, relative to its parent.
inline void PlaceTwips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(TwipsRect(left, top, width, height));
}

} // namespace voran
