// The ray-fan window driven from the main window: opened by its menu item
// and its toolbar button on the Cooke triplet, the legend, AutoFocus, a
// focusing that fails and a computation that fails.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/aberrations/gui/ray_fan_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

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

} // namespace
} // namespace voran
