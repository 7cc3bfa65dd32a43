/*
 * Turns the glasses of a catalog into diagram points and answers questions about those points:
 * which view to show, which glass lies at a position, what the read-out says. ComputeCatalogPoints
 * walks one catalog and has PointOf evaluate each glass through IndexAt; a glass without usable
 * values yields no point. PvsPFrame and PickGlass work on the points handed to them and look
 * nothing up again. A catalog is known by its row in the table of its diagram kind, and rows 5 and
 * 6 differ between the two tables, so a row must stay with its kind.
 */
#include "glassmaps/glass_diagram.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"

namespace voran {

namespace {

// Micrometres. kE and kVe are not interchangeable: P F,e is taken at 0.54607, the P-P diagram's ve
// at 0.546.
constexpr float kD = 0.58756f, kC = 0.65627f, kF = 0.48613f, kE = 0.54607f, kVe = 0.546f;

constexpr DiagramColour kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlack{0, 0, 0},
    kMagenta{255, 0, 255}, kCyan{0, 255, 255}, kOrange{255, 128, 0};

// Nd-vd and P F,e share one table; only Nd-vd prints names, Schott's in navy.
constexpr DiagramCatalog kAbbeTable[] = {
    {&SchottCatalog, "CheckSchott", "Schott", kBlue, {0, 0, 128}, "Schott: "},
    {&OharaCatalog, "CheckOhara", "Ohara", kRed, kRed, "Ohara: "},
    {&CorningCatalog, "CheckCorning", "Corning", kGreen, kGreen, "Corning: "},
    {&HoyaCatalog, "CheckHoya", "Hoya", kBlack, kBlack, "Hoya: "},
    {&LzosCatalog, "CheckLZOS", "LZOS", kMagenta, kMagenta, "LZOS: "},
    {&ChengduCatalog, "CheckChengdu", "Chengdu", kCyan, kCyan, "CHENGDU: "},
    {&SpecialCatalog, "CheckSpecial", "Special", kOrange, kOrange, "SPECIAL: "},
};
// P-P: Special before Chengdu, a darker green.
constexpr DiagramCatalog kPvsPTable[] = {
    {&SchottCatalog, "CheckSchott", "Schott", kBlue, kBlue, "Schott: "},
    {&OharaCatalog, "CheckOhara", "Ohara", kRed, kRed, "Ohara: "},
    {&CorningCatalog, "CheckCorning", "Corning", {0, 210, 0}, {0, 210, 0}, "Corning: "},
    {&HoyaCatalog, "CheckHoya", "Hoya", kBlack, kBlack, "Hoya: "},
    {&LzosCatalog, "CheckLZOS", "LZOS", kMagenta, kMagenta, "LZOS: "},
    {&SpecialCatalog, "CheckSpecial", "Special", kOrange, kOrange, "Special: "},
    {&ChengduCatalog, "CheckChengdu", "Chengdu", kCyan, kCyan, "CHENGDU: "},
};

// kPvsPDefaultRows indexes this list from 0: rows 20, 10, 10 and 4 are 0.4358, 0.5460, 0.5460 and
// 0.6562. Inserting or moving an entry shifts those defaults.
constexpr const char* kWavelengthTexts[] = {
    "1.0139 ", "0.8521 ", "0.7682 ", "0.7065 ", "0.6562 ", "0.6438 ", "0.6328 ", "0.6100 ",
    "0.5892 ", "0.5875 ", "0.5460 ", "0.5200 ", "0.5100 ", "0.5000 ", "0.4861 ", "0.4799 ",
    "0.4700 ", "0.4600 ", "0.4500 ", "0.4415 ", "0.4358 ", "0.4200 ", "0.4046 ", "0.3650 "};

// The index of the glass keyed in `r` at `wavelength`, in single precision.
float IndexAt(GlassRegisters& r, const Catalog& c, float wavelength) {
    // The look-up reads its input from the registers and leaves its result there, so the
    // wavelength is set before the call and CalcIndex is read before the next call.
    r.CalcWavelength = wavelength;
    if (!CatalogIndex(r, c))
        throw GlassLookupError(GlassLookupError::Reason::NotInCatalog, c.name, r.GlassKey.toText());
    return static_cast<float>(r.CalcIndex);
}

// One glass's point, or none where it has no data, a formula fails or nF = nC.
std::optional<GlassPoint> PointOf(DiagramKind kind, const Catalog& c, const GlassRow& row,
                                  int position, const GlassConditions& conditions,
                                  const std::array<float, 4>& wavelengths) {
    if (!row.hasDispersion) return std::nullopt;
    // Fresh registers for each glass, shared by all its look-ups: the conditions and the key are
    // set once and only the wavelength changes.
    GlassRegisters r;
    r.AmbientTemperature = conditions.temperature;
    r.AmbientPressure = conditions.pressure;
    r.GlassKey = Tagged::text(std::string(row.key));
    GlassPoint p;
    p.position = position;
    p.name = std::string(row.key);
    try {
        switch (kind) {
        case DiagramKind::NdVd: {
            const float nd = IndexAt(r, c, kD), nC = IndexAt(r, c, kC), nF = IndexAt(r, c, kF);
            // Compared after rounding to single precision, so indices that differ only beyond it
            // count as equal too. This guards the division below.
            if (nF == nC) return std::nullopt;
            const float vd = (nd - 1) / (nF - nC);
            p.x = vd;
            p.y = nd;
            // The point is drawn at the full value but picked at the rounded one: vd 64.167 and nd
            // 1.5168 are compared as 64.17 and 1.517.
            p.pickX = static_cast<float>(RoundDecimals(vd, 2));
            p.pickY = static_cast<float>(RoundDecimals(nd, 3));
            break;
        }
        case DiagramKind::PFe: {
            const float nd = IndexAt(r, c, kD), ne = IndexAt(r, c, kE);
            const float nC = IndexAt(r, c, kC), nF = IndexAt(r, c, kF);
            if (nF == nC) return std::nullopt;
            const float vd = (nd - 1) / (nF - nC);
            p.x = vd;
            p.y = (nF - ne) / (nF - nC);
            p.pickX = static_cast<float>(RoundDecimals(vd, 2));
            // Not rounded: 3 decimals could move the value by up to 0.0005, more than the 0.0001
            // half height of this diagram's pick box.
            p.pickY = p.y;
            break;
        }
        case DiagramKind::PvsP: {
            std::array<float, 4> n{};
            for (std::size_t i = 0; i < 4; ++i)
                n[i] = IndexAt(r, c, wavelengths[i]);
            const float nC = IndexAt(r, c, kC), nF = IndexAt(r, c, kF), n546 = IndexAt(r, c, kVe);
            if (nF == nC) return std::nullopt;
            p.y = (n[0] - n[1]) / (nF - nC);
            p.x = (n[2] - n[3]) / (nF - nC);
            // Divides by nF - nC like the two axes, unlike GlassDispersion::ve, which divides by
            // nF' - nC'.
            p.ve = (n546 - 1) / (nF - nC);
            p.pickX = p.x;
            p.pickY = p.y;
            break;
        }
        }
    } catch (const GlassLookupError&) {
        return std::nullopt; // listed without data
    } catch (const MathError&) {
        return std::nullopt; // the formula has no index at one of the wavelengths
    }
    // Read after the look-ups, because they are what supplies the display name.
    p.displayName = r.GlassDisplayName;
    return p;
}

} // namespace

std::span<const DiagramCatalog> DiagramCatalogs(DiagramKind kind) {
    if (kind == DiagramKind::PvsP) return kPvsPTable;
    return kAbbeTable;
}

// `row` is used as an index unchecked, so it must be a valid row of this kind's table. Positions
// count every listed glass, including those without a point: if the second glass has no data, the
// points carry positions 1, 3, 4 and so on.
CatalogPoints ComputeCatalogPoints(DiagramKind kind, int row, const GlassConditions& conditions,
                                   const std::array<float, 4>& wavelengths) {
    const Catalog& c = DiagramCatalogs(kind)[static_cast<std::size_t>(row)].catalog();
    CatalogPoints out;
    out.row = row;
    out.points.reserve(static_cast<std::size_t>(c.table->count));
    for (int position = 1; position <= c.table->count; ++position)
        if (auto p =
                PointOf(kind, c, c.table->rows[position - 1], position, conditions, wavelengths))
            out.points.push_back(std::move(*p));
    return out;
}

// Left is greater than right: vd falls from 100 at the left edge to 15 at the right.
DiagramView FullView(DiagramKind kind) {
    if (kind == DiagramKind::PFe) return {100, 0.485, 15, 0.448};
    return {100, 2.05, 15, 1.38};
}

// Keeps vd falling to the right, hence x + 10 on the left. About (60, 1.5) the Nd-vd view runs
// from 70 to 50 and from 1.568 at the top to 1.432 at the bottom.
DiagramView FixedZoom(DiagramKind kind, double x, double y) {
    const double h = kind == DiagramKind::PFe ? 0.0037 : 0.068;
    return {x + 10, y + h, x - 10, y - h};
}

DiagramView PvsPFrame(std::span<const CatalogPoints> drawn) {
    // Each minimum starts at the largest float and each maximum at its negative, so the first
    // point replaces all four.
    float xmin = std::numeric_limits<float>::max(), xmax = -xmin, ymin = xmin, ymax = -xmin;
    bool any = false;
    for (const CatalogPoints& c : drawn)
        for (const GlassPoint& p : c.points) {
            any = true;
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    if (!any) return {0, 1, 1, 0};
    // A positive extreme moves out by 0.5 % of its own value. By its own
    // value a negative one would move in, over its points, and zero would
    // stay: they move out by 0.5 % of the points' spread (of their size
    // where they have no spread).
    auto outward = [](double extreme, double lo, double hi) {
        if (extreme > 0) return 0.005 * extreme;
        if (hi > lo) return 0.005 * (hi - lo);
        const double size = std::max(std::fabs(lo), std::fabs(hi));
        // With every point at 0 on this axis, a fixed margin keeps the frame from having no
        // extent.
        return size > 0 ? 0.005 * size : 0.005;
    };
    // For x from -0.2 to 0.6, the left edge is -0.2 - 0.005 * 0.8 = -0.204 and the right edge 0.6
    // + 0.005 * 0.6 = 0.603.
    return {xmin - outward(xmin, xmin, xmax), ymax + outward(ymax, ymin, ymax),
            xmax + outward(xmax, xmin, xmax), ymin - outward(ymin, ymin, ymax)};
}

DiagramView PvsPZoom(const DiagramView& view, double x, double y) {
    // Half extents below a few float steps about the point could not be told apart.
    auto half = [](double extent, double about) {
        const double floor = 64.0 * FLT_EPSILON * std::max(std::fabs(about), 1e-3);
        const double h = static_cast<float>(std::fabs(extent) / 2 * 0.75);
        // An extent of 0.8 gives a half extent of 0.3. The inner minimum matters for a view
        // already smaller than the floor: it keeps its size instead of growing up to the floor.
        return std::max(h, std::min(floor, std::fabs(extent) / 2));
    };
    const double hw = half(view.right - view.left, x), hh = half(view.top - view.bottom, y);
    return {x - hw, y + hh, x + hw, y - hh};
}

// The hit points into `drawn`, so those vectors must neither change nor go away while it is in
// use.
std::optional<GlassHit> PickGlass(DiagramKind kind, std::span<const CatalogPoints> drawn,
                                  const DiagramView& view, double x, double y) {
    // Half the width and height of the pick box, in diagram units.
    double dx = 0.15, dy = kind == DiagramKind::PFe ? 0.0001 : 0.001;
    if (kind == DiagramKind::PvsP) {
        // 1/500 of the view on each side, in single precision.
        dx = static_cast<float>(static_cast<float>(view.right - view.left) / 500.0f);
        // Needs right above left and top above bottom, which PvsPFrame and PvsPZoom give; a
        // negative half size would match nothing.
        dy = static_cast<float>(static_cast<float>(view.top - view.bottom) / 500.0f);
    }
    std::optional<GlassHit> hit;
    for (const CatalogPoints& c : drawn)
        for (const GlassPoint& p : c.points) {
            const double px = p.pickX, py = p.pickY;
            if (px - dx < x && x < px + dx && py - dy < y && y < py + dy) {
                hit = GlassHit{c.row, &p};
                // Leaves only the inner loop: the catalog's first match stands, and a later
                // catalog can still replace it.
                break;
            }
        }
    return hit;
}

// `kind` must be the one the hit was picked with, or the row may name another catalog's prefix.
std::string HitText(DiagramKind kind, const GlassHit& hit) {
    return std::string(DiagramCatalogs(kind)[static_cast<std::size_t>(hit.row)].prefix) +
           hit.point->name;
}

std::span<const char* const> PvsPWavelengthTexts() { return kWavelengthTexts; }

TypedWavelength ReadWavelength(const std::string& text) {
    double w = 0;
    try {
        // Text that is not wholly a number leaves w at 0, as does a failing conversion, so both
        // end in the refusal below.
        if (IsNumberText(text)) w = Val(text);
    } catch (const MathError&) {
        w = 0;
    }
    // Written as !(w > 0) so that a NaN is refused too. The upper limit is tested before the cast,
    // because a double beyond float's range has no defined conversion.
    if (!(w > 0) || w > std::numeric_limits<float>::max())
        return {0, "The wavelength \"" + text + "\" is not a positive number of micrometres."};
    return {static_cast<float>(w), {}};
}

std::string PairError(float first, float second) {
    // Compared as the single-precision values the look-ups will use. An equal pair would make the
    // numerator 0 for every glass and put all points on one line.
    if (first != second) return {};
    return "The two wavelengths of a pair must differ: both are " + PlainSingle(first) +
           " micrometres.";
}

} // namespace voran
