// The chromatic-focal-shift window driven from the main window: computed on
// opening over the design's wavelengths, the zone box's range check, the
// captions under the mouse, a failure that keeps the last result for the
// export, and the ".CFS" export with its question, dialog and write errors.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "analysis/aberrations/gui/focal_shift_window.h"
#include "analysis/program_designs.h"
#include "analysis/spectrum_picture.h"
#include "common/file_access.h"
#include "common/number_text.h"
#include "files/sequential_items.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"
#include "scratch_mount.h"

namespace voran {
namespace {

namespace fs = std::filesystem;

// Runs the focal-shift window on the design in the shared TheDesign and checks its result, its
// painted colours and the bytes it exports. Opening computes at once, so a design is committed
// before open(); later changes take effect through update() or RunFocalShift(). The window keeps
// two things apart: result() is the last computation that succeeded, and current() tells whether
// the latest one did. The export writes from result(). Answers to message boxes and file dialogs
// are queued before the action that opens them. The fixture gives its test a scratch folder and
// deletes it afterwards.
struct FocalShiftWindow : ::testing::Test, test::Program {
    fs::path folder;
    FocalShiftWindow() {
        // The process number and the test's name keep runs in parallel out of each other's folder.
        // Clearing it first matters for the tests that count the folder's entries, since a reused
        // process number could bring back old files.
        folder = fs::temp_directory_path() /
                 ("voran-cfs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~FocalShiftWindow() override { fs::remove_all(folder); }

    FrmCFS* open() {
        main.command("MnuAnlCFS")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmCFS*>(main.childWindow("FrmCFS"));
    }
    template <typename W = QWidget> static W* find(FrmCFS* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static void update(FrmCFS* w) {
        QTest::mouseClick(find<QPushButton>(w, "Command1"), Qt::LeftButton);
    }
    static int pixels(DrawingSurface* s, QRgb colour) {
        return test::CountPixels(s->image(), colour);
    }
    std::string file(const char* name) const { return (folder / name).string(); }
};

TEST_F(FocalShiftWindow, OpensComputedOverTheDesignsWavelengths) {
    test::CommitCookeTriplet();
    FrmCFS* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Chromatic Focal Shift  ( B.F.L. Shift vs WaveLength)");
    const Design& d = TheDesign();
    // The boxes take the shortest and longest of the design's wavelengths, 0.48613 and 0.65627,
    // rounded to four decimals.
    EXPECT_EQ(test::ControlText(w, "Text1"), "0.4861");
    EXPECT_EQ(test::ControlText(w, "Text2"), "0.6563");
    EXPECT_EQ(test::ControlText(w, "Text3"), "0");
    EXPECT_EQ(test::ControlText(w, "TxtScala"), "0");
    EXPECT_EQ(test::ControlText(w, "Text4").toStdString(), FixedText(d.ReferenceBfl, 3));
    EXPECT_EQ(test::ControlText(w, "Label13").toStdString(), FixedText(d.ReferenceBfl, 4));

    ASSERT_TRUE(w->result().has_value()) << "computed on opening";
    const FocalShiftResult& r = *w->result();
    EXPECT_TRUE(w->current());
    EXPECT_TRUE(w->exportAction()->isEnabled());
    // The step comes from the rounded texts in the boxes: (0.6563 - 0.4861) / 20 = 0.00851. The
    // unrounded wavelengths would give 0.008507, which this tolerance rejects.
    EXPECT_NEAR(r.step, 0.00851f, 1e-6);
    EXPECT_EQ(test::ControlText(w, "Label6").toStdString(), FixedText(r.focalRange, 5));
    // The depth of focus, 4 N² times the wavelength, with 1000 turning micrometres into
    // millimetres. At about f/5 and 0.58756 that is 4 * 25 * 0.58756 / 1000, near 0.059 mm.
    EXPECT_EQ(test::ControlText(w, "Label7").toStdString(),
              FixedText(4 * d.FocalRatio * d.FocalRatio * d.Wavelength[1] / 1000, 4));
    // Colour-corrected: a tenth of a 50 mm crown singlet's 0.8 mm.
    EXPECT_LT(r.focalRange, 0.1);
    // The curve in the spectrum's colours; the strip itself beside the list.
    const SpectrumRgb green = VisibleSpectrum().colourOf(r.wavelength[8]);
    // Samples count from 0, so number 8 lies at 0.4861 + 8 * 0.00851 = 0.5542, in the green.
    // Finding that exact colour shows that the curve is coloured by wavelength.
    EXPECT_GT(pixels(w->curve(), qRgb(green.r, green.g, green.b)), 0);
    const QImage& strip = w->spectrum()->image();
    // Less than a twentieth of the strip may be white, so a strip left unpainted on a white ground
    // fails.
    EXPECT_LT(pixels(w->spectrum(), qRgb(255, 255, 255)), strip.width() * strip.height() / 20);
    EXPECT_EQ(pixels(w->curve(), qRgb(200, 0, 0)), 0) << "no failure note";
    test::SaveScreenshot(w, QStringLiteral("FrmCFS_cooke_triplet"));

    // Help: its own message box.
    test::ScriptedBoxes boxes;
    // Queued before the call, which does not return until its box is answered.
    boxes.answer(MsgResult::Ok);
    w->Help_Click();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "Chromatic Focal Shift Plot");
    EXPECT_EQ(boxes.seen()[0].icon, MsgIcon::Information);
    EXPECT_EQ(boxes.seen()[0].prompt.count(QLatin1Char('\n')), 9);
}

TEST_F(FocalShiftWindow, ZoneBoxKeepsZeroToOne) {
    test::CommitCookeTriplet();
    FrmCFS* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* typed;
        const char* kept;
        bool refused;
    };
    const Case cases[] = {
        {"1.5", "0", true}, {"-0.2", "0", true}, {"0.7", "0.7", false}, {"1", "1", false}};
    for (const Case& c : cases) {
        auto* box = find<QLineEdit>(w, "Text3");
        // Clearing must leave the box empty without a refusal: were it put back to 0, typing 0.7
        // would give 00.7.
        box->clear();
        // Created after the clearing, so it counts the boxes raised by the typing alone.
        test::ScriptedBoxes boxes;
        if (c.refused) boxes.answer(MsgResult::Ok);
        // The text is checked at each key. "1" and "1." pass and "1.5" is refused, as are "-",
        // "-0" and "-0." before "-0.2", so one box appears and the 0 put in its place is not typed
        // over. Both ends of the range are allowed, as the plain 1 shows.
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), c.kept) << c.typed;
        ASSERT_EQ(boxes.seen().size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused) {
            EXPECT_EQ(boxes.seen()[0].prompt, "Value range: 0 to 1");
        }
    }
    { // Pasted: a number beyond a double is refused too.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        // The text reads as a number but overflows a double, so it must be refused like any value
        // above 1 instead of reaching the computation.
        find<QLineEdit>(w, "Text3")->setText(QStringLiteral("1e999"));
        EXPECT_EQ(test::ControlText(w, "Text3"), "0");
        EXPECT_TRUE(boxes.allAnswered());
    }
    find<QLineEdit>(w, "Text3")->setText(QStringLiteral("0.7"));
    update(w);
    // The zone is a fraction of the entrance beam radius: 0.7 * 5 = 3.5.
    EXPECT_FLOAT_EQ(w->result()->zoneHeight, 3.5f) << "0.7 of the 5 mm beam";
}

TEST_F(FocalShiftWindow, CaptionsFollowTheMouse) {
    test::CommitCookeTriplet();
    FrmCFS* w = open();
    ASSERT_NE(w, nullptr);
    // The signal is emitted directly with plot coordinates, shift first and wavelength second, so
    // the conversion from pixels plays no part. The caption rounds both to five decimals:
    // 0.0123456 becomes 0.01235.
    emit w->curve()->MouseMove(Qt::NoButton, Qt::NoModifier, 0.0123456, 0.55);
    EXPECT_EQ(w->windowTitle(), "- Chromatic Focal Shift  [BFL Shift versus W.L.] ---- "
                                "        Shift: 0.01235    W.L.:  0.55000");
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Sent to the widget around Frame1, away from the curve, where the caption must drop the two
    // figures. sendEvent delivers at once, so the title can be read on the next line.
    QApplication::sendEvent(find<QWidget>(w, "Frame1")->parentWidget(), &move);
    EXPECT_EQ(w->windowTitle(), "- Chromatic Focal Shift  [BFL Shift versus W.L.] --- ");
}

TEST_F(FocalShiftWindow, AFailureKeepsTheLastResultForTheExport) {
    test::CommitCookeTriplet();
    FrmCFS* w = open();
    ASSERT_NE(w, nullptr);
    // A copy to compare with, taken while the computation is still good.
    const FocalShiftResult before = *w->result();
    // A typed zone beyond the lenses: every zone ray misses.
    TheDesign().EntranceBeamRadius = 40;
    // Zone 1 now means a ray height of 40 instead of 5.
    find<QLineEdit>(w, "Text3")->setText(QStringLiteral("1"));
    update(w);
    EXPECT_FALSE(w->current());
    ASSERT_TRUE(w->result().has_value());
    EXPECT_EQ(w->result()->backFocus, before.backFocus) << "no half-new back foci";
    EXPECT_GT(pixels(w->curve(), qRgb(200, 0, 0)), 0) << "the note in place of the curve";
    // The screen no longer shows the range although the result still holds one, so the old figure
    // cannot be taken for the new design's.
    EXPECT_EQ(test::ControlText(w, "Label6"), "");
    EXPECT_TRUE(w->exportAction()->isEnabled());

    // An unknown glass: a note when the window recomputes by itself, a
    // message box as well on "Update ".
    TheDesign().EntranceBeamRadius = 5;
    TheDesign().MediumSource[1] = 2;
    TheDesign().SurfaceGlassNameSchott[1] = Tagged::text("NOSUCHGLASS");
    // Runs before the box script exists, so the single box counted below belongs to the update.
    w->RunFocalShift();
    EXPECT_FALSE(w->current());
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    update(w);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_TRUE(boxes.seen()[0].prompt.contains("NOSUCHGLASS"))
        << boxes.seen()[0].prompt.toStdString();
    // A window that opens on such a design has nothing to export.
    FrmCFS* fresh = open();
    ASSERT_NE(fresh, nullptr);
    // Unlike the first window, this one has never computed successfully, so there is no earlier
    // result to fall back on and the export stays off.
    EXPECT_FALSE(fresh->result().has_value());
    EXPECT_FALSE(fresh->exportAction()->isEnabled());
    // The unknown glass name is left in the design; with this source the computation no longer
    // fails on it. The first success then switches the export on.
    TheDesign().MediumSource[1] = 4;
    update(fresh);
    EXPECT_TRUE(fresh->current());
    EXPECT_TRUE(fresh->exportAction()->isEnabled());
    EXPECT_EQ(pixels(fresh->curve(), qRgb(200, 0, 0)), 0);
}

// The export writes the shifts of the last Update; its file dialog starts in
// a folder that exists, the home folder of an account without Documents.
TEST_F(FocalShiftWindow, ExportWritesTheLastComputation) {
    const test::FreshHome home(false);
    test::CommitCookeTriplet();
    FrmCFS* w = open();
    ASSERT_NE(w, nullptr);
    const FocalShiftResult r = *w->result();
    // A zone typed after the update is not the shifts' zone.
    find<QLineEdit>(w, "Text3")->setText(QStringLiteral("0.5"));
    const std::string target = file("triplet.CFS");
    {
        test::ScriptedBoxes boxes;
        test::ScriptedDialogs dialogs;
        boxes.answer(MsgResult::Yes);
        dialogs.chooseFile(QString::fromStdString(target));
        w->exportAction()->trigger();
        // One box is the question alone: a successful export adds no message, while a failed one
        // brings a second box.
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Do you want to export Chromatic Focal Shift Data "
                                          "(*.CFS file) to be used with Aberrator package?");
        EXPECT_EQ(boxes.seen()[0].buttons, MsgButtons::YesNo);
        ASSERT_EQ(dialogs.seen().size(), 1u);
        const DialogRequest& req = dialogs.seen()[0];
        EXPECT_EQ(req.kind, DialogKind::Save);
        EXPECT_EQ(req.filters, QStringList{"file (*.CFS)"});
        EXPECT_EQ(req.initialDir, home.path()) << "no Documents folder: the home folder";
        EXPECT_TRUE(req.title.isEmpty());
        EXPECT_TRUE(req.defaultSuffix.isEmpty());
        EXPECT_TRUE(req.confirmOverwrite) << "the dialog asks before an existing file is replaced";
    }
    // Exporting also stores the chosen path in the design.
    EXPECT_EQ(TheDesign().FilePath, target);
    const std::string data = ReadWholeFile(target);
    int lines = 0;
    // Stepping by 2 passes over the pair just found, so each line end is counted once.
    for (std::size_t p = 0; (p = data.find("\r\n", p)) != std::string::npos; p += 2)
        ++lines;
    // One opening line and 21 wavelengths, the ends of the 20 steps across the range.
    EXPECT_EQ(lines, 22);
    // As many line feeds as CR LF pairs means that no line feed stands alone.
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 22);
    EXPECT_EQ(data.rfind("\"\",", 0), 0u) << "an unsaved design has no file name";

    // Items come back in the order they were written: file name, back focus, zone, then a
    // wavelength and its shift for each sample. The reads below must keep that order.
    SequentialReader in(data);
    EXPECT_EQ(in.readText(), "");
    EXPECT_EQ(in.readF64("bfl"), r.referenceBfl);
    EXPECT_EQ(in.readF64("zone"), 0) << "the zone of the computation";
    // Numbers as the sequential writer gives them: 7 significant digits of
    // a wavelength, 15 of a shift; the list's figures exactly.
    for (std::size_t k = 0; k < kFocalShiftWavelengths; ++k) {
        const float wavelength = in.readF32("wavelength");
        const double shift = in.readF64("shift");
        EXPECT_NEAR(wavelength, r.wavelength[k], 1e-6) << k;
        EXPECT_EQ(FixedText(wavelength, 4), FixedText(r.wavelength[k], 4)) << k;
        EXPECT_NEAR(shift, r.shift[k], 1e-14) << k;
        EXPECT_EQ(FixedText(shift, 5), FixedText(r.shift[k], 5)) << k;
    }
    // Catches extra items after the last pair.
    EXPECT_TRUE(in.atEnd());
}

TEST_F(FocalShiftWindow, ExportThatIsRefusedOrFailsWritesNothing) {
    test::CommitCookeTriplet();
    FrmCFS* w = open();
    ASSERT_NE(w, nullptr);
    const std::string target = file("old.CFS");
    const std::string old(40, 'o');
    // The temporary stream closes at the end of this statement, so the 40 bytes are on disk before
    // the export runs.
    std::ofstream(target, std::ios::binary) << old;

    { // No: no dialog, nothing written.
        test::ScriptedBoxes boxes;
        // No answer is queued here, since a No must end the export before any file dialog.
        test::ScriptedDialogs dialogs;
        boxes.answer(MsgResult::No);
        w->exportAction()->trigger();
        EXPECT_TRUE(dialogs.seen().empty());
    }
    { // The dialog cancelled.
        test::ScriptedBoxes boxes;
        test::ScriptedDialogs dialogs;
        boxes.answer(MsgResult::Yes);
        dialogs.cancel();
        w->exportAction()->trigger();
        EXPECT_TRUE(dialogs.allAnswered());
    }
    EXPECT_EQ(ReadWholeFile(target), old);

    // The tests run as root, whom a read-only file does not stop: the disk
    // fills after 100 bytes instead, and a folder that is a file.
    const std::string inFile = file("old.CFS") + "/new.CFS";
    const struct {
        std::string path, reason;
    } cases[] = {{target, "File too large"}, {inFile, "Not a directory"}};
    for (const auto& [path, reason] : cases) {
        test::ScriptedBoxes boxes;
        test::ScriptedDialogs dialogs;
        // Yes answers the question, Ok the error message after the failed write.
        boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
        dialogs.chooseFile(QString::fromStdString(path));
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored,
        // it lets the write fail with "File too large", the reason the message must carry.
        auto* handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        // Only the soft limit is lowered: it can be raised again up to the hard limit without
        // privilege. The 22 lines of an export do not fit in 100 bytes.
        small.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        w->exportAction()->trigger();
        // Put back before the checks, because the limit covers every file this process writes,
        // screenshots and reports included.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
        ASSERT_EQ(boxes.seen().size(), 2u) << path;
        EXPECT_EQ(boxes.seen()[1].prompt,
                  QString::fromStdString("ERROR writing " + path + "\n\n" + reason));
        // In the first case the target itself is being exported to, so its 40 old bytes must
        // survive a write that broke off part-way.
        EXPECT_EQ(ReadWholeFile(target), old) << path;
        // The single entry is old.CFS; a partial or temporary file left behind would make it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "no stray file";
    }
}

// A folder that takes no new file: the caption names the file, the system's
// reason follows, and an older export there stays as it was.
TEST_F(FocalShiftWindow, AReadOnlyFolderIsNamedAsTheReason) {
    const std::string old(40, 'o');
    // The callback puts the older export in place as part of setting up the folder, so there is
    // something for the failed export to spare.
    test::ReadOnlyFolder ro([&](const fs::path& p) { std::ofstream(p / "old.CFS") << old; });
    if (!ro.available()) GTEST_SKIP() << "no read-only folder to be had";
    test::CommitCookeTriplet();
    FrmCFS* w = open();
    ASSERT_NE(w, nullptr);
    // Replacing an existing file and creating a new one must both fail with the same reason.
    for (const char* name : {"old.CFS", "new.CFS"}) {
        const std::string path = ro.file(name);
        test::ScriptedBoxes boxes;
        test::ScriptedDialogs dialogs;
        boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
        dialogs.chooseFile(QString::fromStdString(path));
        w->exportAction()->trigger();
        ASSERT_EQ(boxes.seen().size(), 2u) << name;
        EXPECT_EQ(boxes.seen()[1].prompt,
                  QString::fromStdString("ERROR writing " + path + "\n\n" + ro.reason()));
    }
    EXPECT_EQ(ReadWholeFile(ro.file("old.CFS")), old);
    // Neither new.CFS nor a temporary file may have appeared beside old.CFS.
    EXPECT_EQ(ro.entries(), 1);
}

} // namespace
} // namespace voran
