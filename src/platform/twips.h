// Window positions and sizes are given in twips; the screen has 15 twips to a pixel.
#pragma once

namespace voran {

constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(double twips) { return static_cast<int>(twips / kTwipsPerPixel + 0.5); }
constexpr double PixelsToTwips(int pixels) { return pixels * static_cast<double>(kTwipsPerPixel); }

} // namespace voran
