// Direct access to the pixels of a picture, in the device's own layout: read
// the image into an array of colour records, change it, write it back.
//
// The bit depth tells the layout: 8 (palette indices, given back as the
// palette's colours), 15 (5-5-5 words), 16 (5-6-5 words), 24 (blue, green,
// red bytes) and 32 (the same with an unused fourth byte). Channel values are
// the layout's own field values, not scaled: 0..31 for the 5-bit fields,
// 0..63 for the 6-bit green of 16 bits, 0..255 otherwise.
//
// Image formats and their depths: Indexed8 is 8, RGB555 is 15, RGB16 is 16,
// BGR888 and RGB888 are 24, RGB32 and ARGB32 are 32. A drawing surface's
// image is RGB32, depth 32.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "common/errors.h"

namespace voran {

class DrawingSurface;

struct BitmapPixel {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    bool operator==(const BitmapPixel&) const = default;
};

// Pixels by column x (0 = left) and row y (0 = top); a row is contiguous.
// Access is bounds-checked (IndexError).
class BitmapPixelArray {
public:
    BitmapPixelArray() = default;
    BitmapPixelArray(int width, int height) { Redim(width, height); }
    // New dimensions; the old contents are discarded.
    void Redim(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    BitmapPixel& operator()(int x, int y);
    const BitmapPixel& operator()(int x, int y) const;
    BitmapPixel* row(int y);
    const BitmapPixel* row(int y) const;
    bool operator==(const BitmapPixelArray&) const = default;

private:
    void Check(int x, int y) const;
    int width_ = 0, height_ = 0;
    std::vector<BitmapPixel> data_;
};

// A bit depth the routines do not handle: "Invalid number of bits per pixel: "
// and the depth. number() is the program's error number 1001.
class BitmapDepthError : public VoranError {
public:
    BitmapDepthError(int depth, std::string source);
    int depth() const { return depth_; }
    int number() const { return 1001; }
    const std::string& source() const { return source_; }

private:
    int depth_;
    std::string source_;
};

// The depth of an image's layout; 0 when it has none of the five.
int BitmapDepthOf(const QImage& image);

// Reads the image into `pixels` (redimensioned to the image's size) and stores
// the depth in `depth`. An image of another layout stores its bit count in
// `depth`, throws BitmapDepthError and leaves `pixels` untouched.
void GetBitmapPixels(const QImage& image, BitmapPixelArray& pixels, int& depth);
// Writes `pixels` into the image in the layout of `depth`. Channel values
// above a field's maximum (15 and 16 bits) are reduced to it in `pixels`
// itself. At 8 bits each colour becomes the nearest entry of the image's
// palette. The image takes the array's size; its format stays as it was when
// that format is the depth's own, otherwise it becomes the depth's format.
// A depth other than the five throws BitmapDepthError before anything changes.
void SetBitmapPixels(QImage& image, int depth, BitmapPixelArray& pixels);

// The same on a drawing surface's persistent image (depth 32), one array
// element per logical pixel of the picture whatever the screen's pixel ratio
// (logicalImage, setLogicalImage); writing repaints the surface. An array
// smaller or larger than the picture covers its top-left corner.
void GetBitmapPixels(const DrawingSurface& surface, BitmapPixelArray& pixels, int& depth);
void SetBitmapPixels(DrawingSurface& surface, int depth, BitmapPixelArray& pixels);

} // namespace voran
