// The results every two-mirror window shows of its layout: which value, under
// which label, with how many decimals.
#pragma once

#include <QString>
#include <vector>

#include "wizards/reflector/two_mirror.h"

namespace voran {

enum class Shown {
    PrimaryRadius,
    SecondaryRadius,
    Separation, // with a minus sign, as the lens data has it
    PrimaryDiameter,
    SecondaryDiameter,
    FocusToSecondary,
    Magnification,
    BackFocus,
    Obstruction,
    ApertureRatio,
    PlateDistance,
    ShieldDs,
    ShieldLp,
    ShieldDp,
    ShieldLs,
};

struct ResultSpec {
    const char* name;
    const char* caption;
    Shown value;
    int decimals; // -1: the plain number text of an already rounded value
};

double ShownValue(const TwoMirrorSolution& s, Shown v);
bool IsShield(Shown v);
// `v` with `decimals` decimals, or its plain number text for -1.
QString DecimalsText(double v, int decimals);
QString ShownText(const TwoMirrorSolution& s, const ResultSpec& r);

// The layout rows of the Schmidt-Cassegrain windows, top to bottom: with the
// primary's diameter under `primaryName` with `primaryDecimals` and the plate's
// distance, or without either when `primaryName` is null.
std::vector<ResultSpec> SchmidtCassegrainResults(const char* primaryName, int primaryDecimals);

} // namespace voran
