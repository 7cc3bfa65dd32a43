#include "analysis/wavefront/ronchigram.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/errors.h"
#include "common/parallel.h"
#include "model/design.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"

namespace voran {

namespace {

// Rows a thread takes at a time.
constexpr int kRowsPerChunk = 8;

RonchiCell Stripe(double landingX, double chiefX, double width) {
    // The central stripe (within half a width of the chief ray) is -1.
    const double stripe = std::floor((std::fabs(landingX - chiefX) - width / 2) / width);
    return std::fmod(stripe, 2) == 0 ? RonchiCell::Even : RonchiCell::Odd;
}

// How far apart two landings lie; NaN where either ray did not reach.
double Gap(double a, double b) { return std::fabs(a - b); }

} // namespace

RonchigramResult ComputeRonchigram(const Design& d, const RonchigramSettings& s) {
    if (s.slot < 1 || s.slot > kMaxWavelengths) throw IndexError(s.slot, 1, kMaxWavelengths);
    if (s.density < 1 || s.density > 2048)
        throw InputError("Ray-intersections density out of range");
    const double radius = d.EntranceBeamRadius;
    if (!(radius > 0) || !std::isfinite(radius))
        throw InputError("Entrance beam radius must be above 0 to sample the pupil");
    if (!(s.frequency > 0) || !std::isfinite(s.frequency))
        throw InputError("Frequency must be a number of lines per mm above 0");
    RonchigramResult r;
    r.size = 2 * s.density;
    r.radius = radius;
    r.grating = s.gratingDistance == 0 ? d.ReferenceBfl : s.gratingDistance;
    Kernel k(d);
    k.UseIndexSlot(s.slot, true);
    RayTraceOptions opt;
    opt.imageDistance = r.grating;
    opt.imageRadius = 0; // the grating is a plane
    opt.axialObject = true;
    opt.objectHeight = d.ObjectHeight; // on axis at infinity; the object's point when finite
    opt.vignetting = true;

    // The chief ray, through the centre of the pupil, sets the stripes'
    // centre whether or not a rim or screen stops it.
    k.TraceRayToImage(0, 0, opt);
    r.chiefX = k.RayX;
    r.chiefY = k.RayY;
    opt.stopAtClip = true;

    const SquareGrid grid = SquarePupilGrid(radius, r.size);
    r.step = grid.step;
    const std::size_t side = static_cast<std::size_t>(r.size);
    r.cells.assign(side * side, RonchiCell::Outside);
    const double width = 1 / (2 * s.frequency); // of one line and of one gap
    r.stripeWidth = width;
    r.chosenSize = r.size;
    // The landing's x of each cell whose ray reaches the grating; NaN elsewhere.
    std::vector<double> landing(side * side, std::nan(""));
    std::vector<int> rowRays(side, 0);
    ParallelFor(r.size, kRowsPerChunk, [&](int first, int end) {
        Kernel kc = k;
        RayBlock b;
        std::array<std::size_t, RayBlock::kLanes> cellOf{};
        auto finish = [&] {
            kc.TraceBlock(b, opt, BlockEnd::Image);
            for (int j = 0; j < b.count; ++j) {
                const auto lane = static_cast<std::size_t>(j);
                const bool clipped = b.RayVignetted[lane] > 0;
                r.cells[cellOf[lane]] =
                    clipped ? RonchiCell::Vignetted : Stripe(b.RayX[lane], r.chiefX, width);
                if (!clipped) landing[cellOf[lane]] = b.RayX[lane];
            }
            b.count = 0;
        };
        for (int i = first; i < end; ++i) {
            const double y = grid.RowY(i);
            for (std::size_t j = 0; j < side; ++j) {
                const double x = grid.columnX[j];
                if (!grid.Inside(x, y)) continue;
                ++rowRays[static_cast<std::size_t>(i)];
                const auto lane = static_cast<std::size_t>(b.count++);
                b.startX[lane] = x;
                b.startY[lane] = y;
                cellOf[lane] = static_cast<std::size_t>(i) * side + j;
                if (b.count == RayBlock::kLanes) finish();
            }
        }
        if (b.count > 0) finish();
    });
    r.rays = 1;
    for (int n : rowRays)
        r.rays += n;
    // NaN neighbours compare false and count nothing.
    for (std::size_t i = 0; i < side; ++i)
        for (std::size_t j = 0; j < side; ++j) {
            const std::size_t c = i * side + j;
            if (j + 1 < side)
                r.largestStep = std::max(r.largestStep, Gap(landing[c], landing[c + 1]));
            if (i + 1 < side)
                r.largestStep = std::max(r.largestStep, Gap(landing[c], landing[c + side]));
        }
    return r;
}

bool CellsShowStripes(const RonchigramResult& r) { return r.largestStep <= r.stripeWidth; }

StripesTooDense::StripesTooDense()
    : InputError("No grid up to " + std::to_string(2 * kDensestRonchigram) + "x" +
                 std::to_string(2 * kDensestRonchigram) +
                 " shows these stripes: set a lower frequency or the grating nearer focus.") {}

RonchigramResult ComputeRonchigramShowingStripes(const Design& d, const RonchigramSettings& s) {
    RonchigramResult r = ComputeRonchigram(d, s);
    const int chosen = r.size;
    RonchigramSettings denser = s;
    while (!CellsShowStripes(r)) {
        if (denser.density >= kDensestRonchigram) throw StripesTooDense();
        // The landings' steps shrink as the cells do: aim a little past the
        // density that brings the largest to a stripe, and go on from there
        // where the guess falls short.
        const double aim = std::ceil(denser.density * 1.02 * r.largestStep / r.stripeWidth);
        denser.density = static_cast<int>(std::clamp(aim, static_cast<double>(denser.density + 1),
                                                     static_cast<double>(kDensestRonchigram)));
        r = ComputeRonchigram(d, denser);
    }
    r.chosenSize = chosen;
    return r;
}

std::int32_t RonchiCellColour(RonchiCell cell, bool darkCentre) {
    constexpr std::int32_t light = 230 | (230 << 8) | (230 << 16), black = 0;
    switch (cell) {
    case RonchiCell::Even: return darkCentre ? light : black;
    case RonchiCell::Odd: return darkCentre ? black : light;
    case RonchiCell::Vignetted: return 80;
    case RonchiCell::Outside: break;
    }
    return black;
}

PixelImage SmoothFringes(const PixelImage& in) {
    PixelImage out;
    out.width = in.width;
    out.height = in.height;
    const auto w = static_cast<std::size_t>(std::max(0, in.width));
    const auto h = static_cast<std::size_t>(std::max(0, in.height));
    if (in.bgr.size() != w * h) throw InputError("Pixel count does not match the image's size");
    out.bgr.assign(w * h, {0, 0, 0});
    constexpr std::size_t k = 2;
    if (w < 2 * k + 1 || h < 2 * k + 1) return out;
    // What one neighbour adds: its level times the weight 1/25 (single
    // precision), rounded to a whole level, as the sum is whole before each
    // addition and the product never lies halfway.
    std::array<int, 256> part{};
    const float weight = 1.0f / 25;
    for (int v = 0; v < 256; ++v)
        part[static_cast<std::size_t>(v)] =
            static_cast<int>(std::nearbyint(static_cast<float>(v) * weight));
    // Sums of 5 along each row, then of 5 such sums down each column.
    std::vector<std::array<int, 3>> across(w * h, {0, 0, 0});
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = k; x + k < w; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                int sum = 0;
                for (std::size_t i = x - k; i <= x + k; ++i)
                    sum += part[in.bgr[y * w + i][c]];
                across[y * w + x][c] = sum;
            }
    for (std::size_t y = k; y + k < h; ++y)
        for (std::size_t x = k; x + k < w; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                int sum = 0;
                for (std::size_t j = y - k; j <= y + k; ++j)
                    sum += across[j * w + x][c];
                out.bgr[y * w + x][c] = static_cast<std::uint8_t>(std::clamp(sum, 0, 255));
            }
    return out;
}

} // namespace voran
