// The geometric encircled-energy window opened from the menu on real designs.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "analysis/flat_plot_support.h"
#include "analysis/program_designs.h"
#include "analysis/spot/gui/encircled_energy_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::CommitCookeTriplet;
using test::CommitMirror;

// The pixels of `image` in `colour`.
int Count(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

struct EepFixture : ::testing::Test, test::Program {
    EepFixture() { main.resize(1280, 800); } // room for the whole window
    Frmeep* open() {
        main.command("MnuAnlEEPGeo")->trigger();
        return qobject_cast<Frmeep*>(main.childWindow("Frmeep"));
    }
    static void update(Frmeep* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
};

TEST_F(EepFixture, OpensFromTheMenuWithItsControls) {
    CommitCookeTriplet();
    Frmeep* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Geometrical Encircled Energy Plot  (2D Energy Distribution)");
    for (const char* name : {"Comboraggi", "ComboField", "Txtrcpf", "Txtbflattuale", "Lbl_bflrif",
                             "Check_e", "Check_h", "Option1", "Option2", "Command1", "Command2",
                             "Picture1", "Picture2", "Label2", "Label7", "Label12", "ProgressBar1"})
        EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w->findChild<QComboBox*>("Comboraggi")->currentText(), "832");
    EXPECT_EQ(w->findChild<QComboBox*>("ComboField")->currentText(), "On-axis");
    EXPECT_TRUE(w->findChild<QRadioButton*>("Option1")->isChecked());
    EXPECT_EQ(test::ControlText(w, "Txtbflattuale"),
              QString::fromStdString(LabelText(TheDesign().ReferenceBfl, 3)));
    EXPECT_EQ(test::ControlText(w, "Label7"), "Radius---% Energy");
    EXPECT_TRUE(w->tableRows().isEmpty()) << "nothing computed on opening";
    EXPECT_EQ(w->findChild<QAction*>("SaveImage")->text(), "&Save as bmp");
    EXPECT_TRUE(w->findChild<QAction*>("Help")->isEnabled());
}

// A paraboloid focuses a point to a point: every share 100.0, the circles
// spread over the Airy radius.
TEST_F(EepFixture, AParaboloidOnAxisHoldsEveryRayInEveryCircle) {
    CommitMirror("-2000", -1, "100");
    Frmeep* w = open();
    update(w);
    ASSERT_TRUE(w->result().computed);
    EXPECT_TRUE(w->result().pointImage);
    ASSERT_EQ(w->tableRows().size(), 20);
    const float step = static_cast<float>(TheDesign().AiryRadius / 20);
    EXPECT_EQ(w->tableRows().front(), QString::fromStdString(FixedText(step, 4)) + " 100.0");
    for (const QString& row : w->tableRows())
        EXPECT_TRUE(row.endsWith(" 100.0")) << row.toStdString();
    EXPECT_EQ(w->windowTitle(), "Encircled Energy Plot");
    EXPECT_EQ(test::ControlText(w, "Label2"), "Distance from Chief Ray");
    EXPECT_GT(Count(w->plot()->image(), QColor(0, 0, 255)), 100) << "the curve is drawn";
}

TEST_F(EepFixture, ASphereAboutTheChiefRayAndTheCentroid) {
    CommitMirror("-1000", 0, "50");
    Frmeep* w = open();
    update(w);
    const EncircledEnergyResult& r = w->result();
    ASSERT_TRUE(r.computed);
    EXPECT_FALSE(r.pointImage);
    // Spherical aberration of an f/10 sphere at its paraxial focus: the
    // marginal ray lands h^3 / (2 R^2) = 0.0625 mm off the axis, near enough.
    EXPECT_NEAR(r.rMax, 50.0 * 50 * 50 / (2 * 1000.0 * 1000), 0.002);
    ASSERT_EQ(w->tableRows().size(), 20);
    double previous = 0;
    for (int k = 0; k < 20; ++k) {
        const QStringList cells = w->tableRows()[k].split(' ');
        EXPECT_EQ(cells[0],
                  QString::fromStdString(FixedText(r.radii[static_cast<std::size_t>(k)], 4)));
        const double share = cells[1].toDouble();
        EXPECT_GE(share, previous) << "row " << k;
        previous = share;
    }
    EXPECT_GT(previous, 95);
    EXPECT_GT(Count(w->plot()->image(), QColor(255, 0, 0)), 50) << "the Airy mark";
    test::SaveScreenshot(w, "eep_sphere_chief_ray");

    QTest::mouseClick(w->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
    update(w);
    EXPECT_EQ(test::ControlText(w, "Label2"), "Distance from Centroid");
    EXPECT_EQ(w->result().referenceX, 0) << "a centred spot's centroid lies on x = 0";
    EXPECT_NEAR(w->result().referenceY, 0, 1e-6) << "the pupil is symmetric in y";
}

// The Airy mark stands at 1.22 lambda N along the radius axis, which ends
// at the largest distance: over a spot wider than the Airy disc (a sphere's
// spherical aberration) it falls inside the plot with its name over it;
// under one narrower (the achromat at its focus) it lies beyond the
// picture's right edge, and so its name is not written either.
TEST_F(EepFixture, TheAiryRadiusIsNamedOnlyWhereItsMarkStands) {
    const struct {
        const char* name;
        std::function<void(EepFixture&)> load;
        double lambda, focalRatio; // um, of slot 1; nominal
        bool marked;
    } cases[] = {
        {"sphere", [](EepFixture&) { CommitMirror("-1000", 0, "50"); }, 0.58756, 5, true},
        {"achromat", [](EepFixture& f) { test::OpenExample(f.main, "achromat_100_f8.vrn"); },
         0.54607, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.load(*this);
        const Design& d = TheDesign();
        const double N = std::fabs(d.FocalLength) / (2 * d.EntranceBeamRadius);
        EXPECT_NEAR(N, c.focalRatio, 0.03);
        // The diameter kept to 4 decimals, then its half.
        EXPECT_NEAR(d.AiryRadius, 1.22 * c.lambda / 1000 * N, 0.0001);
        Frmeep* w = open();
        ASSERT_NE(w, nullptr);
        update(w);
        const EncircledEnergyResult& r = w->result();
        ASSERT_TRUE(r.computed);
        const DrawingSurface& p = *w->plot();
        const QPointF mark = p.ToPixels(d.AiryRadius / r.rMax * 400 + 100, 400);
        const QRectF picture(0, 0, p.width(), p.height());
        EXPECT_EQ(picture.contains(mark), c.marked) << mark.x() << " in " << p.width();
        EXPECT_EQ(Count(p.image(), QColor(255, 0, 0)) > 50, c.marked) << "the mark";
        const DrawnText* name = test::DrawnTextNamed(p, QStringLiteral("Airy radius"));
        ASSERT_EQ(name != nullptr, c.marked);
        if (c.marked) { // centred over the mark, standing on the frame's top
            EXPECT_NEAR(name->box.center().x(), mark.x(), 1.5);
            EXPECT_LE(name->box.bottom(), mark.y());
            EXPECT_GT(name->box.bottom(), mark.y() - 4);
        }
        test::SaveScreenshot(w, QStringLiteral("eep_geometric_%1").arg(c.name));
    }
}

TEST_F(EepFixture, ARayTraceErrorKeepsThePlotAndTheTable) {
    CommitCookeTriplet();
    Frmeep* w = open();
    update(w);
    const QImage plot = w->plot()->image(), table = w->table()->image();
    const QStringList rows = w->tableRows();
    // A beam far wider than the lens: the marginal rays miss the first surface.
    TheDesign().EntranceBeamRadius = 40;
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    update(w);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "ERROR! ");
    EXPECT_EQ(w->plot()->image(), plot);
    EXPECT_EQ(w->table()->image(), table);
    EXPECT_EQ(w->tableRows(), rows);
}

} // namespace
} // namespace voran
