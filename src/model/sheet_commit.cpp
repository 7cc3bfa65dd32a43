// The commit "UPDATE PARAMETERS": the sheet's texts read and checked, copied
// into the design, and the first-order data computed and shown.
#include <array>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "model/first_order.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"

namespace voran {

namespace {

// The first line of every refused commit; the lines after it say where and why.
constexpr const char* kCommitRefusal = " Data Input ERROR ! ";

const char* RayName(FirstOrderStage stage) {
    switch (stage) {
    case FirstOrderStage::AxialRay: return "the paraxial ray";
    case FirstOrderStage::ObjectMarginalRay: return "the marginal ray from the object";
    case FirstOrderStage::ObjectAxialRay: return "the paraxial ray from the object";
    case FirstOrderStage::EntrancePupil: return "the paraxial chief ray";
    case FirstOrderStage::ChiefRay: return "the full-field chief ray";
    }
    return "the ray";
}

const char* RayFailurePhrase(RayFailure kind) {
    switch (kind) {
    case RayFailure::NoIntersection: return "misses the surface";
    case RayFailure::TotalInternalReflection: return "is totally reflected";
    case RayFailure::NoConvergence: return "finds no point on the surface";
    case RayFailure::Vignetted: return "is blocked";
    }
    return "cannot be traced";
}

// The cells that decide whether a ray reaches surface `k`: its radius and
// the distance before it, or for the first surface where the ray starts.
std::string CellsBefore(int k, FirstOrderStage stage, const Design& d) {
    const int n = d.SurfaceCount;
    if (k > n) return CellPlace(n, kColThickness);
    std::string cells = CellPlace(k, kColRadius);
    if (k > 1) return cells + " and " + CellPlace(k - 1, kColThickness);
    if (stage == FirstOrderStage::ChiefRay)
        return cells + (d.ObjectDistance != 0 ? std::string(" and the ") + kObjectHeightPlace
                                              : std::string(" and the half-field angles"));
    if (stage == FirstOrderStage::ObjectMarginalRay || stage == FirstOrderStage::ObjectAxialRay)
        return cells + " and the " + kObjectDistancePlace;
    return cells;
}

// Why first-order step `stage` failed with `e`, naming the cells to mend.
std::string FirstOrderRefusal(const std::exception& e, FirstOrderStage stage, const Design& d) {
    // An index of 0 stops every ray, wherever the trace then fails.
    for (int r = 1; r <= d.SurfaceCount; ++r)
        if (d.SurfaceIndexWL1[r] == 0)
            return CellPlace(r, kColGlass) + ": the index after the surface is 0 at the first "
                                             "wavelength";
    const std::string ray = RayName(stage);
    int surface = 0;
    std::string what;
    if (const auto* r = dynamic_cast<const RayError*>(&e)) {
        surface = r->surface();
        what = RayFailurePhrase(r->kind());
    } else if (const auto* m = dynamic_cast<const MathError*>(&e)) {
        surface = m->surface();
        what = std::string("cannot be traced (") + e.what() + ")";
    }
    if (surface > 0) {
        const std::string place =
            surface > d.SurfaceCount ? "Image plane" : "Surface " + std::to_string(surface);
        return place + ": " + ray + " " + what + " (see " + CellsBefore(surface, stage, d) + ")";
    }
    if (stage == FirstOrderStage::AxialRay && d.EntranceBeamRadius == 0)
        return std::string(kBeamPlace) + ": 0, as is " + CellPlace(1, kColHalfDiameter) +
               ", so the beam has no focal ratio";
    if (stage == FirstOrderStage::ObjectMarginalRay)
        return std::string(kObjectDistancePlace) +
               ": the marginal ray leaves the system parallel to the axis (image NA 0)";
    if (stage == FirstOrderStage::EntrancePupil)
        return CellPlace(d.StopSurface, kColStop) + ": the entrance pupil cannot be found (" +
               e.what() + ")";
    return Capitalised(ray) + " cannot be traced: " + e.what();
}

} // namespace

bool LensDataSheet::cmdupdate_Click() {
    bool ok = true;
    try {
        commit();
        committedTexts_ = texts();
    } catch (const std::exception& e) {
        ok = false;
        if (hooks.message) hooks.message(std::string(kCommitRefusal) + "\n" + e.what());
    }
    // Windows showing the design are told only of a commit that finds it
    // changed, and then of every change since the last commit: the writers
    // that store into the design before they commit (the wavelengths, the
    // tilts) included. A failed commit may have changed part of it. What
    // only records something about the design (the wavelength dialog's
    // first opening, a save) is no change: it would refill windows and
    // drop what is being typed in them.
    if (!SameSystem(design_, committed_)) {
        committed_ = design_;
        ++revision_;
        if (hooks.committed) hooks.committed();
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
        const std::string count = "Number of surfaces: '" + txtnumsup.text() + "' ";
        const std::string range = "is not a count of 1 to " + std::to_string(kMaxSurfaces);
        try {
            n = ToInt16(Val(txtnumsup.text()));
        } catch (const MathError&) {
            throw InputError(count + range);
        }
        if (n < 1 || n > kMaxSurfaces) throw InputError(count + range);
        if (MSFlexGrid1.rows() < n + 1 || MSFlexGrid1.cols() < kGridColumns)
            throw InputError(count + "needs more rows than the grid holds");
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
        setStandardConditions();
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
    // Object space is air of index 1, its thickness 0, whatever the stages do.
    design_.SurfaceIndexWL1[0] = 1.0;
    design_.Thickness[0] = 0;
    // A failed stage throws before anything is assigned: the design and the
    // labels keep what the last successful commit gave them.
    FirstOrderStage stage = FirstOrderStage::AxialRay;
    FirstOrderResult r;
    try {
        r = ComputeFirstOrder(design_, ReadFieldAngles(*this),
                              !MSFlexGrid1.text(1, kColStop).empty(), &stage);
    } catch (const std::exception& e) {
        throw InputError(FirstOrderRefusal(e, stage, design_));
    }
    r.assignTo(design_);
    Label15.setText(r.finite ? "Image NA" : "Apert. Ratio");
    Lblbfl.setText(r.bflText);
    Lblfocale.setText(r.focalText);
    Lblrappfoc.setText(r.ratioText);
    LblImage.setText(r.imageText);
}

} // namespace voran
