/*
 * Traces a grid of spot diagrams into one flat result and supplies the field lists, slot lists,
 * plot scale and column order that go with such grids. ComputeSpotCells builds one pupil grid,
 * traces a reference ray for each field in turn, then runs the rays of the fields before the first
 * failure in parallel, storing landings minus that reference. The cell accessors use the same
 * index order as the workers, so the two must change together. The field builders fill both angles
 * and object points, and ObjectDistance decides during the trace which pair is read.
 */
#include "analysis/spot/spot_cells.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "common/errors.h"
#include "common/parallel.h"
#include "model/grid_trace.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"

namespace voran {

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

} // namespace

std::span<const Landing> SpotCellsResult::cell(int field, int slotIndex, int plane) const {
    // Grid point runs fastest, then plane, slot and field. With 2 slots, 3 planes and 10 rays per
    // cell, field 1, slot 0, plane 1 starts at ((1 * 2 + 0) * 3 + 1) * 10 = 70.
    const int first = ((field * slotCount + slotIndex) * planeCount + plane) * raysPerCell;
    return std::span<const Landing>(landings).subspan(At(first), At(raysPerCell));
}

std::span<const std::uint8_t> SpotCellsResult::cellVignetted(int field, int slotIndex) const {
    // No plane in this index: vignetting is stored once per ray and shared by all its image
    // surfaces.
    const int first = (field * slotCount + slotIndex) * raysPerCell;
    return std::span<const std::uint8_t>(vignetted).subspan(At(first), At(raysPerCell));
}

double SpotCellsResult::imageHeight(int field) const {
    // A reference at x = 3, y = -4 gives -5; one with y = 0 counts as positive whatever the sign
    // of x.
    const Landing& r = references.at(At(field));
    const double h = std::sqrt(r.x * r.x + r.y * r.y);
    return r.y < 0 ? -h : h;
}

SpotCellsResult ComputeSpotCells(const Design& design, const SpotCellsSettings& settings) {
    SpotCellsResult res;
    ComputeSpotCells(design, settings, res);
    return res;
}

void ComputeSpotCells(const Design& design, const SpotCellsSettings& settings,
                      SpotCellsResult& res) {
    const bool finite = design.ObjectDistance != 0;
    const int fields = static_cast<int>(settings.fields.size());
    const int slots = static_cast<int>(settings.wavelengthSlots.size());
    const int planes = static_cast<int>(settings.imageDistances.size());
    res.fieldCount = fields;
    res.slotCount = slots;
    res.planeCount = planes;
    res.fieldsTraced = 0;
    // Emptied before anything can throw or return early, so no landings of an earlier run remain;
    // clearing keeps the capacity for the next call.
    res.references.clear();
    res.landings.clear();
    res.vignetted.clear();
    // The flag is this computation's own: the design's is never written.
    bool offMeridian = false;
    for (const SpotField& f : settings.fields)
        offMeridian |= finite ? f.objectX != 0 : f.angleX != 0;
    res.uncentred = settings.wholePupil || design.UncenteredFlag != 0 || offMeridian;

    thread_local PupilGrid grid; // its buffers are kept from call to call
    grid.GridDensity = static_cast<std::int16_t>(settings.gridDensity);
    BuildPupilGrid(grid, design.EntranceBeamRadius, res.uncentred);
    // One more than count() because the pupil centre sits at index 0, ahead of the other grid
    // points.
    const int perSlot = grid.count() + 1;
    res.raysPerCell = perSlot;
    // The workers read the caller's grid, not thread-locals of their own.
    const double* const gridX = grid.PupilGridX.data();
    const double* const gridY = grid.PupilGridY.data();
    // With no cell to fill, every field counts as complete. Returning here also protects the reads
    // of element 0 of the slots and distances further down.
    if (slots == 0 || planes == 0) {
        res.fieldsTraced = fields;
        return;
    }
    for (int s : settings.wavelengthSlots)
        if (s < 1 || s > kMaxWavelengths) throw IndexError(s, 1, kMaxWavelengths);
    // Sized in full before the workers start, so they can write by index without the buffers ever
    // moving.
    res.landings.resize(At(fields) * At(slots) * At(planes) * At(perSlot));
    res.vignetted.resize(At(fields) * At(slots) * At(perSlot));
    res.references.resize(At(fields));

    std::vector<RayTraceOptions> opts(At(fields));
    for (int f = 0; f < fields; ++f) {
        const SpotField& field = settings.fields[At(f)];
        RayTraceOptions& o = opts[At(f)];
        if (finite) {
            o.axialObject = true; // the field's own object point
            o.objectHeight = field.objectY;
            o.objectX = field.objectX;
        } else {
            const auto dir = FieldDirection(field.angleY, field.angleX);
            o.setField(dir);
        }
        // The reference ray lands on the first image surface; the block trace stops at the last
        // lens surface and gets its distances separately.
        o.imageDistance = settings.imageDistances[0];
        o.imageRadius = settings.imageRadius;
    }

    // Each field's reference first, through the one-ray trace: the first
    // ray of the field, so a failure there is the first a serial run of that
    // field meets; the fields before it are still traced.
    const Kernel kernel(design);
    // Stays at `fields` when every reference succeeds, so it serves both as the failure mark and
    // as the number of fields to trace.
    int failedField = fields;
    std::exception_ptr failure;
    {
        Kernel k = kernel;
        k.UseIndexSlot(settings.wavelengthSlots[0], true);
        for (int f = 0; f < fields && !failure; ++f) {
            try {
                k.TraceRayToImage(gridX[0], gridY[0], opts[At(f)]);
                res.references[At(f)] = {k.RayX, k.RayY};
            } catch (...) {
                failedField = f;
                failure = std::current_exception();
            }
        }
    }

    // Every ray once through the surfaces, then onto each image surface
    // from the registers it had after the last one. Each ray writes only its
    // own places, so any number of threads gives the serial result.
    const int perField = slots * perSlot;
    // Only fields before the failed one are traced: failing at field 2 with 3 slots of 100 rays
    // leaves 600 rays.
    const int total = failedField * perField;
    // Rounds up, so a partly filled last chunk still gets its entry.
    const int chunks = total > 0 ? (total - 1) / kGridRaysPerChunk + 1 : 0;
    // INT_MAX marks a chunk that did not fail, so it cannot win the minimum taken after a throw.
    std::vector<int> chunkFailedField(At(chunks), INT_MAX);
    const std::span<const double> distances(settings.imageDistances);
    const double radius = settings.imageRadius;
    try {
        ParallelFor(total, kGridRaysPerChunk, [&](int begin, int end) {
            Kernel k = kernel;
            RayBlock b;
            int tracedSlot = 0, f = 0;
            try {
                for (int r = begin; r < end; r += b.count) {
                    f = r / perField;
                    // Splits the running ray number into field, slot and grid point. With 2 slots
                    // of 10 rays, r = 37 gives f = 1, rest = 17, s = 1, p = 7.
                    const int rest = r - f * perField, s = rest / perSlot, p = rest - s * perSlot;
                    const int slot = settings.wavelengthSlots[At(s)];
                    // tracedSlot starts at 0, which is no valid slot, so the first block of a
                    // chunk always selects its indices.
                    if (slot != tracedSlot) k.UseIndexSlot(slot, true), tracedSlot = slot;
                    // A block ends at the chunk's end, the slot's last grid point or the lane
                    // limit, whichever comes first, so it never mixes slots or fields.
                    b.count = std::min({end - r, perSlot - p, RayBlock::kLanes});
                    for (int j = 0; j < b.count; ++j) {
                        b.startX[At(j)] = gridX[p + j];
                        b.startY[At(j)] = gridY[p + j];
                    }
                    k.TraceBlock(b, opts[At(f)], BlockEnd::LastSurface);
                    const Landing ref = res.references[At(f)];
                    // Points at plane 0 of this cell; the same ray on plane q lies q * perSlot
                    // further on.
                    const std::size_t cellFirst = At(((f * slots + s) * planes) * perSlot + p);
                    std::uint8_t* vign = &res.vignetted[At((f * slots + s) * perSlot + p)];
                    for (int j = 0; j < b.count; ++j) {
                        const Kernel::RayRegisters after = Kernel::LaneRegisters(b, j);
                        vign[j] = after.vignetted > 0 ? 1 : 0;
                        for (int q = 0; q < planes; ++q) {
                            // Landing changes the ray's registers, so each plane must start again
                            // from the state after the last surface, not from the previous plane's
                            // landing.
                            k.RestoreRay(after);
                            k.LandOnImage(distances[At(q)], radius);
                            res.landings[cellFirst + At(q * perSlot + j)] = {k.RayX - ref.x,
                                                                             k.RayY - ref.y};
                        }
                    }
                }
            } catch (...) {
                // f is still the field of the block that threw. Each chunk writes its own entry,
                // and the exception goes on to the caller of ParallelFor.
                chunkFailedField[At(begin / kGridRaysPerChunk)] = f;
                throw;
            }
        });
    } catch (...) {
        // The lowest chunk that failed holds the earliest failing field.
        res.fieldsTraced = *std::min_element(chunkFailedField.begin(), chunkFailedField.end());
        throw;
    }
    // Reached only when all the earlier fields are complete. A failure among them has already been
    // thrown, ahead of the saved reference failure, because it belongs to an earlier field.
    res.fieldsTraced = failedField;
    if (failure) std::rethrow_exception(failure);
}

std::vector<SpotField> ThreeRowFields(const Design& design, double fieldYDegrees,
                                      double fieldXDegrees) {
    std::vector<SpotField> rows(3);
    for (int r = 0; r < 3; ++r) {
        // A half field of 10 degrees gives rows at 0, 7 and 10 degrees. objectX keeps its 0, so a
        // finite object's rows stay on the meridian.
        const double share = r == 0 ? 0.0 : r == 1 ? 0.7 : 1.0;
        SpotField& f = rows[At(r)];
        f.angleY = share * fieldYDegrees * kRadiansPerDegree;
        f.angleX = share * fieldXDegrees * kRadiansPerDegree;
        f.objectY = share * design.ObjectHeight;
    }
    return rows;
}

double TotalFieldAngle(double fieldYDegrees, double fieldXDegrees) {
    // Angles of -14 and 10 degrees give 14.
    return std::max(std::fabs(fieldYDegrees), std::fabs(fieldXDegrees));
}

std::vector<SpotField> TotalFieldPoints(const Design& design, double fieldYDegrees,
                                        double fieldXDegrees) {
    const double angle = TotalFieldAngle(fieldYDegrees, fieldXDegrees) * kRadiansPerDegree;
    const double height = design.ObjectHeight;
    std::vector<SpotField> points(9);
    for (int k = 0; k < 9; ++k) {
        // k = 5 gives sx = 1 and sy = 0, the right-hand point of the middle row; k = 0 gives -1
        // and 1, the top left.
        const int sx = k % 3 - 1, sy = 1 - k / 3; // left to right, top to bottom
        SpotField& f = points[At(k)];
        f.angleX = sx * angle;
        f.angleY = sy * angle;
        f.objectX = sx * height;
        f.objectY = sy * height;
    }
    return points;
}

std::vector<int> MatrixSlots(const Design& design) {
    // Slot 1 goes in unchecked, so the list is never empty and there is always a slot for the
    // reference.
    std::vector<int> slots{1};
    for (int k = 2; k <= kMaxWavelengths; ++k)
        if (WavelengthSlotDefined(design, k)) slots.push_back(k);
    return slots;
}

double SpotPlotScale(double zoom) {
    const double z = std::fabs(zoom);
    // Zoom 2 or -2 gives 0.001 and zoom 0 gives 0.002, the same as zoom 1.
    return (z == 0 ? 1.0 : 1 / z) / 500;
}

std::array<int, kMaxWavelengths> MatrixColumnOrder(std::span<const float> wavelengths) {
    const int count = std::min(static_cast<int>(wavelengths.size()), kMaxWavelengths);
    std::array<float, kMaxWavelengths> sorted{};
    std::copy_n(wavelengths.begin(), count, sorted.begin());
    // Selection sort: only a strictly smaller value replaces the candidate.
    for (int i = 0; i + 1 < count; ++i) {
        int smallest = i;
        for (int j = i + 1; j < count; ++j)
            if (sorted[At(j)] < sorted[At(smallest)]) smallest = j;
        std::swap(sorted[At(i)], sorted[At(smallest)]);
    }
    std::array<int, kMaxWavelengths> column{};
    // Exact comparison works because the sorted values are copies of the inputs. Wavelengths 0.6,
    // 0.5, 0.6 sort to 0.5, 0.6, 0.6 and get columns 3, 1, 3, leaving column 2 empty.
    for (int k = 0; k < count; ++k)
        for (int j = 0; j < count; ++j)
            if (sorted[At(j)] == wavelengths[At(k)]) column[At(k)] = j + 1; // the last one wins
    return column;
}

} // namespace voran
