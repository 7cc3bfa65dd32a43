// Several spot diagrams computed together, for the windows that draw a grid
// of spots: field points (rows), wavelength slots and image surfaces at
// several distances. Each field's rays are traced once through the surfaces
// and landed on every image surface; every landing is kept relative to the
// field's reference, the first slot's pupil-centre ray on the first image
// surface, which counts even when it is vignetted.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/spot/landing.h"
#include "model/design.h"

namespace voran {

// A field point: angles for an object at infinity, an object point for a
// finite object (the design's ObjectDistance decides which is used).
struct SpotField {
    double angleY = 0, angleX = 0;   // radians
    double objectX = 0, objectY = 0; // mm
};

struct SpotCellsSettings {
    int gridDensity = 13;          // grid steps across the pupil radius
    std::vector<SpotField> fields; // the rows
    // Wavelength slots in trace order; the first gives the reference.
    std::vector<int> wavelengthSlots;
    std::vector<double> imageDistances{0}; // last vertex to each image surface, mm
    double imageRadius = 0;                // radius of the image surfaces, mm; 0 is flat
    // Trace the whole pupil whatever the design and field (an X field box
    // that is not 0, or no mirror copies wanted). A decentred or tilted
    // design, or a field off the meridian, gets the whole pupil anyway.
    bool wholePupil = false;
};

struct SpotCellsResult {
    // The whole pupil was traced; otherwise the half x >= 0, whose mirror
    // image in x is the other half.
    bool uncentred = false;
    int fieldCount = 0, slotCount = 0, planeCount = 0;
    int raysPerCell = 0; // pupil-grid points, the centre included
    // Fields whose every cell is complete: all of them, or after a throw the
    // ones before the field that failed.
    int fieldsTraced = 0;
    // Each field's reference landing on the first image surface, mm (none
    // when no slot was given).
    std::vector<Landing> references;
    // Landings relative to the field's reference, mm, by field, slot, image
    // surface and grid point; and each ray's vignetting, by field, slot and
    // grid point (the same on every image surface).
    std::vector<Landing> landings;
    std::vector<std::uint8_t> vignetted;

    std::span<const Landing> cell(int field, int slotIndex, int plane) const;
    std::span<const std::uint8_t> cellVignetted(int field, int slotIndex) const;
    // The signed distance of a field's reference from the axis, negative
    // below it, mm.
    double imageHeight(int field) const;
};

// Traces every field, slot and image surface of `settings` into `into`,
// whose buffers are kept. The fields run over the cores; the result is the
// serial one. Throws the kernel's typed error of the first ray (in field,
// slot, grid order) that cannot be traced, InputError when the grid cannot
// be built; after a throw the first `into.fieldsTraced` fields are complete.
void ComputeSpotCells(const Design& design, const SpotCellsSettings& settings,
                      SpotCellsResult& into);
SpotCellsResult ComputeSpotCells(const Design& design, const SpotCellsSettings& settings);

// The three rows of the multi-spot and matrix windows, from the half-field
// angles in degrees: on axis, 0.7 of the field and the full field; for a
// finite object the object heights 0, 0.7 and 1 times ObjectHeight on the
// meridian.
std::vector<SpotField> ThreeRowFields(const Design& design, double fieldYDegrees,
                                      double fieldXDegrees);

// The nine points of the total field, top row first, left to right: x and
// y each minus, zero and plus the full field F (the larger half-field angle
// without sign) or, for a finite object, ObjectHeight.
std::vector<SpotField> TotalFieldPoints(const Design& design, double fieldYDegrees,
                                        double fieldXDegrees);
// F in degrees.
double TotalFieldAngle(double fieldYDegrees, double fieldXDegrees);

// The slots the matrix traces: slot 1 always, then every other slot whose
// index at surface 1 is not 0.
std::vector<int> MatrixSlots(const Design& design);

// The spot plots' scale for a zoom value Z: 1 / |Z| / 500 mm of image per
// picture unit, so a larger zoom draws larger spots; Z = 0 counts as 1.
double SpotPlotScale(double zoom);

// The column (1..count) of each wavelength slot 1..count when the columns
// run from the shortest wavelength to the longest; two slots of the same
// wavelength share the later of their two columns, and the earlier column
// stays empty. Slots beyond the count get 0.
std::array<int, kMaxWavelengths> MatrixColumnOrder(std::span<const float> wavelengths);

} // namespace voran
