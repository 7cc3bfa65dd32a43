// The RMS spot-size window opened through each of its three menu items on a
// committed Cooke triplet.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/spot/gui/rms_window.h"
#include "app/main_window.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct RmsFixture : ::testing::Test, test::Program {
    FrmRMS* open(const char* command) {
        main.command(QString::fromLatin1(command))->trigger();
        return qobject_cast<FrmRMS*>(main.childWindow("FrmRMS"));
    }
    template <typename W = QWidget> static W* find(FrmRMS* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static bool shown(FrmRMS* w, const char* name) { return find(w, name)->isVisibleTo(w); }
    // What the window does each time it becomes the active child window.
    static void activate(FrmRMS* w) { test::BringToFront(w); }
    // Pixels of the plot's red curve.
    static int redPixels(FrmRMS* w) {
        const QImage img = w->picture()->image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        return n;
    }
};

TEST_F(RmsFixture, EachMenuItemOpensItsModeAndItsSweepDraws) {
    test::CommitCookeTriplet();
    struct Mode {
        const char* command;
        const char* button;
        bool defocus, limits, boxes;
    };
    const Mode modes[] = {{"MnuRMSFocus", "CmdRMSfocus", true, false, true},
                          {"MnuRMSField", "CmdRMSfield", false, false, true},
                          {"MnuRMSWL", "CmdRMSwl", false, true, false}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.command);
        FrmRMS* w = open(m.command);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "RMS Spot size Versus ....");
        for (const char* b : {"CmdRMSfocus", "CmdRMSfield", "CmdRMSwl"}) {
            EXPECT_TRUE(shown(w, b));
            EXPECT_EQ(find(w, b)->isEnabled(), std::string(b) == m.button) << b;
        }
        EXPECT_EQ(shown(w, "Text3"), m.defocus);
        EXPECT_EQ(shown(w, "Label4"), m.defocus);
        EXPECT_EQ(shown(w, "Text5"), m.limits);
        EXPECT_EQ(shown(w, "Text6"), m.limits);
        EXPECT_EQ(shown(w, "Check_e"), m.boxes);
        EXPECT_TRUE(shown(w, "Text7")) << "an object at infinity";
        EXPECT_EQ(find<QLabel>(w, "Label2")->text(),
                  QString::fromStdString(LabelText(TheDesign().ReferenceBfl, 4)));
        if (m.limits) {
            EXPECT_EQ(find<QLineEdit>(w, "Text5")->text(), " .4861");
            EXPECT_EQ(find<QLineEdit>(w, "Text6")->text(), " .6563");
        }
        if (std::string(m.command) == "MnuRMSField") {
            EXPECT_EQ(find<QLineEdit>(w, "Text2")->text(), "10") << "the lens data's Y angle";
        }
        EXPECT_EQ(w->result(), nullptr);
        QTest::mouseClick(find<QPushButton>(w, m.button), Qt::LeftButton);
        ASSERT_NE(w->result(), nullptr);
        EXPECT_GT(w->result()->plotMax, 0);
        EXPECT_GT(redPixels(w), 50) << "the curve is drawn";
        test::SaveScreenshot(w, QStringLiteral("rms_%1").arg(m.button));
    }
}

// The Airy line stands at the Airy radius, 1.22 lambda N, where that lies
// inside the frame (up to 1.3 times the scale), and "Airy size" beside its
// right end; over spots far larger than the Airy disc (a sphere at f/4, 5
// degrees off axis) the line runs along the axis and its name stands on the
// axis, clear of the values under it; over spots far smaller than the Airy
// disc (a paraboloid a tenth of a degree off axis) the line would lie above
// the frame, and neither it nor its name is drawn.
TEST_F(RmsFixture, AirySizeIsNamedOnlyWhereItsLineIsDrawn) {
    const struct {
        const char* name;
        void (*commit)();
        const char* command;
        const char* button;
        const char* field; // typed into the half-field box, or nullptr
        double lambda, focalRatio;
        bool drawn;
    } cases[] = {
        {"triplet through focus", [] { test::CommitCookeTriplet(); }, "MnuRMSFocus", "CmdRMSfocus",
         nullptr, 0.58756, 5, true},
        {"sphere at f4 over 5 degrees", [] { test::CommitMirror("-400", 0, "25"); }, "MnuRMSField",
         "CmdRMSfield", "5", 0.58756, 4, true},
        {"paraboloid over 0.1 degrees", [] { test::CommitMirror("-1000", -1, "50"); },
         "MnuRMSField", "CmdRMSfield", "0.1", 0.58756, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.commit();
        FrmRMS* w = open(c.command);
        ASSERT_NE(w, nullptr);
        if (c.field) {
            auto* box = find<QLineEdit>(w, "Text2");
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.field));
        }
        QTest::mouseClick(find<QPushButton>(w, c.button), Qt::LeftButton);
        ASSERT_NE(w->result(), nullptr);
        const double airy = w->result()->airyFirst, m = w->result()->plotMax;
        EXPECT_NEAR(airy, 1.22 * c.lambda / 1000 * c.focalRatio, 0.00005);
        EXPECT_EQ(airy <= 1.3 * m, c.drawn) << airy << " against " << m;
        const DrawingSurface& p = *w->picture();
        EXPECT_EQ(test::CountPixels(p.image(), qRgb(192, 192, 192)) > 50, c.drawn) << "the line";
        const DrawnText* name = test::DrawnTextNamed(p, QStringLiteral("Airy size"));
        ASSERT_EQ(name != nullptr, c.drawn);
        if (c.drawn) { // beside the line's right end, at its height or standing on the axis
            const QPointF end = p.ToPixels(9, airy);
            const double axis = p.ToPixels(9, 0).y();
            EXPECT_NEAR(name->box.left(), end.x(), 8);
            EXPECT_NEAR(name->box.center().y(), std::min(end.y(), axis - name->box.height() / 2),
                        2);
            for (const DrawnText& t : DrawnTextLog::Of(w->picture()).texts()) {
                if (&t == name) continue;
                EXPECT_FALSE(t.box.intersects(name->box)) << t.text.toStdString();
            }
        }
        test::SaveScreenshot(
            w, QStringLiteral("rms_airy_%1").arg(QString::fromLatin1(c.name).replace(' ', '_')));
    }
}

TEST_F(RmsFixture, AutoFocusSweepsAgainOnlyAfterAFocusing) {
    test::CommitCookeTriplet();
    FrmRMS* w = open("MnuRMSFocus");
    auto* bfl = find<QLineEdit>(w, "Text1");
    QTest::mouseClick(find<QPushButton>(w, "Command1"), Qt::LeftButton);
    ASSERT_NE(w->result(), nullptr);
    EXPECT_NE(Val(bfl->text().toStdString()), RoundDecimals(TheDesign().ReferenceBfl, 4))
        << "focused";
    EXPECT_EQ(w->result()->actualBfl, Val(bfl->text().toStdString()))
        << "the sweep centred on the new focus";

    // No slot checked: the focusing fails, says so, and leaves box and plot.
    const QString focused = bfl->text();
    const QImage plot = w->picture()->image();
    find<QCheckBox>(w, "Check_e")->setChecked(false);
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(find<QPushButton>(w, "Command1"), Qt::LeftButton);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("ERROR! check data"));
    EXPECT_EQ(bfl->text(), focused);
    EXPECT_EQ(w->picture()->image(), plot);
}

// A typed limit lasts until the window is next activated: a message box or
// another program taking the focus is no activation, going to the lens data
// and back is one, and it puts the design's limits back.
TEST_F(RmsFixture, EveryActivationPutsTheDesignsLimitsBackOverTypedOnes) {
    test::CommitCookeTriplet();
    FrmRMS* w = open("MnuRMSWL");
    auto* shortest = find<QLineEdit>(w, "Text5");
    const QString designs = shortest->text();
    ASSERT_EQ(designs, " .4861");
    QTest::mouseClick(shortest, Qt::LeftButton);
    shortest->selectAll();
    QTest::keyClicks(shortest, QStringLiteral("0.5"));
    ASSERT_EQ(shortest->text(), "0.5");
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        w->Help_Click();
        ASSERT_EQ(boxes.seen().size(), 1u);
    }
    test::BringMainWindowBack(w);
    EXPECT_EQ(shortest->text(), "0.5") << "no activation";

    auto clickInto = [](QWidget* window) {
        QTest::mouseClick(window, Qt::LeftButton);
        QApplication::processEvents();
    };
    clickInto(lens());
    ASSERT_EQ(main.mdiArea()->activeSubWindow()->widget(), lens());
    clickInto(w);
    ASSERT_EQ(main.mdiArea()->activeSubWindow()->widget(), w);
    EXPECT_EQ(shortest->text(), designs);

    TheDesign().Wavelength[2] = 0.40f;
    activate(w);
    EXPECT_EQ(shortest->text(), " .4") << "the design's shortest changed";
}

TEST_F(RmsFixture, AFailedSweepSaysSoAndHelpIsItsMessage) {
    test::CommitCookeTriplet();
    FrmRMS* w = open("MnuRMSField");
    find<QCheckBox>(w, "Check_e")->setChecked(false);
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        QTest::mouseClick(find<QPushButton>(w, "CmdRMSfield"), Qt::LeftButton);
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "ERROR! check data");
        EXPECT_EQ(w->result(), nullptr);
    }
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    w->Help_Click();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "RMS spot size versus.....");
    EXPECT_EQ(boxes.seen()[0].prompt.count('\n'), 10);
    EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("RMS ....versus FOCUS\n"));
}

} // namespace
} // namespace voran
