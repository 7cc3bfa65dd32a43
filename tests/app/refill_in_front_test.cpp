// A window that keeps typed, unstored edits over a form (the six sweep
// windows, the optimiser) stays in front while Edit > WaveLengths changes the
// reference wavelength of the Cooke triplet: when the dialog's O.K. closes
// it, the window shows the new wavelength and the new reference back focus.
// A form whose O.K. leaves the design as it was keeps what was typed.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>

#include "analysis/flat_plot_support.h"
#include "analysis/gui/analysis_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/gui/tilt_window.h"
#include "model/tilt_editor.h"
#include "optimize/gui/optimize_window.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

// The Cooke triplet's reference back focus at 0.58756 and at 0.6 micrometres.
constexpr double kFocusAt058756 = 42.436, kFocusAt06 = 42.444;

// The back focal length cell of the optimiser's grid (its last surface's thickness).
QString OptimiserFocus(QWidget* w) {
    Grid* g = qobject_cast<FrmOpt*>(w)->grid();
    return QString::fromStdString(g->table().text(TheDesign().SurfaceCount, kOptColThickness));
}
QString SweepFocus(QWidget* w) { return test::ControlText(w, "Label4"); }

struct InFront {
    const char *menu, *submenu, *entry, *window;
    // Where the window names the reference wavelength, and how it writes
    // 0.58756 and 0.6; none in the windows that show the wavelength range.
    const char* wavelengthLabel;
    const char *before, *after;
    QString (*focus)(QWidget*); // the reference back focus it shows
};

void PrintTo(const InFront& c, std::ostream* os) { *os << c.window; }

const InFront kInFront[] = {
    {"MnuAnl", "MnuAnlStrehlVersus", "MnuAnlStrehlVersusFocus", "FrmStrehlVSFocus", "Label9",
     "0.58756", "0.6", SweepFocus},
    {"MnuAnl", "MnuAnlStrehlVersus", "MnuAnlStrehlVersusField", "FrmStrehlVSField", "Label9",
     "0.58756", "0.6", SweepFocus},
    {"MnuAnl", "MnuAnlStrehlVersus", "MnuAnlStrehlVersusWl", "FrmStrehlVSWaveL", nullptr, "", "",
     SweepFocus},
    {"MnuAnl", "MnuAnlRmsWFversus", "MnuAnlRmsWFvsFocus", "FrmRMSwavefrontVSFocus", "Label9",
     "0.58756", "0.6", SweepFocus},
    {"MnuAnl", "MnuAnlRmsWFversus", "MnuAnlRmsWFvsField", "FrmRMSwavefrontVSField", "Label9",
     "0.58756", "0.6", SweepFocus},
    {"MnuAnl", "MnuAnlRmsWFversus", "MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL", nullptr, "", "",
     SweepFocus},
    {"MnuTools", nullptr, "MnuToolsOPT", "FrmOpt", "Check_e", "0.5876", "0.6000", OptimiserFocus},
};

struct RefillInFront : ::testing::Test, test::Program {
    // File > Open of the Cooke triplet, then the window of `c` from its menu.
    QWidget* open(const InFront& c) {
        test::OpenExample(main, "cooke_triplet_50_f5.vrn");
        chooseMenu(c.menu, c.submenu, c.entry);
        QWidget* w = main.childWindow(QString::fromLatin1(c.window));
        EXPECT_NE(w, nullptr);
        return w;
    }
    bool inFront(QWidget* w) { return main.mdiArea()->activeSubWindow() == w->parentWidget(); }
    // Edit > WaveLengths over the window in front: slot 1 typed as `typed`
    // (the text it holds left as it is when empty), then O.K.
    void wavelengths(const QString& typed) {
        withModal([this] { chooseMenu("MnuEdit", "MnuEditWL"); },
                  [typed](QWidget* dialog) {
                      if (!typed.isEmpty()) {
                          auto* combo = dialog->findChild<QComboBox*>("ComboWL_0");
                          ASSERT_NE(combo, nullptr);
                          dialog->activateWindow();
                          combo->setFocus();
                          combo->lineEdit()->selectAll();
                          QTest::keyClick(combo, Qt::Key_Backspace);
                          QTest::keyClicks(combo, typed);
                      }
                      QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
                  });
        QApplication::processEvents();
    }
};

struct EachWindow : RefillInFront, ::testing::WithParamInterface<InFront> {};

TEST_P(EachWindow, ShowsTheNewWavelengthAndReferenceFocus) {
    const InFront& c = GetParam();
    QWidget* w = open(c);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(inFront(w));
    if (c.wavelengthLabel) {
        ASSERT_EQ(test::ControlText(w, c.wavelengthLabel).toStdString(), c.before);
    }
    ASSERT_NEAR(Val(c.focus(w).toStdString()), kFocusAt058756, 5e-4);

    wavelengths(QStringLiteral("0.6"));
    ASSERT_EQ(TheDesign().Wavelength[1], 0.6f);
    ASSERT_NEAR(TheDesign().ReferenceBfl, kFocusAt06, 5e-4);
    EXPECT_TRUE(inFront(w));
    if (c.wavelengthLabel) {
        EXPECT_EQ(test::ControlText(w, c.wavelengthLabel).toStdString(), c.after);
    }
    EXPECT_NEAR(Val(c.focus(w).toStdString()), kFocusAt06, 5e-4);
    test::SaveScreenshot(w, QStringLiteral("%1_after_new_wavelengths").arg(c.window));
}

// Tools > Scale System, its factor typed in the input box, changes the design
// with no form over the window: the window in front shows the design it left
// once the command is done, not the one it was filled from.
TEST_P(EachWindow, ShowsTheScaledFocusAfterScaleSystem) {
    const InFront& c = GetParam();
    QWidget* w = open(c);
    ASSERT_NE(w, nullptr);
    ASSERT_NEAR(Val(c.focus(w).toStdString()), kFocusAt058756, 5e-4);
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok, QStringLiteral("2"));
        chooseMenu("MnuTools", "MnuToolsFactor");
        ASSERT_EQ(boxes.seen().size(), 1u);
    }
    QApplication::processEvents();
    ASSERT_NEAR(TheDesign().ReferenceBfl, 2 * kFocusAt058756, 2e-3);
    EXPECT_TRUE(inFront(w));
    EXPECT_NEAR(Val(c.focus(w).toStdString()), TheDesign().ReferenceBfl, 5e-4);
}

INSTANTIATE_TEST_SUITE_P(RefillInFront, EachWindow, ::testing::ValuesIn(kInFront));

// A back focal length typed into the optimiser's grid, its editor open,
// outlives an O.K. of the wavelengths as they were; the O.K. of a new
// wavelength then shows the design's focus in its place.
TEST_F(RefillInFront, TypedEditsLastWhileTheDesignIsUnchanged) {
    auto* opt = qobject_cast<FrmOpt*>(open(kInFront[std::size(kInFront) - 1]));
    ASSERT_NE(opt, nullptr);
    // The run's first O.K. notes that the dialog was opened.
    wavelengths(QString());
    ASSERT_EQ(TheDesign().WavelengthSetupFlag, "SI");
    const int n = TheDesign().SurfaceCount;
    QLineEdit* editor = test::OpenCellEditor(opt, opt->grid(), n, kOptColThickness);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("40"));
    ASSERT_EQ(editor->text().toStdString(), "40");
    const std::string typed = OptimiserFocus(opt).toStdString();
    ASSERT_NE(Val(typed), TheDesign().ReferenceBfl);

    const Design before = TheDesign();
    wavelengths(QString());
    ASSERT_TRUE(TheDesign() == before) << "the O.K. changed nothing";
    EXPECT_TRUE(inFront(opt));
    EXPECT_EQ(OptimiserFocus(opt).toStdString(), typed);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text().toStdString(), "40");

    wavelengths(QStringLiteral("0.6"));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_NEAR(Val(OptimiserFocus(opt).toStdString()), kFocusAt06, 5e-4);
}

// The run's first O.K. of the wavelengths as they were only notes that the
// dialog was opened, which is no change of the design: the spherical
// aberration behind stays current, and a decenter being typed in the tilt
// editor in front stays in its editor.
TEST_F(RefillInFront, TheRunsFirstWavelengthsOkChangesNothing) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    ASSERT_NE(TheDesign().WavelengthSetupFlag, "SI");
    chooseMenu("MnuAnl", "MnuAnlSpher");
    auto* spherical = qobject_cast<AnalysisWindow*>(main.childWindow("Frmabsferica"));
    ASSERT_NE(spherical, nullptr);
    const QString caption = spherical->windowTitle();
    chooseMenu("MnuEdit", "MnuEditTilt");
    auto* tilt = qobject_cast<FrmTilt*>(main.childWindow("FrmTilt"));
    ASSERT_NE(tilt, nullptr);
    QLineEdit* editor = test::OpenCellEditor(tilt, tilt->grid(), 2, kTiltColDecenterY);
    ASSERT_NE(editor, nullptr);
    type("0.7");
    ASSERT_EQ(editor->text().toStdString(), "0.7");
    const std::uint64_t revision = TheSheet().revision();

    wavelengths(QString());
    ASSERT_EQ(TheDesign().WavelengthSetupFlag, "SI");
    EXPECT_EQ(TheSheet().revision(), revision);
    EXPECT_FALSE(spherical->outOfDate());
    EXPECT_EQ(spherical->windowTitle(), caption);
    EXPECT_TRUE(inFront(tilt));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text().toStdString(), "0.7");
}

// A focus typed into a sweep window is its own: the new reference shows
// beside it, and the note says the sweep is traced at the typed one.
TEST_F(RefillInFront, ATypedActualFocusStaysBesideTheNewReference) {
    QWidget* w = open(kInFront[0]);
    ASSERT_NE(w, nullptr);
    auto* actual = w->findChild<QLineEdit*>("Text4");
    actual->setFocus();
    actual->selectAll();
    QTest::keyClicks(actual, QStringLiteral("42.5"));
    wavelengths(QStringLiteral("0.6"));
    EXPECT_EQ(test::ControlText(w, "Label9").toStdString(), "0.6");
    EXPECT_EQ(test::ControlText(w, "Label4").toStdString(), "42.444");
    EXPECT_EQ(actual->text().toStdString(), "42.5");
    EXPECT_TRUE(w->findChild<QLabel*>("LblFocusNote")->isVisible());
}

} // namespace
} // namespace voran
