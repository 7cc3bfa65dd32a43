// Window and control sizes are given in twips (1/1440 inch). A layout was
// made for 15 twips per pixel at 96 logical dots per inch; on a screen of
// another logical DPI the layout scales with it, as the program font does,
// so text and controls keep their proportions on every screen.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <cmath>

namespace voran {

// Twips per pixel at 96 logical DPI.
inline constexpr int kTwipsPerPixelAt96 = 15;

// Twips per logical pixel on the primary screen: 15 at 96 DPI, 7.5 at 192.
double TwipsPerPixel();

// Twips to whole pixels, halves to the even neighbour (the toolkit's rounding).
inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixel()));
}
inline double PixelsToTwips(double pixels) { return pixels * TwipsPerPixel(); }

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
