/*
 * Paints a colour strip once, in the constructor, and afterwards only reads it. Anchor colours are
 * placed on rows, blended into a single column, and that column is spread across the width with
 * its right half darkened. Placement and label lookup both go through rowOf, so a label's colour
 * agrees with the strip beside it. The strips at the end are built on first use and shared by
 * reference.
 */
#include "analysis/spectrum_picture.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"

namespace voran {

namespace {

// Clamps before narrowing, since a rounded 256 would otherwise wrap to 0 and turn a full channel
// black.
std::uint8_t Channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// t = 0 gives a and t = 1 gives b exactly, so neighbouring blends agree on the anchor row they
// share.
SpectrumRgb Mix(const SpectrumRgb& a, const SpectrumRgb& b, double t) {
    return {Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t),
            Channel(a.b + (b.b - a.b) * t)};
}

} // namespace

SpectrumPicture::SpectrumPicture(const SpectrumPictureSpec& spec) : spec_(spec) {
    const int w = spec_.width, h = spec_.height;
    const int n = static_cast<int>(spec_.anchors.size());
    // Two anchors are the least that leave the n - 1 below a usable divisor.
    if (w < 2 || h < 2 || n < 2)
        throw InputError("A spectrum picture needs 2 x 2 pixels and two colours");

    const bool placed = !spec_.anchorWavelengths.empty();
    if (placed && spec_.anchorWavelengths.size() != spec_.anchors.size())
        throw InputError("A spectrum picture needs one wavelength per colour");

    // Each anchor sits exactly on the row its wavelength samples, so a label
    // takes the anchor's own colour; evenly spread anchors hold the top and
    // bottom rows at the ends.
    std::vector<int> rows(static_cast<std::size_t>(n));
    // Used only for evenly spread anchors. The visible strip's 18 anchors give (0.72 - 0.38) / 17
    // = 0.02 um, so the second lies at 0.70 um, row 28 of 472.
    const float step = (spec_.longWL - spec_.shortWL) / static_cast<float>(n - 1);
    // The even ends are set directly because rowOf treats longWL itself as outside the range: the
    // first anchor would land near the bottom and fail the order check below. At the other end,
    // rounding in k * step could carry the last wavelength just past shortWL, with the same
    // result.
    for (int k = 0; k < n; ++k)
        rows[static_cast<std::size_t>(k)] =
            placed       ? rowOf(spec_.anchorWavelengths[static_cast<std::size_t>(k)])
            : k == 0     ? 0
            : k == n - 1 ? h - 1
                         : rowOf(spec_.longWL - static_cast<float>(k) * step);
    // Rows must strictly increase, so two anchors close enough to round to the same row are
    // refused as well as reversed ones.
    for (int k = 0; k + 1 < n; ++k)
        if (rows[static_cast<std::size_t>(k)] >= rows[static_cast<std::size_t>(k + 1)])
            throw InputError("The colours of a spectrum picture must run from long to short");

    std::vector<SpectrumRgb> column(static_cast<std::size_t>(h));
    // Above the first anchor and below the last, their own colours.
    for (int y = 0; y < rows.front(); ++y)
        column[static_cast<std::size_t>(y)] = spec_.anchors.front();
    for (int y = rows.back() + 1; y < h; ++y)
        column[static_cast<std::size_t>(y)] = spec_.anchors.back();
    for (int k = 0; k + 1 < n; ++k) {
        const int top = rows[static_cast<std::size_t>(k)],
                  bottom = rows[static_cast<std::size_t>(k + 1)];
        // Both ends are included, so an inner anchor's row is written by two blends with the same
        // colour.
        for (int y = top; y <= bottom; ++y)
            column[static_cast<std::size_t>(y)] =
                Mix(spec_.anchors[static_cast<std::size_t>(k)],
                    spec_.anchors[static_cast<std::size_t>(k + 1)],
                    bottom == top ? 0.0 : static_cast<double>(y - top) / (bottom - top));
    }

    pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const int mid = w / 2;
    for (int y = 0; y < h; ++y) {
        const SpectrumRgb c = column[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            // The factor is 1 up to the middle, then falls linearly to 1 - darkening at the last
            // column. With width 130 and darkening 1, mid is 65 and column 97 gets 1 - 32 / 64 =
            // 0.5, turning a red of 254 into 127. At width 2 the divisor is 0, but no x exceeds
            // mid, so it is not used.
            const double f =
                x <= mid ? 1 : 1 - spec_.darkening * (x - mid) / static_cast<double>(w - 1 - mid);
            const SpectrumRgb p{Channel(c.r * f), Channel(c.g * f), Channel(c.b * f)};
            pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(x)] =
                0xff000000u | (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
        }
    }
}

SpectrumRgb SpectrumPicture::pixel(int x, int y) const {
    if (x < 0 || x >= spec_.width) throw IndexError(x, 0, spec_.width - 1);
    if (y < 0 || y >= spec_.height) throw IndexError(y, 0, spec_.height - 1);
    const std::uint32_t v =
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(spec_.width) +
                static_cast<std::size_t>(x)];
    // Each cast keeps the low 8 bits, which drops the alpha and the channels above.
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

int SpectrumPicture::rowOf(float wavelength) const {
    const double h = spec_.height;
    // Counted from the bottom first, then turned over: 0.70 um on the Strehl strip gives 328 *
    // 0.31 / 0.32 = 317.75, hence 10.25 from the top and row 10. Anything less than one row from
    // the top counts as outside.
    double p = h * (static_cast<double>(wavelength) - spec_.shortWL) /
               (static_cast<double>(spec_.longWL) - spec_.shortWL);
    p = h - p;
    // The top end and anything outside the range are dark; NaN too.
    if (!(p >= 1 && p <= h)) p = h - spec_.outsideRow;
    // shortWL itself gives p = h, one past the last row, and the clamp brings it back to h - 1.
    return std::clamp(static_cast<int>(std::lround(p)), 0, spec_.height - 1);
}

// width / 2 is the last column before darkening starts, so the label gets the full colour.
SpectrumRgb SpectrumPicture::colourOf(float wavelength) const {
    return pixel(spec_.width / 2, rowOf(wavelength));
}

const SpectrumPicture& VisibleSpectrum() {
    // Anchors are 0.02 um apart; the repeated red keeps the strip flat from 0.64 to 0.62 um.
    static const SpectrumPicture picture(SpectrumPictureSpec{
        .width = 130,
        .height = 472,
        .anchors = {{24, 0, 0},
                    {49, 1, 0},
                    {100, 0, 2},
                    {179, 1, 0},
                    {254, 0, 0},
                    {254, 0, 0},
                    {255, 117, 2},
                    {254, 227, 0},
                    {162, 253, 0},
                    {1, 255, 1},
                    {0, 255, 3},
                    {2, 204, 131},
                    {0, 121, 238},
                    {47, 2, 255},
                    {130, 0, 255},
                    {90, 0, 212},
                    {27, 1, 74},
                    {0, 0, 0}},
    });
    return picture;
}

const SpectrumPicture& StrehlSpectrum() {
    // Rows above the 0.70 um anchor and below the 0.40 um one keep those anchors' colours. With
    // darkening 0 each row is a single colour.
    static const SpectrumPicture picture(SpectrumPictureSpec{
        .width = 45,
        .height = 328,
        .longWL = 0.71f,
        .shortWL = 0.39f,
        .anchors = {{80, 0, 0},
                    {175, 0, 0},
                    {255, 87, 15},
                    {64, 247, 15},
                    {0, 232, 176},
                    {95, 0, 255},
                    {47, 0, 64}},
        .anchorWavelengths = {0.70f, 0.65f, 0.60f, 0.55f, 0.50f, 0.45f, 0.40f},
        .darkening = 0,
        .outsideRow = 20,
    });
    return picture;
}

const SpectrumPicture& RmsSpectrum() {
    // The anchors are given by row; each wavelength is the one that row samples.
    static const SpectrumPicture picture = [] {
        // One row per anchor below, in the same order; a differing count makes the constructor
        // throw.
        const int rows[] = {40, 80, 120, 160, 200, 240, 280, 300, 320};
        SpectrumPictureSpec s{
            .width = 45,
            .height = 328,
            .longWL = 0.71f,
            .shortWL = 0.39f,
            .anchors = {{143, 0, 0},
                        {208, 7, 0},
                        {255, 112, 0},
                        {95, 255, 0},
                        {0, 240, 95},
                        {15, 24, 255},
                        {95, 0, 239},
                        {64, 0, 144},
                        {32, 0, 48}},
            .darkening = 0,
            .outsideRow = 10,
        };
        // Inverts rowOf, so 328, 0.39 and 0.71 must match the height and range set above. Row 40
        // gives about 0.671 um, which rowOf turns back into 40, its rounding absorbing the float
        // error.
        for (const int r : rows)
            s.anchorWavelengths.push_back(
                static_cast<float>(0.39 + (328.0 - r) / 328.0 * (0.71 - 0.39)));
        return SpectrumPicture(s);
    }();
    return picture;
}

} // namespace voran
