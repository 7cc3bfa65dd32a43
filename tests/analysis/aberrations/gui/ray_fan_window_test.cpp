// The ray-fan window driven from the main window: opened by its menu item
// and its toolbar button on the Cooke triplet, the legend, AutoFocus, a
// focusing that fails and a computation that fails, and the Newtonian
// example's axial fans of rounding noise drawn flat.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/aberrations/gui/ray_fan_window.h"
#include "analysis/flat_plot_support.h"
#include "analysis/plot_range.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"
#include "spectrum/wavelength_table.h"

namespace voran {
namespace {

struct RayFanWindow : ::testing::Test, test::Program {
    FrmRayFan* window() { return qobject_cast<FrmRayFan*>(main.childWindow("FrmRayFan")); }
    FrmRayFan* open(bool menu) {
        if (menu) {
            main.command("MnuAnlRayFan")->trigger();
        } else {
            for (int p = 1; main.toolbarButton(p); ++p)
                if (main.toolbarButton(p)->toolTip() == "Ray Fans")
                    main.toolbarButton(p)->trigger();
        }
        QApplication::processEvents();
        return window();
    }
    template <typename W = QWidget> static W* find(FrmRayFan* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static int pixels(DrawingSurface* s, QRgb colour) {
        return test::CountPixels(s->image(), colour);
    }
    static int inked(DrawingSurface* s) {
        const QImage img = s->image();
        return img.width() * img.height() - pixels(s, qRgb(255, 255, 255));
    }
};

TEST_F(RayFanWindow, MenuAndToolbarDrawTheTripletsFans) {
    test::CommitCookeTriplet();
    for (bool menu : {true, false}) {
        FrmRayFan* w = open(menu);
        ASSERT_NE(w, nullptr) << menu;
        EXPECT_EQ(w->windowTitle(), "Ray-Intercept Curves");
        for (const char* name : {"Text1", "Text2", "Label3", "Command1", "Command2", "Label10",
                                 "Label15", "Picture1", "Picture6"})
            EXPECT_NE(find(w, name), nullptr) << name;
        const QString bfl = QString::fromStdString(FixedText(TheDesign().ReferenceBfl, 3));
        EXPECT_EQ(find<QLineEdit>(w, "Text1")->text(), bfl);
        EXPECT_EQ(find<QLabel>(w, "Label3")->text(), bfl);
        EXPECT_EQ(find<QLineEdit>(w, "Text2")->text(), "0");
        EXPECT_EQ(find<QLabel>(w, "Label10")->text(), "0.58756");
        EXPECT_EQ(find<QLabel>(w, "Label12")->text(), "0.65627");
        EXPECT_EQ(find<QLabel>(w, "Label13")->text(), "") << "slot 4 is not defined";
        ASSERT_TRUE(w->result().has_value()) << "the fans are drawn on opening";
        const auto& r = *w->result();
        EXPECT_FALSE(r[0].defined[3]);
        EXPECT_NEAR(r[0].chiefY, 0, 1e-9);
        EXPECT_GT(r[2].chiefY, r[1].chiefY) << "the full field lands farther out";
        for (int c = 0; c < 3; ++c)
            for (bool t : {true, false})
                EXPECT_GT(inked(w->plot(c, t)), 0) << c << t;
        if (!menu) test::SaveScreenshot(w, QStringLiteral("FrmRayFan"));
    }
}

TEST_F(RayFanWindow, AutoFocusWritesFourDecimalsAndUpdates) {
    test::CommitCookeTriplet();
    FrmRayFan* w = open(true);
    ASSERT_NE(w, nullptr);
    const double rim = (*w->result())[0].tangential[0].value[10];
    test::Click(w, "Command2");
    const QString text = find<QLineEdit>(w, "Text1")->text().trimmed();
    EXPECT_EQ(text.size() - text.indexOf('.') - 1, 4) << text.toStdString();
    ASSERT_TRUE(w->result().has_value());
    EXPECT_LT(std::abs((*w->result())[0].tangential[0].value[10]), std::abs(rim))
        << "a smaller axial fan at the best focus";
}

TEST_F(RayFanWindow, FailuresKeepTheBoxAndLeaveANote) {
    test::CommitCookeTriplet();
    FrmRayFan* w = open(true);
    ASSERT_NE(w, nullptr);
    TheSheet().Txtangolo.setText("80"); // the full-field rays miss a lens
    test::Click(w, "Command1");
    EXPECT_FALSE(w->result().has_value());
    EXPECT_GT(pixels(w->plot(0, true), qRgb(200, 0, 0)), 0) << "the note in the first plot";
    for (int c = 1; c < 3; ++c)
        EXPECT_EQ(inked(w->plot(c, true)), 0) << "no stale fans, column " << c;

    // A focusing that fails says why and keeps the box.
    for (int i = 1; i <= TheDesign().SurfaceCount; ++i)
        TheDesign().setIndex(1, i, 0);
    find<QLineEdit>(w, "Text1")->setText("41.5");
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    test::Click(w, "Command2");
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(find<QLineEdit>(w, "Text1")->text(), "41.5");
}

// The Newtonian's paraboloid sends every axial ray to its focus: its axial
// fans are rounding noise, which the five-decimal labels write as 0, and so
// is the sagittal fan of its full field (a few millionths of a millimetre).
// Each lies on the axis, on a scale of one unit of the labels' last decimal:
// within half that unit, the axial ones within a pixel. The full field's
// tangential coma keeps the scale of its largest value, at the frame.
TEST_F(RayFanWindow, FansTheLabelsShowAsZeroLieOnTheAxis) {
    test::OpenExample(main, "newtonian_150_f8.vrn");
    FrmRayFan* w = open(true);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->result().has_value());
    const std::vector<QColor> curveColours = {ColorFromRgb(StoredWavelengthColour(TheDesign(), 1)),
                                              QColor(230, 230, 230)};
    for (int column : {0, 2})
        for (bool tangential : {true, false}) {
            SCOPED_TRACE(testing::Message() << "column " << column << " tangential " << tangential);
            const RayFanResult& r = (*w->result())[static_cast<std::size_t>(column)];
            double m = 0;
            for (const RayFan& f : tangential ? r.tangential : r.sagittal)
                for (double v : f.value)
                    m = std::max(m, std::abs(v));
            const bool noise = ReadsAsZero(m, 5);
            ASSERT_EQ(noise, column == 0 || !tangential) << m;
            DrawingSurface* p = w->plot(column, tangential);
            QStringList texts;
            for (const DrawnText& t : p->drawnTexts())
                texts << t.text;
            const std::string shown = texts.join('|').toStdString();
            const std::vector<QPoint> curve =
                test::PixelsOf(*p, curveColours, {-300, 100, 300, -100});
            ASSERT_GT(curve.size(), 100u) << "the curve is drawn";
            // The fan's scale stands this many pixels above the axis.
            const double full = std::abs(p->ToPixels(0, 100).y() - p->ToPixels(0, 0).y());
            const double farthest = test::FarthestFromLine(*p, curve, 0);
            if (noise) {
                EXPECT_TRUE(texts.contains("0.00001")) << shown;
                EXPECT_FALSE(texts.contains("0.00000")) << shown;
                EXPECT_LE(farthest, full / 2 + 1) << "within half a unit";
                if (column == 0) {
                    EXPECT_LE(farthest, 1.0) << "on the axis";
                }
            } else {
                EXPECT_TRUE(texts.contains(QString::fromStdString(FixedText(m, 5)))) << shown;
                EXPECT_TRUE(texts.contains(QString::fromStdString(FixedText(0.7 * m, 5)))) << shown;
                EXPECT_GE(farthest, full - 1.5) << "the largest value at the frame";
            }
        }
    test::SaveScreenshot(w, QStringLiteral("FrmRayFan_newtonian"));
}

} // namespace
} // namespace voran
