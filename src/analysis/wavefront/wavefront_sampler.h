// The wavefront of one field point at one wavelength: the optical path
// difference (OPD) of a square grid of real rays (or of a caller's list of
// pupil points) over the entrance pupil, measured against a reference sphere
// through the centre of the exit pupil, centred on where the chief ray meets
// the image surface. Focusing, wavefront maps, OPD fans, diffraction PSF and
// MTF and the Strehl and RMS sweeps all sample the wavefront here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/design.h"
#include "model/field_axes.h"
#include "model/paraxial_trace.h"

namespace voran {

// A point of the entrance pupil, mm.
struct PupilPoint {
    double x = 0, y = 0;
};

// Where the chief ray's path ends, the zero of every OPD.
enum class ChiefReference {
    // On the reference sphere through the centre of the paraxial exit pupil
    // (focusing, sweeps, wavefront maps).
    ReferenceSphere,
    // On the paraxial exit-pupil plane; the plane is then moved once by the
    // chief ray's distance from it to that sphere, and the sphere through
    // the moved plane's centre takes the samples (PSF, MTF, energy, colour).
    ExitPupilPlane,
    // On the paraxial exit-pupil plane, which stays where it is; the chief
    // ray's own distance on to the sphere (chiefSphere) is left to the
    // caller (the OPD export adds it as its centre term).
    PupilPlaneOnly,
};

struct WavefrontSettings {
    int slot = 1; // wavelength slot whose index column is traced
    // A column of the caller's own in place of the slot's (a colour pass,
    // a wavelength sweep): element i the signed index after surface i,
    // used as given; `columnWavelengthMm` is its wavelength, mm.
    std::optional<std::array<double, 103>> indexColumn;
    double columnWavelengthMm = 0;
    ChiefReference reference = ChiefReference::ReferenceSphere;
    double imageDistance = 0; // image surface, mm from the last vertex (used as given)
    double imageRadius = 0;   // radius of the image surface, mm; 0 is flat
    double fieldY = 0;        // field angles for an object at infinity, radians
    double fieldX = 0;
    // Height of a finite object's point, mm; unset: a point just off the
    // axis, 0.01 mm times the design's SamplingScale.
    std::optional<double> objectHeight;
    int gridSize = 32; // 2N: rows and columns of the cell-centred grid
    // The grid's columns run along `gridAxes.sagittal` and its rows along
    // `gridAxes.tangential` (from +R down): the default lays it on x and y.
    FieldAxes gridAxes;
    // When not empty, these points are traced in place of the grid, in this
    // order (the grid's pupil test still applies to each).
    std::vector<PupilPoint> points;
    bool vignetting = true; // rays outside half-diameters or inside screens drop out
    // With vignetting, a ray ends at the first surface that clips it, so a
    // blocked ray that would miss a later surface fails nothing.
    bool stopAtClip = false;
    // With a grid: the cells where the pupil's shape has an edge (a ray
    // that passes beside one that is blocked, within the beam) are traced
    // again on a finer lattice of their own, and `shapeError` says how far
    // the grid's cells are from the shape those rays find.
    bool measureShape = false;
    bool reverse = false;    // every OPD negated as it is stored
    bool singleIndex = true; // indices rounded to single precision, as the windows keep them
    // Radii, thicknesses and conic constants of a trial in place of the
    // design's (the exit pupil follows them too); not owned, may be null.
    const TrialShape* shape = nullptr;
    // When 1..6, the chief ray of this slot (not the traced one) centres the
    // reference sphere, so that lateral colour shows as tilt.
    int referenceSlot = 0;
    // Called on the calling thread as the rows come in: rows done so far of
    // `rows` (a list counts as one row per chunk of points).
    std::function<void(int done, int rows)> progress;
};

struct WavefrontSample {
    int size = 0;                // the grid is size x size, row-major (row i outer); 0 for a list
    std::vector<double> x, y;    // pupil coordinates of each point, mm
    std::vector<double> opd;     // OPD of each point, mm; positive: shorter path than the chief ray
    std::vector<double> defocus; // change of the OPD per unit shift of the image plane
    std::vector<std::uint8_t> valid; // 1 where a ray passed and its OPD holds (an OPD may be 0)
    int validCount = 0;
    // With measureShape: the light the pupil passes within the beam, as the
    // finer rays at its edges find it, less the light of the cells that
    // pass, over the latter (a grid that keeps an obstruction as too few
    // cells reads below 0); 0 where nothing was measured. A shadow that
    // falls wholly between the samples is not seen.
    double shapeError = 0;
    double wavelengthMm = 0;             // the traced wavelength, mm: one wave
    double exitPupil = 0;                // exit-pupil plane of the samples, mm from the last vertex
    double chiefHeight = 0;              // paraxial chief-ray height in the entrance pupil, mm
    double refX = 0, refY = 0, refZ = 0; // centre of the reference sphere
    double chiefSphere = 0; // the chief ray's distance from the exit-pupil plane to the sphere, mm
    double imageIndex = 0;  // index of the medium before the image
};

// The exit pupil every wavefront uses: the paraxial image of the entrance
// pupil's centre, mm from the last vertex. A ray through that centre meets
// surface 1 at EntrancePupilPos times its slope; the distance does not
// depend on the slope, so every field and focusing share one pupil. Throws
// MathError for an afocal system or an index of 0.
double ParaxialExitPupil(const Design& design, const IndexColumn& index);
// The same through the radii and thicknesses of `shape`.
double ParaxialExitPupil(const Design& design, const IndexColumn& index, const TrialShape& shape);

// The paraxial height of the chief ray in the entrance-pupil plane, from the
// design and the field (never a value another window left behind): the
// entrance-pupil distance times the tangent of the larger half-field angle
// (radians) for an object at infinity, objectHeight·E / (E - D) for one at
// distance D. Throws MathError when the pupil lies on the object.
double ParaxialChiefHeight(const Design& design, double fieldY, double fieldX, double objectHeight);

// Samples the wavefront. Every call starts from the paraxial exit pupil;
// nothing of an earlier call is kept. A beam radius or grid size that lays
// no grid, or a caller's column without a wavelength, throws InputError; a ray that misses a
// surface, the reference sphere not being met, or an afocal system throw the typed errors of the
// kernel. The rows run on every core; the result has the bits of a run on one.
WavefrontSample SampleWavefront(const Design& design, const WavefrontSettings& settings);
// The same into `out`, whose storage is reused: a window that keeps its
// sample saves the fresh pages of every run. After a throw `out` holds no
// sample (validCount 0, its arrays unspecified).
void SampleWavefront(const Design& design, const WavefrontSettings& settings, WavefrontSample& out);

} // namespace voran
