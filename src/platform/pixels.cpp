/*
 * Copies pixels between a QImage and an array of blue, green and red values, row by row.
 * GetBitmapPixels sizes the array and reports the depth; SetBitmapPixels builds a new image from
 * an array and puts it in place of the caller's. Channels keep the range of their depth: at 15 and
 * 16 bits they run to 31 (green to 63 at 16), not 255, so an array means little without the depth
 * it was read at. The overloads for a drawing surface go through those for an image.
 */
#include "platform/pixels.h"

#include <algorithm>
#include <climits>

#include "platform/colors.h"
#include "platform/drawing_surface.h"

namespace voran {

void BitmapPixelArray::Redim(int width, int height) {
    // The smaller of the two is negative whenever either is, so it is the one reported: -1 for (5,
    // -1). Thrown before any member changes.
    if (width < 0 || height < 0) throw IndexError(std::min(width, height), 0, INT_MAX);
    width_ = width;
    height_ = height;
    // Widened before multiplying, since 50000 x 50000 would overflow an int. Old pixels are not
    // kept: each one starts again at zero.
    data_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), {});
}

// An array without columns or rows refuses every index and reports an upper bound of -1.
void BitmapPixelArray::Check(int x, int y) const {
    if (x < 0 || x >= width_) throw IndexError(x, 0, width_ - 1L);
    if (y < 0 || y >= height_) throw IndexError(y, 0, height_ - 1L);
}

BitmapPixel& BitmapPixelArray::operator()(int x, int y) {
    Check(x, y);
    // Rows lie one after another: at width 4, pixel (1, 2) is element 2 * 4 + 1 = 9.
    return data_[static_cast<std::size_t>(y) * width_ + x];
}
const BitmapPixel& BitmapPixelArray::operator()(int x, int y) const {
    Check(x, y);
    return data_[static_cast<std::size_t>(y) * width_ + x];
}
// The pointer covers width_ adjacent pixels and holds until the next Redim. Only y is the caller's
// to get right here, but an array of width 0 throws for any row.
BitmapPixel* BitmapPixelArray::row(int y) {
    Check(0, y);
    return data_.data() + static_cast<std::size_t>(y) * width_;
}
const BitmapPixel* BitmapPixelArray::row(int y) const {
    Check(0, y);
    return data_.data() + static_cast<std::size_t>(y) * width_;
}

BitmapDepthError::BitmapDepthError(int depth, std::string source)
    : VoranError("Invalid number of bits per pixel: " + std::to_string(depth)), depth_(depth),
      source_(std::move(source)) {}

namespace {
// QImage::depth() gives 16 for RGB555 as well, so the format itself has to tell 15 from 16. 0
// marks a format the copying loops do not handle.
int DepthOfFormat(QImage::Format format) {
    switch (format) {
    case QImage::Format_Indexed8: return 8;
    case QImage::Format_RGB555: return 15;
    case QImage::Format_RGB16: return 16;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: return 24;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return 32;
    default: return 0;
    }
}
} // namespace

int BitmapDepthOf(const QImage& image) { return DepthOfFormat(image.format()); }

namespace {

bool IsValidDepth(int depth) {
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

QImage::Format FormatFor(int depth, QImage::Format current) {
    // An image already at this depth keeps its format, so RGB888 stays RGB888 and does not turn
    // into BGR888.
    if (DepthOfFormat(current) == depth) return current;
    switch (depth) {
    case 8: return QImage::Format_Indexed8;
    case 15: return QImage::Format_RGB555;
    case 16: return QImage::Format_RGB16;
    case 24: return QImage::Format_BGR888;
    default: return QImage::Format_RGB32;
    }
}

// The palette entry nearest to a colour (least squared distance, first wins).
int NearestIndex(const QList<QRgb>& table, const BitmapPixel& p) {
    // An empty table yields 0. The largest distance, 3 * 255 * 255 = 195075, fits a 32-bit long.
    int best = 0;
    long bestDist = LONG_MAX;
    for (int i = 0; i < table.size(); ++i) {
        const long dr = qRed(table[i]) - p.Red, dg = qGreen(table[i]) - p.Green,
                   db = qBlue(table[i]) - p.Blue;
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

} // namespace

void GetBitmapPixels(const QImage& image, BitmapPixelArray& pixels, int& depth) {
    depth = BitmapDepthOf(image);
    if (depth == 0) {
        // The caller's `depth` holds QImage's own figure even though the call throws, 1 for a
        // monochrome image; `pixels` is left untouched.
        depth = image.depth();
        throw BitmapDepthError(depth, "Pixels.GetBitmapPixels");
    }
    const int w = image.width(), h = image.height();
    pixels.Redim(w, h);
    const QList<QRgb> table = image.colorTable();
    const bool rgbOrder = image.format() == QImage::Format_RGB888;
    for (int y = 0; y < h; ++y) {
        BitmapPixel* out = pixels.row(y);
        // Fetched for each row because rows may be padded: three 24-bit pixels take 9 bytes but
        // normally occupy 12.
        const uchar* line = image.constScanLine(y);
        switch (depth) {
        case 8:
            for (int x = 0; x < w; ++x) {
                const int v = line[x];
                // An index beyond the palette reads as black instead of reaching outside the
                // table.
                const QRgb c = v < table.size() ? table[v] : 0;
                out[x] = {static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                          static_cast<std::uint8_t>(qRed(c))};
            }
            break;
        case 15:
        case 16: {
            const auto* words = reinterpret_cast<const quint16*>(line);
            for (int x = 0; x < w; ++x) {
                // Blue sits in the low five bits, then green, then red. The word 2145 gives blue
                // 1, green 3, red 1 at 16 bits, but red 2 at 15, where green is one bit narrower.
                const unsigned v = words[x];
                if (depth == 15)
                    out[x] = {static_cast<std::uint8_t>(v % 32),
                              static_cast<std::uint8_t>(v / 32 % 32),
                              static_cast<std::uint8_t>(v / 1024)};
                else
                    out[x] = {static_cast<std::uint8_t>(v % 32),
                              static_cast<std::uint8_t>(v / 32 % 64),
                              static_cast<std::uint8_t>(v / 2048)};
            }
            break;
        }
        case 24:
            for (int x = 0; x < w; ++x) {
                const uchar* b = line + 3 * x;
                out[x] = rgbOrder ? BitmapPixel{b[2], b[1], b[0]} : BitmapPixel{b[0], b[1], b[2]};
            }
            break;
        default: {
            // Alpha is dropped, and premultiplied channels are copied as stored.
            const auto* px = reinterpret_cast<const QRgb*>(line);
            for (int x = 0; x < w; ++x)
                out[x] = {static_cast<std::uint8_t>(qBlue(px[x])),
                          static_cast<std::uint8_t>(qGreen(px[x])),
                          static_cast<std::uint8_t>(qRed(px[x]))};
            break;
        }
        }
    }
}

// `pixels` is not const because the 15- and 16-bit branch limits its values in place.
void SetBitmapPixels(QImage& image, int depth, BitmapPixelArray& pixels) {
    if (!IsValidDepth(depth)) throw BitmapDepthError(depth, "Pixels.SetBitmapPixels");
    const int w = pixels.width(), h = pixels.height();
    const QImage::Format format = FormatFor(depth, image.format());
    QImage out(std::max(w, 1), std::max(h, 1), format);
    if (w == 0 || h == 0) out = QImage();
    QList<QRgb> table;
    if (depth == 8) {
        table = image.format() == QImage::Format_Indexed8 ? image.colorTable() : QList<QRgb>();
        // An image without a palette gets the 16 classic colours to map to.
        if (table.isEmpty())
            for (int i = 0; i < 16; ++i)
                table.push_back(QBColor(i).rgb());
        out.setColorTable(table);
    }
    const bool rgbOrder = format == QImage::Format_RGB888;
    for (int y = 0; y < h; ++y) {
        BitmapPixel* in = pixels.row(y);
        uchar* line = out.scanLine(y);
        switch (depth) {
        case 8: {
            BitmapPixel last{};
            int lastIndex = -1;
            for (int x = 0; x < w; ++x) {
                // A run of equal colours searches the palette once. The -1 forces a search at the
                // start of each row, where a black pixel would otherwise match the blank `last`.
                if (lastIndex < 0 || !(in[x] == last)) {
                    last = in[x];
                    lastIndex = NearestIndex(table, last);
                }
                line[x] = static_cast<uchar>(lastIndex);
            }
            break;
        }
        case 15:
        case 16: {
            auto* words = reinterpret_cast<quint16*>(line);
            const int greenMax = depth == 15 ? 31 : 63;
            for (int x = 0; x < w; ++x) {
                BitmapPixel& p = in[x];
                // Without the limits a large value would spill into the neighbouring channel's
                // bits. The caller gets the array back with them applied: a red of 200 becomes 31.
                p.Red = std::min<std::uint8_t>(p.Red, 31);
                p.Green = std::min<std::uint8_t>(p.Green, greenMax);
                p.Blue = std::min<std::uint8_t>(p.Blue, 31);
                // The reverse of the unpacking above: at 16 bits red 1, green 3, blue 1 gives (1 *
                // 64 + 3) * 32 + 1 = 2145.
                words[x] = static_cast<quint16>((p.Red * (greenMax + 1) + p.Green) * 32 + p.Blue);
            }
            break;
        }
        case 24:
            for (int x = 0; x < w; ++x) {
                uchar* b = line + 3 * x;
                const BitmapPixel& p = in[x];
                b[0] = rgbOrder ? p.Red : p.Blue;
                b[1] = p.Green;
                b[2] = rgbOrder ? p.Blue : p.Red;
            }
            break;
        default: {
            // qRgb sets alpha to 255, so a format with alpha comes out fully opaque.
            auto* px = reinterpret_cast<QRgb*>(line);
            for (int x = 0; x < w; ++x)
                px[x] = qRgb(in[x].Red, in[x].Green, in[x].Blue);
            break;
        }
        }
    }
    // Replaced only at the end, so an exception on the way leaves the caller's image as it was.
    image = std::move(out);
}

void GetBitmapPixels(const DrawingSurface& surface, BitmapPixelArray& pixels, int& depth) {
    GetBitmapPixels(surface.logicalImage(), pixels, depth);
}

void SetBitmapPixels(DrawingSurface& surface, int depth, BitmapPixelArray& pixels) {
    if (!IsValidDepth(depth)) throw BitmapDepthError(depth, "Pixels.SetBitmapPixels");
    // Lends only its format to the choice made in the call below. Its palette is empty, so at
    // depth 8 the colours map to the 16 classic ones.
    QImage picture(1, 1, surface.image().format());
    SetBitmapPixels(picture, depth, pixels);
    surface.setLogicalImage(picture);
}

} // namespace voran
