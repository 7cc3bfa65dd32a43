#include "analysis/diffraction/energy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/first_order.h"
#include "model/paraxial_trace.h"

namespace voran {

namespace {

// The smallest k with k^2 >= d2.
int CeilSqrt(long d2) {
    auto k = static_cast<long>(std::sqrt(static_cast<double>(d2)));
    while (k * k < d2)
        ++k;
    while (k > 0 && (k - 1) * (k - 1) >= d2)
        --k;
    return static_cast<int>(k);
}

} // namespace

long LatticePointsInCircle(int k) {
    if (k < 0) return 0;
    const long k2 = static_cast<long>(k) * k;
    long points = 0;
    for (long a = -k; a <= k; ++a) {
        // The largest b with b^2 <= k^2 - a^2.
        const long rest = k2 - a * a;
        long b = CeilSqrt(rest);
        if (b * b > rest) --b;
        points += 2 * b + 1;
    }
    return points;
}

double EqualAreaRadius(int k) {
    return std::sqrt(static_cast<double>(LatticePointsInCircle(k)) / std::numbers::pi);
}

EnergyCentre PsfCentroidSample(const std::vector<double>& intensity, int size) {
    if (size <= 0 ||
        intensity.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size))
        return {size / 2, size / 2};
    double total = 0, rows = 0, columns = 0;
    for (int i = 0; i < size; ++i) {
        const double* row = intensity.data() + static_cast<std::size_t>(i) * size;
        double inRow = 0, moment = 0;
        for (int j = 0; j < size; ++j) {
            inRow += row[j];
            moment += j * row[j];
        }
        total += inRow;
        rows += i * inRow;
        columns += moment;
    }
    if (!(total > 0) || !std::isfinite(total)) return {size / 2, size / 2};
    auto nearest = [size](double at) {
        return std::clamp(static_cast<int>(RoundHalfEven(at)), 0, size - 1);
    };
    return {nearest(rows / total), nearest(columns / total)};
}

std::vector<double> SumEnergyCurve(const std::vector<double>& intensity, int size,
                                   EnergyShape shape, EnergyCentre centre) {
    if (size < 2 || size % 2 != 0)
        throw InputError("The PSF grid needs an even side, not " + std::to_string(size));
    const auto cells = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    if (intensity.size() != cells) throw InputError("The PSF grid does not hold size^2 samples");
    if (centre.row < 0 || centre.row >= size || centre.column < 0 || centre.column >= size)
        throw InputError("The energy's centre lies outside the PSF grid");
    const int half = size / 2, last = size / 2;
    // The offset of index i from c round the grid, in -size/2 .. size/2 - 1:
    // for the grid's middle the plain i - c.
    auto offset = [size, half](int i, int c) -> long {
        return ((i - c + half) % size + size) % size - half;
    };
    // Each sample goes to the first step that holds it; the steps' sums then
    // add up in order, so step k holds every sample of steps 0..k.
    std::vector<double> curve(static_cast<std::size_t>(last) + 1, 0.0);
    double total = 0;
    for (int i = 0; i < size; ++i) {
        const long di = offset(i, centre.row);
        const double* row = intensity.data() + static_cast<std::size_t>(i) * size;
        for (int j = 0; j < size; ++j) {
            const long dj = offset(j, centre.column);
            const double v = row[j];
            total += v;
            const int k = shape == EnergyShape::Encircled
                              ? CeilSqrt(di * di + dj * dj)
                              : static_cast<int>(std::max(std::labs(di), std::labs(dj)));
            if (k <= last) curve[static_cast<std::size_t>(k)] += v;
        }
    }
    if (!(total > 0) || !std::isfinite(total))
        throw InputError("The PSF holds no energy to share out");
    double sum = 0;
    for (double& e : curve) {
        sum += e;
        e = sum / total;
    }
    return curve;
}

double DiffractionImageNA(const Design& d, int slot) {
    if (d.ObjectDistance == 0) {
        if (d.FocalRatio == 0) throw MathError(MathFailure::DivisionByZero, "focal ratio of 0");
        const double na = 1 / (2 * std::fabs(d.FocalRatio));
        if (!std::isfinite(na) || na == 0) throw MathError(MathFailure::Overflow, "image NA");
        return na;
    }
    IndexColumn column = DesignIndexColumn(d, slot);
    for (double& n : column)
        n = static_cast<float>(n);
    return MarginalImageNA(d, column);
}

DiffractionEnergyResult ComputeDiffractionEnergy(const Design& d,
                                                 const DiffractionEnergySettings& s) {
    DiffractionPsfScratch scratch;
    return ComputeDiffractionEnergy(d, s, scratch);
}

DiffractionEnergyResult ComputeDiffractionEnergy(const Design& d,
                                                 const DiffractionEnergySettings& s,
                                                 DiffractionPsfScratch& scratch) {
    const int n = s.psf.halfCount;
    if (n != 4 && n != 8 && n != 16 && n != 32 && n != 64)
        throw InputError("The energy's pupil grid has 8, 16, 32, 64 or 128 rows, not " +
                         std::to_string(2 * n));
    // The NA first: a design without one fails before the long part.
    const double na = DiffractionImageNA(d, s.psf.slot);
    DiffractionPsfSettings p = s.psf;
    p.transformSize = 4 * n;
    // The curve covers the grid: an image beyond it has no right curve here,
    // so the grid that holds it is named, up to the finest offered.
    p.refuseCoarseGrid = true;
    p.largestHalfCount = 64;
    DiffractionPsfResult psf;
    int heldBy = 0;
    try {
        ComputeDiffractionPsf(d, p, scratch, psf);
    } catch (const PupilGridTooCoarse& e) {
        if (e.holdingRows() == 0) throw;
        heldBy = e.holdingRows();
    }
    if (heldBy != 0) {
        // The curve of the grid that holds the image, at the same pitch
        // (the pupil still fills half the transform) over a wider span.
        p.halfCount = heldBy / 2;
        p.transformSize = 2 * heldBy;
        ComputeDiffractionPsf(d, p, scratch, psf);
    }

    DiffractionEnergyResult r;
    r.shape = s.shape;
    r.size = psf.size;
    // About the centroid: the energy of an image off the chief ray (coma, a
    // decentred or tilted system) is counted about where it lies.
    const EnergyCentre centre = PsfCentroidSample(psf.intensity, psf.size);
    r.centreRow = centre.row;
    r.centreColumn = centre.column;
    r.energy = SumEnergyCurve(psf.intensity, psf.size, s.shape, centre);
    for (const double v : psf.intensity)
        r.total += v;
    r.numericalAperture = na;
    r.wavelengthMm = psf.wavelengthMm;
    r.passing = psf.passing;
    r.chosenRows = 2 * n;
    r.formedRows = psf.pupilRows;
    // One sample of the transform is lambda / (2 NA) over the zero padding's
    // factor of two.
    r.pitch = r.wavelengthMm / (2 * na) * 0.5;
    const bool square = s.shape == EnergyShape::Ensquared;
    r.defaultWidth = (square ? 1.0 : 0.5) * r.size * r.pitch;
    // Circle k holds whole samples out to k; they cover the area of a circle
    // of EqualAreaRadius(k) samples (1.26 for k = 1, not 1.5), and that is
    // the radius the energy belongs to. Square k covers exactly its side.
    r.abscissa.resize(r.energy.size());
    for (std::size_t k = 0; k < r.abscissa.size(); ++k)
        r.abscissa[k] = square ? (2.0 * static_cast<double>(k) + 1) * r.pitch
                               : EqualAreaRadius(static_cast<int>(k)) * r.pitch;
    if (!std::isfinite(r.pitch) || !std::isfinite(r.defaultWidth))
        throw MathError(MathFailure::Overflow, "PSF sample pitch");
    return r;
}

} // namespace voran
