#include "model/lens_data_sheet.h"

#include <array>
#include <cmath>

#include "common/checked_math.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/kernel.h"

namespace voran {

namespace {

struct ColumnLook {
    const char* header;
    int width;
    CellAlign align;
};
constexpr std::array<ColumnLook, kGridColumns> kColumns{{
    // Widths fit the bold headers at the program font.
    {"Surf.", 580, CellAlign::Default},
    {"A.Stop", 740, CellAlign::Centre},
    {"Half-Diam.", 1140, CellAlign::Left}, // wide enough for its bold header
    {"Curv.Radius", 1280, CellAlign::Left},
    {" Thickness", 1280, CellAlign::Left},
    {"  MEDIUM", 1200, CellAlign::Left},
    {"Glass/Index", 1280, CellAlign::Left},
    {"Surf. Type", 1200, CellAlign::Centre},
}};
constexpr int kHeaderRowHeight = 480;
constexpr int kSurfaceRowHeight = 298;

// Medium chooser entries in list order.
constexpr std::array<int, 10> kMediumListCodes{0, 1, 2, 3, 5, 6, 7, 8, 4, 9};

// The first-order values a commit derives, saved so that a failed stage
// leaves all of them as the last successful commit left them.
struct FirstOrderValues {
    double FocalLength, ReferenceBfl, AxialInterceptWork, FocalRatio, EntranceBeamDiameter,
        AiryDiameter, AiryRadius, EntrancePupilPos, ChiefRayHeight, StartDirL, StartDirM, StartDirN;
    float ImageNA, ImageHeight;

    static FirstOrderValues Of(const Design& d) {
        return {d.FocalLength,
                d.ReferenceBfl,
                d.AxialInterceptWork,
                d.FocalRatio,
                d.EntranceBeamDiameter,
                d.AiryDiameter,
                d.AiryRadius,
                d.EntrancePupilPos,
                d.ChiefRayHeight,
                d.StartDirL,
                d.StartDirM,
                d.StartDirN,
                d.ImageNA,
                d.ImageHeight};
    }
    void restore(Design& d) const {
        d.FocalLength = FocalLength, d.ReferenceBfl = ReferenceBfl;
        d.AxialInterceptWork = AxialInterceptWork, d.FocalRatio = FocalRatio;
        d.EntranceBeamDiameter = EntranceBeamDiameter, d.AiryDiameter = AiryDiameter;
        d.AiryRadius = AiryRadius, d.EntrancePupilPos = EntrancePupilPos;
        d.ChiefRayHeight = ChiefRayHeight, d.StartDirL = StartDirL, d.StartDirM = StartDirM;
        d.StartDirN = StartDirN, d.ImageNA = ImageNA, d.ImageHeight = ImageHeight;
    }
};

} // namespace

// ---------------------------------------------------------------- cell texts

std::string SurfaceNumberText(int row) { return std::to_string(row) + " "; }
std::string StopCellText(bool stop) { return stop ? "AS" : ""; }
std::string NumberCellText(double value) { return PlainDouble(value); }
std::string HalfDiameterCellText(const Tagged& halfDiameter) {
    if (halfDiameter.isEmpty()) return {};
    return halfDiameter.isText() ? halfDiameter.toText() : NumberCellText(halfDiameter.toNumber());
}
std::string RadiusCellText(double radius) {
    return radius > 99999999 ? "0" : NumberCellText(radius);
}
std::string MediumCellText(int mediumCode) { return MediumText(mediumCode); }
std::string AirIndexText(bool negative) { return negative ? "-1" : "1"; }
std::string GlassCellText(const std::string& name, bool negative) {
    return (negative ? "- " : "+ ") + name;
}
std::string TypeCellText(int typeCode) { return SurfaceTypeText(typeCode); }

bool IsNumberKey(int code) { return code == 8 || (code >= 45 && code <= 57); }

std::string CellPlace(int row, int col) {
    static const char* const kNames[kGridColumns] = {
        "Surface", "Stop", "Half-diameter", "Radius", "Thickness", "Medium", "Index", "Type"};
    return "Surface " + std::to_string(row) + ", " +
           (col >= 0 && col < kGridColumns ? kNames[col] : "column " + std::to_string(col));
}

std::string NotANumberText(const std::string& place, const std::string& text) {
    constexpr std::size_t kShown = 24;
    std::string shown;
    for (char c : text)
        shown += (c >= 32 && c < 127) ? c : '?';
    if (shown.size() > kShown) shown = shown.substr(0, kShown) + "...";
    return place + ": '" + shown + "' is not a number";
}

int MediumListPosition(int mediumCode) {
    for (int pos = 0; pos < 10; ++pos)
        if (kMediumListCodes[static_cast<std::size_t>(pos)] == mediumCode) return pos;
    return -1;
}

int MediumCodeAtListPosition(int position) {
    return position >= 0 && position < 10 ? kMediumListCodes[static_cast<std::size_t>(position)]
                                          : -1;
}

// ---------------------------------------------------------------- controls

void SheetControl::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    notify();
    if (onChange) onChange();
}

void SheetControl::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    notify();
}

void SheetControl::setVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    notify();
}

void SheetControl::setForeColour(std::int32_t rgb) {
    if (rgb == fore_) return;
    fore_ = rgb;
    notify();
}

void SheetControl::setValue(int v) {
    if (v == value_ && !alwaysFires_) return;
    value_ = v;
    notify();
    if (onChange) onChange();
}

// ---------------------------------------------------------------- the sheet

LensDataSheet::LensDataSheet(Design& design) : design_(design) {
    auto follow = [this] { notify(); };
    for (SheetControl* c : {&txtnumsup, &Label12,   &Text1,        &Text2,
                            &Text3,     &Txtangolo, &TxtangoloX,   &Txtcaratteristiche,
                            &Check1,    &Check2,    &Option1,      &Option2,
                            &Label4,    &Label6,    &Label7,       &Label8,
                            &Label10,   &Label15,   &Label18,      &Lblnome,
                            &Lblbfl,    &Lblfocale, &Lblrappfoc,   &LblImage,
                            &cmdupdate, &CmdWLSel,  &txtDataEntry, &ComboGlass,
                            &Combotipo})
        c->onNotify = follow;
    MSFlexGrid1.onChange = follow;
    txtnumsup.onChange = [this] { txtnumsup_change(); };
    Check1.onChange = [this] { Check1_Click(); };
    Check2.onChange = [this] { Check2_Click(); };
    // Selecting an option deselects the other and runs its handler, every time.
    Option1.alwaysFires_ = Option2.alwaysFires_ = true;
    Option1.onChange = [this] {
        if (Option1.value_ == 0) return;
        Option2.value_ = 0;
        Option1_Click();
    };
    Option2.onChange = [this] {
        if (Option2.value_ == 0) return;
        Option1.value_ = 0;
        Option2_Click();
    };
    ComboGlass.alwaysFires_ = Combotipo.alwaysFires_ = true;
    ComboGlass.onChange = [this] { ComboGlass_Click(); };
    Combotipo.onChange = [this] { Combotipo_Click(); };
}

void LensDataSheet::notify() {
    if (onChanged) onChanged();
}

int LensDataSheet::GridHeightFor(int n) { return n <= 12 ? 300 * n + 540 : 4400; }

LensDataSheet& LensDataSheet::ensureLoaded() {
    if (!loaded_) Form_Load();
    return *this;
}

void LensDataSheet::formatRows(int n) {
    CellStyle header;
    header.back = kHeaderBack;
    header.fore = kHeaderFore;
    header.bold = true;
    for (int r = 1; r <= n; ++r) {
        MSFlexGrid1.setText(r, kColSurface, SurfaceNumberText(r));
        MSFlexGrid1.setStyle(r, kColSurface, header);
        MSFlexGrid1.setBack(r, kColGlass, kGlassCellBack);
    }
    for (int c = 0; c < kGridColumns; ++c)
        MSFlexGrid1.setStyle(0, c, header);
}

void LensDataSheet::Form_Load() {
    loaded_ = true;
    FormWidth = 11800;
    FormHeight = 7300;
    design_.CurrentTemperature = design_.AmbientTemperature = 20;
    design_.CurrentPressure = design_.AmbientPressure = 1;
    design_.EnvironmentSet = true;
    if (design_.SurfaceCount == 0) design_.SurfaceCount = 1;
    const int n = design_.SurfaceCount;

    // Fresh controls, as a newly created window has them.
    auto reset = [](SheetControl& c, const char* text, bool enabled = true, bool visible = true,
                    std::int32_t fore = kBlack, int value = 0) {
        c.text_ = text;
        c.enabled_ = enabled;
        c.visible_ = visible;
        c.fore_ = fore;
        c.value_ = value;
    };
    reset(Check1, "", true, true, kBlack, 1);
    reset(Label6, "Y Direction");
    reset(Txtangolo, "0");
    reset(Check2, "");
    reset(Label7, "X Direction", true, true, kGrey);
    reset(TxtangoloX, "0", false);
    reset(Option1, "Infinity", true, true, kBlack, 1);
    reset(Option2, "Finite");
    reset(Label10, "  Object  Dist.", false);
    reset(Text2, "0", false);
    reset(Label8, "  Object  Height", false, true, kGrey);
    reset(Text3, "0", false);
    reset(Label18, "Entr.Beam Half-Diam.");
    reset(Text1, "1");
    reset(CmdWLSel, "Wave Lengths Selection", false);
    reset(cmdupdate, "         OK", false);
    reset(Txtcaratteristiche, "");
    reset(Label12, "Number of Surf.", true, false);
    reset(txtnumsup, "", false, false);
    reset(Lblnome, "");
    reset(Lblbfl, "");
    reset(Lblfocale, "");
    reset(Lblrappfoc, "");
    reset(LblImage, "");
    reset(Label15, "Apert.  Ratio");
    reset(Label4, "# UNCENTERED  SYSTEM  #", true, false, Rgb(255, 0, 0));
    reset(txtDataEntry, "", true, false);
    reset(ComboGlass, "", true, false, kBlack, -1);
    reset(Combotipo, "", true, false, kBlack, -1);
    GlassPickSurface = 0;

    MSFlexGrid1.setRows(0);
    MSFlexGrid1.setCols(kGridColumns);
    MSFlexGrid1.setRows(n + 1);
    MSFlexGrid1.setCurrent(0, 0);
    MSFlexGrid1.setRowHeight(0, kHeaderRowHeight);
    for (int c = 0; c < kGridColumns; ++c) {
        MSFlexGrid1.setColWidth(c, kColumns[static_cast<std::size_t>(c)].width);
        MSFlexGrid1.setColAlign(c, kColumns[static_cast<std::size_t>(c)].align);
        MSFlexGrid1.setText(0, c, kColumns[static_cast<std::size_t>(c)].header);
    }
    for (int r = 1; r <= n; ++r)
        MSFlexGrid1.setRowHeight(r, kSurfaceRowHeight);
    GridHeight = GridHeightFor(n);
    MSFlexGrid1.setText(1, kColStop, StopCellText(true));
    formatRows(n);
    notify();
}

void LensDataSheet::txtnumsup_change() {
    double count = 0;
    try {
        count = std::fabs(Val(txtnumsup.text()));
    } catch (const MathError&) {
        count = 1e300;
    }
    // A count beyond the 16-bit range is refused like any other bad count.
    int n = count < 32767.5 ? static_cast<int>(RoundHalfEven(count)) : 0;
    if (n > kMaxSurfaces) n = 0;
    design_.SurfaceCount = static_cast<std::int16_t>(n);
    if (n == 0) {
        cmdupdate.setEnabled(false);
        if (hooks.message) hooks.message("Input Error");
        return;
    }
    cmdupdate.setEnabled(true);
    MSFlexGrid1.setRows(n + 1);
    for (int r = 1; r <= n; ++r)
        MSFlexGrid1.setRowHeight(r, kSurfaceRowHeight);
    GridHeight = GridHeightFor(n);
    formatRows(n);
    CmdWLSel.setEnabled(true);
    notify();
}

void LensDataSheet::Option1_Click() {
    design_.ObjectDistance = 0;
    Text2.setText("0");
    Text3.setText("0");
    Text2.setEnabled(false);
    Text3.setEnabled(false);
    Label8.setEnabled(false);
    Label8.setForeColour(kGrey);
    Label10.setEnabled(false);
    Label6.setEnabled(true);
    Label7.setEnabled(true);
    Txtangolo.setEnabled(true);
    TxtangoloX.setEnabled(true);
    Check1.setEnabled(true);
    Check2.setEnabled(true);
    Label15.setText("Aperture Ratio");
    cmdupdate_Click();
}

void LensDataSheet::Option2_Click() {
    Text2.setEnabled(true);
    Text3.setEnabled(true);
    Label8.setEnabled(true);
    Label8.setForeColour(kBlack);
    Label10.setEnabled(true);
    Label6.setEnabled(false);
    Label7.setEnabled(false);
    Txtangolo.setEnabled(false);
    Txtangolo.setText("0");
    TxtangoloX.setEnabled(false);
    TxtangoloX.setText("0");
    Check1.setEnabled(false);
    Check2.setEnabled(false);
    Check2.setValue(0);
    Label15.setText("Image NA");
    Lblrappfoc.setText("");
}

void LensDataSheet::Check1_Click() {
    if (Check1.value() == 1)
        Txtangolo.setEnabled(true);
    else if (Check1.value() == 0)
        Txtangolo.setText("0");
}

void LensDataSheet::Check2_Click() {
    if (Check2.value() == 1) {
        Label7.setForeColour(kBlack);
        TxtangoloX.setEnabled(true);
    } else if (Check2.value() == 0) {
        Label7.setForeColour(kGrey);
        TxtangoloX.setEnabled(false);
        TxtangoloX.setText("0");
    }
}

void LensDataSheet::CmdWLSel_Click() {
    if (hooks.showWavelengthDialog) hooks.showWavelengthDialog();
}

bool LensDataSheet::Txtangolo_KeyPress(int code) {
    if (IsNumberKey(code)) return true;
    if (hooks.message) hooks.message(" Invalid entry");
    return false;
}

bool LensDataSheet::Txtcaratteristiche_KeyPress(int code) {
    // A double quote would end the notes early in a design file.
    if (code != 34) return true;
    if (hooks.message) hooks.message(" Invalid entry");
    return false;
}

// ---------------------------------------------------------------- the commit

bool LensDataSheet::cmdupdate_Click() {
    bool ok = true;
    try {
        commit();
        changed = true;
    } catch (const NumberTextError& e) {
        ok = false;
        if (hooks.message) hooks.message(e.what());
    } catch (const std::exception&) {
        ok = false;
        if (hooks.message) hooks.message(" Data Input ERROR ! ");
    }
    notify();
    return ok;
}

void LensDataSheet::commit() {
    // A pending edit lands in its cell before anything is read.
    CommitGridEdit();
    Combotipo.setVisible(false);
    ComboGlass.setVisible(false);
    txtDataEntry.setVisible(false);

    // Read every text first: a number too large for a double, or a surface
    // count the grid cannot hold, refuses the commit before anything changes.
    struct Row {
        double halfDiameter, radius, thickness, airIndex;
        bool air;
    };
    std::array<Row, kMaxSurfaces + 1> rows{};
    std::int16_t n = 0;
    double beam = 0, objectHeight = 0, objectDistance = 0;
    // A text that is not a whole number is refused, naming its place, rather
    // than read as the number it begins with (or 0).
    auto number = [](const std::string& text, const std::string& place) {
        if (!IsNumberText(text)) throw NumberTextError(NotANumberText(place, text));
        return Val(text);
    };
    auto read = [&] {
        n = ToInt16(Val(txtnumsup.text()));
        if (n < 1 || n > kMaxSurfaces || MSFlexGrid1.rows() < n + 1 ||
            MSFlexGrid1.cols() < kGridColumns)
            throw InputError("surface count outside the grid");
        for (int r = 1; r <= n; ++r) {
            Row& row = rows[static_cast<std::size_t>(r)];
            auto cell = [&](int col) {
                return number(MSFlexGrid1.text(r, col), CellPlace(r, col));
            };
            row.halfDiameter = cell(kColHalfDiameter);
            row.radius = cell(kColRadius);
            row.thickness = r == n ? 0 : cell(kColThickness);
            const std::string& medium = MSFlexGrid1.text(r, kColMedium);
            row.air = medium == "AIR (Negat)" || medium == "AIR (Posit)";
            row.airIndex = row.air ? cell(kColGlass) : 0;
        }
        beam = number(Text1.text(), kBeamPlace);
        objectHeight = number(Text3.text(), kObjectHeightPlace);
        objectDistance = number(Text2.text(), kObjectDistancePlace);
        number(Txtangolo.text(), kAngleYPlace);
        number(TxtangoloX.text(), kAngleXPlace);
    };
    read();

    if (!design_.EnvironmentSet) {
        design_.CurrentTemperature = design_.AmbientTemperature = 20;
        design_.CurrentPressure = design_.AmbientPressure = 1;
        design_.EnvironmentSet = true;
        if (hooks.correctIndices) {
            hooks.correctIndices(); // recomputes indices, rewrites cells and commits
            read();
        }
    }
    if (hooks.enableDesignCommands) hooks.enableDesignCommands();

    design_.SurfaceCount = n;
    design_.DesignNotes = Txtcaratteristiche.text();
    for (int i = 1; i <= n + 1; ++i) {
        design_.TraceTiltA[i] = -design_.TiltA[i];
        design_.TraceTiltB[i] = -design_.TiltB[i];
    }
    bool uncentred = false;
    for (int i = 1; i <= n + 1; ++i)
        if (design_.TraceTiltA[i] != 0 || design_.TraceTiltB[i] != 0 || design_.DecenterY[i] != 0 ||
            design_.DecenterX[i] != 0)
            uncentred = true;
    design_.UncenteredFlag = uncentred ? 1.0f : 0.0f;
    Label4.setVisible(uncentred);

    if (design_.WavelengthCount == 0) design_.WavelengthCount = 1;
    if (design_.WavelengthSetupFlag != "SI") {
        static constexpr std::int32_t kDefaults[7] = {0,
                                                      Rgb(0, 255, 0),
                                                      Rgb(0, 0, 255),
                                                      Rgb(255, 0, 0),
                                                      Rgb(255, 0, 255),
                                                      Rgb(128, 64, 0),
                                                      Rgb(128, 0, 200)};
        for (int k = 1; k <= kMaxWavelengths; ++k) {
            const Tagged& colour = design_.WavelengthColour[k];
            if (colour.isEmpty() || (colour.isNumber() && colour.toNumber() == 0))
                design_.WavelengthColour[k] = Tagged::integer(kDefaults[k]);
        }
    }
    for (int k = 1; k <= design_.WavelengthCount && k <= 102; ++k)
        if (design_.WavelengthWeight[k] == 0) design_.WavelengthWeight[k] = 1.0f;

    MSFlexGrid1.setText(n, kColThickness, "0");
    const int slots = design_.WavelengthCount;
    for (int r = 1; r <= n; ++r) {
        const Row& row = rows[static_cast<std::size_t>(r)];
        design_.HalfDiameter[r] = Tagged::number(row.halfDiameter);
        design_.Radius[r] = row.radius == 0 ? kPlaneRadius : row.radius;
        design_.Thickness[r] = row.thickness;
        if (row.air && slots >= 1 && slots <= kMaxWavelengths)
            for (int k = 1; k <= kMaxWavelengths; ++k)
                design_.setIndex(k, r, k <= slots ? row.airIndex : 0.0);
        const float type = design_.SurfaceType[r];
        if (type == 0) {
            design_.SurfaceType[r] = 1; // becomes a sphere; its conic goes at the next commit
        } else if (type == 1 || type == 4) {
            design_.Conic[r] = 0;
        } else if (type == 2) {
            design_.CoefA2[r] = design_.CoefA4[r] = design_.CoefA6[r] = design_.CoefA8[r] = 0;
        } else if (type == 3) {
            design_.CoefA2[r] = 0;
        }
    }

    design_.EntranceBeamRadius = beam;
    if (beam == 0) {
        design_.EntranceBeamRadius = design_.HalfDiameter[1].toNumber();
        Text1.setText(PlainDouble(design_.EntranceBeamRadius));
    }
    design_.ObjectHeight = objectHeight == 0 ? 0.001 : objectHeight;
    if (Text2.text().empty()) Text2.setText("0");
    design_.ObjectDistance = objectDistance > 1e8 ? 0 : objectDistance;

    firstOrder();
}

// ---------------------------------------------------------------- first order

void LensDataSheet::firstOrder() {
    Design& d = design_;
    const FirstOrderValues before = FirstOrderValues::Of(d);
    try {
        const int n = d.SurfaceCount;
        d.SurfaceIndexWL1[0] = 1.0;
        d.Thickness[0] = 0;
        Kernel k(d);
        // Meridional trace through the system at slot 1; leaves U' and Q' of
        // the last surface and the index after it.
        auto trace = [&](double q, double u) {
            k.MerQ = q;
            k.MerU = u;
            k.MerUPrime = 0;
            k.MerQNext = 0;
            for (int i = 1; i <= n; ++i) {
                k.CurSurface = i;
                k.CurRadius = d.Radius[i];
                k.CurIndexBefore = d.SurfaceIndexWL1[i - 1];
                k.CurIndexAfter = d.SurfaceIndexWL1[i];
                k.CurDistance = d.Thickness[i];
                k.CurSurfaceType = d.SurfaceType[i];
                k.MerA4 = d.CoefA4[i];
                k.MerA6 = d.CoefA6[i];
                k.MerA8 = d.CoefA8[i];
                k.CurConic = d.Conic[i];
                const float type = d.SurfaceType[i];
                if (type == 1 || type == 4)
                    k.MeridionalSphereStep();
                else if (type == 2 || type == 3)
                    k.MeridionalAsphereStep();
            }
        };

        trace(0.01, 0);
        double u2 = k.MerUPrime == 0 ? 1e-7 : k.MerUPrime;
        d.ReferenceBfl = d.AxialInterceptWork = -k.MerQNext / std::sin(u2);
        d.EntranceBeamDiameter = RoundDecimals(2 * d.EntranceBeamRadius, 3);
        d.FocalLength = -0.01 / std::tan(u2);
        d.FocalRatio =
            RoundDecimals(std::fabs(checked::Quotient(d.FocalLength, 2 * d.EntranceBeamRadius,
                                                      "entrance beam of 0")),
                          2);
        const double lambda = d.Wavelength[1];
        d.AiryDiameter =
            RoundDecimals(RoundDecimals(std::fabs(d.FocalRatio) * lambda * 2.44 / 1000, 5), 4);
        d.AiryRadius = RoundDecimals(d.AiryDiameter / 2, 4);
        std::string ratioCaption = "Apert. Ratio";

        const bool finite = d.ObjectDistance != 0;
        if (finite) {
            double u = std::atan(d.EntranceBeamRadius / d.ObjectDistance);
            trace(d.ObjectDistance * std::sin(u), u);
            u2 = k.MerUPrime == 0 ? 1e-6 : k.MerUPrime;
            d.EntranceBeamDiameter = RoundDecimals(2 * d.EntranceBeamRadius, 3);
            ratioCaption = "Image NA";
            d.ImageNA = static_cast<float>(std::fabs(k.CurIndexAfter * std::sin(u2)));
            d.AiryDiameter = checked::Quotient(lambda / 1000 * 1.22, d.ImageNA, "image NA of 0");
            d.AiryRadius = d.AiryDiameter / 2;
            d.AiryDiameter = RoundDecimals(d.AiryDiameter, 5);
            u = std::atan(0.01 / d.ObjectDistance);
            trace(d.ObjectDistance * std::sin(u), u);
            u2 = k.MerUPrime == 0 ? 1e-6 : k.MerUPrime;
            d.ReferenceBfl = d.AxialInterceptWork = -k.MerQNext / std::sin(u2);
        }

        const bool wide = std::fabs(d.FocalLength) >= 999999;
        const int decimals = wide ? 0 : 3;
        const std::string bfl = LabelText(d.ReferenceBfl, decimals);
        const std::string focal = LabelText(d.FocalLength, decimals);
        const std::string ratio =
            finite ? LabelText(d.ImageNA, 5) : LabelText(d.FocalRatio, decimals);

        // Entrance pupil: at the first surface when it is the stop, else by a
        // paraxial back-trace from the stop.
        if (!MSFlexGrid1.text(1, kColStop).empty()) {
            d.EntrancePupilPos = 0;
            d.ChiefRayHeight = 0;
        } else {
            const int s = d.StopSurface;
            if (s > 102) throw IndexError(s, 0, 102);
            std::array<double, 103> y{}, u{};
            if (s >= 0) u[static_cast<std::size_t>(s)] = 0.01;
            for (int j = s; j >= 1; --j) {
                const auto J = static_cast<std::size_t>(j);
                const double nj = d.SurfaceIndexWL1[j], nPrev = d.SurfaceIndexWL1[j - 1];
                u[J - 1] =
                    checked::Quotient(u[J] * nj, nPrev, "index 0 before the stop") +
                    checked::Quotient((nj - nPrev) * y[J], d.Radius[j] * nPrev, "plane given as 0");
                y[J - 1] = y[J] - u[J - 1] * d.Thickness[j - 1];
            }
            d.EntrancePupilPos = checked::Quotient(y[1], u[0], "entrance pupil at infinity");
            if (d.ObjectDistance == 0) {
                const double ay = Val(Txtangolo.text()), ax = Val(TxtangoloX.text());
                const double angle = std::fabs(ay) >= std::fabs(ax) ? ay : ax;
                d.ChiefRayHeight = d.EntrancePupilPos * std::tan(angle * kRadiansPerDegree);
            } else {
                d.ChiefRayHeight = checked::Quotient(d.ObjectHeight * d.EntrancePupilPos,
                                                     d.EntrancePupilPos - d.ObjectDistance,
                                                     "entrance pupil at the object");
            }
        }

        const auto dir = FieldDirection(Val(Txtangolo.text()) * kRadiansPerDegree,
                                        Val(TxtangoloX.text()) * kRadiansPerDegree);
        d.StartDirL = dir[0];
        d.StartDirM = dir[1];
        d.StartDirN = dir[2];
        // A kernel sees the design as it was when it was made: the chief ray
        // needs one made now that the pupil and the start direction are set.
        Kernel chief(d);
        chief.TraceSystemRay();
        float height =
            static_cast<float>(std::sqrt(chief.RayX * chief.RayX + chief.RayY * chief.RayY));
        d.ImageHeight = chief.RayY < 0 ? -height : height;

        Label15.setText(ratioCaption);
        Lblbfl.setText(bfl);
        Lblfocale.setText(focal);
        Lblrappfoc.setText(ratio);
        LblImage.setText(LabelText(d.ImageHeight, 3));
    } catch (...) {
        before.restore(d);
        throw;
    }
}

// ---------------------------------------------------------------- grid editing

void LensDataSheet::clickCell(int row, int col) {
    if (row != MSFlexGrid1.row() || col != MSFlexGrid1.col()) {
        MSFlexGrid1_LeaveCell();
        MSFlexGrid1.setCurrent(row, col);
    }
    MSFlexGrid1_Click();
}

void LensDataSheet::MSFlexGrid1_Click() {
    const int r = MSFlexGrid1.row(), c = MSFlexGrid1.col();
    if (r == 0 || c == 0) return;
    switch (c) {
    case kColStop: {
        MSFlexGrid1.setBack(r, c, kStopQuestionBack);
        const bool yes = hooks.askYesNo && hooks.askYesNo("Aperture Stop on this Surface?",
                                                          "Surface N°" + std::to_string(r));
        if (yes) {
            for (int i = 1; i < MSFlexGrid1.rows(); ++i)
                MSFlexGrid1.setText(i, kColStop, "");
            MSFlexGrid1.setText(r, kColStop, StopCellText(true));
            design_.StopSurface = r;
            cmdupdate_Click();
        }
        MSFlexGrid1.setBack(MSFlexGrid1.row(), MSFlexGrid1.col(), kWhite);
        break;
    }
    case kColHalfDiameter:
    case kColRadius:
    case kColThickness:
        if (r == design_.SurfaceCount && c == kColThickness) return;
        txtDataEntry.setText(MSFlexGrid1.text(r, c));
        txtDataEntry.setVisible(true);
        break;
    case kColMedium: {
        const std::string& text = MSFlexGrid1.text(r, c);
        if (text.empty()) {
            ComboGlass.setValue(-1);
        } else {
            const int code = MediumCodeOf(text);
            if (code >= 0) ComboGlass.setValue(MediumListPosition(code));
        }
        ComboGlass.setVisible(true);
        break;
    }
    case kColGlass: MSFlexGrid1.setBack(r, c, kGlassCellBack); break;
    case kColType: {
        const std::string& text = MSFlexGrid1.text(r, c);
        if (text.empty()) {
            Combotipo.setValue(-1);
        } else {
            for (int code = 1; code <= 4; ++code)
                if (text == SurfaceTypeText(code)) Combotipo.setValue(code - 1);
        }
        Combotipo.setVisible(true);
        break;
    }
    default: break;
    }
}

bool LensDataSheet::txtDataEntry_KeyPress(int code) {
    if (!IsNumberKey(code)) return false;
    MSFlexGrid1.setText(MSFlexGrid1.row(), MSFlexGrid1.col(), txtDataEntry.text());
    return true;
}

void LensDataSheet::CommitGridEdit() {
    if (!txtDataEntry.visible()) return;
    MSFlexGrid1.setText(MSFlexGrid1.row(), MSFlexGrid1.col(), txtDataEntry.text());
    txtDataEntry.setVisible(false);
}

void LensDataSheet::MSFlexGrid1_LeaveCell() {
    ComboGlass.setVisible(false);
    Combotipo.setVisible(false);
    CommitGridEdit();
}

void LensDataSheet::MSFlexGrid1_GotFocus() { CommitGridEdit(); }

void LensDataSheet::MSFlexGrid1_Scroll() {
    // The editor stands over a cell that is moving away: keep what was typed.
    CommitGridEdit();
    ComboGlass.setVisible(false);
    Combotipo.setVisible(false);
}

void LensDataSheet::ComboGlass_Click() {
    if (!ComboGlass.visible()) return;
    const int r = MSFlexGrid1.row();
    GlassPickSurface = r;
    const int code = MediumCodeAtListPosition(ComboGlass.value());
    if (code == 0 || code == 1) {
        MSFlexGrid1.setText(r, kColMedium, MediumCellText(code));
        MSFlexGrid1.setText(r, kColGlass, AirIndexText(code == 1));
        design_.MediumSource[r] = static_cast<std::int16_t>(code);
    } else if (code > 1 && hooks.openMediumDialog) {
        hooks.openMediumDialog(code);
    }
    ComboGlass.setVisible(false);
}

void LensDataSheet::Combotipo_Click() {
    if (!Combotipo.visible()) return;
    const int r = MSFlexGrid1.row();
    try {
        switch (Combotipo.value()) {
        case 0:
            MSFlexGrid1.setText(r, kColType, TypeCellText(1));
            if (hooks.clearSurfaceDialog) hooks.clearSurfaceDialog();
            design_.SurfaceType[r] = 1;
            design_.Conic[r] = 0;
            break;
        case 1:
        case 2: {
            const int code = Combotipo.value() + 1;
            MSFlexGrid1.setText(r, kColType, TypeCellText(code));
            // The dialog's Cancel selects the stored type again while the
            // dialog is still open: that run must not open a second one.
            if (hooks.openSurfaceDialog && !inSurfaceDialog_) {
                inSurfaceDialog_ = true;
                try {
                    hooks.openSurfaceDialog(r, code);
                } catch (...) {
                    inSurfaceDialog_ = false;
                    throw;
                }
                inSurfaceDialog_ = false;
            }
            break;
        }
        case 3:
            MSFlexGrid1.setText(r, kColType, TypeCellText(4));
            design_.SurfaceType[r] = 4;
            break;
        default: break;
        }
    } catch (const std::exception&) {
        return; // ends without a message; the chooser stays open
    }
    Combotipo.setVisible(false);
}

// ---------------------------------------------------------------- surface-type dialog

void LensDataSheet::StoreSurfaceCoefficients(const std::string& k, const std::string& a4,
                                             const std::string& a6, const std::string& a8) {
    const int r = MSFlexGrid1.row();
    const int pos = Combotipo.value();
    if (pos == 1) {
        design_.SurfaceType[r] = 2;
        design_.Conic[r] = Val(k);
    } else if (pos == 2) {
        design_.SurfaceType[r] = 3;
        design_.Conic[r] = Val(k);
        design_.CoefA2[r] = 0;
        design_.CoefA4[r] = Val(a4);
        design_.CoefA6[r] = Val(a6);
        design_.CoefA8[r] = Val(a8);
    }
    cmdupdate_Click();
}

void LensDataSheet::CancelSurfaceCoefficients() {
    const int r = MSFlexGrid1.row();
    Combotipo.setValue(static_cast<int>(RoundHalfEven(design_.SurfaceType[r])) - 1);
}

// ---------------------------------------------------------------- new design

NewDesignResult CreateNewDesign(LensDataSheet& sheet, const std::string& countText) {
    double count = 0;
    try {
        count = Val(countText);
    } catch (const MathError&) {
        return NewDesignResult::InvalidCount;
    }
    if (count < 1 || count > kMaxSurfaces) return NewDesignResult::InvalidCount;
    try {
        Design& d = sheet.design();
        d.UncenteredFlag = 0;
        ClearSurfaces(d, 1, kMaxSurfaces, 0);
        d.WavelengthCount = 1;
        d.Wavelength[1] = 0.54607f;
        d.DesignFileName.clear();

        sheet.ensureLoaded();
        sheet.Txtcaratteristiche.setText("");
        sheet.Lblbfl.setText("");
        sheet.Lblfocale.setText("");
        sheet.Lblrappfoc.setText("");
        sheet.Lblnome.setText("");
        sheet.Text1.setText("");
        sheet.Txtangolo.setText("0");
        sheet.cmdupdate.setEnabled(true);
        sheet.CmdWLSel.setEnabled(true);

        const int n = static_cast<int>(RoundHalfEven(count));
        d.SurfaceCount = static_cast<std::int16_t>(n);
        sheet.txtnumsup.setText(" " + std::to_string(n));
        TextTable& g = sheet.MSFlexGrid1;
        for (int r = 1; r <= n; ++r) {
            g.setText(r, kColHalfDiameter, "1");
            g.setText(r, kColRadius, "0");
            g.setText(r, kColThickness, "1");
            g.setText(r, kColMedium, MediumCellText(0));
            g.setText(r, kColGlass, " 1");
            g.setText(r, kColType, TypeCellText(1));
        }
        g.setText(n, kColThickness, "0");
        sheet.Text1.setText("1");
    } catch (const std::exception&) {
        return NewDesignResult::Failed;
    }
    // A neutral design holds nothing worth a question before it is replaced.
    if (sheet.cmdupdate_Click()) sheet.changed = false;
    return NewDesignResult::Created;
}

} // namespace voran
