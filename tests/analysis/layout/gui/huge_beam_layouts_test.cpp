// A beam half-diameter as large as a number can be (the box takes any
// number) drawn by every window that draws the layout: rays so far off the
// picture that their pixels would overflow are cut where they leave it, and
// the lens is drawn without a fault or a message. Run under the sanitizers,
// a coordinate that is not finite turned into a pixel ends the test.
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "analysis/flat_plot_support.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

TEST(HugeBeamLayouts, TheLensIsDrawnIn2DGhostAndMultiAnalysis) {
    test::Program p;
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    test::Program::retype(p.lens()->findChild<QLineEdit*>("Text1"), QStringLiteral("1e308"));
    QTest::mouseClick(p.lens()->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(TheDesign().EntranceBeamRadius, 1e308);

    struct Case {
        const char* entry;
        const char* window;
    };
    const Case cases[] = {{"MnuAnlLayout", "Frmlayout"},
                          {"MnuAnlGhost", "FrmGhost"},
                          {"MnuAnlMultiAnalisi1", "FrmMultiAnl"}};
    for (const Case& c : cases) {
        test::ScriptedBoxes none; // any message fails the test
        p.chooseMenu("MnuAnl", c.entry);
        QWidget* w = p.main.childWindow(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr) << c.window;
        if (QString::fromLatin1(c.window) == QLatin1String("FrmGhost")) {
            // The ghost of surfaces 2 and 1, with its two beams.
            test::Program::retype(w->findChild<QLineEdit*>("Text1"), QStringLiteral("2"));
            test::Program::retype(w->findChild<QLineEdit*>("Text2"), QStringLiteral("1"));
            QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            QApplication::processEvents();
        }
        auto* picture = w->findChild<DrawingSurface*>("Picture1");
        ASSERT_NE(picture, nullptr) << c.window;
        EXPECT_GT(test::InkedPixels(picture->image()), 100) << c.window << ": the lens outlined";
        EXPECT_TRUE(none.seen().empty()) << c.window;
        test::SaveScreenshot(w, QStringLiteral("huge_beam_%1").arg(c.window));
    }
}

} // namespace
} // namespace voran
