/*
 * Computes the panes of the multi-analysis plot by running each analysis with this plot's fixed
 * options and packing the result into a struct ready to draw. Each pane function turns a standard
 * exception into text in its own pane, so one failing analysis does not stop the others. No state
 * is kept between calls; only the spot scale and the MTF scratch storage are passed in by the
 * caller and changed. ReadSingle converts the text of a settings box.
 */
#include "analysis/multi/multi_analysis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>

#include "analysis/aberrations/spherical_zones.h"
#include "analysis/layout/layout_engine.h"
#include "analysis/plot_range.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {

// A side that is zero, negative or NaN gives 1, so a pane without a size causes no division by
// zero and no stretch.
double Ratio(double a, double b) { return a > 0 && b > 0 ? a / b : 1; }

} // namespace

// ---------------------------------------------------------------- layout

MultiLayoutPane ComputeMultiLayout(const Design& d, double fieldYDegrees, PaneShape layout,
                                   PaneShape reference) {
    MultiLayoutPane pane;
    try {
        const LayoutGeometry g = BuildGeometry(d, d.ReferenceBfl);
        // The full view is twice as wide as high; a pane stretched away from
        // the designed proportions stretches the view with it.
        ViewWindow v = FullView(g);
        double xf = 1, yf = 1;
        // Only one direction is stretched. A 300 x 100 layout pane has ratio 3, so with a 240 x
        // 100 reference z is scaled by 2.4; a ratio of exactly 2 or less scales y by the
        // reference's height over width instead.
        if (Ratio(layout.width, layout.height) > 2)
            xf = Ratio(reference.width, reference.height);
        else
            yf = Ratio(reference.height, reference.width);
        v.ViewLeft *= xf;
        v.ViewRight *= xf;
        v.ViewTop *= yf;
        v.ViewBottom *= yf;
        LayoutSettings s;
        s.raysPerHalfBeam = 1;
        s.fieldAngleY = fieldYDegrees;
        s.screensOnly = true;
        s.glassFill = true;
        DrawLayout(d, g, v, s, pane.picture);
        // At the top right, clear of the scale bar and its length at the top
        // left; the painter keeps it inside the pane.
        pane.picture.texts.push_back({v.ViewRight, v.ViewTop, "  LAYOUT", Rgb(0, 0, 0)});
        pane.drawn = true;
        const LayoutPicture& p = pane.picture;
        // The total counts failed, drawn and stopped rays: 2 failed, 3 drawn and 1 stopped read "2
        // of 6 rays missed a surface".
        if (p.raysFailed > 0)
            pane.note = std::to_string(p.raysFailed) + " of " +
                        std::to_string(p.raysFailed + p.raysDrawn + p.raysStopped) +
                        " rays missed a surface";
        if (p.profilesCut > 0)
            pane.note += (pane.note.empty() ? "" : "; ") + std::to_string(p.profilesCut) +
                         " surface(s) wider than their sphere";
    } catch (const std::exception& e) {
        // The exception may come after part of the picture was drawn, so the picture is emptied;
        // drawn is still false and only the note remains.
        pane.picture.clear();
        pane.note = e.what();
    }
    return pane;
}

// ---------------------------------------------------------------- spherical aberration

MultiSphericalPane ComputeMultiSpherical(const Design& d, double bfl, FieldAngles field) {
    MultiSphericalPane pane;
    // Set before the trace so that the early return on failure still leaves a usable nominal
    // width.
    pane.halfWidth = static_cast<float>(kNominalLongitudinal);
    pane.pointImage = true;
    ZonalTables z;
    try {
        z = SphericalAberrationEachWL(d, bfl, field);
    } catch (const std::exception& e) {
        pane.failure = e.what();
        return pane;
    }
    double largest = 0;
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        if (!WavelengthSlotDefined(d, k)) continue;
        const ZonalTables::Slot& s = z.slot(k);
        // A failure does not skip the slot: its message joins the others, separated by "; ", and
        // the zones filled before it still make a curve. Only a slot with no filled zone is left
        // out.
        if (!s.failure.empty())
            pane.failure += (pane.failure.empty() ? "" : "; ") + std::string("WL ") +
                            std::to_string(k) + ": " + s.failure;
        if (s.upperFilled < 0) continue;
        MultiSphericalPane::Curve c;
        c.slot = k;
        c.rgb = StoredWavelengthColour(d, k);
        c.last = s.upperFilled;
        for (int i = 0; i <= c.last; ++i) {
            const auto e = static_cast<std::size_t>(i);
            // An intercept of 50.12 mm with a bfl of 50 gives +0.12, beyond the image plane. The
            // largest magnitude is taken over all slots because the curves share one scale.
            c.lsa[e] = s.intercept[e] - bfl;
            largest = std::max(largest, std::fabs(c.lsa[e]));
        }
        pane.curves.push_back(c);
    }
    // Curves the labels cannot show (a paraboloid's rounding noise) get a
    // nominal width rather than one spread over the noise.
    pane.pointImage = ReadsAsZero(largest, kMultiScaleDecimals);
    // With three decimals a largest value of 0.25 is kept as the half-width, while 0.0003 reads as
    // 0 and gives the nominal width, or 0.001 if that is greater.
    pane.halfWidth =
        static_cast<float>(LabelledRange(largest, kMultiScaleDecimals, kNominalLongitudinal));
    return pane;
}

// ---------------------------------------------------------------- spot diagram

MultiSpotPane ComputeMultiSpot(const Design& d, double bfl, float& spotScale, FieldAngles field) {
    MultiSpotPane pane;
    // Must come before the division below; the caller's variable is changed too.
    if (spotScale == 0) spotScale = 1;
    const double zoom = 1.0 / spotScale;
    // A larger spot scale means fewer millimetres per plot unit and so bigger spots: scale 2 gives
    // zoom 0.5, 0.00025 mm per unit and a 200-unit bar of 0.05 mm.
    pane.plotScale = static_cast<float>(zoom / 2000);
    pane.scaleText = FixedText(static_cast<float>(pane.plotScale * 200), 3);
    pane.airyRadius = d.AiryRadius;

    SpotSettings s;
    s.gridDensity = 6;
    s.imageDistance = bfl == 0 ? d.ReferenceBfl : bfl;
    for (int k = 1; k <= kMaxWavelengths; ++k)
        s.wavelengths[static_cast<std::size_t>(k - 1)] = WavelengthSlotDefined(d, k);
    // An object distance of 0 stands for an object at infinity, whose field is given by the angles
    // alone.
    const bool finite = d.ObjectDistance != 0;
    constexpr double kFractions[MultiSpotPane::kFields] = {0, 0.7, 1};
    for (int f = 0; f < MultiSpotPane::kFields; ++f) {
        const double fraction = kFractions[f];
        s.fullField = f > 0;
        s.fieldYDegrees = field.y * fraction;
        s.fieldXDegrees = field.x * fraction;
        // A finite object's field points lie along y; its angles only decide
        // whether the whole pupil is traced.
        if (finite) s.objectHeight = d.ObjectHeight * fraction;
        try {
            ComputeSpotDiagram(d, s, pane.fields[static_cast<std::size_t>(f)]);
        } catch (const std::exception& e) {
            // Drops anything written for the failed field. The loop stops here because
            // fieldsTraced describes an unbroken run from the axis: a failure at 0.7 field leaves
            // it at 1, and full field is not tried.
            pane.fields[static_cast<std::size_t>(f)] = {};
            pane.failure = e.what();
            break;
        }
        pane.fieldsTraced = f + 1;
    }
    return pane;
}

// ---------------------------------------------------------------- diffraction MTF

MultiMtfPane ComputeMultiMtf(const Design& d, double imageDistance, int slot) {
    // This scratch lives for one call only; callers that recompute often can keep their own and
    // use the other overload.
    DiffractionMtfScratch scratch;
    return ComputeMultiMtf(d, imageDistance, slot, scratch);
}

MultiMtfPane ComputeMultiMtf(const Design& d, double imageDistance, int slot,
                             DiffractionMtfScratch& scratch) {
    MultiMtfPane pane;
    DiffractionMtfSettings s;
    s.halfCount = kMultiMtfHalfCount;
    s.slot = slot;
    s.imageDistance = imageDistance;
    // On the axis: field angles and object height stay 0.
    try {
        pane.result = ComputeDiffractionMtf(d, s, scratch);
        pane.drawn = true;
        // The grid asked for is 2 x 16 = 32 rows; the note compares it with the rows the result
        // was really formed on.
        pane.note =
            FinerGridNote(2 * s.halfCount, pane.result.formedRows, 1, DiffractionMtfGridChoices());
    } catch (const PupilGridTooCoarse& e) {
        // Handlers are tried in order, so this one stands before the general one to word the
        // message with the grid choices of the MTF window.
        pane.result = {};
        pane.failure = e.shownAs(DiffractionMtfGridChoices());
    } catch (const std::exception& e) {
        pane.result = {};
        pane.failure = e.what();
    }
    return pane;
}

// ---------------------------------------------------------------- field curvature

MultiFieldCurvaturePane ComputeMultiFieldCurvature(const Design& d, float bfl, int slot,
                                                   FieldAngles field) {
    MultiFieldCurvaturePane pane;
    FieldCurvatureSettings s;
    s.slot = slot;
    s.bfl = bfl;
    s.angles = field;
    try {
        pane.result = ComputeFieldCurvature(d, s);
        pane.halfWidth = FieldCurvatureHalfWidth(pane.result);
        // Set last, so a failure in the trace or in the half-width leaves the pane marked as not
        // drawn.
        pane.drawn = true;
    } catch (const std::exception& e) {
        pane.result = {};
        pane.failure = e.what();
    }
    return pane;
}

// ---------------------------------------------------------------- distortion

// The distortion window's curve and sign, 100 (real - paraxial) / paraxial:
// positive where the real image lies beyond the paraxial one, a pincushion,
// which the pane names on its positive side. The opposite sign,
// 100 (paraxial - real) / paraxial, would draw a pincushion lens under
// "(Barrel)".
MultiDistortionPane ComputeMultiDistortion(const Design& d, FieldAngles field) {
    MultiDistortionPane pane;
    DistortionSettings s;
    s.slot = 1;
    s.bfl = 0;
    s.angles = field;
    s.grid = false;
    try {
        pane.result = ComputeDistortion(d, s);
        // Replaces the scale in the result with one suited to this pane's three decimals: a
        // largest distortion of 0.0004 percent reads as 0 and takes the nominal scale, so rounding
        // noise does not fill the plot.
        pane.result.scale =
            LabelledRange(pane.result.largest, kMultiScaleDecimals, kNominalDistortionScale);
        pane.drawn = true;
    } catch (const std::exception& e) {
        pane.result = {};
        pane.failure = e.what();
    }
    return pane;
}

// ---------------------------------------------------------------- settings

bool ReadSingle(const std::string& text, float& value) {
    double v = 0;
    try {
        // Val can throw, which is reported as false; value is written only after both checks pass,
        // so a rejected text leaves the caller's setting as it was.
        v = Val(text);
    } catch (const std::exception&) {
        return false;
    }
    // Written as a negated comparison so that NaN is refused along with infinities and values such
    // as 1e39. It has to precede the cast, since converting a double outside float's range is
    // undefined.
    if (!(std::fabs(v) <= FLT_MAX)) return false;
    value = static_cast<float>(v);
    return true;
}

} // namespace voran
