// Fringes and stripes as dense as the shipped designs give them, through the
// interferogram and the Ronchigram windows driven by their buttons: down
// the picture's middle column the fringes cross half brightness as often as
// the wavefront traced finely along that column does, at every grid, or
// the window says why it cannot show them; a picture that shows them is
// drawn from the grid chosen, bit for bit, without a word.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/flat_plot_support.h"
#include "analysis/wavefront/gui/interferogram_window.h"
#include "analysis/wavefront/gui/ronchi_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"
#include "model/sheet_rows.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Rows of the runs of consecutive cells with a ray down column j, first and
// last of each.
template <typename Has> std::vector<std::pair<int, int>> Runs(int n, const Has& has) {
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < n; ++i) {
        if (!has(i)) continue;
        if (runs.empty() || runs.back().second != i - 1)
            runs.push_back({i, i});
        else
            runs.back().second = i;
    }
    return runs;
}

// Fine steps between two cell centres of the window's grid.
constexpr int kFineSteps = 400;

struct DenseFringesWindows : ::testing::Test, test::Program {
    void openExample(const char* file) {
        main.resize(1280, 900);
        test::OpenExample(main, file);
        ASSERT_EQ(TheDesign().DesignFileName, file);
    }
    template <typename W> W* openWindow(const char* command, const char* name) {
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        return qobject_cast<W*>(main.childWindow(QString::fromLatin1(name)));
    }
    static void press(QWidget* w, const char* name) {
        QTest::mouseClick(w->findChild<QAbstractButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
        QApplication::processEvents();
    }
    // The status line's words, which it shows whole.
    static QString status(QWidget* w) {
        auto* l = w->findChild<QLabel*>(QStringLiteral("LblStatus"));
        EXPECT_LE(l->heightForWidth(l->width()), l->height())
            << w->objectName().toStdString() << " cuts \"" << l->text().toStdString() << "\"";
        return l->text();
    }

    // The interferogram window's settings as its boxes stand.
    InterferogramSettings interferogramSettings(QWidget* w) {
        InterferogramSettings s;
        s.imageDistance = Val(test::ControlText(w, "Text1").toStdString());
        s.imageRadius = Val(test::ControlText(w, "Text2").toStdString());
        const FieldAngles a = ReadFieldAngles(TheSheet());
        s.fieldY = a.y * kRadiansPerDegree;
        s.fieldX = a.x * kRadiansPerDegree;
        s.objectHeight = TheDesign().ObjectHeight;
        s.opdPerFringe = Val(test::ControlText(w, "Text3").toStdString());
        return s;
    }

    // Half-brightness crossings down the middle pixel column of the
    // picture, within each run of cells that have a ray.
    static int PictureCrossings(FrmInterferogram* w) {
        const InterferogramResult& r = *w->result();
        const DrawingSurface* p = w->picture();
        const QImage img = p->image();
        const int n = r.sample.size;
        const int x = img.width() / 2;
        const int j = static_cast<int>(std::floor(p->FromImagePixels({x + 0.5, 0}).x()));
        int crossings = 0, lastRow = -2;
        bool lastBright = false;
        for (int y = 0; y < img.height(); ++y) {
            const int i = static_cast<int>(std::floor(p->FromImagePixels({0, y + 0.5}).y()));
            if (i < 0 || i >= n || !r.sample.valid[static_cast<std::size_t>(i * n + j)]) continue;
            const bool bright = qGreen(img.pixel(x, y)) > 127;
            if (lastRow >= i - 1 && bright != lastBright) ++crossings;
            lastRow = i;
            lastBright = bright;
        }
        return crossings;
    }

    // The same of the wavefront itself: traced at kFineSteps points between
    // each two cell centres of that column, the levels at a quarter fringe
    // and three quarters below each whole fringe from the brightest counted
    // between neighbours.
    int FineCrossings(QWidget* w, const InterferogramResult& r) {
        InterferogramSettings s = interferogramSettings(w);
        const int n = r.sample.size;
        const double step = static_cast<float>(s.opdPerFringe);
        const DrawingSurface* p = static_cast<FrmInterferogram*>(w)->picture();
        const int j =
            static_cast<int>(std::floor(p->FromImagePixels({p->image().width() / 2 + 0.5, 0}).x()));
        int crossings = 0;
        for (const auto& [first, last] : Runs(n, [&](int i) {
                 return r.sample.valid[static_cast<std::size_t>(i * n + j)] != 0;
             })) {
            const auto cell = [&](int i) { return static_cast<std::size_t>(i * n + j); };
            WavefrontSettings ws = InterferogramSampling(s);
            ws.gridSize = n;
            const double x = r.sample.x[cell(first)];
            const double y0 = r.sample.y[cell(first)], y1 = r.sample.y[cell(last)];
            const int points = std::max(1, last - first) * kFineSteps + 1;
            for (int k = 0; k < points; ++k)
                ws.points.push_back({x, y0 + (y1 - y0) * k / (points - 1)});
            const WavefrontSample fine = SampleWavefront(TheDesign(), ws);
            // The cells are the fine trace's own points.
            EXPECT_NEAR(fine.opd.front(), r.sample.opd[cell(first)], 1e-12);
            double lastLevel = NAN;
            for (std::size_t k = 0; k < fine.opd.size(); ++k) {
                if (!fine.valid[k]) continue;
                const double level =
                    std::floor((r.tiltedMax - fine.opd[k] / fine.wavelengthMm) / (step / 2) - 0.5);
                if (!std::isnan(lastLevel))
                    crossings += static_cast<int>(std::fabs(level - lastLevel));
                lastLevel = level;
            }
        }
        return crossings;
    }
};

struct GridOption {
    const char* option;
    const char* caption;
};
constexpr GridOption kGrids[] = {
    {"Option7", "32x32"}, {"Option8", "64x64"}, {"Option9", "128x128"}, {"Option10", "256x256"}};

// The Schmidt camera at its 2 degrees (some 56 fringes down the middle)
// and the Cooke triplet at its 15 (some 11): on a grid too coarse for its
// fringes the window draws them from the grid that shows them and names
// it; the fringes drawn are the wavefront's.
TEST_F(DenseFringesWindows, TheInterferogramShowsTheWavefrontsFringesAtEveryGrid) {
    for (const char* example : {"schmidt_camera_200_f2.vrn", "cooke_triplet_50_f5.vrn"}) {
        openExample(example);
        auto* w = openWindow<FrmInterferogram>("MnuAnlInterferogram", "FrmInterferogram");
        ASSERT_NE(w, nullptr);
        for (const GridOption& g : kGrids) {
            SCOPED_TRACE(std::string(example) + " " + g.caption);
            press(w, g.option);
            press(w, "CmdInterF");
            const InterferogramResult* r = w->result();
            const QString words = status(w);
            if (!r) {
                EXPECT_TRUE(words.startsWith("No grid up to 256x256 shows these fringes"))
                    << words.toStdString();
                continue;
            }
            const int chosen = std::atoi(g.caption);
            EXPECT_GE(r->sample.size, chosen);
            EXPECT_EQ(words, r->sample.size == chosen
                                 ? QString()
                                 : QStringLiteral("Shown from the %1x%1 grid: %2 is too small for "
                                                  "these fringes.")
                                       .arg(r->sample.size)
                                       .arg(QLatin1String(g.caption)));
            const int shown = PictureCrossings(w);
            const int fine = FineCrossings(w, *r);
            EXPECT_EQ(shown, fine) << "half-brightness crossings down the middle";
            // The readouts are the chosen grid's, as the wavefront map gives them.
            InterferogramSettings chosenGrid = interferogramSettings(w);
            chosenGrid.gridSize = chosen;
            const WavefrontStats st = ComputeWavefrontStats(
                SampleWavefront(TheDesign(), InterferogramSampling(chosenGrid)));
            EXPECT_EQ(test::ControlText(w, "Label6"), QString::fromStdString(FixedText(st.pv, 4)));
            EXPECT_EQ(test::ControlText(w, "Label8"), QString::fromStdString(FixedText(st.rms, 4)));
        }
        w->Exit_Click();
        QApplication::processEvents();
    }
}

// The Newtonian at its field, 4.5 fringes: every grid shows them, and the
// picture is the chosen grid's, as drawn from it directly.
TEST_F(DenseFringesWindows, FringesEveryGridShowsAreDrawnFromTheChosenGrid) {
    openExample("newtonian_150_f8.vrn");
    auto* w = openWindow<FrmInterferogram>("MnuAnlInterferogram", "FrmInterferogram");
    ASSERT_NE(w, nullptr);
    for (const GridOption& g : kGrids) {
        SCOPED_TRACE(g.caption);
        press(w, g.option);
        press(w, "CmdInterF");
        const InterferogramResult* r = w->result();
        ASSERT_NE(r, nullptr) << status(w).toStdString();
        EXPECT_EQ(status(w), QString());
        InterferogramSettings s = interferogramSettings(w);
        s.gridSize = std::atoi(g.caption);
        InterferogramResult direct;
        SampleWavefront(TheDesign(), InterferogramSampling(s), direct.sample);
        ComputeFringes(direct.sample, s.opdPerFringe, 0, 0, direct);
        EXPECT_EQ(r->sample.size, s.gridSize);
        const QImage drawn = w->picture()->image();
        PaintFringes(w->picture(), direct, FringeColourMode::Grey);
        EXPECT_TRUE(drawn == w->picture()->image());
        EXPECT_EQ(PictureCrossings(w), FineCrossings(w, *r));
    }
}

// A test plate tilted by 300 fringes: no grid up to 256x256 shows them; the
// window says what to change, keeps the wavefront's readouts and draws no
// false fringes.
TEST_F(DenseFringesWindows, FringesNoGridShowsAreRefusedWithWhatToChange) {
    openExample("newtonian_150_f8.vrn");
    auto* w = openWindow<FrmInterferogram>("MnuAnlInterferogram", "FrmInterferogram");
    ASSERT_NE(w, nullptr);
    press(w, "CmdInterF");
    ASSERT_NE(w->result(), nullptr);
    const QString pv = test::ControlText(w, "Label6");
    retype(w->findChild<QLineEdit*>(QStringLiteral("Text4")), QStringLiteral("300"));
    press(w, "CmdInterF");
    EXPECT_EQ(w->result(), nullptr);
    EXPECT_EQ(status(w), "No grid up to 256x256 shows these fringes: set a larger OPD per "
                         "Fringe or less tilt.");
    EXPECT_EQ(test::ControlText(w, "Label6"), pv);
    const QImage img = w->picture()->image();
    EXPECT_EQ(test::CountPixels(img, qRgb(255, 255, 255)), img.width() * img.height());
}

// The Schmidt camera on axis with the grating 10 mm inside focus at 10
// lines per mm, the slider at its low end: the stripes across the middle
// row are those of the landings traced finely along it.
TEST_F(DenseFringesWindows, TheRonchigramShowsTheLandingsStripesAtItsLowestDensity) {
    openExample("schmidt_camera_200_f2.vrn");
    auto* w = openWindow<FrmRonchi>("MnuAnlRonchiGram", "FrmRonchi");
    ASSERT_NE(w, nullptr);
    const Design& d = TheDesign();
    retype(w->findChild<QLineEdit*>(QStringLiteral("Txtbflattuale")),
           QString::fromStdString(FixedText(d.ReferenceBfl - 10, 3)));
    auto* slider = w->findChild<QSlider*>(QStringLiteral("Slider1"));
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Home);
    ASSERT_EQ(slider->value(), 30);
    press(w, "Command1");
    const RonchigramResult* r = w->result();
    ASSERT_NE(r, nullptr) << status(w).toStdString();
    const int n = r->size;
    const QString words = status(w);
    if (n == 60)
        EXPECT_EQ(words, QString());
    else
        EXPECT_EQ(words, QStringLiteral("Shown from the %1x%1 grid: 60x60 is too small for these "
                                        "stripes.")
                             .arg(n));
    // The middle row: stripe changes between neighbouring cells with a ray.
    const int row = n / 2;
    const auto at = [&](int j) { return r->cells[static_cast<std::size_t>(row * n + j)]; };
    const auto striped = [&](int j) {
        return at(j) == RonchiCell::Even || at(j) == RonchiCell::Odd;
    };
    int shown = 0, fine = 0;
    Kernel k(d);
    k.UseIndexSlot(1, true);
    RayTraceOptions opt;
    opt.imageDistance = r->grating;
    opt.axialObject = true;
    opt.objectHeight = d.ObjectHeight;
    opt.vignetting = true;
    opt.stopAtClip = true;
    const double width = r->stripeWidth;
    for (const auto& [first, last] : Runs(n, striped)) {
        for (int j = first; j < last; ++j)
            shown += at(j) != at(j + 1);
        const SquareGrid grid = SquarePupilGrid(r->radius, n);
        const double y = grid.RowY(row);
        const double x0 = grid.columnX[static_cast<std::size_t>(first)];
        const double x1 = grid.columnX[static_cast<std::size_t>(last)];
        const int points = std::max(1, last - first) * kFineSteps + 1;
        double lastStripe = NAN;
        for (int m = 0; m < points; ++m) {
            k.TraceRayToImage(x0 + (x1 - x0) * m / (points - 1), y, opt);
            if (k.RayVignetted > 0) continue;
            const double stripe = std::floor((std::fabs(k.RayX - r->chiefX) - width / 2) / width);
            if (!std::isnan(lastStripe)) fine += static_cast<int>(std::fabs(stripe - lastStripe));
            lastStripe = stripe;
        }
    }
    EXPECT_EQ(shown, fine) << "stripe edges across the middle row";

    // Four times the lines: no density the slider offers shows them.
    retype(w->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("40"));
    press(w, "Command1");
    EXPECT_EQ(w->result(), nullptr);
    EXPECT_EQ(status(w), "No grid up to 280x280 shows these stripes: set a lower frequency or the "
                         "grating nearer focus.");
}

} // namespace
} // namespace voran
