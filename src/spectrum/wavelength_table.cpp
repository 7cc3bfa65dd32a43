#include "spectrum/wavelength_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/medium_index.h"

namespace voran {

namespace {

// The part of the design a commit writes before the indices.
struct TableSnapshot {
    CheckedArray<float, 1, 10> wavelength;
    std::int16_t count;
    CheckedArray<float, 0, 102> weight;
    CheckedArray<Tagged, 0, 10> colour;
    std::string setupFlag;

    static TableSnapshot Of(const Design& d) {
        return {d.Wavelength, d.WavelengthCount, d.WavelengthWeight, d.WavelengthColour,
                d.WavelengthSetupFlag};
    }
    void restore(Design& d) const {
        d.Wavelength = wavelength;
        d.WavelengthCount = count;
        d.WavelengthWeight = weight;
        d.WavelengthColour = colour;
        d.WavelengthSetupFlag = setupFlag;
    }
};

void Say(LensDataSheet& sheet, std::string_view text) {
    if (sheet.hooks.message) sheet.hooks.message(std::string(text));
}

} // namespace

std::int32_t StoredWavelengthColour(const Design& d, int slot) {
    const Tagged& colour = d.WavelengthColour[slot];
    return colour.isNumber() ? static_cast<std::int32_t>(colour.toNumber()) : 0;
}

WavelengthEntries WavelengthEntriesOf(const Design& d) {
    WavelengthEntries e;
    e.count = std::clamp<int>(d.WavelengthCount, 1, kMaxWavelengths);
    for (int k = 1; k <= e.count; ++k) {
        const auto j = static_cast<std::size_t>(k - 1);
        e.colour[j] = StoredWavelengthColour(d, k);
        e.wavelength[j] = StrSingle(d.Wavelength[k]);
        e.weight[j] = d.WavelengthWeight[k] == 0 ? "1" : StrSingle(d.WavelengthWeight[k]);
    }
    return e;
}

WavelengthCommit CommitWavelengths(LensDataSheet& sheet, const WavelengthEntries& entries) {
    Design& d = sheet.design();
    const int c = entries.count;
    if (c < 1 || c > kMaxWavelengths) throw IndexError(c, 1, kMaxWavelengths);

    // Every value is checked before anything is stored. A box still showing
    // what the dialog wrote there (WavelengthEntriesOf) keeps the value it
    // was written from, every digit of it.
    std::array<float, 6> wavelength{}, weight{};
    for (int j = 0; j < c; ++j) {
        const auto J = static_cast<std::size_t>(j);
        const double v = ReadShownSingle(entries.wavelength[J], d.Wavelength[j + 1]);
        if (v == 0 || v > 3.0 || v < 0.3) {
            Say(sheet, kInvalidWavelengthMessage);
            return WavelengthCommit::InvalidWavelength;
        }
        wavelength[J] = static_cast<float>(v);
    }
    for (int j = 0; j < c; ++j) {
        const auto J = static_cast<std::size_t>(j);
        const double w = ReadShownSingle(entries.weight[J], d.WavelengthWeight[j + 1]);
        if (!(std::fabs(w) <= std::numeric_limits<float>::max())) {
            Say(sheet, kInvalidEntryMessage);
            return WavelengthCommit::InvalidWeight;
        }
        weight[J] = w == 0 ? 1.0f : static_cast<float>(w);
    }
    if (!sheet.commitOpenEditor()) return WavelengthCommit::Failed;

    // With nothing typed (the count, every line and every weight as the
    // dialog showed them) every index stays as it is: a design file keeps
    // its lines in 7 digits and the indices computed at the lines as typed,
    // and indices computed again at the lines read back would change a
    // design the user did not touch.
    bool untouched = c == d.WavelengthCount;
    for (int j = 0; j < c && untouched; ++j) {
        const auto J = static_cast<std::size_t>(j);
        untouched = ShowsSingle(entries.wavelength[J], d.Wavelength[j + 1]) &&
                    ShowsSingle(entries.weight[J], d.WavelengthWeight[j + 1]);
    }

    const TableSnapshot before = TableSnapshot::Of(d);
    for (int k = 1; k <= c; ++k) {
        const auto J = static_cast<std::size_t>(k - 1);
        d.WavelengthColour[k] = Tagged::integer(entries.colour[J]);
        d.Wavelength[k] = wavelength[J];
        d.WavelengthWeight[k] = weight[J];
    }
    SetWavelengthCount(d, c);
    d.WavelengthSetupFlag = "SI";

    // The indices are computed for every surface before any is written; a
    // stop or a failure puts the table back, so wavelengths and indices
    // always belong together.
    MediaRefresh refresh;
    try {
        if (!untouched)
            refresh = RefreshSurfaceMedia(
                d, [&sheet](int row) { return sheet.MSFlexGrid1.text(row, kColMedium); },
                before.wavelength);
    } catch (const std::exception& e) {
        before.restore(d);
        Say(sheet, e.what());
        return WavelengthCommit::Failed;
    }
    if (!refresh.complete) {
        before.restore(d);
        Say(sheet, kDirectWavelengthWarning);
        return WavelengthCommit::NeedsThreeWavelengths;
    }
    sheet.cmdupdate_Click();
    return WavelengthCommit::Stored;
}

WavelengthCommit CommitStoredWavelengths(LensDataSheet& sheet) {
    return CommitWavelengths(sheet, WavelengthEntriesOf(sheet.design()));
}

// ---------------------------------------------------------------- spectrum strip

std::int32_t SpectrumColour(double fromTop) {
    // The middle column of the strip, sampled down its height.
    struct Sample {
        double at;
        int r, g, b;
    };
    static constexpr Sample kSamples[] = {
        {0.00, 24, 0, 0},    {0.05, 42, 1, 0},    {0.10, 82, 1, 0},    {0.15, 144, 2, 0},
        {0.20, 228, 0, 0},   {0.25, 254, 0, 0},   {0.31, 254, 0, 0},   {0.36, 255, 124, 3},
        {0.41, 254, 221, 0}, {0.46, 205, 255, 0}, {0.51, 1, 255, 0},   {0.56, 0, 255, 3},
        {0.61, 0, 255, 57},  {0.66, 0, 186, 156}, {0.71, 0, 109, 248}, {0.76, 36, 1, 254},
        {0.82, 126, 0, 255}, {0.87, 113, 0, 255}, {0.92, 45, 1, 114},  {0.97, 12, 0, 38},
        {1.00, 0, 0, 0}};
    const double t = std::clamp(fromTop, 0.0, 1.0);
    std::size_t i = 1;
    while (i + 1 < std::size(kSamples) && kSamples[i].at < t)
        ++i;
    const Sample& a = kSamples[i - 1];
    const Sample& b = kSamples[i];
    const double f = (t - a.at) / (b.at - a.at);
    auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
    return Rgb(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

StripPoint SpectrumPointOf(float wavelength, double width, double height) {
    const double L = wavelength;
    double y = height - (L - 0.38) / 0.34 * height;
    if (y > height) y = height - 10;
    if (y < 1) y = 10;
    return {RoundHalfEven(width / 2), RoundHalfEven(y)};
}

} // namespace voran
