/*
 * Turns a solved two-mirror layout into the texts a window shows. A ResultSpec row names a value
 * and its decimals; ShownText fetches the number through ShownValue and formats it through
 * DecimalsText, so rows can be listed as plain data.
 */
#include "wizards/common/gui/two_mirror_results.h"

#include "common/number_text.h"

namespace voran {

// A solution without shields reads them from a default LightShields, so the number alone does not
// tell that they are absent.
double ShownValue(const TwoMirrorSolution& s, Shown v) {
    const LightShields sh = s.shields.value_or(LightShields{});
    switch (v) {
    case Shown::PrimaryRadius: return s.primaryRadius();
    case Shown::SecondaryRadius: return s.secondaryRadius();
    case Shown::Separation: return -s.separation;
    case Shown::PrimaryDiameter: return s.primaryDiameter;
    case Shown::SecondaryDiameter: return s.secondaryDiameter;
    case Shown::FocusToSecondary: return s.focusToSecondary;
    case Shown::Magnification: return s.magnification;
    case Shown::BackFocus: return s.backFocus;
    case Shown::Obstruction: return s.obstruction;
    case Shown::ApertureRatio: return s.apertureRatio;
    case Shown::PlateDistance: return s.plateDistance;
    case Shown::ShieldDs: return sh.secondaryDiameter;
    case Shown::ShieldLp: return sh.primaryLength;
    case Shown::ShieldDp: return sh.primaryDiameter;
    case Shown::ShieldLs: return sh.secondaryLength;
    }
    // Every enumerator returns above; this serves only a value outside the enumeration.
    return 0;
}

// Must list the same values that ShownValue takes from the shields.
bool IsShield(Shown v) {
    return v == Shown::ShieldDs || v == Shown::ShieldLp || v == Shown::ShieldDp ||
           v == Shown::ShieldLs;
}

// Any negative count selects the plain text, not just -1.
QString DecimalsText(double v, int decimals) {
    return QString::fromStdString(decimals < 0 ? PlainDouble(v) : FixedText(v, decimals));
}

QString ShownText(const TwoMirrorSolution& s, const ResultSpec& r) {
    return DecimalsText(ShownValue(s, r.value), r.decimals);
}

// Gives eight rows, or ten with a primary name. The rows keep the `primaryName` pointer, so its
// string must outlive them.
std::vector<ResultSpec> SchmidtCassegrainResults(const char* primaryName, int primaryDecimals) {
    std::vector<ResultSpec> rows = {
        {"Label23", "Primary Curv.Radius", Shown::PrimaryRadius, 3},
        {"Label15", "Secondary Curv.Radius", Shown::SecondaryRadius, 3},
        {"Label16", "S (primary-sec.dist.)", Shown::Separation, 3},
        {"Label17", "D2 (second.mirror diam)", Shown::SecondaryDiameter, 2},
        {"Label18", "Magnification", Shown::Magnification, 3},
        {"Label19", "Back Focal Length", Shown::BackFocus, 3},
        {"Label20", "Linear Obstruction (%)", Shown::Obstruction, 2},
        {"Label21", "Aperture Ratio ", Shown::ApertureRatio, 2},
    };
    if (primaryName) {
        // Position 3 puts D1 between S and D2; it counts on the first three rows above staying as
        // they are.
        rows.insert(rows.begin() + 3, {primaryName, "D1 (primary mirr. diam.)",
                                       Shown::PrimaryDiameter, primaryDecimals});
        rows.push_back({"Label42", "DP (Corr.-primary  dist)", Shown::PlateDistance, 3});
    }
    return rows;
}

} // namespace voran
