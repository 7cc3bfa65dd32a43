// The three glass diagrams opened from the main window's menu and driven
// through their check boxes, update button and the mouse over the diagram.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "app/window_presses.h"
#include "glassmaps/gui/glass_diagram_window.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "platform/drawing_surface.h"
#include "platform/shapes.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct Diagrams : ::testing::Test, test::Program {
    Diagrams() {
        Design& d = TheDesign();
        d.EnvironmentSet = false; // the catalogs' own 20 degrees and normal pressure
    }
    template <typename W> W* open(const char* command, const char* window) {
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        return qobject_cast<W*>(main.childWindow(QString::fromLatin1(window)));
    }
    static void tick(GlassDiagramWindow* w, int row, bool on = true) {
        w->check(row)->setChecked(on);
    }
    static void update(GlassDiagramWindow* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
    static int CountColour(const QImage& image, const QColor& c) {
        return test::CountPixels(image, c.rgb());
    }
};

TEST_F(Diagrams, EachMenuItemOpensAFreshWindowWithItsControls) {
    struct Case {
        const char *command, *window, *caption, *first, *last, *update;
    };
    for (const Case& c :
         {Case{"MnuGlassNdVd", "FrmGlassNdVd", "Nd-Vd Diagram", "CheckSchott", "CheckSpecial",
               "UPDATE Nd/Vd"},
          Case{"MnuGlassPfe", "FrmGlassPFE", " Relative Partial Dispersion Diagram", "CheckSchott",
               "CheckSpecial", "UPDATE Pfe/Vd"},
          Case{"MnuGlassPversusP", "FrmPvsP",
               "P - P diagram (Relative Partial Dispersion versus Relative Partial Dispersion)",
               "CheckSchott", "CheckChengdu", "UPDATE P-P plot"}}) {
        auto* w = open<GlassDiagramWindow>(c.command, c.window);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->check(0)->objectName(), c.first);
        EXPECT_EQ(w->check(6)->objectName(), c.last) << "table order";
        for (int row = 0; row < 7; ++row)
            EXPECT_FALSE(w->check(row)->isChecked());
        EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), c.update);
        for (const char* name : {"Exit", "Print", "SaveImage"})
            EXPECT_NE(w->findChild<QAction*>(name), nullptr) << name;
        EXPECT_TRUE(w->drawn().empty());
        tick(w, 0);
        // Opening again gives a fresh window: nothing ticked.
        auto* again = open<GlassDiagramWindow>(c.command, c.window);
        ASSERT_NE(again, nullptr);
        EXPECT_FALSE(again->check(0)->isChecked()) << c.window;
    }
}

TEST_F(Diagrams, NdVdReadOutZoomAndResize) {
    auto* w = open<FrmGlassNdVd>("MnuGlassNdVd", "FrmGlassNdVd");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::ControlText(w, "Label6"), "Vd");
    EXPECT_EQ(test::ControlText(w, "Label7"), "Nd");
    tick(w, 0); // Schott
    update(w);
    EXPECT_EQ(w->view(), FullView(DiagramKind::NdVd));
    EXPECT_GT(CountColour(w->picture()->image(), QColor(0, 0, 255)), 200) << "blue points";
    w->Picture1_MouseMove(Qt::NoButton, 64.17, 1.517);
    EXPECT_EQ(test::ControlText(w, "Label5"), "Schott: BK7");
    EXPECT_EQ(test::ControlText(w, "Label1"), "64.17");
    EXPECT_EQ(test::ControlText(w, "Label2"), "1.51700");
    // Off every glass the last name stays.
    w->Picture1_MouseMove(Qt::NoButton, 99, 2.04);
    EXPECT_EQ(test::ControlText(w, "Label5"), "Schott: BK7");
    // A catalog ticked after the drawing is not searched: HOYA's crown at the
    // same place is not named until it is drawn.
    tick(w, 3);
    w->Picture1_MouseMove(Qt::NoButton, 64.17, 1.517);
    EXPECT_EQ(test::ControlText(w, "Label5"), "Schott: BK7");
    update(w);
    EXPECT_EQ(test::ControlText(w, "Label5"), "") << "a redraw empties the read-out";
    w->Picture1_MouseMove(Qt::NoButton, 64.17, 1.517);
    EXPECT_TRUE(test::ControlText(w, "Label5").startsWith("Hoya: "));

    // A press zooms to 20 vd by twice 0.068 about the point, the names in the
    // catalogs' name colours (Schott's in navy).
    tick(w, 3, false);
    w->Picture1_MouseDown(Qt::LeftButton, 64.17, 1.517);
    EXPECT_EQ(w->view(), FixedZoom(DiagramKind::NdVd, 64.17, 1.517));
    EXPECT_GT(CountColour(w->picture()->image(), QColor(0, 0, 128)), 20) << "navy names";
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmGlassNdVd_zoom"));
    // A resize returns to the full view.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    sub->resize(sub->size() + QSize(40, 20));
    QApplication::processEvents();
    EXPECT_EQ(w->view(), FullView(DiagramKind::NdVd));
    tick(w, 1); // Schott and Ohara
    update(w);
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmGlassNdVd"));
}

TEST_F(Diagrams, PFeZoomIsItsOwnSize) {
    auto* w = open<FrmGlassPFE>("MnuGlassPfe", "FrmGlassPFE");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::ControlText(w, "Label8"), "Pf,e = (Nf-Ne)/(Nf-Nc)");
    EXPECT_EQ(test::ControlText(w, "Label3"), "P f,e");
    tick(w, 0);
    tick(w, 1);
    update(w);
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmGlassPFE"));
    w->Picture1_MouseDown(Qt::LeftButton, 60, 0.46);
    EXPECT_EQ(w->view(), FixedZoom(DiagramKind::PFe, 60, 0.46));
    EXPECT_EQ(w->drawn().size(), 2u);
}

TEST_F(Diagrams, PvsPDefaultsReadOutZoomAndDragLine) {
    auto* w = open<FrmPvsP>("MnuGlassPversusP", "FrmPvsP");
    ASSERT_NE(w, nullptr);
    const char* defaults[] = {"0.4358 ", "0.5460 ", "0.5460 ", "0.6562 "};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->wavelengthBox(i)->count(), 24);
        EXPECT_EQ(w->wavelengthBox(i)->currentText(), defaults[i]);
    }
    tick(w, 0);
    tick(w, 1);
    update(w);
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmPvsP"));
    const DiagramView full = w->view();
    w->Picture1_MouseMove(Qt::NoButton, 0.546438, 0.988603);
    EXPECT_EQ(test::ControlText(w, "Label1"), "Schott: BK7")
        << "BK7 shares N-BK7's constants, at a lower position";
    EXPECT_EQ(test::ControlText(w, "Label2"), "Abbe(Ve): 64.40");
    EXPECT_EQ(test::ControlText(w, "Label8"), "0.54644");

    // A right-button line, then three left clicks: the view is 0.75^3 of the
    // full one and the line keeps its diagram coordinates.
    w->Picture1_MouseDown(Qt::RightButton, 0.5, 0.95);
    w->Picture1_MouseMove(Qt::RightButton, 0.56, 1.0);
    w->Picture1_MouseMove(Qt::LeftButton, 0.6, 1.1); // not the right button alone
    EXPECT_EQ(w->lineEnds(), (std::array<double, 4>{0.5, 0.95, 0.56, 1.0}));
    EXPECT_TRUE(w->dragLine()->isVisibleTo(w));
    for (int i = 0; i < 3; ++i)
        w->Picture1_MouseDown(Qt::LeftButton, 0.55, 0.98);
    EXPECT_NEAR(w->view().right - w->view().left, (full.right - full.left) * 0.421875, 1e-6);
    EXPECT_NEAR(w->view().top - w->view().bottom, (full.top - full.bottom) * 0.421875, 1e-6);
    EXPECT_EQ(w->lineEnds(), (std::array<double, 4>{0.5, 0.95, 0.56, 1.0}));
    const QPointF end = w->picture()->ToPixels(0.56, 1.0);
    EXPECT_EQ(w->dragLine()->X2(), qRound(end.x()));
    EXPECT_EQ(w->dragLine()->Y2(), qRound(end.y()));
    // The update returns to the full view and hides the line.
    update(w);
    EXPECT_EQ(w->view(), full);
    EXPECT_FALSE(w->dragLine()->isVisibleTo(w));
    // The mouse over the window's background empties the coordinates only.
    w->Form_MouseMove();
    EXPECT_EQ(test::ControlText(w, "Label8"), "");
    EXPECT_EQ(test::ControlText(w, "Label1"), "Schott: BK7")
        << "BK7 shares N-BK7's constants, at a lower position";
}

// A wavelength that is no number, or a pair of equal ones, is told, and the
// drawing stays as it was.
TEST_F(Diagrams, PvsPRefusesWavelengthsItCannotUse) {
    auto* w = open<FrmPvsP>("MnuGlassPversusP", "FrmPvsP");
    ASSERT_NE(w, nullptr);
    tick(w, 0);
    update(w);
    const DiagramView before = w->view();
    const std::size_t points = w->drawn().front().points.size();
    for (auto [box, text] : {std::pair{0, "abc"}, std::pair{0, "0.5460 "}}) {
        w->wavelengthBox(box)->setEditText(QString::fromLatin1(text));
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        update(w);
        ASSERT_EQ(boxes.seen().size(), 1u) << text;
        EXPECT_EQ(w->view(), before) << text;
        ASSERT_EQ(w->drawn().size(), 1u);
        EXPECT_EQ(w->drawn().front().points.size(), points);
    }
    // A pair with the longer wavelength first draws every point inside.
    w->wavelengthBox(0)->setEditText(QStringLiteral("0.6562 "));
    w->wavelengthBox(1)->setEditText(QStringLiteral("0.4861 "));
    update(w);
    EXPECT_LT(w->view().top, 0) << "negative values keep their own frame";
}

// A resize runs the update again without telling a refused wavelength at
// each step of the drag: the drawing stays as it was, drawn at the new size.
// With wavelengths it can use, a drag returns a zoomed diagram to the full
// view and hides the line.
TEST_F(Diagrams, PvsPResizeRedrawsWithoutTellingARefusal) {
    auto* w = open<FrmPvsP>("MnuGlassPversusP", "FrmPvsP");
    ASSERT_NE(w, nullptr);
    main.resize(1280, 800);
    tick(w, 0);
    update(w);
    const DiagramView full = w->view();
    const std::size_t points = w->drawn().front().points.size();
    QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    frame->move(0, 0);
    QEvent settle(QEvent::LayoutRequest);
    QApplication::sendEvent(frame, &settle);
    QApplication::processEvents();

    w->wavelengthBox(0)->setEditText(QStringLiteral("abc"));
    {
        test::ScriptedBoxes boxes;
        const QSize size = frame->size();
        test::DragFrameEdge(&main, w, Qt::RightEdge, 40);
        ASSERT_EQ(frame->size(), size + QSize(40, 0));
        EXPECT_TRUE(boxes.seen().empty()) << "told at a resize";
        EXPECT_EQ(w->view(), full);
        ASSERT_EQ(w->drawn().size(), 1u);
        EXPECT_EQ(w->drawn().front().points.size(), points);
        const QImage drawn = w->picture()->image();
        EXPECT_LT(CountColour(drawn, Qt::white), drawn.width() * drawn.height())
            << "the points drawn again at the new size";
    }

    w->wavelengthBox(0)->setEditText(QStringLiteral("0.4358 "));
    w->Picture1_MouseDown(Qt::LeftButton, 0.55, 0.98);
    w->Picture1_MouseDown(Qt::RightButton, 0.5, 0.95);
    ASSERT_NE(w->view(), full);
    test::DragFrameEdge(&main, w, Qt::BottomEdge, 30);
    EXPECT_EQ(w->view(), full);
    EXPECT_FALSE(w->dragLine()->isVisibleTo(w));
}

// The catalog check boxes: the catalog's colour fills each box, and its tick
// square, drawn in the style's own colours, stands out from that colour
// ticked or not (a blue square on blue, a black one on black, cannot be
// seen) and shows its tick. Measured on the pixels the boxes draw, ticked
// with the mouse.
TEST_F(Diagrams, TickSquaresStandOutFromTheCatalogColours) {
    const std::map<QString, QColor> catalogColour = {
        {"Schott", {0, 0, 255}},  {"Ohara", {255, 0, 0}},  {"Corning", {0, 255, 0}},
        {"Hoya", {0, 0, 0}},      {"LZOS", {255, 0, 255}}, {"Chengdu", {0, 255, 255}},
        {"Special", {192, 64, 0}}};
    for (auto [command, window] :
         {std::pair{"MnuGlassNdVd", "FrmGlassNdVd"}, std::pair{"MnuGlassPfe", "FrmGlassPFE"},
          std::pair{"MnuGlassPversusP", "FrmPvsP"}}) {
        auto* w = open<GlassDiagramWindow>(command, window);
        ASSERT_NE(w, nullptr) << window;
        for (int row = 0; row < 7; ++row) {
            QCheckBox* box = w->check(row);
            SCOPED_TRACE(std::string(window) + " " + box->text().toStdString());
            ASSERT_TRUE(catalogColour.count(box->text()));
            const QRgb catalog = catalogColour.at(box->text()).rgb();
            const QImage unticked = box->grab().toImage();
            EXPECT_EQ(unticked.pixel(unticked.width() - 2, unticked.height() / 2), catalog)
                << "the catalog colour fills the box";
            test::ExpectTickSquareReads(box, catalog);
        }
        test::SaveScreenshot(w->parentWidget(), QString::fromLatin1(window) + "_checks");
    }
}

} // namespace
} // namespace voran
