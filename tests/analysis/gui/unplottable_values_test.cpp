// Typed scales and steps that no picture can show (a zoom of 1e308, a plot
// width of 1e-320) in the windows that draw with them: each window's own
// error handling takes the failure, what was drawn before it stays, the
// window goes on working and the design is as it was.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "app/main_window.h"
#include "common/number_text.h"
#include "files/design_file.h"
#include "gui_test_support.h"
#include "model/lens_data_sheet.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"
#include "spectrum/wavelength_table.h"

namespace voran {
namespace {

// The design and every cell and box of the lens-data sheet, as text.
std::string DesignAndSheet() {
    const LensDataSheet& s = TheSheet();
    std::string text = DesignFileText(TheDesign(), s.Txtcaratteristiche.text(),
                                      Val(s.Txtangolo.text()), Val(s.TxtangoloX.text()));
    for (int r = 0; r < s.MSFlexGrid1.rows(); ++r)
        for (int c = 0; c < s.MSFlexGrid1.cols(); ++c)
            text += s.MSFlexGrid1.text(r, c) + '|';
    for (const SheetControl* box : {&s.Text1, &s.Text2, &s.Text3, &s.txtnumsup})
        text += box->text() + '|';
    return text;
}

// Pixels of `p` in colour `c`.
int PixelsOf(const DrawingSurface* p, const QColor& c) {
    return test::CountPixels(p->image(), c.rgb());
}

// Pixels of `p` that are not its background.
int Drawn(const DrawingSurface* p) {
    const QImage& img = p->image();
    return img.width() * img.height() - PixelsOf(p, p->BackColor());
}

struct UnplottableValues : ::testing::Test, test::Program {
    QWidget* open(const char* command, const char* window) {
        main.command(command)->trigger();
        QApplication::processEvents();
        return main.childWindow(window);
    }
    static DrawingSurface* picture(QWidget* w, const char* name) {
        return w->findChild<DrawingSurface*>(QString::fromLatin1(name));
    }
    static void type(QWidget* w, const char* box, const char* text) {
        w->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
    }
};

// A spot or curve beyond a double at the typed zoom or width: the window's
// trap tells it as its computation's failures are told (the total field
// without a word), and the spots or scales drawn before it stay (the energy
// plot's first width, refused, leaves its pictures as blank as they were).
TEST_F(UnplottableValues, ADrawingFailureGoesThroughTheWindowsOwnTrap) {
    struct Case {
        const char* command;
        const char* window;
        const char* box;
        const char* value;
        const char* button;
        const char* message; // nullptr: none
        const char* kept;    // the picture that keeps what was drawn
        bool slotColour;     // what it keeps is spots in slot 1's colour
        const char* cleared; // a picture left blank after the failure, or nullptr
        void (*commit)() = test::CommitCookeTriplet;
        bool firstDrawing = false; // nothing drawn before: the kept picture stays blank
    } cases[] = {
        {"MnuAnlMultiSpot", "Frmmultispot", "Txtscalamultispot", "1e308", "Cmdmultispot",
         "ERROR! check data", "Picture6", true, nullptr},
        {"MnuAnMatrix", "FrmMatrix", "Txtscalamatrix", "1e308", "CmdEsMatrix", "ERROR! check data",
         "Picture6", true, nullptr},
        {"MnuAnlTotalField", "FrmTotalFieldSpot", "TxtScala", "1e308", "Command1", nullptr,
         "Picture1_0", true, "Picture1_8"},
        {"MnuAnlEEPDiff", "FrmEEPDiff", "TxtScale", "1e308", "Command1", "ERROR!", "Picture3",
         false, nullptr, test::CommitCookeTriplet, true},
        {"MnuAnlEEPDiff", "FrmEEPDiff", "TxtScale", "1e-320", "Command1", "ERROR!", "Picture4",
         false, nullptr, test::CommitCookeTriplet, true},
        // A mirror's Airy radius at a long wavelength beyond a double.
        {"MnuRMSWL", "FrmRMS", "Text6", "1e308", "CmdRMSwl", "ERROR! check data", "Picture1", false,
         nullptr, [] { test::CommitMirror("-2000", -1, "100"); }},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.window) + " at " + c.value;
        c.commit();
        const std::string before = DesignAndSheet();
        QWidget* w = open(c.command, c.window);
        ASSERT_NE(w, nullptr) << label;
        const QColor slot1 = ColorFromRgb(StoredWavelengthColour(TheDesign(), 1));
        type(w, c.box, c.value);
        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            test::Click(w, c.button);
            if (c.message) {
                ASSERT_EQ(boxes.seen().size(), 1u) << label;
                EXPECT_EQ(boxes.seen()[0].prompt, c.message) << label;
            } else {
                EXPECT_TRUE(boxes.seen().empty()) << label;
            }
        }
        const DrawingSurface* kept = picture(w, c.kept);
        ASSERT_NE(kept, nullptr) << label;
        if (c.firstDrawing) {
            EXPECT_EQ(Drawn(kept), 0) << label << ": nothing drawn before, nothing half drawn";
        } else if (c.slotColour) {
            EXPECT_GT(PixelsOf(kept, slot1), 0) << label << ": the spots drawn so far stay";
        } else {
            EXPECT_GT(Drawn(kept), 0) << label << ": the scale drawn first stays";
        }
        if (c.cleared) {
            EXPECT_EQ(Drawn(picture(w, c.cleared)), 0) << label;
        }
        EXPECT_EQ(DesignAndSheet(), before) << label;

        // The window goes on: a zoom it can draw at draws without a word.
        type(w, c.box, c.message && std::string(c.message) == "ERROR!" ? "0" : "1");
        {
            test::ScriptedBoxes boxes;
            test::Click(w, c.button);
            EXPECT_TRUE(boxes.seen().empty()) << label;
        }
        EXPECT_GT(Drawn(kept), 0) << label;
        if (c.slotColour) {
            EXPECT_GT(PixelsOf(kept, slot1), 20) << label;
        }
        EXPECT_EQ(DesignAndSheet(), before) << label;
    }
}

// A fringe step that rounds to 0 in single precision is the step of 0: the
// readouts are the wavefront's, the picture stays blank, nothing is asked.
// A plot half-width of 1e-320 ends the focal shift without a word. Neither
// turns a number that is not finite into a pixel or a colour.
TEST_F(UnplottableValues, AStepOrWidthTooSmallForAPicture) {
    test::CommitCookeTriplet();
    const std::string before = DesignAndSheet();
    QWidget* w = open("MnuAnlInterferogram", "FrmInterferogram");
    ASSERT_NE(w, nullptr);
    test::Click(w, "CmdInterF");
    const QString pv = test::ControlText(w, "Label6");
    ASSERT_FALSE(pv.isEmpty());
    for (const char* step : {"1e-320", "1e-46", "1e-30"}) {
        type(w, "Text3", step);
        test::ScriptedBoxes boxes;
        test::Click(w, "CmdInterF");
        EXPECT_TRUE(boxes.seen().empty()) << step;
        EXPECT_EQ(test::ControlText(w, "Label6"), pv) << step;
        EXPECT_FALSE(test::ControlText(w, "Label19").isEmpty()) << step;
        EXPECT_TRUE(test::ControlText(w, "LblStatus").contains("OPD per Fringe")) << step;
        const DrawingSurface* p = picture(w, "Picture5");
        EXPECT_EQ(Drawn(p), 0) << step << ": a blank picture";
    }
    EXPECT_EQ(DesignAndSheet(), before);

    QWidget* f = open("MnuAnlCFS", "FrmCFS");
    ASSERT_NE(f, nullptr);
    type(f, "TxtScala", "1e-320");
    {
        test::ScriptedBoxes boxes;
        test::Click(f, "Command1");
        EXPECT_TRUE(boxes.seen().empty());
    }
    EXPECT_TRUE(picture(f, "Picture1")->drawnTexts().size() >= 1) << "the failure is noted";
    type(f, "TxtScala", "0");
    test::Click(f, "Command1");
    EXPECT_GT(Drawn(picture(f, "Picture1")), 100) << "the curve again";
    EXPECT_EQ(DesignAndSheet(), before);
}

} // namespace
} // namespace voran
