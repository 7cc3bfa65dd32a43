// A cell editor left open on a row that a commit replacing the design takes
// away: the lens data's, the tilt window's or the optimiser's. The editor
// closes, and neither its text nor the keys typed into it land in another
// cell: the commit gives the design it gives with no cell open, and so do
// the tilt window's O.K and an optimiser run afterwards. Driven through the
// main window with mouse and keys.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "model/tilt_editor.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "platform/scripted_dialogs.h"
#include "wizards/common/gui/predesign_window.h"
#include "wizards/schmidt/gui/corrector_fixture.h"

namespace voran {
namespace {

using test::Typed;

// What the user does in the cell before the design is replaced.
enum class Edit { None, Clicked, Typed };
const char* Name(Edit e) {
    return e == Edit::None ? "no cell open" : e == Edit::Clicked ? "clicked" : "-300 typed";
}

struct ReplacedRows : test::CorrectorFixture {
    PredesignWindow* w = nullptr;

    void SetUp() override { p.main.resize(1280, 800); }

    // Pre-design `window` from its menu command, `boxes` typed, calculated
    // and committed with `writer`; the window stays open, minimised.
    void predesign(const char* command, const char* window, const std::vector<Typed>& boxes,
                   const char* writer) {
        w = open<PredesignWindow>(command, window);
        ASSERT_NE(w, nullptr);
        again(boxes, writer);
    }
    // The pre-design window brought back, `boxes` typed, calculated (if
    // anything was typed) and committed again.
    void again(const std::vector<Typed>& boxes, const char* writer) {
        w->parentWidget()->showNormal();
        test::BringToFront(w);
        for (const Typed& t : boxes)
            type(w, t.box, QString::fromLatin1(t.text));
        if (!boxes.empty()) press(w, "Command1");
        press(w, writer);
        QApplication::processEvents();
        ASSERT_TRUE(w->parentWidget()->isMinimized()) << "not committed";
    }
    // Edit > Insert Surface/s: `count` after surface `after`.
    void insert(const char* after, const char* count) {
        p.withModal([&] { p.chooseMenu("MnuEdit", "MnuEditInsert"); },
                    [&](QWidget* dialog) {
                        dialog->findChild<QLineEdit*>("Text1")->setText(after);
                        dialog->findChild<QLineEdit*>("Text2")->setText(count);
                        press(dialog, "Command1");
                    });
        QApplication::processEvents();
    }
    // File > Create New Design of `count` surfaces.
    void newDesign(const char* count) {
        TheSheet().markSaved(); // the design before is given up unasked
        p.withModal([&] { p.chooseMenu("Mnufile", "mnuFileNew"); },
                    [&](QWidget* dialog) {
                        type(dialog, "Txtnumerosuperfici", QString::fromLatin1(count));
                        press(dialog, "CmdOK");
                    });
        QApplication::processEvents();
    }
    // File > Open Existing Design, the shipped example `file` chosen.
    void openFile(const char* file) {
        TheSheet().markSaved();
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(QStringLiteral(VORAN_TEST_DATA "/../../examples/") +
                           QString::fromLatin1(file));
        p.chooseMenu("Mnufile", "Mnufileopen");
    }

    // The Newtonian of the issue, then two surfaces inserted after surface 1.
    void newtonianOfFive() {
        predesign("MnuTelDesNewton", "Frmnewton",
                  {{"Text1", "1200"}, {"Text2", "200"}, {"Text4", "150"}, {"Text3", "20"}},
                  "CommandOK");
        insert("1", "2");
        ASSERT_EQ(TheDesign().SurfaceCount, 5);
    }
    // The Newtonian committed again: three surfaces.
    void newtonianAgain() {
        again({}, "CommandOK");
        ASSERT_EQ(TheDesign().SurfaceCount, 3);
    }

    // Clicks cell (row, col) of `grid` in `window`, then types as `edit` says.
    void editCell(QWidget* window, Grid* grid, int row, int col, Edit edit) {
        if (edit == Edit::None) return;
        QLineEdit* editor = test::OpenCellEditor(window, grid, row, col);
        ASSERT_NE(editor, nullptr);
        if (edit == Edit::Typed) QTest::keyClicks(editor, "-300");
        ASSERT_TRUE(editor->isVisible());
    }
    QLineEdit* lensEditor() { return p.lens()->findChild<QLineEdit*>("txtDataEntry"); }
};

// The lengths first, for a readable failure; then everything else.
void ExpectSameDesign(const Design& is, const Design& want) {
    ASSERT_EQ(is.SurfaceCount, want.SurfaceCount);
    for (int i = 1; i <= want.SurfaceCount + 1; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(is.Radius[i], want.Radius[i]);
        EXPECT_EQ(is.Thickness[i], want.Thickness[i]);
        EXPECT_EQ(is.TiltA[i], want.TiltA[i]);
    }
    EXPECT_EQ(is.FocalLength, want.FocalLength);
    EXPECT_TRUE(is == want);
}

struct Replacement {
    const char* name;
    void (*before)(ReplacedRows&); // the design the editor opens on
    int row, col;                  // a lens-data cell on a row the commit takes away
    void (*replace)(ReplacedRows&);
    void (*figures)(const Design&) = nullptr; // what the commit gives, where known
};

const std::vector<Replacement>& Replacements() {
    static const std::vector<Replacement> table = {
        // The first case: without the cell the commit gives R2 -2400
        // and T2 -1050, and f 1200.
        {"Newtonian committed again", [](ReplacedRows& f) { f.newtonianOfFive(); }, 5, kColRadius,
         [](ReplacedRows& f) { f.newtonianAgain(); },
         [](const Design& d) {
             EXPECT_EQ(d.Radius[2], -2400);
             EXPECT_EQ(d.Thickness[2], -1050);
             EXPECT_NEAR(d.FocalLength, 1200, 1e-3);
         }},
        // The second: R3 -626.374 and f 2500, not -300 and -1625 (typed) or
        // a plane (clicked).
        {"Cassegrain committed for a new focal length",
         [](ReplacedRows& f) {
             f.predesign("MnuTelDesCass", "Frmcassegrain",
                         {{"Text1", "3000"},
                          {"Text2", "750"},
                          {"Text3", "250"},
                          {"Text4", "200"},
                          {"Text5", "30"}},
                         "CommandCass");
             f.insert("3", "2");
         },
         4, kColRadius,
         [](ReplacedRows& f) {
             f.again({{"Text1", "2500"}}, "CommandCass");
         },
         [](const Design& d) {
             EXPECT_NEAR(d.Radius[3], -626.374, 5e-4);
             EXPECT_NEAR(d.FocalLength, 2500, 0.01);
         }},
        {"New design", [](ReplacedRows& f) { f.newDesign("5"); }, 4, kColThickness,
         [](ReplacedRows& f) { f.newDesign("3"); }},
        {"File open", [](ReplacedRows& f) { f.newtonianOfFive(); }, 5, kColRadius,
         [](ReplacedRows& f) { f.openFile("cassegrain_250_f12.vrn"); }},
    };
    return table;
}

TEST_F(ReplacedRows, TheLensDataEditorGoesWithItsRow) {
    for (const Replacement& c : Replacements()) {
        SCOPED_TRACE(c.name);
        Design want;
        for (Edit edit : {Edit::None, Edit::Clicked, Edit::Typed}) {
            SCOPED_TRACE(Name(edit));
            c.before(*this);
            ASSERT_GE(TheDesign().SurfaceCount, c.row);
            editCell(p.lens(), p.grid(), c.row, c.col, edit);
            c.replace(*this);
            ASSERT_LT(TheDesign().SurfaceCount, c.row) << "the commit keeps the edited row";
            QApplication::processEvents();
            EXPECT_FALSE(lensEditor()->isVisible());
            if (edit == Edit::None)
                want = TheDesign();
            else
                ExpectSameDesign(TheDesign(), want);
        }
        if (c.figures) c.figures(want);
    }
}

// The tilt window's and the optimiser's editors, each open on a row of the
// Newtonian of five surfaces when the Newtonian is committed again with
// three: the window, brought back, shows what it shows with no cell open,
// and the tilt window's O.K stores that.
struct GridEditor {
    const char* name;
    const char* menu;
    const char* entry;
    const char* window;
    int row, col;
    const char* store; // the button that stores the grid into the design, if any
};

void ExpectSameTexts(const TextTable& is, const TextTable& want) {
    ASSERT_EQ(is.rows(), want.rows());
    ASSERT_EQ(is.cols(), want.cols());
    for (int r = 0; r < want.rows(); ++r)
        for (int c = 0; c < want.cols(); ++c)
            EXPECT_EQ(is.text(r, c), want.text(r, c)) << "row " << r << ", column " << c;
}

TEST_F(ReplacedRows, TheTiltAndOptimiserEditorsGoWithTheirRows) {
    const GridEditor editors[] = {
        {"tilt A of surface 5", "MnuEdit", "MnuEditTilt", "FrmTilt", 5, kTiltColTiltA, "Command1"},
        {"optimiser: image-surface radius", "MnuTools", "MnuToolsOPT", "FrmOpt", 6, kOptColRadius,
         nullptr},
        {"optimiser: back focal length", "MnuTools", "MnuToolsOPT", "FrmOpt", 5, kOptColThickness,
         nullptr},
    };
    for (const GridEditor& c : editors) {
        SCOPED_TRACE(c.name);
        TextTable shown;
        Design want;
        for (Edit edit : {Edit::None, Edit::Clicked, Edit::Typed}) {
            SCOPED_TRACE(Name(edit));
            newtonianOfFive();
            p.chooseMenu(c.menu, c.entry);
            QWidget* window = p.main.childWindow(QString::fromLatin1(c.window));
            ASSERT_NE(window, nullptr);
            Grid* grid = window->findChild<Grid*>("MSFlexGrid1");
            editCell(window, grid, c.row, c.col, edit);
            newtonianAgain();
            test::BringToFront(window);
            QApplication::processEvents();
            EXPECT_FALSE(window->findChild<QLineEdit*>("txtDataEntry")->isVisible());
            if (edit == Edit::None)
                shown = grid->table();
            else
                ExpectSameTexts(grid->table(), shown);
            if (c.store) {
                test::ScriptedBoxes none;
                test::Click(window, QString::fromLatin1(c.store));
                QApplication::processEvents();
                EXPECT_TRUE(none.seen().empty());
            }
            if (edit == Edit::None)
                want = TheDesign();
            else
                ExpectSameDesign(TheDesign(), want);
        }
    }
}

} // namespace
} // namespace voran
