#include "files/design_file.h"

#include <algorithm>
#include <array>
#include <span>

#include "common/number_text.h"
#include "files/old_glass_codes.h"
#include "glass/catalog.h"
#include "model/direct_fit.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"

namespace voran {

namespace {

// What a layout holds beyond the lines every layout has.
struct LayoutShape {
    bool xAngle;      // line 2 holds the X half-field angle
    bool surfaceTilt; // a tilt line per surface
    bool imageTilt;   // the image plane's tilt line
    bool tail;        // object, stop, environment and reserved lines
    bool lookAhead;   // medium lines of three or eight fields, told by the first
    bool allCodes;    // media 5..9 and OBS.SCREEN exist
};

LayoutShape ShapeOf(DesignLayout layout) {
    switch (layout) {
    case DesignLayout::Current: return {true, true, true, true, true, true};
    case DesignLayout::V51: return {true, true, true, false, false, false};
    case DesignLayout::V40: return {false, true, false, false, false, false};
    case DesignLayout::V35: return {false, false, false, false, false, false};
    }
    return {};
}

constexpr int kLaterCatalogs[] = {5, 6, 7, 8, 9}; // after SCHOTT and OHARA in a medium line

struct Header {
    std::string notes;
    int surfaces = 0, wavelengths = 0;
    double angleY = 0, angleX = 0;
    std::array<float, 7> wavelength{};
};

Header ReadHeader(SequentialReader& in, bool xAngle) {
    Header h;
    h.notes = in.readText();
    h.surfaces = in.readI16("surface count");
    if (h.surfaces < 1 || h.surfaces > kMaxSurfaces)
        in.fail("the file gives " + std::to_string(h.surfaces) +
                " surfaces; a design has 1 to 100");
    h.wavelengths = in.readI16("wavelength count");
    if (h.wavelengths < 1 || h.wavelengths > kMaxWavelengths)
        in.fail("the file gives " + std::to_string(h.wavelengths) +
                " wavelengths; a design has 1 to 6");
    h.angleY = in.readNumberTag("half-field angle").toNumber();
    if (xAngle) h.angleX = in.readNumberTag("half-field angle").toNumber();
    for (int k = 1; k <= 6; ++k)
        h.wavelength[static_cast<std::size_t>(k)] = in.readF32("wavelength");
    return h;
}

// The items of the first surface's medium line: three mark the older medium
// line, any other number the current one. Counted as items, so a quoted name
// holding a comma or a line break counts once.
bool HasEightNameMediumLines(std::string_view bytes) {
    SequentialReader ahead(bytes);
    ReadHeader(ahead, true);
    for (int i = 0; i < 3; ++i)
        ahead.item();
    return ahead.itemsOfRecord() != 3;
}

void ReadTilt(SequentialReader& in, Design& d, int i) {
    d.DecenterY[i] = in.readF32("decenter");
    d.DecenterX[i] = in.readF32("decenter");
    d.TiltA[i] = in.readF64("tilt");
    d.TiltB[i] = in.readF64("tilt");
    d.TiltOrder[i] = in.readF32("tilt order");
}

void ReadSurface(SequentialReader& in, Design& d, int k, bool eightNames, const LayoutShape& shape,
                 DesignLayout layout) {
    d.HalfDiameter[k] = in.readTag("half-diameter");
    d.Radius[k] = in.readF64("radius");
    d.Thickness[k] = in.readF64("thickness");
    d.MediumSource[k] = in.readI16("medium code");
    d.SurfaceGlassNameSchott[k] = in.readTag("glass name");
    d.SurfaceGlassNameOhara[k] = in.readTag("glass name");
    if (eightNames)
        for (int code : kLaterCatalogs)
            d.glassNames(code)[k] = in.readTag("glass name");
    for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
        // The tagged fifth slot still holds an index, never a text.
        if (slot == 5)
            d.SurfaceIndexWL5[k] = in.readNumberTag("index");
        else
            d.setIndex(slot, k, in.readF64("index"));
    }
    d.SurfaceType[k] = in.readF32("surface type");
    d.Conic[k] = in.readF64("conic constant");
    d.CoefA2[k] = layout == DesignLayout::Current ? in.readI16("reserved A2 place")
                                                  : in.readF64("A2 coefficient");
    d.CoefA4[k] = in.readF64("A4 coefficient");
    d.CoefA6[k] = in.readF64("A6 coefficient");
    d.CoefA8[k] = in.readF64("A8 coefficient");
    if (shape.surfaceTilt) ReadTilt(in, d, k);
}

std::string SurfaceText(int k) { return "Surface " + std::to_string(k) + ": "; }

// A SCHOTT or OHARA place holding a number 0 < code <= 1000 is an old glass
// code: its name replaces it, or its text when the table has no such code.
void TranslateOldCode(Design& d, int k, LoadedDesign& out) {
    const int code = d.MediumSource[k];
    if (code != static_cast<int>(MediumCode::Schott) && code != static_cast<int>(MediumCode::Ohara))
        return;
    Tagged& place = d.glassNames(code)[k];
    if (!place.isNumber()) return;
    const double value = place.toNumber();
    if (!(value > 0 && value <= 1000)) return;
    GlassRegisters r;
    r.GlassDisplayName = place.toText();
    const bool known =
        code == static_cast<int>(MediumCode::Schott) ? OldSchottGlassName(r) : OldOharaGlassName(r);
    if (!known)
        out.remarks.push_back(SurfaceText(k) + "the old " + MediumText(code) + " glass code " +
                              r.GlassDisplayName + " is unknown; it is kept as the glass name " +
                              QuotedForMessage(r.GlassDisplayName) + ".");
    place = Tagged::text(r.GlassDisplayName);
}

void CheckGlass(const Design& d, int k, LoadedDesign& out) {
    const Catalog* catalog = CatalogForMedium(d.MediumSource[k]);
    if (!catalog) return;
    const Tagged& name = d.glassNames(catalog->mediumCode)[k];
    if (FindGlass(*catalog, name)) return;
    out.remarks.push_back(SurfaceText(k) + "the " + std::string(catalog->name) +
                          " catalog has no glass " + QuotedForMessage(name.toText()) + ".");
}

// The series of a typed-index medium is fitted again through the indices of
// the file, which stay as they are.
void RefitDirect(Design& d, int k, LoadedDesign& out) {
    try {
        if (const auto lines = FitStoredIndices(d, k)) {
            out.remarks.push_back(
                SurfaceText(k) + "its indices at lines " + std::to_string(lines->first) + " and " +
                std::to_string(lines->second) + ", both " +
                PlainSingle(d.Wavelength[lines->first]) +
                " micron, differ: no dispersion series passes through them. The indices of the "
                "file are kept until the medium is typed again.");
            return;
        }
        out.lastDirectSurface = k;
    } catch (const VoranError&) {
        d.DirectCoef[k] = {};
        out.remarks.push_back(SurfaceText(k) +
                              "the typed indices cannot be fitted to a dispersion series; the "
                              "indices of the file are kept.");
    }
}

} // namespace

std::string FileDescription(std::string_view notes, bool* replaced) {
    std::string text(notes.empty() ? std::string_view("No description") : notes);
    const bool any = text.find('"') != std::string::npos;
    std::replace(text.begin(), text.end(), '"', '\'');
    if (replaced) *replaced = any;
    return text;
}

std::string DesignFileText(const Design& d, std::string_view description, double angleY,
                           double angleX) {
    SequentialWriter w;
    auto tilt = [&](int i) {
        w.single(d.DecenterY[i]).single(d.DecenterX[i]).real(d.TiltA[i]).real(d.TiltB[i]);
        w.single(d.TiltOrder[i]).endRecord();
    };
    const int n = d.SurfaceCount;
    w.text(FileDescription(description)).endRecord();
    w.whole(n).whole(d.WavelengthCount);
    w.tag(Tagged::number(angleY)).tag(Tagged::number(angleX)).endRecord();
    for (int k = 1; k <= 6; ++k)
        w.single(d.Wavelength[k]);
    w.endRecord();
    for (int i = 1; i <= n; ++i) {
        const double radius = d.Radius[i] > 99999999 ? 0.0 : d.Radius[i];
        w.tag(d.HalfDiameter[i]).real(radius).real(d.Thickness[i]).endRecord();
        w.whole(d.MediumSource[i]).tag(d.SurfaceGlassNameSchott[i]).tag(d.SurfaceGlassNameOhara[i]);
        for (int code : kLaterCatalogs)
            w.tag(d.glassNames(code)[i]);
        w.endRecord();
        for (int slot = 1; slot <= kMaxWavelengths; ++slot)
            slot == 5 ? w.tag(d.SurfaceIndexWL5[i]) : w.real(d.index(slot, i));
        w.endRecord();
        w.single(d.SurfaceType[i]).real(d.Conic[i]).endRecord();
        // A2 is never stored; a CONIC surface has no polynomial terms.
        const bool conic = d.SurfaceType[i] == 2;
        w.whole(0);
        for (double a : {d.CoefA4[i], d.CoefA6[i], d.CoefA8[i]})
            w.real(conic ? 0.0 : a);
        w.endRecord();
        tilt(i);
    }
    tilt(n + 1);
    w.real(d.ObjectDistance).real(d.ObjectHeight).endRecord();
    w.whole(d.StopSurface).real(d.EntranceBeamRadius).endRecord();
    w.single(d.CurrentTemperature).single(d.CurrentPressure).endRecord();
    for (int reserved = 0; reserved < 2; ++reserved)
        w.whole(0).whole(0).endRecord();
    return w.data();
}

LoadedDesign ReadDesignFile(std::string_view bytes, DesignLayout layout, const Design& current) {
    const LayoutShape shape = ShapeOf(layout);
    LoadedDesign out;
    out.layout = layout;
    out.design = current;
    Design& d = out.design;
    ClearSurfaces(d, 1, 102, 0);
    const bool eightNames = shape.lookAhead && HasEightNameMediumLines(bytes);

    SequentialReader in(bytes);
    Header h = ReadHeader(in, shape.xAngle);
    out.angleY = h.angleY;
    out.angleX = h.angleX;
    const int n = h.surfaces;
    d.DesignNotes = std::move(h.notes);
    d.SurfaceCount = static_cast<std::int16_t>(n);
    d.WavelengthCount = static_cast<std::int16_t>(h.wavelengths);
    for (int k = 1; k <= 6; ++k)
        d.Wavelength[k] = h.wavelength[static_cast<std::size_t>(k)];
    for (int k = 1; k <= n; ++k)
        ReadSurface(in, d, k, eightNames, shape, layout);
    if (shape.imageTilt) ReadTilt(in, d, n + 1);
    if (shape.tail) {
        d.ObjectDistance = in.readF64("object distance");
        d.ObjectHeight = in.readF64("object height");
        d.StopSurface = in.readI32("stop surface");
        if (d.StopSurface < 0 || d.StopSurface > n)
            in.fail("the stop surface " + std::to_string(d.StopSurface) +
                    " is not one of the design's surfaces");
        d.EntranceBeamRadius = in.readF64("entrance-beam half-diameter");
        d.CurrentTemperature = in.readF32("temperature");
        d.CurrentPressure = in.readF32("pressure");
        for (int reserved = 0; reserved < 4; ++reserved)
            in.item();
    }

    for (int k = 1; k <= n; ++k) {
        const int code = d.MediumSource[k];
        if (code == static_cast<int>(MediumCode::Direct)) {
            RefitDirect(d, k, out);
            continue;
        }
        if (!shape.allCodes && code > static_cast<int>(MediumCode::Direct)) continue;
        const std::size_t before = out.remarks.size();
        TranslateOldCode(d, k, out);
        if (out.remarks.size() == before) CheckGlass(d, k, out);
    }
    return out;
}

bool LoadIntoSheet(LensDataSheet& sheet, const LoadedDesign& loaded) {
    const LayoutShape shape = ShapeOf(loaded.layout);
    const Design& file = loaded.design;
    const int n = file.SurfaceCount;
    Design& d = sheet.design();
    sheet.Unload();
    d = file;
    // A freshly loaded sheet: conditions 20 degrees and 1, object at infinity,
    // stop mark on row 1; the file's values go over it.
    sheet.Form_Load();
    // The file's indices hold at the file's conditions: the next index
    // computed (a wavelength, a glass picked) is computed there too, as after
    // storing those conditions with nothing else changed.
    if (shape.tail) {
        d.CurrentTemperature = d.AmbientTemperature = file.CurrentTemperature;
        d.CurrentPressure = d.AmbientPressure = file.CurrentPressure;
    }
    d.EnvironmentSet = true;
    sheet.Lblnome.setText(file.DesignFileName);
    sheet.Txtcaratteristiche.setText(file.DesignNotes);
    sheet.txtnumsup.setText(NumberCellText(n));

    // The older layouts know fewer media and no obstruction screens.
    const RowTexts texts{.lastMedium = shape.allCodes ? 9 : 4, .lastType = shape.allCodes ? 4 : 3};
    TextTable& g = sheet.MSFlexGrid1;
    for (int k = 1; k <= n; ++k) {
        SurfaceRow row = SurfaceRowOf(file, k);
        if (k == n) row.thickness = 0;
        WriteSurfaceRow(g, k, row, texts);
    }

    // Beyond 1E+08 mm the commit takes the object at infinity; so does the window.
    const bool finite = file.ObjectDistance != 0 && !(file.ObjectDistance > 1e8);
    if (shape.tail && finite) {
        WriteFiniteObject(sheet, file.ObjectDistance, file.ObjectHeight);
    } else {
        // The fresh sheet has "Infinity" chosen and the X box unticked; an X
        // angle in force is shown ticked, so that unticking is what clears it.
        const double angleX = shape.xAngle ? loaded.angleX : 0.0;
        WriteFieldAngles(sheet, {loaded.angleY, angleX});
        sheet.Check2.setValue(angleX != 0 ? 1 : 0);
    }

    // A stored beam of 0 stands for "the first surface's half-diameter".
    const bool ownBeam = shape.tail && file.EntranceBeamRadius > 0;
    sheet.Text1.setText(ownBeam ? NumberCellText(file.EntranceBeamRadius)
                                : HalfDiameterCellText(file.HalfDiameter[1]));

    if (shape.tail && file.StopSurface != 0) {
        SetStopRow(g, file.StopSurface);
    } else {
        SetStopRow(g, 1);
        d.StopSurface = 1;
    }
    if (loaded.lastDirectSurface) sheet.GlassPickSurface = loaded.lastDirectSurface;
    return sheet.cmdupdate_Click();
}

} // namespace voran
