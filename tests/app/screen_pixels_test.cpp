// Pictures in the screen's own pixels. ctest runs this suite at the screen's
// ratio of 1 and again with the toolkit scaling everything by 1.5 and by 2
// (QT_SCALE_FACTOR, as a laptop's display scaling sets it). The spot diagram
// of the shipped Cooke triplet, opened and updated from the main window:
// every picture of the window holds one pixel per pixel of the screen, finer
// than the window's own pixels; its dots, texts and figures are where they
// are at a ratio of 1; its pixels read and written at the window's
// coordinates are those of the same places; a saved bitmap holds the whole
// window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "analysis/program_designs.h"
#include "analysis/spot/gui/spot_window.h"
#include "analysis/wavefront/gui/ronchi_window.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/pixels.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct ScreenPixels : ::testing::Test, test::Program {
    // The screen's pixels per pixel of the windows.
    double ratio() const { return main.windowHandle()->devicePixelRatio(); }

    // The spot diagram of the Cooke triplet at its full field in three
    // colours, the main window of one size at every scaling.
    frmspot* spot() {
        main.resize(1000, 700);
        test::OpenExample(main, "cooke_triplet_50_f5.vrn");
        main.command("MnuAnlSpot")->trigger();
        QApplication::processEvents();
        auto* w = qobject_cast<frmspot*>(main.childWindow("frmspot"));
        if (!w) return nullptr;
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        for (int k : {2, 3})
            QTest::mouseClick(w->wavelengths()->box(k), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
        QApplication::processEvents();
        return w;
    }
};

// The pixel of `image` under the middle of the window's pixel (x, y).
QRgb AtLogical(const QImage& image, int x, int y) {
    const double r = image.devicePixelRatio();
    return image.pixel(static_cast<int>(std::floor((x + 0.5) * r)),
                       static_cast<int>(std::floor((y + 0.5) * r)));
}

// Test the toolkit's scaling itself: ctest sets it for the scaled runs.
TEST_F(ScreenPixels, TheScreenHasTheRatioTheRunAsksFor) {
    EXPECT_DOUBLE_EQ(ratio(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
}

// Every picture of the window: one pixel per pixel of the screen, shown as
// it is; at a ratio above 1 its letters' edges are finer than the window's
// pixels (a picture drawn at the window's size and enlarged has none).
TEST_F(ScreenPixels, EveryPictureOfTheSpotDiagramHoldsTheScreensPixels) {
    frmspot* w = spot();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->spotComputed());
    const double r = ratio();
    const auto pictures = w->findChildren<DrawingSurface*>();
    ASSERT_FALSE(pictures.isEmpty());
    for (DrawingSurface* p : pictures) {
        SCOPED_TRACE(p->objectName().toStdString());
        const QImage& img = p->image();
        EXPECT_DOUBLE_EQ(img.devicePixelRatio(), r);
        EXPECT_EQ(img.size(), QSize(static_cast<int>(std::ceil(p->width() * r - 1e-6)),
                                    static_cast<int>(std::ceil(p->height() * r - 1e-6))));
        // What the screen shows of it is the image pixel for pixel (the
        // screen's pixels that cover the window's, give or take the last).
        const QImage shown = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_LE((QSize(img.width(), img.height()) - shown.size()).width(), 1);
        EXPECT_LE((QSize(img.width(), img.height()) - shown.size()).height(), 1);
        const QRect common(QPoint(0, 0), shown.size().boundedTo(img.size()));
        QImage flat = img.copy(common);
        flat.setDevicePixelRatio(shown.devicePixelRatio());
        EXPECT_EQ(shown.copy(common), flat);
    }
    DrawingSurface* picture = w->picture();
    ASSERT_FALSE(picture->drawnTexts().empty()) << "the spot's scale is written in it";
    if (r == 1) return;
    const QImage& img = picture->image();
    int finer = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int lx = static_cast<int>(std::floor((x + 0.5) / r));
            const int ly = static_cast<int>(std::floor((y + 0.5) / r));
            if (lx < picture->width() && ly < picture->height() &&
                img.pixel(x, y) != AtLogical(img, lx, ly))
                ++finer;
        }
    EXPECT_GT(finer, 100) << "pixels that differ from the middle of their window pixel";
}

// What the spot diagram shows, in the window's pixels: its figures, the
// picture's size, each text it wrote with the box of its letters, and for
// each colour of its dots how many window pixels show it and where.
QStringList SpotSummary(frmspot* w) {
    QStringList lines;
    for (const char* label : {"lblaltezza", "lbldiamrms", "Lblraggitot"})
        lines << QStringLiteral("%1 = %2").arg(QLatin1String(label), test::ControlText(w, label));
    DrawingSurface* p = w->picture();
    lines << QStringLiteral("picture %1 x %2").arg(p->width()).arg(p->height());
    for (const DrawnText& t : p->drawnTexts()) {
        const QRect box = t.box.toAlignedRect();
        lines << QStringLiteral("text \"%1\" at %2, %3 to %4, %5")
                     .arg(t.text)
                     .arg(box.left())
                     .arg(box.top())
                     .arg(box.right())
                     .arg(box.bottom());
    }
    // The letters themselves are finer at a higher ratio: their pixels are
    // left out (the boxes above place them).
    std::vector<QRect> letters;
    for (const DrawnText& t : p->drawnTexts())
        letters.push_back(t.box.toAlignedRect().adjusted(-2, -2, 2, 2));
    std::map<QRgb, std::pair<int, QRect>> colours;
    const QImage& img = p->image();
    const QRgb back = p->BackColor().rgb();
    for (int y = 0; y < p->height(); ++y)
        for (int x = 0; x < p->width(); ++x) {
            const QRgb c = AtLogical(img, x, y);
            if (c == back || std::any_of(letters.begin(), letters.end(),
                                         [&](const QRect& r) { return r.contains(x, y); }))
                continue;
            auto& [count, where] = colours[c];
            ++count;
            where |= QRect(x, y, 1, 1);
        }
    for (const auto& [c, seen] : colours) {
        lines << QStringLiteral("colour %1 %2 %3 %4 %5 %6")
                     .arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                     .arg(seen.first)
                     .arg(seen.second.left())
                     .arg(seen.second.top())
                     .arg(seen.second.right())
                     .arg(seen.second.bottom());
    }
    return lines;
}

// The same window at a ratio of 1, in a child run of this test, is the
// reference: the same figures, picture size, texts in the same places and the
// same dots.
TEST_F(ScreenPixels, TheSpotDiagramShowsWhatItShowsAtARatioOfOne) {
    frmspot* w = spot();
    ASSERT_NE(w, nullptr);
    const QStringList here = SpotSummary(w);
    const QString kMark = QStringLiteral("SUMMARY ");
    if (qEnvironmentVariableIsSet("VORAN_REFERENCE_RUN")) {
        for (const QString& line : here)
            std::printf("%s%s\n", qPrintable(kMark), qPrintable(line));
        return;
    }
    if (ratio() == 1) GTEST_SKIP() << "a ratio of 1 is the reference itself";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    env.insert(QStringLiteral("VORAN_REFERENCE_RUN"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral(
                    "--gtest_filter=ScreenPixels.TheSpotDiagramShowsWhatItShowsAtARatioOfOne")});
    // A guard against a hung child, not a speed check.
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    QStringList reference;
    for (const QString& line : QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n'))
        if (line.startsWith(kMark)) reference << line.mid(kMark.size());
    ASSERT_FALSE(reference.isEmpty());
    // The figures, the picture and the texts exactly; the pixels of each
    // colour where they are at a ratio of 1, give or take what a finer pen
    // rounds differently (the round ends of the wide line, the small circle).
    auto texts = [](const QStringList& all) {
        return all.filter(QRegularExpression(QStringLiteral("^(?!colour )")))
            .join('\n')
            .toStdString();
    };
    EXPECT_EQ(texts(here), texts(reference));
    auto colours = [](const QStringList& all) {
        std::map<QString, std::vector<int>> seen;
        for (const QString& line : all.filter(QRegularExpression(QStringLiteral("^colour ")))) {
            const QStringList f = line.split(' ');
            for (int i = 2; i < f.size(); ++i)
                seen[f[1]].push_back(f[i].toInt());
        }
        return seen;
    };
    const auto got = colours(here), want = colours(reference);
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [colour, figures] : want) {
        SCOPED_TRACE(colour.toStdString());
        ASSERT_EQ(got.count(colour), 1u);
        const std::vector<int>& g = got.at(colour);
        EXPECT_NEAR(g[0], figures[0], 0.03 * figures[0]) << "pixels";
        for (int i = 1; i < 5; ++i)
            EXPECT_NEAR(g[i], figures[i], 1) << "edge " << i;
    }
}

// A pixel read or written at the window's coordinates is the same place's:
// the pixel array has one element per window pixel and reads what the
// screen shows in the middle of each; a written pixel covers the screen's
// pixels of its place, and a point the diagram set reads back as set.
TEST_F(ScreenPixels, PixelsAreReadAndWrittenAtTheWindowsPlaces) {
    frmspot* w = spot();
    ASSERT_NE(w, nullptr);
    DrawingSurface* p = w->picture();
    BitmapPixelArray pixels;
    int depth = 0;
    GetBitmapPixels(*p, pixels, depth);
    ASSERT_EQ(depth, 32);
    ASSERT_EQ(pixels.width(), p->width());
    ASSERT_EQ(pixels.height(), p->height());
    const QImage before = p->image();
    int inked = 0;
    for (int y = 0; y < p->height(); ++y)
        for (int x = 0; x < p->width(); ++x) {
            const BitmapPixel& px = pixels(x, y);
            const QRgb c = qRgb(px.Red, px.Green, px.Blue);
            ASSERT_EQ(c, AtLogical(before, x, y)) << x << ", " << y;
            const QPointF u = p->FromPixels(QPointF(x, y));
            ASSERT_EQ(p->Point(u.x(), u.y()).rgb(), c) << x << ", " << y;
            if (c != p->BackColor().rgb()) ++inked;
        }
    EXPECT_GT(inked, 100) << "the spot is drawn";

    // A red block of three by two window pixels at (10, 20).
    for (int y = 20; y < 22; ++y)
        for (int x = 10; x < 13; ++x)
            pixels(x, y) = {0, 0, 255};
    SetBitmapPixels(*p, depth, pixels);
    const QImage after = p->image();
    const double r = after.devicePixelRatio();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QPoint place(static_cast<int>(std::floor((x + 0.5) / r)),
                               static_cast<int>(std::floor((y + 0.5) / r)));
            if (QRect(10, 20, 3, 2).contains(place)) {
                ASSERT_EQ(after.pixel(x, y), qRgb(255, 0, 0)) << x << ", " << y;
            }
        }
    for (const QPoint& at : {QPoint(9, 20), QPoint(13, 21), QPoint(11, 19), QPoint(11, 22)})
        EXPECT_EQ(AtLogical(after, at.x(), at.y()), AtLogical(before, at.x(), at.y()))
            << at.x() << ", " << at.y();

    // A point set in the diagram's own units reads back as set.
    const double x = p->ScaleLeft() + p->ScaleWidth() * 0.3;
    const double y = p->ScaleTop() + p->ScaleHeight() * 0.7;
    p->PSet(x, y, QColor(0, 128, 0));
    EXPECT_EQ(p->Point(x, y), QColor(0, 128, 0));
}

// The Ronchigram's smoothing works on the window's pixels: the two-pixel
// frame goes black and a uniform 230 reads 225, at every ratio.
TEST_F(ScreenPixels, TheRonchigramSmoothsTheWindowsPixels) {
    test::CommitMirror("-2000", -1, "50");
    main.command("MnuAnlRonchiGram")->trigger();
    QApplication::processEvents();
    auto* w = qobject_cast<FrmRonchi*>(main.childWindow("FrmRonchi"));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->findChild<QCheckBox*>("Check1"), Qt::LeftButton);
    w->findChild<QRadioButton*>("Option8")->click(); // white background
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_NE(w->result(), nullptr);
    const QImage img = w->picture()->image();
    const int width = w->picture()->width(), height = w->picture()->height();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(AtLogical(img, k, height / 2), qRgb(0, 0, 0));
        EXPECT_EQ(AtLogical(img, width - 1 - k, height / 3), qRgb(0, 0, 0));
        EXPECT_EQ(AtLogical(img, width / 2, k), qRgb(0, 0, 0));
        EXPECT_EQ(AtLogical(img, width / 4, height - 1 - k), qRgb(0, 0, 0));
    }
    EXPECT_EQ(AtLogical(img, 2, 2), qRgb(250, 250, 250)) << "white comes out as 250";
    EXPECT_EQ(AtLogical(img, width / 2, height / 2), qRgb(225, 225, 225));
}

// Print and Save as bitmap: the saved picture holds the whole window, in the
// screen's pixels.
TEST_F(ScreenPixels, ASavedBitmapHoldsTheWholeWindow) {
    frmspot* w = spot();
    ASSERT_NE(w, nullptr);
    const QImage saved =
        test::PrintAndSave(w->findChild<QAction*>("Print"), w->findChild<QAction*>("SaveImage"));
    const QSize outer = test::Frame(w)->size();
    EXPECT_GE(saved.width(), outer.width());
    EXPECT_GE(saved.height(), outer.height());
    EXPECT_EQ(saved.size(), (QSizeF(outer) * ratio()).toSize());
}

} // namespace
} // namespace voran
