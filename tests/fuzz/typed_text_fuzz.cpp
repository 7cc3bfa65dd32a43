// libFuzzer target: text as a user types it. The first byte says where it
// goes, the second which row and how (pasted whole or typed key by key
// through the editor's filter); the rest is the text. Every input goes
// through the number reader, whose texts must read back as numbers; it is
// then put into a cell of the lens-data grid or a box of the lens-data sheet
// and committed. A commit refused for a text that is not a number changes
// nothing; an accepted one shows no label reading "nan" or "inf".
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/number_text.h"
#include "../headless_sheet.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "spectrum/environment.h"

namespace {

using namespace voran;

// Whatever Val reads must survive the number texts the program writes back.
void CheckNumberReader(std::string_view text) {
    const bool number = IsNumberText(text);
    double v = 0;
    try {
        v = Val(text);
    } catch (const MathError&) {
        if (number) __builtin_trap(); // a number text that cannot be read
        return;
    }
    if (!std::isfinite(v)) __builtin_trap();
    for (const std::string& written :
         {PlainDouble(v), StrDouble(v), StrSingle(static_cast<float>(v))}) {
        if (!IsNumberText(written)) __builtin_trap();
        const double back = Val(written);
        if (!std::isfinite(back)) __builtin_trap();
    }
    // Fifteen significant digits read back within their last digit.
    if (std::fabs(v) > 1e-290) {
        const double back = Val(StrDouble(v));
        if (std::fabs(back - v) > 1e-14 * std::fabs(v)) __builtin_trap();
    }
    for (int decimals : {0, 3, 10})
        if (!IsNumberText(FixedText(v, decimals))) __builtin_trap();
    try {
        (void)ToInt16(v);
        (void)ToInt32(v);
    } catch (const MathError&) {
    }
}

// The figures a refused commit must leave as they were.
std::vector<double> Committed(const Design& d) {
    std::vector<double> v = {static_cast<double>(d.SurfaceCount),
                             d.EntranceBeamRadius,
                             d.ObjectDistance,
                             d.ObjectHeight,
                             d.FocalLength,
                             d.ReferenceBfl};
    for (int i = 1; i <= d.SurfaceCount; ++i) {
        v.push_back(d.Radius[i]);
        v.push_back(d.Thickness[i]);
        v.push_back(d.HalfDiameter[i].isNumber() ? d.HalfDiameter[i].toNumber() : -1);
        v.push_back(d.index(1, i));
    }
    return v;
}

bool ShowsNonNumber(const LensDataSheet& s) {
    for (const SheetControl* c : {&s.Lblbfl, &s.Lblfocale, &s.Lblrappfoc, &s.LblImage, &s.Label6,
                                  &s.Label7, &s.Label8, &s.Label10, &s.Label15, &s.Label18}) {
        std::string t = c->text();
        for (char& ch : t)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (t.find("nan") != std::string::npos || t.find("inf") != std::string::npos) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    CheckNumberReader(text);

    // A committed lens in air: two surfaces, the beam 10, the object far away.
    Design d;
    LensDataSheet sheet(d);
    std::string message;
    test::AnswerHeadless(sheet, message);
    sheet.hooks.correctIndices = [&] { Correggi_Parametri_Indici(sheet); };
    sheet.Form_Load();
    d.WavelengthCount = 1;
    d.Wavelength[1] = 0.55f;
    sheet.txtnumsup.setText("2");
    sheet.Text1.setText("10");
    const char* rows[2][4] = {{"12", "50", "5", "1.5"}, {"12", "-50", "0", "1"}};
    for (int r = 1; r <= 2; ++r) {
        sheet.MSFlexGrid1.setText(r, kColHalfDiameter, rows[r - 1][0]);
        sheet.MSFlexGrid1.setText(r, kColRadius, rows[r - 1][1]);
        sheet.MSFlexGrid1.setText(r, kColThickness, rows[r - 1][2]);
        sheet.MSFlexGrid1.setText(r, kColMedium, MediumText(0));
        sheet.MSFlexGrid1.setText(r, kColGlass, rows[r - 1][3]);
        sheet.MSFlexGrid1.setText(r, kColType, TypeCellText(1));
        d.SurfaceType[r] = 1;
    }
    if (!sheet.cmdupdate_Click()) __builtin_trap(); // the lens itself must commit

    const int row = 1 + (data[1] & 1);
    const bool keyByKey = (data[1] & 2) != 0;
    static constexpr int kCellColumns[] = {kColHalfDiameter, kColRadius, kColThickness, kColGlass};
    SheetControl* const boxes[] = {&sheet.Text1,     &sheet.Text2,      &sheet.Text3,
                                   &sheet.Txtangolo, &sheet.TxtangoloX, &sheet.Txtcaratteristiche};
    const int target = data[0] % 11;
    if (target < 4) {
        const int col = kCellColumns[target];
        if (keyByKey) {
            // The floating editor over the cell, fed through its key filter.
            sheet.clickCell(row, col);
            for (unsigned char c : text)
                sheet.txtDataEntry_KeyPress(c);
            sheet.CommitGridEdit();
        } else {
            sheet.MSFlexGrid1.setText(row, col, text);
        }
    } else if (target < 10) {
        SheetControl& box = *boxes[target - 4];
        if (keyByKey && (&box == &sheet.Txtangolo || &box == &sheet.TxtangoloX)) {
            std::string typed = box.text();
            for (unsigned char c : text)
                if (sheet.Txtangolo_KeyPress(c)) typed += static_cast<char>(c);
            box.setText(typed);
        } else {
            box.setText(text);
        }
    } else {
        sheet.txtnumsup.setText(text);
        sheet.txtnumsup_change();
    }

    const std::vector<double> before = Committed(d);
    message.clear();
    const bool committed = sheet.cmdupdate_Click();
    if (committed) {
        if (ShowsNonNumber(sheet)) __builtin_trap();
    } else if (message.find("is not a number") != std::string::npos) {
        // A text refused as not a number leaves the design as it was.
        const std::vector<double> after = Committed(d);
        if (after.size() != before.size() ||
            std::memcmp(after.data(), before.data(), after.size() * sizeof(double)) != 0)
            __builtin_trap();
    }
    return 0;
}
