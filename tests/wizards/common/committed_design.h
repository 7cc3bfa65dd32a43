// A pre-design committed into a headless lens-data sheet on the e line, with
// what the physics checks of the wizards read from it: the on-axis RMS spot
// radius at a focus, the best geometric focus, and the Seidel sums.
#pragma once

#include <gtest/gtest.h>

#include <array>

#include "analysis/aberrations/paraxial_analysis.h"
#include "analysis/spot/autofocus.h"
#include "analysis/spot/spot_diagram.h"
#include "model/design.h"
#include "model/sheet_fixture.h"
#include "wizards/common/commit_predesign.h"

namespace voran::test {

struct Committed : SheetFixture {
    explicit Committed(const PredesignCommit& c) : SheetFixture({.wavelength = 0.54607f}) {
        EXPECT_FALSE(CommitPredesign(sheet, c));
        EXPECT_TRUE(messages.empty());
    }
    // On axis, `bfl` behind the last surface, mm.
    double rmsAt(double bfl) {
        SpotSettings s;
        s.gridDensity = 20;
        s.wavelengths[0] = true;
        s.imageDistance = bfl;
        return ComputeSpotDiagram(d(), s).rmsRadius;
    }
    // On axis at the best geometric focus, mm.
    double bestRms() {
        std::array<bool, kMaxWavelengths> slots{};
        slots[0] = true;
        return rmsAt(d().ReferenceBfl + AutoFocusGeometric(d(), slots));
    }
    std::array<double, 5> seidel(double fieldDegrees) {
        const ParaxialAnalysisTrace t = TraceParaxialAnalysis(d(), {fieldDegrees, 0}, 0);
        return ComputeThirdOrder(d(), t, ThirdOrderTable::Seidel).sum;
    }
};

} // namespace voran::test
