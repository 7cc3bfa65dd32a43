/*
 * Checks that pixels read from an image into a BitmapPixelArray and written back keep their exact
 * bits, and pins down the channel values, limits and errors on the way. Pattern builds images with
 * known bytes and SameBits compares them, so the round trip is judged on raw memory rather than on
 * converted colours. The later tests use tiny images whose words can be worked out by hand, then
 * repeat the read and write on a live DrawingSurface. A read sets both the array and the depth,
 * and that depth is what a write back takes.
 */
#include "platform/pixels.h"

#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/drawing_surface.h"

namespace voran {
namespace {

// An image of odd width whose raw pixel bits are all different.
QImage Pattern(QImage::Format format) {
    QImage img(7, 3, format);
    if (format == QImage::Format_Indexed8) {
        // Red equals the index, so no two entries share a colour. With duplicates, a write that
        // looks up the nearest colour could pick another index and the bits would differ.
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table << qRgb(i, 255 - i, (i * 7) % 256);
        img.setColorTable(table);
    }
    unsigned v = 11;
    for (int y = 0; y < img.height(); ++y) {
        uchar* line = img.scanLine(y);
        // Only the bytes that hold pixels are filled, not the row padding: at 24 bits that is 21
        // of 24. The step 37 is odd, so the low byte of v repeats only after 256 steps, and the
        // largest image here takes 84.
        for (int b = 0; b < img.width() * img.depth() / 8; ++b)
            line[b] = static_cast<uchar>(v += 37);
        if (format == QImage::Format_RGB32)
            for (int x = 0; x < img.width(); ++x)
                line[4 * x + 3] = 0xFF;      // opaque, as RGB32 is
        // A pixel's three channels have no place for this bit, yet SameBits compares it, so it has
        // to start out clear.
        if (format == QImage::Format_RGB555) // the unused top bit
            for (int x = 0; x < img.width(); ++x)
                line[2 * x + 1] &= 0x7F;
    }
    return img;
}

// Compares row by row and stops at the last pixel's byte, because Pattern leaves the padding
// unset.
bool SameBits(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), a.width() * a.depth() / 8) != 0)
            return false;
    return true;
}

TEST(Pixels, ReadAndWriteBackGiveTheSameBitsAtEveryDepth) {
    // The expected depth is listed by hand since QImage itself reports 16 bits for RGB555, where
    // 15 is wanted.
    const struct {
        QImage::Format format;
        int depth;
    } cases[] = {{QImage::Format_Indexed8, 8}, {QImage::Format_RGB555, 15},
                 {QImage::Format_RGB16, 16},   {QImage::Format_BGR888, 24},
                 {QImage::Format_RGB888, 24},  {QImage::Format_RGB32, 32}};
    for (const auto& c : cases) {
        const QImage original = Pattern(c.format);
        BitmapPixelArray px;
        int depth = 0;
        GetBitmapPixels(original, px, depth);
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(px.width(), 7);
        EXPECT_EQ(px.height(), 3);
        QImage copy = original;
        SetBitmapPixels(copy, depth, px);
        EXPECT_TRUE(SameBits(copy, original)) << "depth " << c.depth << " format " << c.format;
    }
}

TEST(Pixels, ChannelsAreTheLayoutsOwnFieldValues) {
    // 5-6-5: pure red is 31, full green 63; 5-5-5: red 31, green 31.
    QImage w16(1, 1, QImage::Format_RGB16), w15(1, 1, QImage::Format_RGB555);
    reinterpret_cast<quint16*>(w16.scanLine(0))[0] = 0xF800 | 0x07E0;
    reinterpret_cast<quint16*>(w15.scanLine(0))[0] = 0x7C00 | 0x0003;
    BitmapPixelArray px;
    int depth = 0;
    GetBitmapPixels(w16, px, depth);
    // BitmapPixel lists blue first: the word 0xFFE0 has red 31, green 63 and blue 0.
    EXPECT_EQ(px(0, 0), (BitmapPixel{0, 63, 31}));
    GetBitmapPixels(w15, px, depth);
    EXPECT_EQ(depth, 15);
    EXPECT_EQ(px(0, 0), (BitmapPixel{3, 0, 31}));
    // 24 bits in either byte order, 32 bits ignoring the fourth byte.
    QImage rgb(1, 1, QImage::Format_RGB888), bgr(1, 1, QImage::Format_BGR888);
    rgb.setPixel(0, 0, qRgb(10, 20, 30));
    bgr.setPixel(0, 0, qRgb(10, 20, 30));
    GetBitmapPixels(rgb, px, depth);
    EXPECT_EQ(px(0, 0), (BitmapPixel{30, 20, 10}));
    GetBitmapPixels(bgr, px, depth);
    EXPECT_EQ(px(0, 0), (BitmapPixel{30, 20, 10}));
    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(10, 20, 30, 0x40));
    GetBitmapPixels(argb, px, depth);
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(px(0, 0), (BitmapPixel{30, 20, 10}));
}

TEST(Pixels, OversizedChannelsAreReducedInTheCallersArray) {
    BitmapPixelArray px(2, 1);
    px(0, 0) = {40, 70, 200};
    px(1, 0) = {31, 63, 31};
    QImage img(2, 1, QImage::Format_RGB16);
    SetBitmapPixels(img, 16, px);
    // Channels are clamped, not masked: 40 becomes 31, where keeping its low five bits would give
    // 8.
    EXPECT_EQ(px(0, 0), (BitmapPixel{31, 63, 31}));
    const auto* words = reinterpret_cast<const quint16*>(img.constScanLine(0));
    EXPECT_EQ(words[0], 0xFFFF);
    px(0, 0) = {40, 40, 40};
    // The depth argument decides the layout, so the 5-6-5 image becomes 5-5-5 and green's limit
    // drops from 63 to 31.
    SetBitmapPixels(img, 15, px);
    EXPECT_EQ(img.format(), QImage::Format_RGB555);
    EXPECT_EQ(px(0, 0), (BitmapPixel{31, 31, 31}));
    // The row is fetched again because the change of format may have replaced the storage that
    // words points into.
    EXPECT_EQ(reinterpret_cast<const quint16*>(img.constScanLine(0))[0], 0x7FFF);
}

TEST(Pixels, EightBitsMapToTheNearestPaletteEntry) {
    QImage img(3, 1, QImage::Format_Indexed8);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)});
    BitmapPixelArray px(3, 1);
    px(0, 0) = {10, 10, 240};   // nearly red
    px(1, 0) = {200, 30, 20};   // nearly blue
    px(2, 0) = {250, 240, 245}; // nearly white
    SetBitmapPixels(img, 8, px);
    EXPECT_EQ(img.pixelIndex(0, 0), 1);
    EXPECT_EQ(img.pixelIndex(1, 0), 2);
    EXPECT_EQ(img.pixelIndex(2, 0), 3);
    int depth = 0;
    GetBitmapPixels(img, px, depth);
    // Reading gives the palette's colour, not the {10, 10, 240} that was written.
    EXPECT_EQ(px(0, 0), (BitmapPixel{0, 0, 255}));
}

TEST(Pixels, OtherDepthsAreRefusedBeforeAnythingChanges) {
    QImage mono(8, 2, QImage::Format_Mono);
    BitmapPixelArray px(3, 3);
    px(1, 1) = {1, 2, 3};
    int depth = 0;
    try {
        GetBitmapPixels(mono, px, depth);
        ADD_FAILURE() << "no error";
    } catch (const BitmapDepthError& e) {
        EXPECT_STREQ(e.what(), "Invalid number of bits per pixel: 1");
        EXPECT_EQ(e.number(), 1001);
    }
    // The depth is reported even when the read is refused; only the array keeps its old content.
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(px.width(), 3); // untouched
    EXPECT_EQ(px(1, 1), (BitmapPixel{1, 2, 3}));

    QImage img = Pattern(QImage::Format_RGB32);
    const QImage before = img;
    EXPECT_THROW(SetBitmapPixels(img, 12, px), BitmapDepthError);
    EXPECT_TRUE(SameBits(img, before));
    EXPECT_THROW(px(3, 0), IndexError);
    EXPECT_THROW(px(0, -1), IndexError);
}

TEST(Pixels, SurfaceImageIsReadAndWrittenInPlace) {
    QWidget window;
    auto* s = new DrawingSurface(&window);
    s->setGeometry(0, 0, 40, 30);
    window.show();
    // One unit per pixel, so Point(5, 5) and px(5, 5) mean the same place.
    s->Scale(0, 0, 40, 30);
    s->FilledBox(0, 0, 39, 29, QColor(0, 0, 255));
    BitmapPixelArray px;
    int depth = 0;
    GetBitmapPixels(*s, px, depth);
    EXPECT_EQ(depth, 32);
    ASSERT_EQ(px.width(), 40);
    EXPECT_EQ(px(5, 5), (BitmapPixel{255, 0, 0}));
    px(5, 5) = {0, 255, 0};
    SetBitmapPixels(*s, depth, px);
    EXPECT_EQ(s->Point(5, 5), QColor(0, 255, 0));
    EXPECT_EQ(s->Point(6, 5), QColor(0, 0, 255));
    // Grabbing renders the widget, which shows that the written pixel reaches the screen painting
    // and not just the stored image.
    EXPECT_EQ(s->grab().toImage().pixel(5, 5), qRgb(0, 255, 0));
    // The surface draws on after the write.
    s->PSet(10, 10, QColor(255, 0, 0));
    EXPECT_EQ(s->Point(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(s->image().format(), QImage::Format_RGB32);
}

} // namespace
} // namespace voran
