// The geometric PSF window and its isometric view opened from the menu on
// real designs.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/spot/gui/encircled_energy_window.h"
#include "analysis/spot/gui/psf_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::CommitCookeTriplet;

// True when every pixel of `image` is `colour`.
bool Plain(const QImage& image, QColor colour) {
    // The scan stops at the first pixel that differs, so only a plain image is read to its end. An
    // image with no pixels counts as plain.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour) return false;
    return true;
}

// GoogleTest builds a new fixture for each test, so no window carries over from one test to the
// next. The Program base is constructed before the constructor body runs, which is why main can be
// resized there.
struct PsfFixture : ::testing::Test, test::Program {
    PsfFixture() { main.resize(1280, 800); } // room for the whole window
    // The window is looked up by name right after the menu command. The cast gives null when no
    // such child exists or it has another type, so a caller can assert on the result before using
    // it.
    Frmpsf* open() {
        main.command("MnuAnlGeoPSF")->trigger();
        return qobject_cast<Frmpsf*>(main.childWindow("Frmpsf"));
    }
    // Takes a plain QWidget because both the PSF and the encircled-energy window have a Command1
    // button; the auto-focus test passes either one.
    static void update(QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
    // triggerAction moves the bar by its own step and signals the change as a user's scroll would,
    // so the window's handler runs too.
    static void step(QWidget* w, const char* bar, QAbstractSlider::SliderAction action) {
        w->findChild<QScrollBar*>(bar)->triggerAction(action);
    }
};

TEST_F(PsfFixture, OpensFromTheMenuWithItsControls) {
    CommitCookeTriplet();
    Frmpsf* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Geometric Point Spread Function (3D Energy Distribution)");
    EXPECT_EQ(w->findChild<QComboBox*>("Comboraggi")->currentText(), "832");
    EXPECT_EQ(w->findChild<QComboBox*>("ComboField")->currentText(), "On-axis");
    EXPECT_EQ(w->findChild<QComboBox*>("Combo1")->currentText(), "Solid");
    EXPECT_EQ(w->findChild<QComboBox*>("Combo2")->currentText(), "Black");
    EXPECT_EQ(w->findChild<QGroupBox*>("Frame2")->title(), "Wavelength Selection");
    EXPECT_EQ(test::ControlText(w, "Txtrcpf"), "0");
    EXPECT_EQ(test::ControlText(w, "Txtbflattuale"),
              QString::fromStdString(LabelText(TheDesign().ReferenceBfl, 4)));
    EXPECT_EQ(test::ControlText(w, "Lbl_bflrif"),
              QString::fromStdString(FixedText(TheDesign().ReferenceBfl, 3)));
    EXPECT_FALSE(w->findChild<QProgressBar*>("ProgressBar1")->isVisible()) << "only while updating";
    struct Bar {
        const char* name;
        int start;
    };
    for (const Bar& b : {Bar{"HScroll1", 25}, Bar{"HScroll2", 30}, Bar{"HScroll3", -10}}) {
        const auto* bar = w->findChild<QScrollBar*>(b.name);
        ASSERT_NE(bar, nullptr) << b.name;
        EXPECT_EQ(bar->value(), b.start) << b.name;
        EXPECT_EQ(bar->minimum(), -90) << b.name;
        EXPECT_EQ(bar->maximum(), 90) << b.name;
        EXPECT_EQ(bar->singleStep(), 5) << b.name;
        EXPECT_EQ(bar->pageStep(), 10) << b.name;
    }
    EXPECT_TRUE(Plain(w->picture()->image(), Qt::black)) << "nothing computed on opening";

    // The answer is scripted before the trigger because the box is shown and answered while
    // trigger() is still running; seen() then holds what it displayed.
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    w->findChild<QAction*>("Help")->trigger();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "Isometric PSF");
    EXPECT_EQ(boxes.seen()[0].icon, MsgIcon::Information);
    // Splitting gives one part more than there are line breaks, so five parts mean four breaks.
    EXPECT_EQ(boxes.seen()[0].prompt.split('\n').size(), 5);
    EXPECT_TRUE(
        boxes.seen()[0].prompt.startsWith(" The Geometric Point Spread Function represents"));
}

// Before anything is counted a turn of the view only sets its angle.
TEST_F(PsfFixture, AScrollStepBeforeAnUpdateKeepsTheViewCleared) {
    CommitCookeTriplet();
    Frmpsf* w = open();
    // One single step of 5 from the starting 25 gives the 30 expected in the label.
    step(w, "HScroll1", QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(test::ControlText(w, "Label8"), "30");
    EXPECT_TRUE(Plain(w->picture()->image(), Qt::black));
}

// The steps build on one another in a single window: a first count, a turn, a new background, then
// another field with more wavelengths.
TEST_F(PsfFixture, TheTripletIsCountedDrawnAndTurned) {
    CommitCookeTriplet();
    Frmpsf* w = open();
    update(w);
    const GeometricPsfResult& r = w->result();
    // "832": a 32 x 32 grid, 812 of its points inside the pupil; none vignetted on axis.
    EXPECT_EQ(r.landings.size(), 812u);
    EXPECT_EQ(test::ControlText(w, "Label5"), QString::fromStdString(FixedText(r.cells.side, 4)));
    EXPECT_EQ(test::ControlText(w, "Label7"),
              QString::fromStdString(FixedText(TheDesign().AiryDiameter, 4)));
    EXPECT_EQ(test::ControlText(w, "Label8"), "25");
    EXPECT_EQ(test::ControlText(w, "Label20"), "30");
    EXPECT_EQ(test::ControlText(w, "Label21"), "-10");
    EXPECT_FALSE(w->findChild<QProgressBar*>("ProgressBar1")->isVisible());
    // The copy keeps these pixels when the window draws again, so later pictures can be compared
    // with it.
    const QImage drawn = w->picture()->image();
    EXPECT_FALSE(Plain(drawn, Qt::black));

    // A page step is 10, so the angle goes from 30 to 40; the step back further down returns it to
    // 30 and forces the redraw that shows the new background.
    step(w, "HScroll2", QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(test::ControlText(w, "Label20"), "40");
    EXPECT_NE(w->picture()->image(), drawn) << "turned about y";

    // The white background shows at the next drawing.
    w->findChild<QComboBox*>("Combo2")->setCurrentIndex(0);
    step(w, "HScroll2", QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(w->picture()->image().pixelColor(0, 0), QColor(Qt::white));

    // Slot 1 is still checked, so slots 2 and 3 make three. With no ray lost that would be 3 x 812
    // = 2436 landings; the check asks only for more than 812, which leaves room for vignetting
    // away from the axis.
    w->findChild<QComboBox*>("ComboField")->setCurrentIndex(1);
    for (int k : {2, 3})
        w->wavelengths()->box(k)->setChecked(true);
    update(w);
    EXPECT_GT(w->result().landings.size(), 812u) << "three colours";
    test::SaveScreenshot(w, "psf_triplet_full_field");
}

// No passed ray: one warning, and the view and its figures stay.
TEST_F(PsfFixture, NoCheckedWavelengthWarnsOnceAndKeepsTheView) {
    CommitCookeTriplet();
    Frmpsf* w = open();
    update(w);
    const QImage drawn = w->picture()->image();
    const QString side = test::ControlText(w, "Label5");
    // Slot 1 is the only one checked on opening, so clearing it leaves no wavelength to trace.
    w->wavelengths()->box(1)->setChecked(false);
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    update(w);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "All rays are vignetted!");
    EXPECT_EQ(test::ControlText(w, "Label5"), side);
    EXPECT_EQ(w->picture()->image(), drawn);
}

// A focusing that fails says why and leaves the focus box and the picture
// as they were, in both windows.
TEST_F(PsfFixture, AFailedAutoFocusKeepsTheBox) {
    CommitCookeTriplet();
    struct Case {
        const char *command, *window, *picture;
    };
    // The two windows use the same names for their buttons and focus box, so one body serves both
    // and only the command, window and picture names vary.
    for (const Case& c :
         {Case{"MnuAnlGeoPSF", "Frmpsf", "Picture1"}, Case{"MnuAnlEEPGeo", "Frmeep", "Picture2"}}) {
        // Each pass ends with the radius at 40, so it is set back here; otherwise the second
        // window's first update would already trace the oversized beam.
        TheDesign().EntranceBeamRadius = 5;
        main.command(c.command)->trigger();
        QWidget* w = main.childWindow(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        update(w);
        auto* box = w->findChild<QLineEdit*>("Txtbflattuale");
        // The leading blank matters: the text is compared exactly, so even rewriting the same
        // number in another format would fail the check.
        box->setText(" 43.5");
        const auto* picture = w->findChild<DrawingSurface*>(c.picture);
        const QImage drawn = picture->image();
        // A beam far wider than the lens: the focusing's rays miss the first surface.
        TheDesign().EntranceBeamRadius = 40;
        // A new script for each pass makes seen() count only the boxes of the current window.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        ASSERT_EQ(boxes.seen().size(), 1u) << c.window;
        EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("ERROR! check data")) << c.window;
        EXPECT_EQ(box->text(), " 43.5") << c.window;
        EXPECT_EQ(picture->image(), drawn) << c.window;
    }
}

} // namespace
} // namespace voran
