#include "wizards/objectives/objective_bars.h"

#include "common/checked_math.h"
#include "common/errors.h"
#include "common/number_text.h"

namespace voran {

namespace {

constexpr const char* kWhat = "the objective bars";

double Rounded(double r) { return RoundDecimals(checked::Finite(r, kWhat), 3); }

// Radii R(first)..R2n (1-based) from the radius before each. A radius whose
// inputs are the calculation's is the calculation's: the chain through
// rounded radii would otherwise leave a bar moved back to 0 a few
// thousandths off what it undoes.
void RunChain(const ObjectiveBases& b, const ObjectiveBarPositions& bars, ObjectiveShape& s,
              int first) {
    const int n = static_cast<int>(s.radii.size());
    const std::vector<double>& base = b.solution.radii;
    auto R = [&s](int k) -> double& { return s.radii.at(static_cast<std::size_t>(k - 1)); };
    auto baseR = [&base](int k) { return base.at(static_cast<std::size_t>(k - 1)); };
    for (int k = first; k <= n; ++k) {
        const bool fromBase = R(k - 1) == baseR(k - 1);
        if (k % 2 == 0) {
            // The back face: the lens keeps its total curvature.
            const auto lens = static_cast<std::size_t>(k / 2 - 1);
            const double c = s.curvatures.at(lens);
            R(k) = fromBase && c == b.solution.curvatures.at(lens)
                       ? baseR(k)
                       : Rounded(checked::Quotient(1, checked::Quotient(1, R(k - 1), kWhat) - c,
                                                   kWhat));
        } else {
            // The front face of lens (k + 1) / 2: its ratio to the radius before.
            const auto pair = static_cast<std::size_t>(k / 2 - 1);
            const int offset = bars.ratios.at(pair);
            const double ratio = b.solution.radiusRatios.at(pair) + offset / kRatioBarSteps;
            R(k) = fromBase && offset == 0 ? baseR(k) : Rounded(ratio * R(k - 1));
        }
    }
}

} // namespace

ObjectiveShape StartShape(const ObjectiveSolution& s) { return {s.radii, s.powers, s.curvatures}; }

ObjectiveShape MoveObjectiveBar(const ObjectiveBases& b, const ObjectiveShape& current,
                                const ObjectiveBarPositions& bars, ObjectiveBar moved) {
    ObjectiveShape s = current;
    const auto pair = static_cast<std::size_t>(moved.pair);
    if (moved.kind != ObjectiveBarKind::R1 && pair + 1 >= b.lenses())
        throw IndexError(moved.pair, 0, static_cast<long>(b.lenses()) - 2);
    switch (moved.kind) {
    case ObjectiveBarKind::R1:
        s.radii.at(0) = b.solution.radii.at(0) + bars.r1;
        RunChain(b, bars, s, 2);
        break;
    case ObjectiveBarKind::Gap: break;
    case ObjectiveBarKind::Ratio: RunChain(b, bars, s, 2 * moved.pair + 3); break;
    case ObjectiveBarKind::Power: {
        // The lens behind the pair takes the new ratio to the power the lens
        // before it has now.
        const std::size_t lens = pair + 1;
        const int offset = bars.powers.at(pair);
        if (offset == 0 && s.powers.at(pair) == b.solution.powers.at(pair)) {
            s.powers.at(lens) = b.solution.powers.at(lens);
            s.curvatures.at(lens) = b.solution.curvatures.at(lens);
        } else {
            const double ratio = b.solution.powerRatios.at(pair) + offset / b.powerSteps;
            s.powers.at(lens) = ratio * s.powers.at(pair);
            s.curvatures.at(lens) =
                checked::Quotient(s.powers[lens], b.indices.at(lens) - 1, kWhat);
        }
        RunChain(b, bars, s, 2 * static_cast<int>(lens) + 2);
        break;
    }
    }
    return s;
}

std::vector<double> GapOffsets(const ObjectiveBarPositions& bars, std::size_t lenses) {
    std::vector<double> g;
    for (std::size_t k = 0; k + 1 < lenses && k < bars.gaps.size(); ++k)
        g.push_back(bars.gaps[k] / kGapBarSteps);
    return g;
}

} // namespace voran
