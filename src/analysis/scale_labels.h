// The numbers that label a plot's scales. Under a longitudinal spherical-
// aberration plot's symmetric scale they give the size of the scale, not the
// sign of the place: the two on the left half read positive although they
// stand on the negative side, and the right half has ticks and no numbers.
// Every scale's number fits its place: one too long for it in the plot's own
// format is written in exponent form.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace voran {

struct ScaleLabel {
    double x = 0;     // the tick's place, in the plot's units
    std::string text; // what is printed there
};

// Whether a label's text fits the place it stands in.
using LabelFits = std::function<bool(std::string_view)>;

// Labels at left, left / 2 and 0: -left and -left / 2 rounded to `decimals`
// decimals (written to fit as ScaleNumberText writes them), then "0". Left is
// normally negative, so both numbers read positive; a mirrored scale
// (left > 0) shows them negative on the right.
std::vector<ScaleLabel> ScaleSizeLabels(double left, int decimals, const LabelFits& fits = {});

// A scale's number: `value` with `decimals` decimals (FixedText) where that
// text fits (no `fits`: always) or the value is 0; else in exponent form with
// as many of those decimals as fit, down to a single digit, which stands where
// nothing fits.
// 0.25, 4 -> "0.2500"; 1e308, 4 in 10 characters -> "1.0000E+308" does not
// fit, "1.000E+308" does.
std::string ScaleNumberText(double value, int decimals, const LabelFits& fits = {});

} // namespace voran
