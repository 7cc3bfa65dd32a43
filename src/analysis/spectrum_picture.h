// The visible-spectrum strip that spectral plots stand beside: drawn at run
// time from anchor colours spread evenly down its height (long wavelengths at
// the top), each row darkening towards its right edge; and the colour a
// wavelength's label takes from it.
#pragma once

#include <cstdint>
#include <vector>

namespace voran {

struct SpectrumRgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const SpectrumRgb&, const SpectrumRgb&) = default;
};

struct SpectrumPictureSpec {
    int width = 0, height = 0;             // pixels
    float longWL = 0.72f, shortWL = 0.38f; // micrometres at the top and the bottom
    // Colours at half the width, top to bottom, at wavelengths stepping evenly
    // from longWL to shortWL (at least two).
    std::vector<SpectrumRgb> anchors;
    // When given, the wavelength of each anchor instead (one per anchor,
    // longest first); rows beyond the first and last anchor keep their colour.
    std::vector<float> anchorWavelengths{};
    // Fraction of the colour lost at the right edge; the left half keeps it all.
    double darkening = 1;
    // A wavelength outside the range takes the row this far above the bottom.
    int outsideRow = 20;
};

class SpectrumPicture {
public:
    // Throws InputError for a picture smaller than 2 x 2, fewer than two
    // anchors, or anchor wavelengths that do not fall from one to the next.
    explicit SpectrumPicture(const SpectrumPictureSpec& spec);

    int width() const { return spec_.width; }
    int height() const { return spec_.height; }
    // Row-major 0xffRRGGBB pixels, top row first.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    // Throws IndexError outside the picture.
    SpectrumRgb pixel(int x, int y) const;

    // The row a wavelength (micrometres) samples: longWL at the top, shortWL
    // at the bottom, proportionally between; the top end itself and anything
    // outside the range take `outsideRow` rows above the bottom.
    int rowOf(float wavelength) const;
    // The colour at half the width on that row.
    SpectrumRgb colourOf(float wavelength) const;

private:
    SpectrumPictureSpec spec_;
    std::vector<std::uint32_t> pixels_;
};

// The visible spectrum, 130 x 472, from dark red at 0.72 um through red,
// yellow, green and blue to violet and black at 0.38 um.
const SpectrumPicture& VisibleSpectrum();

// The strips beside the wavelength sweeps, 45 x 328, 0.71 um at the top and
// 0.39 um at the bottom: the Strehl sweep's (dark red to dark violet, anchors
// every 0.05 um from 0.70 to 0.40) and the RMS sweep's (red to violet, anchors
// every 40 rows). A wavelength outside takes the row 20 (Strehl) or 10 (RMS)
// above the bottom.
const SpectrumPicture& StrehlSpectrum();
const SpectrumPicture& RmsSpectrum();

} // namespace voran
