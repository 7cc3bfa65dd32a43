// The glass data window opened from the main window's menu on a fresh
// program, driven through its option buttons and lists.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "glass/catalog.h"
#include "glassmaps/gui/glass_data_window.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Tests the glass data window end to end. Each test opens it through the main window's menu
// command, works its lists, option buttons and menu actions, then reads back label texts, the
// shared design and the pixels of the chart. The fixture first resets the shared design, and the
// expected wavelengths and indices rest on that reset. Chart checks turn curve values into
// positions through the picture's own scale and look there for pure red, the curve's colour.
const QColor kRed(255, 0, 0);

// The match is exact, so a blended edge pixel does not count. The callers only ask for a count of
// zero, which means no pure red anywhere.
int CountPixels(const QImage& image, const QColor& c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == c;
    return n;
}

// Program is a base class, so it is fully constructed before the constructor body resets the
// design; windows are opened only later, from the tests.
struct GlassWindow : ::testing::Test, test::Program {
    GlassWindow() {
        // The design of a program that has opened none: no wavelength, and
        // conditions never set (0 degrees, pressure 0).
        Design& d = TheDesign();
        // The design is shared by all tests and one of them leaves three wavelengths in it, so it
        // is reset before each test.
        d.WavelengthCount = 0;
        d.Wavelength[1] = 0;
        d.EnvironmentSet = false;
        d.AmbientTemperature = d.CurrentTemperature = 0;
        d.AmbientPressure = d.CurrentPressure = 0;
    }
    // Events are processed before the look-up so that queued work of the opening is done. The
    // result is null when no child has that name or it is of another type. After a second call use
    // the new pointer, not the earlier one.
    FrmGlassData* open() {
        main.command("MnuGlassView")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmGlassData*>(main.childWindow("FrmGlassData"));
    }
    // Reports a missing control by name. It uses EXPECT because ASSERT cannot return from a
    // function that yields a value, so the caller still gets the null pointer.
    template <typename T> static T* control(QWidget* w, const QString& name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static void choose(QWidget* w, const char* list, const QString& glass) {
        auto* combo = control<QComboBox>(w, list);
        const int at = combo->findText(glass);
        // findText gives -1 for an unknown glass. A failure here leaves only this helper, and the
        // calling test runs on.
        ASSERT_GE(at, 0) << glass.toStdString();
        combo->setCurrentIndex(at);
    }
    // Whether the curve is red where the glass's index lies, at wavelength w.
    static bool RedAt(FrmGlassData* w, std::size_t point) {
        // The position is not checked against the curve's length. The tests go up to 100, so the
        // curve needs at least 101 points.
        const CurvePoint p = w->shown().curve[point];
        return w->picture()->Point(p.wavelength, p.index) == kRed;
    }
};

TEST_F(GlassWindow, OpensEmptyFromTheMenuAndGivesTheDesignItsOnlyWavelength) {
    ASSERT_TRUE(main.command("MnuGlassView")->isEnabled());
    FrmGlassData* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Glass Catalog");
    QStringList menu;
    // An entry with a submenu is listed by the submenu's object name, a plain action by its own.
    for (QAction* a : w->menuBar()->actions())
        menu << (a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(menu, QStringList({"Exit", "Print", "SaveImage", "MnuWindows"}));
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint) << "fixed border";

    EXPECT_EQ(TheDesign().WavelengthCount, 1);
    // The f suffix matters: the comparison is exact, and 0.54607 as a double is a different value
    // from the float.
    EXPECT_EQ(TheDesign().Wavelength[1], 0.54607f);
    EXPECT_TRUE(control<QRadioButton>(w, "Option1")->isChecked());
    const char* lists[] = {"ComboS",    "ComboO",       "ComboCorn",   "ComboHoya",
                           "ComboLZOS", "ComboSpecial", "ComboChengdu"};
    // The counts run parallel to the list names above: 297 belongs to ComboS, 143 to ComboChengdu.
    const int counts[] = {297, 140, 94, 132, 54, 12, 143};
    for (int i = 0; i < 7; ++i) {
        auto* list = control<QComboBox>(w, lists[i]);
        EXPECT_EQ(list->isVisibleTo(w), i == 0) << lists[i];
        EXPECT_EQ(list->count(), counts[i]) << lists[i];
        // Qt selects the first item added to an empty combo box by itself, so -1 holds only if the
        // window clears the selection after filling.
        EXPECT_EQ(list->currentIndex(), -1) << lists[i] << ": nothing selected";
    }
    for (const char* name : {"Label8", "Label10", "Label27", "Label30", "Label31", "Label36",
                             "LblExpansion", "LblDensity", "Label16_0", "LblInd_15"})
        EXPECT_TRUE(test::ControlText(w, name).isEmpty()) << name;
    EXPECT_EQ(CountPixels(w->picture()->image(), kRed), 0);

    // A design that has wavelengths keeps them.
    TheDesign().WavelengthCount = 3;
    // Differs from the 0.54607 default, so an overwrite by the reopened window would show.
    TheDesign().Wavelength[1] = 0.58756f;
    w = open();
    EXPECT_EQ(TheDesign().WavelengthCount, 3);
    EXPECT_EQ(TheDesign().Wavelength[1], 0.58756f);
    int glassWindows = 0;
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
        glassWindows += s->widget() && s->widget()->objectName() == "FrmGlassData";
    EXPECT_EQ(glassWindows, 1) << "the menu reopens a fresh window";
}

// With no design opened the look-ups run at the catalogs' 20 degrees and
// normal pressure, not at the unset 0 degrees and pressure 0.
TEST_F(GlassWindow, ShowsNBk7AsTheDataSheetGivesIt) {
    FrmGlassData* w = open();
    choose(w, "ComboS", "N-BK7");
    EXPECT_EQ(test::ControlText(w, "Label16_8"), "0.58756");
    EXPECT_EQ(test::ControlText(w, "Label16_6"), "0.6328");
    // Index row 8 belongs to wavelength label 8: at 0.58756 the glass has its nd, 1.5168.
    EXPECT_EQ(test::ControlText(w, "LblInd_8"), "1.51680011");
    EXPECT_EQ(test::ControlText(w, "LblInd_9"), "1.51872218");
    EXPECT_EQ(test::ControlText(w, "LblInd_13"), "1.52668502");
    EXPECT_EQ(test::ControlText(w, "Label8"), "64.17");
    EXPECT_EQ(test::ControlText(w, "Label10"), "63.96");
    // This value and the next are the two parts of one dispersion: 0.546275 + 0.453725 = 1. The
    // second is P F,e.
    EXPECT_EQ(test::ControlText(w, "Label30"), "0.546275");
    EXPECT_EQ(test::ControlText(w, "Label27"), "0.453725");
    EXPECT_EQ(test::ControlText(w, "Label31"), "0.988603");
    EXPECT_EQ(test::ControlText(w, "Label36"), "0.534879");
    EXPECT_EQ(test::ControlText(w, "LblExpansion"), "7.10");
    EXPECT_EQ(test::ControlText(w, "LblDensity"), "2.51");
    EXPECT_FALSE(TheDesign().EnvironmentSet) << "the window writes no conditions";

    // The chart: red where n(w) lies, nothing left of 0.3 or right of 2.0,
    // and the black caption line at the top.
    for (std::size_t i : {0u, 10u, 50u, 100u})
        EXPECT_TRUE(RedAt(w, i)) << "curve point " << i;
    const QImage image = w->picture()->image();
    // Only x is used, so the index 1.5 merely has to be some height on the chart.
    const int x03 = static_cast<int>(w->picture()->ToPixels(0.3, 1.5).x());
    const int x20 = static_cast<int>(w->picture()->ToPixels(2.0, 1.5).x());
    for (int y = 0; y < image.height(); ++y) {
        // The margins allow for line width and the truncating casts. With both edges at 100.9 the
        // cast gives 100: the left scan would end at column 97, the right one start at 103.
        for (int x = 0; x < x03 - 2; ++x)
            ASSERT_NE(image.pixelColor(x, y), kRed) << x << "," << y;
        for (int x = x20 + 3; x < image.width(); ++x)
            ASSERT_NE(image.pixelColor(x, y), kRed) << x << "," << y;
    }
    // Pixel rows grow downwards while the index grows upwards, so the rows counted below are those
    // above index 2.13.
    const int captionBottom = static_cast<int>(w->picture()->ToPixels(0.21, 2.13).y());
    int dark = 0; // text is smoothed: count the dark pixels, not only pure black
    for (int y = 0; y < captionBottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 40) << "the caption line";
    // Drawing the red curve must not leave red behind as the surface's colour.
    EXPECT_EQ(w->picture()->ForeColor(), QColor(Qt::black));
    test::SaveScreenshot(w, "glass_data_n_bk7");

    // A second glass replaces the first curve and caption.
    choose(w, "ComboS", "N-SF5");
    EXPECT_EQ(test::ControlText(w, "Label8"), "32.25");
    EXPECT_EQ(test::ControlText(w, "Label10"), "32.00");
    EXPECT_EQ(test::ControlText(w, "Label36"), "0.598311");
    EXPECT_EQ(w->shown().caption, "INDEX                           SCHOTT  Glass:  N-SF5");
    // RedAt cannot check this, since shown() already holds the new glass. So N-BK7's index at 0.5,
    // about 1.5214, is given by hand; N-SF5's curve lies well above it.
    const QPointF bk7 = w->picture()->ToPixels(0.5, 1.5214);
    EXPECT_NE(w->picture()->image().pixelColor(bk7.toPoint()), kRed) << "N-BK7's curve is gone";
    EXPECT_TRUE(RedAt(w, 20));
}

TEST_F(GlassWindow, ACatalogSwitchShowsItsFirstGlassCompletely) {
    FrmGlassData* w = open();
    choose(w, "ComboS", "N-BK7");
    QTest::mouseClick(control<QRadioButton>(w, "Option3"), Qt::LeftButton);
    auto* corning = control<QComboBox>(w, "ComboCorn");
    EXPECT_TRUE(corning->isVisibleTo(w));
    EXPECT_FALSE(control<QComboBox>(w, "ComboS")->isVisibleTo(w));
    EXPECT_FALSE(control<QRadioButton>(w, "Option1")->isChecked());
    // Unlike the opening, which selects nothing, a catalog switch selects the first glass.
    EXPECT_EQ(corning->currentIndex(), 0);
    EXPECT_EQ(w->shown().name, corning->itemText(0).toStdString());
    EXPECT_FALSE(test::ControlText(w, "Label8").isEmpty());
    EXPECT_FALSE(test::ControlText(w, "LblInd_8").isEmpty())
        << "the index column shows the glass too";
    EXPECT_TRUE(test::ControlText(w, "LblExpansion").isEmpty()) << "CORNING holds no expansion";
    EXPECT_TRUE(test::ControlText(w, "LblDensity").isEmpty());
    EXPECT_TRUE(RedAt(w, 30));
    test::SaveScreenshot(w, "glass_data_corning");

    QTest::mouseClick(control<QRadioButton>(w, "Option4"), Qt::LeftButton);
    EXPECT_TRUE(test::ControlText(w, "LblDensity").isEmpty()) << "HOYA holds none either";
    QTest::mouseClick(control<QRadioButton>(w, "Option6"), Qt::LeftButton);
    EXPECT_EQ(w->shown().name, "ACRYLIC");
    // A filled density here shows that the empty ones above come from those catalogs and not from
    // a label that is never written.
    EXPECT_FALSE(test::ControlText(w, "LblDensity").isEmpty());
}

// H-ZLAF75 is listed without data: said in the values, no chart, and the
// window goes on.
TEST_F(GlassWindow, AGlassWithoutDataSaysSo) {
    FrmGlassData* w = open();
    QTest::mouseClick(control<QRadioButton>(w, "Option7"), Qt::LeftButton);
    // The first Chengdu glass must have drawn a curve, or the zero count of red below would prove
    // nothing about clearing.
    ASSERT_TRUE(RedAt(w, 0));
    choose(w, "ComboChengdu", "H-ZLAF75");
    for (const char* name :
         {"Label8", "Label10", "Label27", "Label30", "Label31", "Label36", "LblExpansion"})
        EXPECT_EQ(test::ControlText(w, name), "no data") << name;
    EXPECT_TRUE(test::ControlText(w, "LblInd_8").isEmpty());
    EXPECT_EQ(test::ControlText(w, "Label16_8"), "0.58756");
    EXPECT_EQ(CountPixels(w->picture()->image(), kRed), 0) << "the chart is cleared";
    choose(w, "ComboChengdu", "H-ZK3");
    EXPECT_FALSE(test::ControlText(w, "LblInd_8").isEmpty()) << "the next glass shows again";
    EXPECT_TRUE(RedAt(w, 40));
}

TEST_F(GlassWindow, PrintsOnYesOnlyAndSavesABitmap) {
    FrmGlassData* w = open();
    choose(w, "ComboS", "N-BK7");
    {
        test::ScriptedBoxes boxes;
        // The answer is queued first because trigger() runs the handler at once, and the question
        // comes up inside that call.
        boxes.answer(MsgResult::No);
        w->menuBar()->findChild<QAction*>("Print")->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Do you want to print this window?");
    } // no printer dialog was asked for: a dialog would fail the test
    // The directory is deleted with this object, so it is declared outside the block and outlives
    // the reading of the saved file.
    QTemporaryDir dir;
    const QString bmp = dir.filePath("glass.bmp");
    {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(bmp);
        w->menuBar()->findChild<QAction*>("SaveImage")->trigger();
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen()[0].title, "Save Screen as Bitmap");
    }
    const QImage saved(bmp);
    ASSERT_FALSE(saved.isNull());
    EXPECT_GE(saved.width(), w->width());
    {
        test::ScriptedDialogs dialogs;
        dialogs.cancel();
        w->menuBar()->findChild<QAction*>("SaveImage")->trigger();
    } // cancelled: no message box (none is scripted)
    w->menuBar()->findChild<QAction*>("Exit")->trigger();
    // Closing may finish only in the event loop, so events run before the look-up. Do not use w
    // from here on.
    QApplication::processEvents();
    EXPECT_EQ(main.childWindow("FrmGlassData"), nullptr);
}

} // namespace
} // namespace voran
