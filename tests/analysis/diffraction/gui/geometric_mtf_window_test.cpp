// The geometric MTF windows (across the field and through focus) and the
// diffraction through-focus window, opened from the main window's menu and
// driven through their controls: opening state, plots with their pictures,
// the oblique frame's arithmetic, Defocus 0, the Auto-Focus re-plot, the
// text tables and their print, help, and failing plots that keep what was
// shown.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "analysis/diffraction/gui/geometric_mtf_window.h"
#include "analysis/diffraction/gui/mtf_text_window.h"
#include "analysis/diffraction/gui/mtf_tfocus_window.h"
#include "analysis/diffraction/gui/through_focus_frame.h"
#include "analysis/flat_plot_support.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Drives three analysis windows through one fixture, which opens each by its menu action, fills
// boxes and checkboxes by object name, and presses the command buttons. Plots are judged by
// result(), an array of three curves sets for three field points or three focus positions, by the
// colours in the pictures, and by the lines of the modal text window. The geometric windows share
// a base class, which lets one loop test both for failures. As the design is global, tests commit
// or open one before plotting. The last test needs no window and checks the oblique frame's
// coordinate mapping alone.
struct GeometricMtfWindows : ::testing::Test, test::Program {
    // Null when the action produced no child window of that name and type. Calling it for a window
    // opened earlier goes through the menu again and looks the name up afresh.
    template <typename W> W* open(const char* menu, const char* name) {
        main.command(menu)->trigger();
        QApplication::processEvents();
        return qobject_cast<W*>(main.childWindow(name));
    }
    FrmMTFGeoField* field() { return open<FrmMTFGeoField>("MnuAnlGeoMTFfield", "FrmMTFGeoField"); }
    FrmMTFGeotfocus* geoFocus() {
        return open<FrmMTFGeotfocus>("MnuAnlGeoMTFtfocus", "FrmMTFGeotfocus");
    }
    FrmMTFtfocus* diffFocus() { return open<FrmMTFtfocus>("MnuAnlDiffMTFtfocus", "FrmMTFtfocus"); }
    template <typename W = QWidget> static W* find(QWidget* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static void type(QWidget* w, const char* name, const QString& value) {
        find<QLineEdit>(w, name)->setText(value);
    }
    // Leaves exactly the named wavelengths checked: all six are cleared first, so neither the
    // opening state nor an earlier call matters. An empty list leaves none checked.
    static void check(QWidget* w, std::initializer_list<const char*> on) {
        for (const char* name : {"Check_e", "Check_r", "Check_c", "Check_f", "Check_g", "Check_h"})
            find<QCheckBox>(w, name)->setChecked(false);
        for (const char* name : on)
            find<QCheckBox>(w, name)->setChecked(true);
    }
    // Presses the text command and runs `look` on the modal text window.
    static void showText(QWidget* w, const std::function<void(FrmMTFText*)>& look) {
        bool seen = false;
        // Queued before the click because the text window is modal: Click does not return until it
        // closes, and this callback runs in the event loop in between. The captured references
        // stay valid for the same reason.
        QTimer::singleShot(0, [&] {
            auto* view = qobject_cast<FrmMTFText*>(QApplication::activeModalWidget());
            ASSERT_NE(view, nullptr);
            seen = true;
            // A fatal assertion inside `look` returns from `look` only, so the exit action still
            // runs and the modal window closes.
            look(view);
            view->exitAction()->trigger();
        });
        test::Click(w, "Command2");
        // Fails when the callback never reached a text window; the fatal check in the callback
        // leaves only the callback, not this function.
        EXPECT_TRUE(seen);
    }
    // Exact equality, since the curves compared come from the same computation or were kept
    // unchanged.
    static void expectSame(const GeometricMtfResult& a, const GeometricMtfResult& b) {
        EXPECT_EQ(a.tangential, b.tangential);
        EXPECT_EQ(a.sagittal, b.sagittal);
    }
};

TEST_F(GeometricMtfWindows, OpenFromTheMenuInTheirFirstState) {
    test::CommitCookeTriplet();
    const QString ref4 = QString::fromStdString(FixedText(TheDesign().ReferenceBfl, 4));
    struct Case {
        const char* menu;
        const char* name;
        const char* caption;
        std::vector<const char*> controls;
    };
    const std::vector<Case> cases = {
        {"MnuAnlGeoMTFfield",
         "FrmMTFGeoField",
         "Geometric MTF ",
         {"Picture1", "Picture2", "Picture3", "Command1", "Command2", "Command3", "Check_e",
          "Check_h", "Text1", "Text2", "Label3", "Label15", "Frame1", "Frame2"}},
        {"MnuAnlGeoMTFtfocus",
         "FrmMTFGeotfocus",
         "Geometric  Through/Focus  MTF",
         {"Picture1", "Command1", "Command2", "Command3", "Check_e", "Check_h", "Text1", "Text2",
          "Text3", "Label3", "Label15", "Frame1", "Frame2"}},
        {"MnuAnlDiffMTFtfocus",
         "FrmMTFtfocus",
         "Diffraction Through/Focus  MTF",
         {"Picture1", "Option1", "Option6", "Option7", "Option10", "Text1", "Text2", "Text3",
          "Label3", "Label4", "Label8", "Command1", "Cmdautofocus", "ProgressBar1"}},
    };
    for (const Case& c : cases) {
        main.command(c.menu)->trigger();
        QApplication::processEvents();
        // The common base class lets one loop check all three windows.
        auto* w = qobject_cast<AnalysisWindow*>(main.childWindow(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->windowTitle(), c.caption);
        for (const char* control : c.controls)
            EXPECT_NE(find(w, control), nullptr) << c.name << " " << control;
        EXPECT_EQ(test::ControlText(w, "Text1"), ref4) << c.name;
        EXPECT_EQ(test::ControlText(w, "Text2"), "0") << c.name;
        // Only the through-focus windows have this box, the step d between focus positions, which
        // starts at 0.1 mm.
        if (find(w, "Text3")) {
            EXPECT_EQ(test::ControlText(w, "Text3"), "0.1") << c.name;
        }
        // The two geometric windows have this button for the text table. It stays disabled until a
        // plot has supplied something to list.
        if (auto* table = find<QPushButton>(w, "Command2")) {
            EXPECT_FALSE(table->isEnabled());
        }
        QStringList menus;
        for (QAction* a : w->menuBar()->actions())
            menus << a->text();
        // Only the first four entries are compared; whatever follows them in the bar is left open.
        EXPECT_EQ(menus.mid(0, 4), (QStringList{"Exit", "Print", "&Save as bmp file", "Help"}));
    }
    auto* f = field();
    EXPECT_EQ(test::ControlText(f, "Command1"), "Plot     Geom.MTF ");
    EXPECT_EQ(test::ControlText(f, "Command2"), "Geom. MTF  Text");
    EXPECT_EQ(test::ControlText(f, "Command3"), "Auto-Focus");
    EXPECT_EQ(test::ControlText(f, "Frame1"), "WaveLengths");
    EXPECT_TRUE(find<QCheckBox>(f, "Check_e")->isChecked());
    EXPECT_EQ(f->result(), nullptr) << "nothing computed on opening";
    auto* d = diffFocus();
    EXPECT_EQ(test::ControlText(d, "Command1"), "MTF Plot  ");
    EXPECT_TRUE(find<QRadioButton>(d, "Option8")->isChecked()) << "64x64 by default";
}

TEST_F(GeometricMtfWindows, FieldWindowPlotsThreeFieldPoints) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    FrmMTFGeoField* w = field();
    ASSERT_NE(w, nullptr);
    // Three lines are checked, so the wavelength reported below shows which of them the result
    // takes: 0.48613 um, the shortest.
    check(w, {"Check_e", "Check_r", "Check_c"});
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    EXPECT_TRUE(w->textButton()->isEnabled());
    // Picture and result share the index: 0 is on axis, 1 at 0.7 of the field and 2 at full field.
    for (int k = 0; k < 3; ++k) {
        const GeometricMtfResult& r = (*w->result())[static_cast<std::size_t>(k)];
        EXPECT_GE(r.density, 9) << "three slots, finer where the image asks";
        EXPECT_NEAR(r.wavelengthMm, 0.00048613, 1e-9) << "the shortest checked line";
        const QImage& img = w->picture(k)->image();
        // More than 20 pixels of blue and of black on each picture, so a blank or one-coloured
        // plot fails.
        for (const QRgb c : {qRgb(0, 0, 255), qRgb(0, 0, 0)})
            EXPECT_GT(test::CountPixels(img, c), 20) << k;
    }
    const GeometricMtfResult& full = (*w->result())[2];
    // Sample 5 is away from zero frequency, where both curves would agree. On axis symmetry would
    // keep them together, so the full field is used.
    EXPECT_GT(std::abs(full.tangential[5] - full.sagittal[5]), 0.01) << "off axis they part";
    test::SaveScreenshot(w, QStringLiteral("FrmMTFGeoField_cooke_triplet"));

    // Emitting the surface's own signal passes frequency 45 and modulation 0.5 in plot units. No
    // pixel rounding comes in, so the title can be compared exactly.
    emit w->picture(1)->MouseMove(Qt::NoButton, Qt::NoModifier, 45, 0.5);
    EXPECT_EQ(w->windowTitle(), "Geometric MTF ---- Modulation: 0.500  Frequence: 45.000");
    // A real mouse click is needed here: changing a box with setChecked, as check() does, leaves
    // the button enabled, which the test of failed plots relies on.
    QTest::mouseClick(find<QCheckBox>(w, "Check_r"), Qt::LeftButton);
    EXPECT_FALSE(w->textButton()->isEnabled()) << "a wavelength click takes the table away";
}

TEST_F(GeometricMtfWindows, FieldWindowTextListsItsPlotAndPrints) {
    test::CommitCookeTriplet();
    FrmMTFGeoField* w = field();
    ASSERT_NE(w, nullptr);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    // The cutoff on axis sets the table's step, as each block has 30 rows.
    const double fc = (*w->result())[0].cutoff;
    QTemporaryDir dir;
    showText(w, [&](FrmMTFText* view) {
        EXPECT_EQ(view->objectName(), "FrmMTFGeoText");
        EXPECT_EQ(view->windowTitle(), "Geometric MTF data");
        const std::vector<QString> lines = view->page()->printer().lineTexts();
        ASSERT_EQ(lines.size(), 94u) << "three titles, the heads and 3 x 30 rows";
        EXPECT_EQ(lines[0], "Geom. MTF at 0 degree");
        EXPECT_EQ(lines[1], "FREQ.|TANG.|SAG.|IDEAL");
        // The first row stands at one step, a thirtieth of the cutoff, and not at zero frequency.
        EXPECT_TRUE(lines[2].startsWith(QString::fromStdString(FixedText(fc / 30, 2)) + "|"));
        EXPECT_EQ(lines[32], "Geom. MTF at 0.7 Field");
        test::SaveScreenshot(view, QStringLiteral("FrmMTFGeoText_cooke_triplet"));
        const QString file = dir.filePath(QStringLiteral("geo.pdf"));
        // Both answers, Yes for the box and a PDF file for the print dialog, are set before
        // Print_Click, which would otherwise wait for a user.
        test::ScriptedBoxes boxes;
        test::ScriptedDialogs dialogs;
        boxes.answer(MsgResult::Yes);
        dialogs.printToPdf(file);
        EXPECT_TRUE(view->Print_Click());
        EXPECT_TRUE(QFile::exists(file));
    });
}

TEST_F(GeometricMtfWindows, AutoFocusReplotsAtTheNewFocus) {
    test::CommitCookeTriplet();
    FrmMTFGeoField* w = field();
    ASSERT_NE(w, nullptr);
    // A deliberately poor focus, so that the focusing has something to improve.
    type(w, "Text1", QStringLiteral("43"));
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    // Copied, because the next plot replaces what result() shows.
    const GeometricMtfResult before = (*w->result())[0];
    test::Click(w, "Command3");
    EXPECT_NE(test::ControlText(w, "Text1"), "43");
    // The box must come back to within half a millimetre of the reference focal distance; the
    // exact best focus is left open.
    EXPECT_NEAR(Val(test::ControlText(w, "Text1").toStdString()), TheDesign().ReferenceBfl, 0.5);
    // Only Command3 was pressed since the first plot, so the curves compared below come from the
    // plot that Auto-Focus makes.
    ASSERT_NE(w->result(), nullptr);
    // On axis the best focus is better than a millimetre off it.
    EXPECT_GT((*w->result())[0].tangential[5], before.tangential[5]);
}

// No box checked, or every ray vignetted: a message says why, and the
// pictures and the table stay as they were.
TEST_F(GeometricMtfWindows, AFailedPlotSaysWhyAndKeepsThePictures) {
    test::CommitCookeTriplet();
    FrmMTFGeoField* f = field();
    FrmMTFGeotfocus* g = geoFocus();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(g, nullptr);
    // The list's type is spelled out because f and g are pointers to different classes, from which
    // no common element type would be deduced.
    for (GeometricMtfWindow* w : std::initializer_list<GeometricMtfWindow*>{f, g}) {
        check(w, {"Check_e"});
        test::Click(w, "Command1");
        ASSERT_NE(w->result(), nullptr);
        // A copy of all three results, to compare with after each failure.
        const std::array<GeometricMtfResult, 3> shown = *w->result();
        // The field window has three pictures and its last one is watched; the through-focus
        // window has a single one.
        DrawingSurface* picture = w == f ? f->picture(2) : g->picture();
        const QImage image = picture->image();
        // `make` brings the fault about and `undo` takes it back; `cause` is a piece of text that
        // the message must contain.
        struct Fault {
            const char* cause;
            std::function<void()> make, undo;
        };
        // Surface 1 made an obstruction screen wider than the beam.
        const Fault faults[2] = {
            {"No wavelength is checked", [&] { check(w, {}); }, [&] { check(w, {"Check_e"}); }},
            {"vignetted", [] { TheDesign().SurfaceType[1] = 4; },
             [] { TheDesign().SurfaceType[1] = 1; }}};
        for (const Fault& c : faults) {
            c.make();
            // New for each fault, so the count of one box below belongs to this click alone.
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            test::Click(w, "Command1");
            // Undone before any check, so that a fatal failure cannot leave the global design with
            // its obstruction in place.
            c.undo();
            ASSERT_EQ(boxes.seen().size(), 1u) << c.cause;
            EXPECT_TRUE(boxes.seen().front().prompt.contains(QString::fromLatin1(c.cause)))
                << boxes.seen().front().prompt.toStdString();
            EXPECT_EQ(picture->image(), image) << c.cause;
            ASSERT_NE(w->result(), nullptr);
            expectSame((*w->result())[2], shown[2]);
            // The old table can still be opened, since the old curves are still the ones shown.
            EXPECT_TRUE(w->textButton()->isEnabled());
        }
    }
}

TEST_F(GeometricMtfWindows, GeometricThroughFocusDrawsThreePositions) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    FrmMTFGeotfocus* w = geoFocus();
    ASSERT_NE(w, nullptr);
    check(w, {"Check_e", "Check_r", "Check_c"});
    // An empty focus box must still give a plot. With a step of 0 the three positions are one and
    // the same, so their curves have to agree exactly.
    type(w, "Text1", QString());
    type(w, "Text3", QStringLiteral("0"));
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    expectSame((*w->result())[0], (*w->result())[1]);
    expectSame((*w->result())[1], (*w->result())[2]);

    type(w, "Text3", QStringLiteral("0.2"));
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    const QImage& img = w->picture()->image();
    // Red, blue, pale yellow and light grey must each cover more than 20 pixels. A failure prints
    // the colour in hexadecimal.
    for (const QRgb c :
         {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(250, 250, 160), qRgb(240, 240, 240)})
        EXPECT_GT(test::CountPixels(img, c), 20) << std::hex << c;
    test::SaveScreenshot(w, QStringLiteral("FrmMTFGeotfocus_cooke_triplet"));

    showText(w, [&](FrmMTFText* view) {
        const std::vector<QString> lines = view->page()->printer().lineTexts();
        ASSERT_EQ(lines.size(), 94u);
        // The blocks follow the order of the result array: 0 is beyond the focus by d, 1 at it and
        // 2 short of it by d.
        EXPECT_EQ(lines[0], "Geom. MTF at BFL + d");
        EXPECT_EQ(lines[32], "Geom. MTF at BFL");
        EXPECT_EQ(lines[63], "Geom. MTF at BFL - d");
        // Its own middle position, not another window's arrays.
        const GeometricMtfResult& mid = (*w->result())[1];
        EXPECT_EQ(lines[33].split('|')[1], QString::fromStdString(FixedText(mid.tangential[0], 3)));
    });
}

// An image large against the frequencies plotted has no contrast there, and
// neither window shows any: the Schmidt camera's field curves away from the
// flat image (0.12 mm of blur at its 2 degrees), the achromat 1 mm past focus
// blurs 0.13 mm. Dense rays read at most 0.035 from 30 cycles/mm on.
TEST_F(GeometricMtfWindows, ALargeImageShowsNoContrastItHasNot) {
    struct Case {
        const char* file;
        bool throughFocus;
        double focusShift; // from the reference, mm
        std::size_t block; // first row of the block read
        double from;       // cycles/mm
    };
    // Block 64 is the third one, the full field of the Schmidt camera. Block 33 is the middle
    // position of the achromat, which stands at the shifted focus itself.
    const Case cases[] = {{"schmidt_camera_200_f2.vrn", false, 0, 64, 30},
                          {"achromat_100_f8.vrn", true, 1, 33, 30}};
    for (const Case& c : cases) {
        test::OpenExample(main, c.file);
        // Makes sure that the example is really loaded, as otherwise the limits below would be
        // applied to the previous design.
        ASSERT_EQ(TheDesign().DesignFileName, c.file);
        // The cast gives both branches one pointer type, which the conditional operator needs.
        QWidget* w = c.throughFocus ? static_cast<QWidget*>(geoFocus()) : field();
        ASSERT_NE(w, nullptr) << c.file;
        type(w, "Text1",
             QString::fromStdString(FixedText(TheDesign().ReferenceBfl + c.focusShift, 4)));
        // With no step, all three positions stand at the shifted focus.
        if (c.throughFocus) type(w, "Text3", QStringLiteral("0"));
        test::Click(w, "Command1");
        int rows = 0;
        showText(w, [&](FrmMTFText* view) {
            const std::vector<QString> lines = view->page()->printer().lineTexts();
            ASSERT_EQ(lines.size(), 94u) << c.file;
            for (std::size_t i = c.block; i < c.block + 30; ++i) {
                const QStringList row = lines[i].split('|');
                ASSERT_EQ(row.size(), 4) << c.file << " " << i;
                // Lower frequencies may still show contrast and are passed over. From 30 cycles/mm
                // on, the limit of 0.05 leaves some room above the 0.035 of dense rays.
                if (row[0].toDouble() < c.from) continue;
                ++rows;
                EXPECT_LE(row[1].toDouble(), 0.05)
                    << c.file << " TANG. at " << row[0].toStdString();
                EXPECT_LE(row[2].toDouble(), 0.05) << c.file << " SAG. at " << row[0].toStdString();
            }
        });
        // Keeps the test from passing by skipping rows. A cutoff of 213 cycles/mm, for example,
        // would give steps of 7.1, so rows 5 to 30 would count, 26 in all.
        EXPECT_GE(rows, 25) << c.file;
    }
}

// With Defocus 0 the three curves are one; a paraboloid's BFL + d and
// BFL - d coincide below the focused one.
TEST_F(GeometricMtfWindows, DiffractionThroughFocusPositions) {
    test::CommitMirror("-2000", -1, "100");
    FrmMTFtfocus* w = diffFocus();
    ASSERT_NE(w, nullptr);
    type(w, "Text3", QStringLiteral("0"));
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    const auto& same = *w->result();
    // The same focus computed three times must give identical numbers, so no tolerance is used.
    EXPECT_EQ(same[0].tangential, same[1].tangential);
    EXPECT_EQ(same[2].sagittal, same[1].sagittal);

    // At f/5 a shift of 0.05 mm is a wavefront error of 0.05 / (8 x 25) = 0.00025 mm at the
    // pupil's edge, about 0.43 of a 0.58756 um wave. That is enough to lower the curve clearly.
    type(w, "Text3", QStringLiteral("0.05"));
    test::Click(w, "Command1");
    const auto& r = *w->result();
    // Samples 4, 8, 12, 16 and 20, away from both ends of the curve, where focused and defocused
    // values run together.
    for (std::size_t i = 4; i < 24; i += 4) {
        EXPECT_NEAR(r[0].tangential[i], r[2].tangential[i], 0.01) << i;
        // A margin of 0.01, the same size as the tolerance between the two outer positions, so the
        // loss cannot be mistaken for their difference.
        EXPECT_LT(r[0].tangential[i], r[1].tangential[i] - 0.01) << i;
    }

    test::CommitCookeTriplet();
    main.resize(1280, 900);
    // Fetched again through the menu after the new design has been committed.
    w = diffFocus();
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    test::SaveScreenshot(w, QStringLiteral("FrmMTFtfocus_cooke_triplet"));
    const QImage shown = w->picture()->image();
    // A field angle of 80 degrees makes the next plot fail. This window then shows only the
    // general prompt, unlike the geometric windows, whose message names the cause.
    TheSheet().Txtangolo.setText("80");
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        test::Click(w, "Command1");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen().front().prompt, "ERROR!");
    }
    EXPECT_EQ(w->picture()->image(), shown);
}

TEST_F(GeometricMtfWindows, HelpMessages) {
    test::CommitCookeTriplet();
    struct Case {
        AnalysisWindow* window;
        const char* title;
        const char* first;
    };
    // The braced list is built in full before the first pass, so all three windows are open when
    // the first help box is asked for.
    for (const Case& c :
         {Case{field(), "Geometric MTF", "This analisys computes the geometric Modulation"},
          Case{geoFocus(), "Geometric through/focus MTF", "This analisys computes the geometric"},
          Case{diffFocus(), "Diffraction through/focus MTF",
               "This analisys computes the Diffration"}}) {
        // A new script on each pass, so exactly one box is counted for each window.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        c.window->menuBar()->findChild<QAction*>("Help")->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u) << c.title;
        EXPECT_EQ(boxes.seen().front().title, c.title);
        EXPECT_TRUE(boxes.seen().front().prompt.startsWith(c.first)) << c.title;
        EXPECT_TRUE(boxes.seen().front().prompt.endsWith(".")) << c.title;
    }
}

// Each later position stands 0.2 lower and further left, measured in the
// back position's units.
TEST(ThroughFocusFrame, PositionScales) {
    // `m` is the length of the frequency axis. Three unlike values show that x scales with it,
    // while y does not depend on it.
    for (const double m : {16.0, 128.0, 363.6}) {
        const QPointF o2 = ThroughFocusToBack(2, m, 0, 0), o3 = ThroughFocusToBack(3, m, 0, 0);
        // For m = 128 the origin of position 2 lies at -0.1353 x 128 = -17.3 on the back
        // position's frequency axis.
        EXPECT_NEAR(o2.x(), -0.1353 * m, 1e-4 * m);
        EXPECT_NEAR(o2.y(), -0.2, 1e-12);
        EXPECT_NEAR(o3.x(), -0.2788 * m, 1e-4 * m);
        EXPECT_NEAR(o3.y(), -0.4, 1e-12);
        // The far end of the axis at 0.8941 m and its origin at -0.1353 m make position 2's axis
        // 1.0294 m long. Position 3 gives 0.7818 + 0.2788 = 1.0606 m, so each later axis is
        // slightly longer than the one behind it.
        EXPECT_NEAR(ThroughFocusToBack(2, m, m, 0).x(), 0.8941 * m, 1e-4 * m);
        // Modulation is shifted but not stretched: 1 lands at 1 - 0.4 = 0.6.
        EXPECT_NEAR(ThroughFocusToBack(3, m, 0, 1).y(), 0.6, 1e-12);
        EXPECT_NEAR(ThroughFocusToBack(3, m, m, 0).x(), 0.7818 * m, 1e-4 * m);
        // Position 1 is the back position itself, so its coordinates must come through unchanged.
        const QPointF same = ThroughFocusToBack(1, m, 0.3 * m, 0.5);
        EXPECT_DOUBLE_EQ(same.x(), 0.3 * m);
        EXPECT_DOUBLE_EQ(same.y(), 0.5);
    }
}

} // namespace
} // namespace voran
