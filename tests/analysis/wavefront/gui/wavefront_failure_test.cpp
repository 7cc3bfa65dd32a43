// Every window on the wavefront frame, opened on a sound design and run once
// its entrance beam is gone: the run fails, the status line names what was
// not computed and why, no progress bar is left showing, and only the
// windows that answer a failure with "ERROR!" show a box.
#include <QApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct WavefrontFailure : ::testing::Test, test::Program {};

TEST_F(WavefrontFailure, EachWindowSaysWhatWasNotComputed) {
    struct Case {
        const char *command, *window, *update, *what;
        bool errorBox;
    };
    const Case cases[] = {
        {"MnuAnlDiffMTFfield", "FrmMTFfield", "Command1", "MTF", true},
        {"MnuAnlDiffMTFtfocus", "FrmMTFtfocus", "Command1", "MTF", true},
        {"MnuDiffPSF", "FrmDiffPSF", "Command1", "PSF", true},
        {"MnuAnlEEPDiff", "FrmEEPDiff", "Command1", "Energy", true},
        {"MnuVisualPSF", "FrmVisualPSF", "Command1", "Image", true},
        {"MnuAnlRonchiGram", "FrmRonchi", "Command1", "Ronchigram", false},
        {"MnuZernike", "FrmZernike", "CmdZernike", "Zernike coefficients", false},
        {"MnuAnlOPDcurves", "FrmOPDfan", "Command1", "OPD fans", false},
        {"MnuWF", "FrmWFront", "CmdWF", "Wavefront", false},
        {"MnuAnlInterferogram", "FrmInterferogram", "CmdInterF", "Interferogram", false},
    };
    test::CommitCookeTriplet();
    Design& d = TheDesign();
    const double beam = d.EntranceBeamRadius;
    for (const Case& c : cases) {
        // Opened on the sound design: a window that computes as it opens succeeds.
        d.EntranceBeamRadius = beam;
        main.command(QString::fromLatin1(c.command))->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr) << c.window;
        d.EntranceBeamRadius = 0;
        test::ScriptedBoxes boxes;
        if (c.errorBox) boxes.answer(MsgResult::Ok);
        test::Click(w, QString::fromLatin1(c.update));
        if (c.errorBox) {
            ASSERT_EQ(boxes.seen().size(), 1u) << c.window;
            EXPECT_EQ(boxes.seen().front().prompt, "ERROR!") << c.window;
        } else {
            EXPECT_TRUE(boxes.seen().empty()) << c.window;
        }
        const QString status = test::ControlText(w, QStringLiteral("LblStatus"));
        const QString head = QString::fromLatin1(c.what) + QStringLiteral(" not computed: ");
        EXPECT_TRUE(status.startsWith(head) && status.size() > head.size())
            << c.window << ": " << status.toStdString();
        for (const QProgressBar* bar : w->findChildren<QProgressBar*>())
            EXPECT_FALSE(bar->isVisibleTo(w)) << c.window << " " << bar->objectName().toStdString();
    }
}

} // namespace
} // namespace voran
