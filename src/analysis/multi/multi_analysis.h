// The multi-analysis plot's computations: the three settings the window keeps
// for the run, and the panes it draws from the design: the layout, the
// longitudinal spherical aberration and the three-field spot diagram. Each
// pane is computed by the analysis its own window uses, with the pane's
// options; a pane that fails keeps what it computed and says why, so the
// other panes are drawn all the same. Nothing here writes the design.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/aberrations/chief_ray_field.h"
#include "analysis/aberrations/field_curvature.h"
#include "analysis/diffraction/mtf.h"
#include "analysis/layout/layout_picture.h"
#include "analysis/spot/spot_diagram.h"
#include "model/first_order.h"

namespace voran {

struct Design;

// The window's settings, kept from one opening to the next for the run.
struct MultiSettings {
    float PlotBfl = 0;                   // back focal length of the plots, mm
    std::int16_t PlotWavelengthSlot = 0; // slot of the MTF and field-curvature plots
    float SpotScale = 0;                 // magnification of the spot plot; 0 draws at 1
};

// The spherical-aberration and distortion panes label their scales with 3
// decimals (mm, percent); a largest value that reads 0 there is drawn flat.
constexpr int kMultiScaleDecimals = 3;

// Width and height of a pane on the screen (any unit, both the same).
struct PaneShape {
    double width = 1, height = 1;
};

// --- layout ---

struct MultiLayoutPane {
    LayoutPicture picture; // in its view, already stretched to the panes
    std::string note;      // rays that missed a surface or a failure; empty when none
    bool drawn = false;    // false: nothing to show but the note
};

// The design as the layout window draws it, with this pane's options: a
// three-ray fan on axis (green) and at the full Y field (red), slot 1, the
// image plane at ReferenceBfl, rays stopped only by obstruction screens, the
// glass of each element filled, titled "  LAYOUT". The view is the layout's
// full view (twice as wide as high), stretched by the shape of the reference
// pane when the layout pane is more than twice as wide as high (in z) or not
// (in y). Never throws.
MultiLayoutPane ComputeMultiLayout(const Design& d, double fieldYDegrees, PaneShape layout,
                                   PaneShape reference);

// --- longitudinal spherical aberration ---

struct MultiSphericalPane {
    static constexpr int kZones = 21; // zone i at 5 i % of the pupil radius
    struct Curve {
        int slot = 1;
        std::int32_t rgb = 0;
        int last = -1;                    // zones 0..last hold values
        std::array<double, kZones> lsa{}; // axial intercept less the plot's Bfl, mm
    };
    std::vector<Curve> curves; // slot 1 first, each defined slot traced at least in part
    float halfWidth = 0;       // of the plot, mm: the largest |lsa|, or the nominal one
    bool pointImage = false;   // every value reads 0 in the labels: the nominal half-width
    std::string failure;       // the slots whose trace failed, and why; empty when none
};

// The zone trace of the spherical-aberration window at `bfl` behind the last
// surface, every defined slot. Never throws: a slot that fails keeps the
// zones traced before the failure and is named in `failure`.
MultiSphericalPane ComputeMultiSpherical(const Design& d, double bfl, FieldAngles field);

// --- spot diagram ---

struct MultiSpotPane {
    static constexpr int kFields = 3;
    // Plot heights of the spot centres: axis, 0.7 field, full field.
    static constexpr std::array<double, kFields> kCentres = {0, 200, 420};
    float plotScale = 0;   // mm per plot unit
    std::string scaleText; // the 200-unit scale bar's length, mm, 3 decimals
    double airyRadius = 0; // mm
    int fieldsTraced = 0;  // fields[0..fieldsTraced-1] hold results
    std::array<SpotDiagramResult, kFields> fields;
    std::string failure; // why the next field failed; empty when none
};

// The spot diagram of the spot window at density 6 for the axis, 0.7 and the
// full field, every defined slot, the image plane `bfl` behind the last
// surface (ReferenceBfl when 0). A finite object takes 0, 0.7 and 1 times
// ObjectHeight. A spot scale of 0 draws at 1 and is written back as 1.
// Never throws: the fields traced before a failure are kept.
MultiSpotPane ComputeMultiSpot(const Design& d, double bfl, float& spotScale, FieldAngles field);

// --- diffraction MTF ---

// The pane's pupil grid: 2N = 32 rows of 32 cells, transformed at 64.
constexpr int kMultiMtfHalfCount = 16;

struct MultiMtfPane {
    bool drawn = false;          // false: nothing to show but the failure
    DiffractionMtfResult result; // the MTF window's curves at N = 16 on the axis
    std::string failure;         // why nothing is drawn; empty when drawn
    // The words of curves formed on a finer grid than the pane's own, as the
    // MTF window says them (FinerGridNote); empty when formed on its own.
    std::string note;
};

// The on-axis diffraction MTF of the MTF window at a 32 x 32 pupil grid, at
// `slot`, the image plane `imageDistance` behind the last vertex as given (0
// is the vertex plane itself), as the MTF window computes its "64x64": an
// image no grid of that window holds is the failure, in its words. Never
// throws. The overload with `scratch` keeps the sampling and transform
// storage from one call to the next.
MultiMtfPane ComputeMultiMtf(const Design& d, double imageDistance, int slot);
MultiMtfPane ComputeMultiMtf(const Design& d, double imageDistance, int slot,
                             DiffractionMtfScratch& scratch);

// --- field curvature ---

struct MultiFieldCurvaturePane {
    bool drawn = false;
    FieldCurvatureResult result; // the field-curvature window's eleven steps
    double halfWidth = 0;        // of the plot, mm: FieldCurvatureHalfWidth
    std::string failure;
};

// The field-curvature window's trace at `slot` and the image plane `bfl`
// behind the last surface (ReferenceBfl when 0). Never throws.
MultiFieldCurvaturePane ComputeMultiFieldCurvature(const Design& d, float bfl, int slot,
                                                   FieldAngles field);

// --- distortion ---

struct MultiDistortionPane {
    bool drawn = false;
    // The distortion window's curve at slot 1 and ReferenceBfl, without its
    // grid: `relative` is drawn, over +-`scale` percent, `scale` being
    // resolved at the pane's decimals.
    DistortionResult result;
    std::string failure;
};

// Never throws; the window's image plane and wavelength do not reach it.
MultiDistortionPane ComputeMultiDistortion(const Design& d, FieldAngles field);

// --- settings ---

// The number a settings box holds in single precision: Val of the text;
// false when it lies beyond single precision (or a double's range).
bool ReadSingle(const std::string& text, float& value);

} // namespace voran
