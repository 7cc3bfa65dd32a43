// libFuzzer target: the typed-index dialog's input. The first line holds the
// design wavelengths (micrometres, 1 to 6, as the wavelength dialog accepts
// them), the next lines the indices typed for them. Whatever is typed, the
// store either refuses with a message and leaves the surface as it was, or
// stores finite indices that the glass refresh and the commit then take.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/medium_index.h"
#include "spectrum/glass_pick.h"

namespace {

using namespace voran;

std::array<std::string, 7> Lines(std::string_view bytes) {
    std::array<std::string, 7> lines;
    std::size_t k = 0;
    for (char c : bytes) {
        if (c == '\n') {
            if (++k == lines.size()) break;
        } else {
            lines[k] += c;
        }
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    Design d;
    LensDataSheet sheet(d);
    sheet.hooks.message = [](const std::string&) {};
    sheet.Form_Load();

    // The wavelengths, as the wavelength dialog would have taken them.
    std::istringstream wl(lines[0]);
    std::string item;
    int count = 0;
    while (count < kMaxWavelengths && wl >> item) {
        double w = 0;
        try {
            w = Val(item);
        } catch (const MathError&) {
            return 0;
        }
        if (!(w >= 0.3 && w <= 3)) return 0;
        d.Wavelength[++count] = static_cast<float>(w);
    }
    if (count == 0) return 0;
    d.WavelengthCount = static_cast<std::int16_t>(count);

    // A lens of the typed medium in air.
    sheet.txtnumsup.setText("2");
    sheet.Text1.setText("10");
    const char* rows[2][3] = {{"10", "50", "5"}, {"10", "-50", "0"}};
    for (int r = 1; r <= 2; ++r) {
        sheet.MSFlexGrid1.setText(r, kColHalfDiameter, rows[r - 1][0]);
        sheet.MSFlexGrid1.setText(r, kColRadius, rows[r - 1][1]);
        sheet.MSFlexGrid1.setText(r, kColThickness, rows[r - 1][2]);
        sheet.MSFlexGrid1.setText(r, kColMedium, MediumText(0));
        sheet.MSFlexGrid1.setText(r, kColGlass, "1");
        sheet.MSFlexGrid1.setText(r, kColType, TypeCellText(1));
        for (int k = 1; k <= kMaxWavelengths; ++k) d.setIndex(k, r, 1);
    }

    std::array<std::string, 6> typed;
    for (std::size_t k = 0; k < typed.size(); ++k) typed[k] = lines[k + 1];
    const Design before = d;
    const DirectStore stored = StoreDirectMedium(sheet, 1, typed);
    if (stored != DirectStore::Stored) {
        if (d.SurfaceIndexWL1[1] != before.SurfaceIndexWL1[1] ||
            d.MediumSource[1] != before.MediumSource[1])
            __builtin_trap(); // a refused store changed the surface
        return 0;
    }
    for (int k = 1; k <= count; ++k)
        if (!std::isfinite(d.index(k, 1))) __builtin_trap();
    try {
        RefreshSurfaceMedia(d, [&](int row) { return sheet.MSFlexGrid1.text(row, kColMedium); });
    } catch (const VoranError&) {
        return 0;
    }
    sheet.cmdupdate_Click();
    return 0;
}
