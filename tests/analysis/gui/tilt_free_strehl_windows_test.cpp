// Every window that shows a Strehl ratio shows that of the wavefront with
// its tilt taken out: the Newtonian and Cassegrain examples opened with
// File > Open, at 0.7 of their field and at the full field, and the
// Cassegrain with its secondary decentred 0.5 mm on axis. The Wave Front and
// interferogram readouts, the Strehl against field and against focus are
// checked against a plane fitted in the test to the same samples and against
// the peak of the diffraction PSF; the PSF window's own figure is its peak;
// the RMS and peak-to-valley readouts stay about the chief ray's sphere.
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/diffraction/gui/psf_window.h"
#include "analysis/diffraction/psf.h"
#include "analysis/diffraction/psf_peak_cases.h"
#include "analysis/flat_plot_support.h"
#include "analysis/sweeps/gui/sweep_window_fixture.h"
#include "analysis/sweeps/wavefront_sweep.h"
#include "analysis/wavefront/gui/interferogram_window.h"
#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "analysis/wavefront/tilt_free_fit.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/kernel.h"

namespace voran {
namespace {

struct Case {
    const char* example;
    double fieldShare; // of the file's half-field angle; 0 on axis
    double decenter;   // of the secondary, surface 3, mm
};
const Case kCases[] = {{"newtonian_150_f8.vrn", 0.7, 0},
                       {"newtonian_150_f8.vrn", 1, 0},
                       {"cassegrain_250_f12.vrn", 0.7, 0},
                       {"cassegrain_250_f12.vrn", 1, 0},
                       {"cassegrain_250_f12.vrn", 0, 0.5}};

// Marechal's formula against the PSF's peak, for these Strehl ratios of
// 0.2 to 0.7.
constexpr double kMarechal = 0.08;

struct TiltFreeStrehlWindows : test::SweepWindowFixture {
    double fileField = 0; // degrees

    // The example opened, its field set to the case's share in the lens
    // data and its secondary decentred, each committed.
    void openCase(const Case& c) {
        main.CloseChildWindows();
        QApplication::processEvents();
        test::OpenExample(main, c.example);
        LensDataSheet& sheet = TheSheet();
        fileField = Val(sheet.Txtangolo.text());
        ASSERT_GT(fileField, 0);
        sheet.Txtangolo.setText(PlainDouble(c.fieldShare * fileField));
        TheDesign().DecenterY[3] = static_cast<float>(c.decenter);
        ASSERT_TRUE(sheet.cmdupdate_Click());
    }
    // The diffraction PSF's peak over the unaberrated one at the lens
    // data's field and the reference focus.
    static double PsfPeakRatio(int slot = 1, double imageDistance = TheDesign().ReferenceBfl) {
        DiffractionPsfSettings p;
        p.slot = slot;
        p.halfCount = 32;
        p.fullField = true;
        p.fieldYDegrees = Val(TheSheet().Txtangolo.text());
        p.imageDistance = imageDistance;
        const DiffractionPsfResult psf = ComputeDiffractionPsf(TheDesign(), p);
        const double peak = *std::max_element(psf.intensity.begin(), psf.intensity.end());
        return peak / (double(psf.passing) * psf.passing);
    }
    // The readouts of a window's PV, RMS and Strehl labels against its own samples.
    static void ExpectReadouts(QWidget* w, const WavefrontSample& sample, const char* pv,
                               const char* rms, const char* strehl) {
        const test::AboutTheSphere sphere = test::AboutTheChiefRaysSphere(sample);
        EXPECT_EQ(test::ControlText(w, pv), Fixed(sphere.pv, 4));
        EXPECT_EQ(test::ControlText(w, rms), Fixed(sphere.rms, 4));
        EXPECT_EQ(test::ControlText(w, strehl), Fixed(StrehlFromRms(test::TiltFreeRms(sample)), 4));
        EXPECT_NEAR(Val(test::ControlText(w, strehl).toStdString()), PsfPeakRatio(), kMarechal);
    }
    // The sample a sweep point's Strehl ratio is taken from.
    static WavefrontSample SweepSample(const SweepPoint& p) {
        return SampleWavefront(TheDesign(), SweepPointSampling(TheDesign(), p));
    }
};

TEST_F(TiltFreeStrehlWindows, WaveFrontAndInterferogramReadouts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.example << " at " << c.fieldShare << " of the field, "
                                        << c.decenter << " mm decentred");
        openCase(c);

        auto* wf = open<FrmWFront>("MnuWF", "FrmWFront");
        ASSERT_NE(wf, nullptr);
        find<QComboBox>(wf, "ComboField")->setCurrentIndex(c.fieldShare > 0 ? 1 : 0);
        find<QRadioButton>(wf, "Option8")->click(); // 64x64
        test::Click(wf, "CmdWF");
        ASSERT_NE(wf->result(), nullptr) << test::ControlText(wf, "LblStatus").toStdString();
        EXPECT_EQ(wf->result()->sample.size, 64);
        ExpectReadouts(wf, wf->result()->sample, "Label19", "Label20", "Label21");

        auto* fringes = open<FrmInterferogram>("MnuAnlInterferogram", "FrmInterferogram");
        ASSERT_NE(fringes, nullptr);
        find<QRadioButton>(fringes, "Option8")->click(); // 64x64
        test::Click(fringes, "CmdInterF");
        ASSERT_NE(fringes->result(), nullptr)
            << test::ControlText(fringes, "LblStatus").toStdString();
        ExpectReadouts(fringes, fringes->result()->sample, "Label6", "Label8", "Label19");
    }
}

// The field sweep's points at 0.7 (the 15th of 21) and at the full field.
TEST_F(TiltFreeStrehlWindows, StrehlAgainstField) {
    for (const char* example : {"newtonian_150_f8.vrn", "cassegrain_250_f12.vrn"}) {
        SCOPED_TRACE(example);
        openCase({example, 1, 0});
        auto* w = open("MnuAnlStrehlVersusField", "FrmStrehlVSField");
        ASSERT_NE(w, nullptr);
        test::Click(w, "Command1");
        ASSERT_NE(w->result(), nullptr);
        const std::vector<SweepPoint> points = FieldSweepPoints(
            TheDesign(), 1, Val(test::ControlText(w, "Text4").toStdString()), fileField, 0);
        const QStringList table = lines(w);
        for (const std::size_t k : {std::size_t{14}, std::size_t{20}}) {
            const double want = StrehlFromRms(test::TiltFreeRms(SweepSample(points[k])));
            EXPECT_NEAR(w->result()->plot.values[k], want, 1e-6) << k;
            ASSERT_GT(table.size(), qsizetype(k + 1));
            EXPECT_TRUE(table[qsizetype(k + 1)].endsWith(Fixed(want, 3)))
                << table[qsizetype(k + 1)].toStdString();
            TheSheet().Txtangolo.setText(PlainDouble(points[k].fieldY / kRadiansPerDegree));
            EXPECT_NEAR(want, PsfPeakRatio(1, points[k].imageDistance), kMarechal) << k;
        }
    }
}

// The Wave Front window's AutoFocus on the decentred secondary: the box gets
// the plane of least RMS, and the RMS read there is not above the one before.
TEST_F(TiltFreeStrehlWindows, AutoFocusOfADecentredSecondaryLandsAtTheLeastRms) {
    openCase({"cassegrain_250_f12.vrn", 0, 0.5});
    auto* wf = open<FrmWFront>("MnuWF", "FrmWFront");
    ASSERT_NE(wf, nullptr);
    find<QRadioButton>(wf, "Option8")->click(); // 64x64
    test::Click(wf, "CmdWF");
    ASSERT_NE(wf->result(), nullptr);
    const double rmsBefore = Val(test::ControlText(wf, "Label20").toStdString());
    test::Click(wf, "Command1");
    ASSERT_NE(wf->result(), nullptr) << test::ControlText(wf, "LblStatus").toStdString();
    const Design& d = TheDesign();
    const double least = test::LeastAt([&](double z) { return test::OnAxisRmsAt(d, z).sphere; },
                                       d.ReferenceBfl - 0.3, d.ReferenceBfl + 0.3);
    EXPECT_NEAR(Val(test::ControlText(wf, "Text1").toStdString()), least, 0.005);
    EXPECT_LE(Val(test::ControlText(wf, "Label20").toStdString()), rmsBefore);
}

// A decentred secondary tilts the axial wavefront: the focus curve peaks at
// the PSF's peak, not at a hundredth.
TEST_F(TiltFreeStrehlWindows, StrehlAgainstFocusOfADecentredSecondary) {
    openCase({"cassegrain_250_f12.vrn", 0, 0.5});
    auto* w = open("MnuAnlStrehlVersusFocus", "FrmStrehlVSFocus");
    ASSERT_NE(w, nullptr);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    const double centre = Val(test::ControlText(w, "Text4").toStdString());
    const double defocus = Val(test::ControlText(w, "Text1").toStdString());
    const std::vector<SweepPoint> points = FocusSweepPoints(1, centre, defocus);
    const std::vector<float>& values = w->result()->plot.values;
    ASSERT_EQ(values.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k)
        EXPECT_NEAR(values[k], StrehlFromRms(test::TiltFreeRms(SweepSample(points[k]))), 1e-6) << k;
    EXPECT_NEAR(values[10], PsfPeakRatio(1, points[10].imageDistance), kMarechal);
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 0.5);
}

// The PSF window's relief stands at its own peak: its Strehl ratio is the
// image's peak over the unaberrated one.
TEST_F(TiltFreeStrehlWindows, PsfWindowTakesItsOwnPeak) {
    openCase({"newtonian_150_f8.vrn", 1, 0});
    auto* w = open<FrmDiffPSF>("MnuDiffPSF", "FrmDiffPSF");
    ASSERT_NE(w, nullptr);
    find<QComboBox>(w, "ComboField")->setCurrentIndex(1);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    const DiffractionPsfResult& r = *w->result();
    DiffractionPsfSettings s;
    s.halfCount = r.pupilRows / 2;
    s.imageDistance = Val(test::ControlText(w, "Text1").toStdString());
    s.fullField = true;
    s.fieldYDegrees = Val(TheSheet().Txtangolo.text());
    DiffractionPsfScratch scratch;
    ASSERT_EQ(ComputeDiffractionPsf(TheDesign(), s, scratch).intensity, r.intensity);
    EXPECT_NEAR(r.strehl / test::FinePeakRatio(scratch.sample, TheDesign().EntranceBeamRadius), 1,
                test::kPeakTolerance);
    EXPECT_GT(r.strehl, 0.3);
}

} // namespace
} // namespace voran
