// The Ronchigram window opened from the menu and driven through its
// controls: its defaults, a perfect focus in one colour on either
// background, the stripes of a sphere and a paraboloid, the smoothing with
// its black frame, the caption coordinates, a square picture after a
// resize, a maximise and a restore, a refused frequency, print, save and
// help.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/wavefront/gui/ronchi_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct RonchiWindow : ::testing::Test, test::Program {
    FrmRonchi* open() {
        main.command("MnuAnlRonchiGram")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmRonchi*>(main.childWindow("FrmRonchi"));
    }
    template <typename W = QWidget> static W* find(QWidget* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static void update(FrmRonchi* w) {
        QTest::mouseClick(find<QPushButton>(w, "Command1"), Qt::LeftButton);
    }
    // Pixels of the picture within `fraction` of the pupil radius of its centre.
    static std::map<QRgb, int> CentreColours(const QImage& img, double fraction) {
        std::map<QRgb, int> seen;
        const double r = img.width() / 2.2 * fraction; // the pupil fills 1/1.1 of the picture
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (std::hypot(x + 0.5 - img.width() / 2.0, y + 0.5 - img.height() / 2.0) < r)
                    ++seen[img.pixel(x, y)];
        return seen;
    }
};

TEST_F(RonchiWindow, OpensWithItsDefaults) {
    test::CommitMirror("-2000", -1, "50");
    FrmRonchi* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "RonchiGram Simulation");
    for (const char* name : {"Option1", "Option6", "Option7", "Option8", "Option9", "Option10",
                             "Text1", "Slider1", "Txtbflattuale", "Lbl_bflrif", "Check1",
                             "Command1", "ProgressBar1", "Picture1", "picResult"})
        EXPECT_NE(find(w, name), nullptr) << name;
    EXPECT_EQ(test::ControlText(w, "Text1"), "10");
    auto* slider = find<QSlider>(w, "Slider1");
    EXPECT_EQ(slider->value(), 80);
    EXPECT_EQ(slider->minimum(), 30);
    EXPECT_EQ(slider->maximum(), 140);
    EXPECT_EQ(slider->pageStep(), 5);
    EXPECT_EQ(test::ControlText(w, "Txtbflattuale"), "-1000.000");
    EXPECT_TRUE(find<QRadioButton>(w, "Option9")->isChecked()) << "Bright";
    EXPECT_TRUE(find<QRadioButton>(w, "Option7")->isChecked()) << "Black";
    EXPECT_FALSE(find<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    EXPECT_EQ(w->result(), nullptr) << "nothing computed on opening";
}

// A paraboloid with the grating in its focus: one colour B over the pupil,
// light grey with a bright centre, black with a dark one; the circle and
// the corners show the background.
TEST_F(RonchiWindow, APerfectFocusIsOneColourOnEitherBackground) {
    test::CommitMirror("-2000", -1, "50");
    FrmRonchi* w = open();
    struct Case {
        const char* centre;
        const char* background;
        QRgb inside, corner;
    };
    for (const Case& c : {Case{"Option9", "Option7", qRgb(230, 230, 230), qRgb(0, 0, 0)},
                          Case{"Option10", "Option8", qRgb(0, 0, 0), qRgb(255, 255, 255)}}) {
        find<QRadioButton>(w, c.centre)->click();
        find<QRadioButton>(w, c.background)->click();
        update(w);
        ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
        const QImage img = w->picture()->image();
        const auto colours = CentreColours(img, 0.95);
        ASSERT_EQ(colours.size(), 1u) << c.centre;
        EXPECT_EQ(colours.begin()->first, c.inside) << c.centre;
        EXPECT_EQ(img.pixel(2, 2), c.corner) << c.centre;
        EXPECT_TRUE(find<QPushButton>(w, "Command1")->isEnabled());
        EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    }
}

// Out of focus: a paraboloid's stripes are straight, a sphere's bend. The
// pictures of both, with and without smoothing.
TEST_F(RonchiWindow, StripesOfASphereAndAParaboloid) {
    main.resize(1280, 900);
    struct Case {
        double conic;
        const char* name;
    };
    for (const Case& c : {Case{-1, "paraboloid"}, Case{0, "sphere"}}) {
        test::CommitMirror("-400", c.conic, "50"); // f/4
        FrmRonchi* w = open();
        // 3 mm inside focus, 2 lines per mm.
        find<QLineEdit>(w, "Txtbflattuale")->setText("-197");
        find<QLineEdit>(w, "Text1")->setText("2");
        find<QSlider>(w, "Slider1")->setValue(140);
        update(w);
        ASSERT_NE(w->result(), nullptr) << c.name;
        const RonchigramResult& r = *w->result();
        EXPECT_EQ(r.size, 280);
        // A column's cells agree for the paraboloid; for the sphere the
        // outer zones focus shorter and bend the stripes.
        const auto n = static_cast<std::size_t>(r.size);
        int bent = 0;
        for (std::size_t j = 0; j < n; ++j) {
            RonchiCell seen = RonchiCell::Outside;
            for (std::size_t i = 0; i < n; ++i) {
                const RonchiCell cell = r.cells[i * n + j];
                if (cell == RonchiCell::Outside) continue;
                if (seen != RonchiCell::Outside && cell != seen) {
                    ++bent;
                    break;
                }
                seen = cell;
            }
        }
        if (c.conic == -1) {
            EXPECT_LT(bent, static_cast<int>(n) / 20) << c.name;
        } else {
            EXPECT_GT(bent, static_cast<int>(n) / 4) << c.name;
        }
        test::SaveScreenshot(w, QStringLiteral("FrmRonchi_%1").arg(QLatin1String(c.name)));
        find<QCheckBox>(w, "Check1")->setChecked(true);
        update(w);
        test::SaveScreenshot(w, QStringLiteral("FrmRonchi_%1_smoothed").arg(QLatin1String(c.name)));
        w->Exit_Click();
        QApplication::processEvents();
    }
}

// Smoothing: the two-pixel frame goes black and a uniform 230 reads 225.
TEST_F(RonchiWindow, SmoothingDarkensByTheRoundingAndFramesInBlack) {
    test::CommitMirror("-2000", -1, "50");
    FrmRonchi* w = open();
    find<QCheckBox>(w, "Check1")->setChecked(true);
    find<QRadioButton>(w, "Option8")->click(); // white background
    update(w);
    ASSERT_NE(w->result(), nullptr);
    const QImage img = w->picture()->image();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(img.pixel(k, img.height() / 2), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(img.width() - 1 - k, img.height() / 3), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(img.width() / 2, k), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(img.width() / 4, img.height() - 1 - k), qRgb(0, 0, 0));
    }
    EXPECT_EQ(img.pixel(2, 2), qRgb(250, 250, 250)) << "white comes out as 250";
    const auto colours = CentreColours(img, 0.9);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours.begin()->first, qRgb(225, 225, 225));
}

TEST_F(RonchiWindow, CaptionShowsThePointerInPupilMillimetres) {
    test::CommitMirror("-2000", -1, "50");
    FrmRonchi* w = open();
    update(w);
    DrawingSurface* p = w->picture();
    auto move = [](QWidget* target, QPointF at) {
        QMouseEvent e(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    // The pixel at the middle of the picture is the pupil centre.
    move(p, QPointF(p->width() / 2.0, p->height() / 2.0));
    EXPECT_EQ(w->windowTitle(), "Ronchi-Gram Simulation           X:  0.00   Y:  0.00");
    move(p, QPointF(p->width() - 1, 0));
    EXPECT_TRUE(w->windowTitle().endsWith(
        QStringLiteral("X:  %1   Y:  %2")
            .arg(QString::fromStdString(FixedText(p->FromPixels({p->width() - 1.0, 0}).x(), 2)))
            .arg(QString::fromStdString(FixedText(p->FromPixels({0, 0}).y(), 2)))))
        << w->windowTitle().toStdString();
    w->Picture1_MouseMove(25.004, -12.5);
    EXPECT_EQ(w->windowTitle(), "Ronchi-Gram Simulation           X:  25.00   Y:  -12.50");
    move(p->parentWidget(), QPointF(5, 5));
    EXPECT_EQ(w->windowTitle(), "Ronchi-Gram  Simulation ");
}

TEST_F(RonchiWindow, ResizingKeepsThePictureSquare) {
    test::CommitMirror("-2000", -1, "50");
    FrmRonchi* w = open();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    for (QSize s : {QSize(900, 400), QSize(500, 700), QSize(760, 480)}) {
        sub->resize(s);
        QApplication::processEvents();
        EXPECT_EQ(w->picture()->width(), w->picture()->height()) << s.width() << "x" << s.height();
    }
}

// Maximised, the picture grows square around the drawing as it was; back at
// its size, after a restore or a restore from minimised, it shows the disc
// in its middle again.
TEST_F(RonchiWindow, MaximiseAndRestoreKeepTheDiscInTheMiddle) {
    main.resize(1200, 900);
    test::CommitMirror("-2000", -1, "50");
    FrmRonchi* w = open();
    update(w);
    ASSERT_NE(w->result(), nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    DrawingSurface* p = w->picture();
    const QSize drawn = p->size();
    ASSERT_EQ(drawn.width(), drawn.height());
    // How far the middle of what is drawn lies from the middle of the picture.
    auto offCentre = [p] {
        const QImage img = p->image();
        QRect ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != img.pixel(0, 0)) ink |= QRect(x, y, 1, 1);
        const QPointF d = QRectF(ink).center() - QRectF(img.rect()).center();
        return std::max(std::abs(d.x()), std::abs(d.y()));
    };
    EXPECT_LE(offCentre(), 1.0) << "as drawn";
    sub->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(p->width(), p->height()) << "maximised";
    EXPECT_GT(p->width(), drawn.width()) << "maximised";
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(p->size(), drawn) << "restored";
    EXPECT_LE(offCentre(), 1.0) << "restored";
    sub->showMinimized();
    QApplication::processEvents();
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(p->size(), drawn) << "restored from minimised";
    EXPECT_LE(offCentre(), 1.0) << "restored from minimised";
}

// A frequency of 0 or no number, or a beam of 0, is refused with its reason
// and the picture keeps only its background; UPDATE works again afterwards.
TEST_F(RonchiWindow, RefusesAFrequencyOfZero) {
    test::CommitMirror("-2000", -1, "50");
    FrmRonchi* w = open();
    for (const char* f : {"0", "abc", "-3"}) {
        find<QLineEdit>(w, "Text1")->setText(f);
        update(w);
        EXPECT_EQ(w->result(), nullptr) << f;
        EXPECT_TRUE(test::ControlText(w, "LblStatus").contains("Frequency")) << f;
        const QImage img = w->picture()->image();
        EXPECT_EQ(test::CountPixels(img, qRgb(0, 0, 0)), img.width() * img.height()) << f;
        EXPECT_TRUE(find<QPushButton>(w, "Command1")->isEnabled()) << f;
        EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible()) << f;
    }
    find<QLineEdit>(w, "Text1")->setText("10");
    update(w);
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ(test::ControlText(w, "LblStatus"), "");
}

TEST_F(RonchiWindow, PrintsSavesAndShowsItsHelp) {
    test::CommitMirror("-2000", 0, "50");
    FrmRonchi* w = open();
    update(w);
    QStringList entries;
    for (QAction* a : w->menuBar()->actions())
        entries << a->text();
    EXPECT_EQ(entries.join('|'), "&Exit|&Print|&Save as Bitmap|&Help|&Window");
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"),
                                            w->menuBar()->findChild<QAction*>("SaveasBitmap"));
    EXPECT_GE(saved.width(), w->width());
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "RonchiGram Simulation");
    EXPECT_EQ(boxes.seen()[0].prompt.count(QLatin1Char('\n')), 9);
}

} // namespace
} // namespace voran
