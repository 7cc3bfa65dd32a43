// The frame of the analysis windows as each window configures it: its menu
// bar, its print, its help and what a resize does to its picture.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "analysis/gui/analysis_window.h"
#include "analysis/program_designs.h"
#include "analysis/spot/gui/spot_window.h"
#include "analysis/spot/gui/total_field_window.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

// A window with its frame and a picture, and nothing of its own but a count
// of its own command and redraws.
class FramedWindow : public AnalysisWindow {
public:
    // The frame goes to the base class unchanged, so what a test sees on the bar, in the look or
    // in the picture comes from the frame it passed. The starting sizes are fixed here: a 300 by
    // 200 picture at (10, 10) in a 500 by 400 window.
    explicit FramedWindow(const AnalysisFrame& frame)
        : AnalysisWindow(QStringLiteral("FrmFramed"), QStringLiteral("Framed"), frame) {
        picture = new QWidget(body());
        picture->setObjectName(QStringLiteral("Picture1"));
        picture->setGeometry(10, 10, 300, 200);
        // Names the widget that takes the frame's picture shape. The picture starts at 300 by 200
        // so that a Square frame has something to change: the tests see 200 by 200 once it is
        // shaped.
        setFramePicture(picture);
        // Registered whatever the frame's menu holds. Only an entry named exactly MnuUpdate raises
        // the count, so an own entry named Update leaves it alone.
        onCommand("MnuUpdate", [this] { ++updates; });
        resize(500, 400);
    }
    // Read from the body's palette, not from pixels on the screen, so it can be asked in the
    // middle of a print and of a window that was not shown.
    QColor look() const { return body()->palette().color(QPalette::Window); }
    // Gives one "name=text" string for each entry on the bar, in bar order. An entry that opens a
    // submenu is named after its QMenu rather than its action, which is how the window list comes
    // out as "MnuWindows=&Windows".
    QStringList menu() const {
        QStringList names;
        for (QAction* a : menuBar()->actions())
            names << (a->menu() ? a->menu()->objectName() : a->objectName()) + "=" + a->text();
        return names;
    }
    // Returns null when the bar has no such action. The callers trigger the result at once, so the
    // name has to match the frame's menu list exactly.
    QAction* action(const char* name) const { return menuBar()->findChild<QAction*>(name); }
    // A child of body(), so Qt deletes it together with the window.
    QWidget* picture;
    // The redraw count is compared before and after a step rather than with a fixed total, because
    // opening the window can redraw as well.
    int updates = 0, redraws = 0;
    QRect seen; // the picture as the last Form_Resize found it

protected:
    // Records the geometry at the moment of the call. A test that later finds the picture
    // elsewhere knows that something laid it out after this ran.
    void Form_Resize() override {
        ++redraws;
        seen = picture->geometry();
    }
};

// Differs from the default frame in each thing the next tests look at: an own entry ahead of the
// common ones, other names and texts, a message box for help and a square picture. The window list
// is not in the menu list, yet it appears at the end of the bar.
AnalysisFrame FootprintLikeFrame() {
    AnalysisFrame f;
    f.menu = {{"MnuUpdate", "&Update", FrameCommand::Own},
              {"MnuExit", "Exit", FrameCommand::Exit},
              {"MnuPrint", "&Print", FrameCommand::Print},
              {"MnuSaveImage", "&Save as Bitmap", FrameCommand::Save},
              {"MnuHelp", "&Help", FrameCommand::Help}};
    f.help = FrameHelp::MessageBox;
    f.helpTitle = QStringLiteral("FOOTPRINT DIAGRAM");
    f.helpText = QStringLiteral(" Displays the Footprint of the beam.");
    f.picture = PictureShape::Square;
    return f;
}

TEST(AnalysisFrame, TheDefaultFrameIsTheAnalysisWindowsOfToday) {
    FramedWindow w{AnalysisFrame{}};
    // Five entries although the frame was given none: the four common commands, then the window
    // list, which is on the bar as a submenu.
    EXPECT_EQ(w.menu(), QStringList({"Exit=&Exit", "Print=&Print", "SaveImage=&Save as bmp file",
                                     "Help=&Help", "MnuWindows=&Windows"}));
    EXPECT_EQ(w.look(), QColor(192, 192, 192));
}

TEST(AnalysisFrame, AWindowsOwnMenuListHelpBoxAndSquarePicture) {
    FramedWindow w{FootprintLikeFrame()};
    EXPECT_EQ(w.menu(), QStringList({"MnuUpdate=&Update", "MnuExit=Exit", "MnuPrint=&Print",
                                     "MnuSaveImage=&Save as Bitmap", "MnuHelp=&Help",
                                     "MnuWindows=&Windows"}));
    w.action("MnuUpdate")->trigger();
    EXPECT_EQ(w.updates, 1);
    {
        test::ScriptedBoxes boxes;
        // The answer is queued before the trigger, because the box opens and must be answered
        // while trigger() is still running.
        boxes.answer(MsgResult::Ok);
        w.action("MnuHelp")->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].title, "FOOTPRINT DIAGRAM");
        EXPECT_EQ(boxes.seen()[0].prompt, " Displays the Footprint of the beam.");
        EXPECT_EQ(boxes.seen()[0].icon, MsgIcon::Information);
    }
    w.show();
    const int before = w.redraws;
    // The window gets 1.4 times as wide and 0.95 times as high, so a picture that merely followed
    // it would end up wider than high. Equal sides therefore show that the shape was applied after
    // the scaling.
    w.resize(700, 380);
    QApplication::processEvents();
    EXPECT_EQ(w.picture->width(), w.picture->height()) << "the larger side gives way";
    EXPECT_GT(w.redraws, before) << "redrawn after the shape";
}

TEST(AnalysisFrame, ControlsFollowTheWindowUnlessTheFrameSaysNot) {
    for (const bool scale : {true, false}) {
        AnalysisFrame f;
        f.scaleControls = scale;
        FramedWindow w{f};
        w.show();
        QApplication::processEvents();
        const QSize before = w.picture->size();
        // Both sides double, so the shape of the window stays and the result depends on
        // scaleControls alone.
        w.resize(w.width() * 2, w.height() * 2);
        QApplication::processEvents();
        // One comparison serves both passes: the size must differ when scaling is on and must be
        // untouched when it is off.
        EXPECT_EQ(w.picture->size() != before, scale) << scale;
    }
}

TEST(AnalysisFrame, PicturesKeepTheirShape) {
    // The wanted size is the largest of that shape that fits in the given one. At 600x200 a height
    // of 200 allows a width of 400, so the width gives way; at 300x200 a width of 300 allows a
    // height of 150, so the height does. A size already in shape comes back unchanged, as does any
    // size under Free.
    struct Case {
        QSize in;
        PictureShape shape;
        QSize want;
    } cases[] = {{{600, 200}, PictureShape::TwiceAsWide, {400, 200}},
                 {{300, 200}, PictureShape::TwiceAsWide, {300, 150}},
                 {{400, 200}, PictureShape::TwiceAsWide, {400, 200}},
                 {{300, 200}, PictureShape::Square, {200, 200}},
                 {{200, 300}, PictureShape::Square, {200, 200}},
                 {{300, 200}, PictureShape::Free, {300, 200}}};
    for (const Case& c : cases)
        EXPECT_EQ(ShapedPictureSize(c.in, c.shape), c.want) << c.in.width() << "x" << c.in.height();
}

TEST(AnalysisFrame, TheWhitePrintTurnsWhiteAndBackEvenWhenItFails) {
    FramedWindow w{AnalysisFrame{}};
    w.show();
    QTemporaryDir dir;
    // A default QColor is invalid and equals no real colour, so the check for white also fails if
    // the printer was never asked for.
    QColor during;
    test::ScriptedBoxes boxes;
    // Yes answers the question whether to print, Ok closes the error box that follows.
    boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
    test::ScriptedDialogs dialogs;
    // Runs in the middle of the print, when the window should already be white. The output goes to
    // a folder that does not exist inside the temporary one, so the print fails after the colour
    // has changed, which is the case where the grey could be left unrestored.
    dialogs.choosePrinter([&](QPrinter& p) {
        during = w.look();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("no such folder/print.pdf"));
    });
    w.action("Print")->trigger();
    EXPECT_EQ(during, QColor(Qt::white));
    ASSERT_EQ(boxes.seen().size(), 2u);
    EXPECT_EQ(boxes.seen()[1].prompt, "Print Error!\n\nCannot write " +
                                          dir.filePath("no such folder/print.pdf") +
                                          ": No such file or directory");
    EXPECT_EQ(w.look(), QColor(192, 192, 192)) << "grey again after the failure";
}

TEST(AnalysisFrame, ThePlainAndOwnPrintsKeepTheLook) {
    // Both kinds must leave the window grey while the printer is chosen, unlike the default
    // frame's print, which turns it white.
    for (const FramePrint print : {FramePrint::Plain, FramePrint::Own}) {
        AnalysisFrame f;
        f.print = print;
        FramedWindow w{f};
        w.show();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("print.pdf");
        QColor during;
        test::ScriptedBoxes boxes;
        // One answer is enough, for the question whether to print. An error box would be a second
        // one, and the count at the end of the pass would show it.
        boxes.answer(MsgResult::Yes);
        test::ScriptedDialogs dialogs;
        dialogs.choosePrinter([&](QPrinter& p) {
            during = w.look();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        });
        w.action("Print")->trigger();
        EXPECT_EQ(during, QColor(192, 192, 192)) << static_cast<int>(print);
        // Reading the file back shows that a PDF was really written, so the unchanged colour does
        // not come from a print that stopped early.
        QFile printed(pdf);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << static_cast<int>(print);
        EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
        EXPECT_EQ(boxes.seen().size(), 1u) << "no error";
    }
}

struct FrameInProgram : ::testing::Test, test::Program {};

// What a window shows: the texts of its labels and boxes, and its pictures.
struct Shown {
    std::vector<std::string> texts;
    std::vector<QImage> pictures;
};
// Takes labels, then line edits, then drawing surfaces, at any depth below the window. Each text
// carries its control's name, so a mismatch tells which control changed. Two results compare entry
// by entry only while the window keeps the same children.
Shown ShownBy(const QWidget* w) {
    Shown s;
    for (const QLabel* l : w->findChildren<QLabel*>())
        s.texts.push_back((l->objectName() + "=" + l->text()).toStdString());
    for (const QLineEdit* e : w->findChildren<QLineEdit*>())
        s.texts.push_back((e->objectName() + "=" + e->text()).toStdString());
    // QImage shares its pixels until one side is painted on, so the stored picture keeps the old
    // contents even if the surface is drawn again later.
    for (const DrawingSurface* p : w->findChildren<DrawingSurface*>())
        s.pictures.push_back(p->image());
    return s;
}
// The number of pictures is asserted first because the loop indexes both lists by the same k. A
// failed assert leaves this helper but not the test that called it.
void ExpectSame(const Shown& before, const Shown& after, const std::string& at) {
    EXPECT_EQ(before.texts, after.texts) << at;
    ASSERT_EQ(before.pictures.size(), after.pictures.size()) << at;
    for (std::size_t k = 0; k < before.pictures.size(); ++k)
        EXPECT_TRUE(before.pictures[k] == after.pictures[k]) << at << ", picture " << k;
}

// "Do you want to print this window?" answered No from the window's menu
// changes nothing, whether the window has computed or not: no trace runs,
// the boxes and pictures stay as they were.
TEST_F(FrameInProgram, PrintAnsweredNoChangesNothing) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    // The last name in each row is the button that makes that window compute, clicked between the
    // two declined prints.
    const struct {
        const char *command, *window, *update;
    } cases[] = {{"MnuAnlSpot", "frmspot", "Cmdeseguispot"},
                 {"MnuAnlTotalField", "FrmTotalFieldSpot", "Command1"}};
    for (const auto& c : cases) {
        chooseMenu("MnuAnl", c.command);
        auto* w = qobject_cast<AnalysisWindow*>(main.childWindow(c.window));
        ASSERT_NE(w, nullptr) << c.window;
        QApplication::processEvents();
        // The total field draws its spots as it is first shown; count its traces.
        auto* total = qobject_cast<FrmTotalFieldSpot*>(w);
        // The casts give null for the other class, so in each pass one of the two pointers is set
        // and chooses the checks that apply to that window.
        auto* spot = qobject_cast<frmspot*>(w);
        // Snapshots the window, answers No to a print from the menu and compares. It returns
        // nothing because the ASSERT macros need a void function; a failed one ends this call
        // only.
        const auto declined = [&](const char* when) {
            const std::string at = std::string(c.window) + ", " + when;
            const Shown before = ShownBy(w);
            const int computations = total ? total->computations() : 0;
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::No);
            test::ClickMenu(w, "Print");
            ASSERT_EQ(boxes.seen().size(), 1u) << at;
            EXPECT_EQ(boxes.seen()[0].prompt, "Do you want to print this window?");
            ExpectSame(before, ShownBy(w), at);
            if (total) {
                EXPECT_EQ(total->computations(), computations) << at;
            }
        };
        // Has to come before the click on the update button, since the window cannot go back to
        // its uncomputed state afterwards.
        declined("fresh");
        if (spot) {
            // Checked after the declined print: had the print run a trace in spite of the No, the
            // spot would be computed and the ray total filled in.
            EXPECT_FALSE(spot->spotComputed());
            EXPECT_EQ(test::ControlText(w, "Lblraggitot"), "");
        }
        test::Click(w, c.update);
        declined("computed");
        if (spot) {
            EXPECT_EQ(test::ControlText(w, "Lblraggitot"), " 558");
        }
    }
}

// Answered Yes, the spot window draws its diagram again with the settings
// it shows once it has one; a window that computed nothing stays empty.
TEST_F(FrameInProgram, ThePrintedSpotWindowDrawsAgainWhatItShowed) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    QTemporaryDir dir;
    // Prints to the same file in the temporary folder on both calls. That all answers were used
    // shows that the question was really asked.
    const auto print = [&](frmspot* w) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        test::ScriptedDialogs dialogs;
        dialogs.printToPdf(dir.filePath(QStringLiteral("spot.pdf")));
        test::ClickMenu(w, "Print");
        EXPECT_TRUE(boxes.allAnswered());
    };
    chooseMenu("MnuAnl", "MnuAnlSpot");
    auto* w = qobject_cast<frmspot*>(main.childWindow("frmspot"));
    ASSERT_NE(w, nullptr);
    // Taken before the first print, so that the picture afterwards can be compared with one that
    // nothing was drawn on.
    const QImage empty = w->picture()->image();
    print(w);
    EXPECT_FALSE(w->spotComputed());
    EXPECT_EQ(test::ControlText(w, "Lblraggitot"), "");
    EXPECT_TRUE(w->picture()->image() == empty);

    test::Click(w, "Cmdeseguispot");
    EXPECT_EQ(test::ControlText(w, "Lblraggitot"), " 558");
    // 128 rays per colour chosen but not yet drawn: the print draws them.
    QTest::keyClick(w->findChild<QComboBox*>("Comboraggi"), Qt::Key_Home);
    print(w);
    // The total was 558 after the click and nothing but the print ran after the new choice, so 128
    // shows that the print traced again with the box's current setting.
    EXPECT_EQ(test::ControlText(w, "Lblraggitot"), " 128");
}

TEST_F(FrameInProgram, ClosingRestoresTheMaximisedWindowsUnlessTheFrameSaysNot) {
    for (const bool restore : {true, false}) {
        AnalysisFrame f;
        f.restoreOthersOnClose = restore;
        auto* other = main.mdiArea()->addSubWindow(new QWidget);
        auto* framed = new FramedWindow(f);
        auto* sub = main.mdiArea()->addSubWindow(framed);
        // The other window is maximised before the framed one is shown and closed, so its state at
        // the end tells what closing did: back to normal if the frame restores, still maximised if
        // not.
        other->showMaximized();
        sub->show();
        // The framed window and its subwindow are not touched after this call, as they may be gone
        // once it has closed.
        framed->Exit_Click();
        QApplication::processEvents();
        EXPECT_EQ(other->isMaximized(), !restore) << restore;
        // Closes the helper window so that the second pass starts without a window left over from
        // the first.
        other->close();
        QApplication::processEvents();
    }
}

// Maximising, restoring, restoring from minimised and resizing the frame
// each lay the controls out for the new size and then run Form_Resize once,
// over the shaped picture, which nothing lays out again afterwards.
TEST_F(FrameInProgram, EachSizeChangeLaysOutThenRunsFormResizeOnce) {
    main.resize(1200, 900);
    AnalysisFrame f;
    f.picture = PictureShape::Square;
    auto* w = new FramedWindow(f);
    QMdiSubWindow* sub = ShowChildWindow(main.mdiArea(), w);
    QApplication::processEvents();
    const QSize opened = w->picture->size();
    // The 300 by 200 picture must already be squared on opening. The later steps compare with this
    // size, so there is no point in going on if it is wrong.
    ASSERT_EQ(opened, QSize(200, 200));
    // The order matters. Restore needs the maximised window before it, and the resize to one and a
    // half times the size comes last because it leaves the window larger than it opened. A {} size
    // is invalid and counts as empty, which selects the "larger than at opening" check.
    const struct {
        const char* name;
        std::function<void()> act;
        QSize picture; // empty: larger than at opening
    } steps[] = {{"maximise", [sub] { sub->showMaximized(); }, {}},
                 {"restore", [sub] { sub->showNormal(); }, opened},
                 {"restore from minimised",
                  [sub] {
                      // Minimising and restoring form one step, with the events handled in between
                      // so that the window really is minimised. The single Form_Resize allowed for
                      // the step covers both halves.
                      sub->showMinimized();
                      QApplication::processEvents();
                      sub->showNormal();
                  },
                  opened},
                 {"resize", [sub] { sub->resize(sub->size() * 3 / 2); }, {}}};
    for (const auto& step : steps) {
        const int before = w->redraws;
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(w->redraws - before, 1) << step.name;
        // Form_Resize noted the geometry it found. Any layout after it would move the picture away
        // from that and leave a drawing made for the wrong size.
        EXPECT_EQ(w->seen, w->picture->geometry()) << step.name << ": laid out after Form_Resize";
        EXPECT_EQ(w->picture->width(), w->picture->height()) << step.name;
        if (step.picture.isEmpty())
            EXPECT_GT(w->picture->width(), opened.width()) << step.name;
        else
            EXPECT_EQ(w->picture->size(), step.picture) << step.name;
    }
}

// The windows that shape their picture keep its shape through maximise,
// restore and restore from minimised, and have it back as it opened; the
// element drawing keeps its data sheet under the picture.
TEST_F(FrameInProgram, PicturesKeepTheirShapeThroughMaximiseAndRestore) {
    main.resize(1200, 900);
    test::CommitCookeTriplet();
    const struct {
        const char *command, *window;
        PictureShape shape;
    } cases[] = {{"MnuAnlRonchiGram", "FrmRonchi", PictureShape::Square},
                 {"MnuAnlLayout", "Frmlayout", PictureShape::TwiceAsWide},
                 {"MnuAnlLayout3D", "Frmlayout3D", PictureShape::TwiceAsWide},
                 {"MnuAnlGhost", "FrmGhost", PictureShape::TwiceAsWide},
                 {"MnuVolume", "FrmVolume", PictureShape::Square},
                 {"MnuAnlFootPrint", "FrmFootPrint", PictureShape::Square},
                 {"MnuVisualPSF", "FrmVisualPSF", PictureShape::Square}};
    for (const auto& c : cases) {
        main.command(c.command)->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr) << c.window;
        // The window sits directly in its subwindow, and it is the subwindow that is maximised,
        // minimised and closed below.
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        auto* picture = w->findChild<DrawingSurface*>(QStringLiteral("Picture1"));
        ASSERT_TRUE(sub && picture) << c.window;
        // The element drawing's data sheet goes under its picture.
        auto* sheet = QLatin1String(c.window) == QLatin1String("FrmVolume")
                          ? w->findChild<DrawingSurface*>(QStringLiteral("Picture2"))
                          : nullptr;
        // The reference for both restores, so it is read before the first change of size.
        const QSize opened = picture->size();
        auto inShape = [&](const char* step) {
            const QSize p = picture->size();
            const std::string at = std::string(c.window) + ", " + step;
            // Square is exact, but twice as wide may be off by one pixel, since an odd width has
            // no whole half: 301 wide with 150 high gives a difference of 1.
            if (c.shape == PictureShape::Square)
                EXPECT_EQ(p.width(), p.height()) << at;
            else
                EXPECT_LE(std::abs(p.width() - 2 * p.height()), 1) << at;
            // Null for the windows other than FrmVolume, which skip this part. QRect's bottom() is
            // the last row inside, so a picture at y 10 and 200 high has bottom 209, and the sheet
            // has to start at 210.
            if (sheet) {
                EXPECT_EQ(sheet->y(), picture->geometry().bottom() + 1) << at;
                EXPECT_EQ(sheet->width(), picture->width()) << at;
            }
        };
        inShape("opened");
        sub->showMaximized();
        QApplication::processEvents();
        inShape("maximised");
        // Makes sure that maximising did enlarge the picture; otherwise getting the opening size
        // back would prove nothing.
        EXPECT_GT(picture->width(), opened.width()) << c.window;
        sub->showNormal();
        QApplication::processEvents();
        inShape("restored");
        EXPECT_EQ(picture->size(), opened) << c.window;
        sub->showMinimized();
        QApplication::processEvents();
        sub->showNormal();
        QApplication::processEvents();
        inShape("restored from minimised");
        EXPECT_EQ(picture->size(), opened) << c.window;
        test::SaveScreenshot(sub, QStringLiteral("%1_restored").arg(QLatin1String(c.window)));
        // Each window is closed before the next case opens its own, so a maximised or minimised
        // state cannot carry over.
        sub->close();
        QApplication::processEvents();
    }
}

// A window's own entries around the common ones, and the singular window list.
TEST(AnalysisFrame, OwnCommandsAroundTheCommonOnesAndTheSingularWindowMenu) {
    AnalysisFrame f;
    f.menu = {{"Update", "&Update", FrameCommand::Own},
              {"Exit", "&Exit", FrameCommand::Exit},
              {"Print", "&Print", FrameCommand::Print},
              {"SaveImage", "&Save as bmp file", FrameCommand::Save},
              {"Help", "&Help", FrameCommand::Help},
              {"Export", "&Export", FrameCommand::Own}};
    // Replaces both the name and the text of the default "MnuWindows=&Windows" entry. Its place
    // stays the same: last, even after the own entry that follows Help.
    f.windowList = {"Window", "&Window"};
    FramedWindow w{f};
    EXPECT_EQ(w.menu(), QStringList({"Update=&Update", "Exit=&Exit", "Print=&Print",
                                     "SaveImage=&Save as bmp file", "Help=&Help", "Export=&Export",
                                     "Window=&Window"}));
}

// A printer that cannot start the page: "Print Error!" and why, or nothing
// where the window's failures are silent.
TEST(AnalysisFrame, SilentPrintFailure) {
    QTemporaryDir dir;
    for (bool silent : {false, true}) {
        AnalysisFrame f;
        f.silentPrintFailure = silent;
        FramedWindow w{f};
        w.show();
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        // The error box needs an answer only when the frame reports failures. In the silent pass
        // the question is the one box expected.
        if (!silent) boxes.answer(MsgResult::Ok);
        test::ScriptedDialogs dialogs;
        dialogs.printToPdf(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
        w.Print_Click();
        ASSERT_EQ(boxes.seen().size(), silent ? 1u : 2u) << silent;
        // In the silent pass the last box seen is the question itself, so nothing followed it.
        // Otherwise it is the error, with the path that could not be written and the reason.
        EXPECT_EQ(boxes.seen().back().prompt,
                  silent ? QStringLiteral("Do you want to print this window?")
                         : "Print Error!\n\nCannot write " + dir.filePath("no/such/folder/x.pdf") +
                               ": No such file or directory");
    }
}

} // namespace
} // namespace voran
