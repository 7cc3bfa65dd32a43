#include "analysis/sweeps/sweep_plot.h"

#include <algorithm>
#include <cmath>

#include "analysis/plot_range.h"
#include "common/number_text.h"

namespace voran {

namespace {

// Values closer than this (waves, Strehl or micrometres) count as one value.
constexpr double kSweepResolution = 1e-6;
// At most this many stepped horizontal grid lines (ten steps and the top).
constexpr int kMaxGridLines = 11;

float Step(const SweepPlotInput& in) {
    const int n = static_cast<int>(in.values.size());
    return n > 1 ? (in.x1 - in.x0) / static_cast<float>(n - 1) : 0.0f;
}

// A range of zero or noise-sized width widened to a nominal band about its
// middle; a range that runs downwards (a negative defocus, a long end below
// the short one) keeps its direction.
void Widen(double& lo, double& hi, double nominal) {
    const double width = std::fabs(hi - lo);
    const double span = PlotRange(width, nominal, kSweepResolution);
    if (span == width) return;
    const double mid = (lo + hi) / 2, half = (hi < lo ? -span : span) / 2;
    lo = mid - half;
    hi = mid + half;
}

std::vector<double> Stepped(double from, double to, double step, int maxLines = kMaxGridLines) {
    std::vector<double> lines;
    double y = from;
    for (int i = 0; i < maxLines && y <= to + 0.0001; ++i) {
        lines.push_back(y);
        y += step;
    }
    return lines;
}

} // namespace

std::vector<float> SweepAbscissae(const SweepPlotInput& in) {
    const int n = static_cast<int>(in.values.size());
    const float dx = Step(in);
    std::vector<float> x(static_cast<std::size_t>(n));
    float at = in.x0;
    // The Strehl wavelength sweep steps in double precision.
    const double wideStep = n > 1 ? static_cast<double>(in.x1 - in.x0) / (n - 1) : 0.0;
    for (int k = 0; k < n; ++k) {
        if (in.kind == SweepKind::StrehlVsWavelength) {
            x[static_cast<std::size_t>(k)] = static_cast<float>(in.x0 + k * wideStep);
        } else if (in.kind == SweepKind::RmsVsWavelength || in.kind == SweepKind::StrehlVsFocus) {
            x[static_cast<std::size_t>(k)] = in.x0 + static_cast<float>(k) * dx;
        } else {
            x[static_cast<std::size_t>(k)] = at;
            at += dx;
        }
    }
    return x;
}

std::vector<std::string> SweepTableLines(const SweepPlotInput& in) {
    std::vector<std::string> lines;
    switch (in.kind) {
    case SweepKind::RmsVsField: lines.push_back("FIELD" + std::string(9, ' ') + "RMS "); break;
    case SweepKind::StrehlVsField: lines.push_back("FIELD" + std::string(8, ' ') + "STREHL "); break;
    case SweepKind::RmsVsFocus: lines.push_back("BFL  " + std::string(10, ' ') + " RMS "); break;
    case SweepKind::RmsVsWavelength: lines.push_back("WAVELENGTH" + std::string(6, ' ') + "RMS "); break;
    case SweepKind::StrehlVsFocus: lines.push_back("BFL" + std::string(6, ' ') + "STREHL "); break;
    case SweepKind::StrehlVsWavelength:
        lines.push_back("WAVELENGTH" + std::string(6, ' ') + "STREHL ");
        break;
    }
    const float dx = Step(in);
    const std::vector<float> x = SweepAbscissae(in);
    for (std::size_t k = 0; k < x.size(); ++k) {
        std::string first;
        switch (in.kind) {
        case SweepKind::RmsVsFocus:
        case SweepKind::StrehlVsFocus:
            // The image distance from the typed centre, in double precision.
            first = FixedText(in.bfl + in.x0 + static_cast<double>(k) * dx, 3);
            break;
        case SweepKind::RmsVsWavelength:
        case SweepKind::StrehlVsWavelength: first = FixedText(x[k], 6); break;
        default: first = FixedText(x[k], 3); break;
        }
        lines.push_back(first + std::string(8, ' ') + FixedText(in.values[k], 3));
    }
    return lines;
}

SweepPlotLayout LayOutSweepPlot(const SweepPlotInput& in) {
    SweepPlotLayout l;
    double rMax = -1e17, rMin = 1e17;
    for (const float v : in.values) {
        if (v > rMax) rMax = v;
        if (v < rMin) rMin = v;
    }
    if (in.values.empty()) rMax = rMin = 0;
    double x0 = in.x0, x1 = in.x1;
    Widen(x0, x1, std::max(std::fabs(x0), 1.0) * 0.02);
    const bool wavelength = in.kind == SweepKind::RmsVsWavelength;
    const bool strehl = IsStrehlKind(in.kind);
    if (wavelength) {
        // The wavelength plot stands on 0: only its top can collapse, or
        // be rounding noise that its labels cannot show.
        if (ReadsAsZero(rMax, kSweepValueDecimals)) rMax = 0.1;
        rMin = std::min(rMin, rMax);
    } else if (!strehl) {
        Widen(rMin, rMax, std::max(1e-3, 0.1 * std::fabs(rMax)));
    }
    l.rMin = rMin;
    l.rMax = rMax;
    l.mx = static_cast<float>((strehl ? 0.05 : 0.1) * (x1 - x0));
    l.my = static_cast<float>(0.1 * (rMax - rMin));
    if (wavelength && !(l.my > 0)) l.my = static_cast<float>(0.1 * rMax);
    l.left = x0 - l.mx;
    l.right = x1 + l.mx;
    if (strehl) {
        l.top = 1.05;
        l.bottom = 0.35;
        l.gridLow = 0.4;
        l.gridHigh = 1.0;
        if (in.kind == SweepKind::StrehlVsWavelength) {
            l.gridY = Stepped(0.4, 1.0, 0.05, 13);
        } else {
            l.gridY = Stepped(0.4, 1.0, 0.1);
            // The field sweep labels its three extra lines, the focus sweep not.
            auto& extra = in.kind == SweepKind::StrehlVsField ? l.gridY : l.extraGridY;
            for (const double y : {0.95, 0.85, 0.75})
                extra.push_back(y);
        }
    } else if (wavelength) {
        l.top = rMax + l.my;
        l.bottom = -l.my;
        l.gridLow = 0;
        l.gridHigh = rMax;
        l.gridY = Stepped(0, rMax, rMax / 10);
    } else {
        l.top = rMax + l.my;
        l.bottom = rMin - l.my;
        l.gridLow = rMin;
        l.gridHigh = rMax;
        l.gridY = Stepped(rMin, rMax, (rMax - rMin) / 10);
    }
    const std::vector<float> x = SweepAbscissae(in);
    for (std::size_t j = 0; j + 1 < x.size(); ++j)
        l.gridX.push_back(x[j]);
    return l;
}

} // namespace voran
