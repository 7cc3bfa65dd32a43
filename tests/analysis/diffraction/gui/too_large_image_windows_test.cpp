// The shipped Schmidt camera at a half-field of 1.4 degrees, whose image is
// some 50 um across, through the energy, PSF, MTF and colour image windows
// at the full field and at every grid each offers: each takes the image
// the same way, formed on the grid that holds it with words that name it,
// and a PSF picture cut from a larger PSF says how much light it holds.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/diffraction/gui/colour_image_window.h"
#include "analysis/diffraction/gui/energy_window.h"
#include "analysis/diffraction/gui/mtf_field_window.h"
#include "analysis/diffraction/gui/mtf_tfocus_window.h"
#include "analysis/diffraction/gui/psf_window.h"
#include "analysis/flat_plot_support.h"
#include "analysis/multi/gui/multi_window.h"
#include "gui_test_support.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct TooLargeImageWindows : ::testing::Test, test::Program {
    // The Schmidt camera with 1.4 typed as its half-field and committed.
    void openSchmidt() {
        main.resize(1280, 900);
        test::OpenExample(main, "schmidt_camera_200_f2.vrn");
        retype(lens()->findChild<QLineEdit*>(QStringLiteral("Txtangolo")), QStringLiteral("1.4"));
        QTest::mouseClick(lens()->findChild<QPushButton*>(QStringLiteral("cmdupdate")),
                          Qt::LeftButton);
        QApplication::processEvents();
    }
    QWidget* open(const char* menu, const char* submenu, const char* entry, const char* name) {
        chooseMenu(menu, submenu, entry);
        return main.childWindow(name);
    }
    static void fullField(QWidget* w) {
        auto* field = w->findChild<QComboBox*>(QStringLiteral("ComboField"));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Down);
        ASSERT_EQ(field->currentIndex(), 1);
    }
    // The status line's words, which it shows whole.
    static QString status(QWidget* w) {
        auto* l = w->findChild<QLabel*>(QStringLiteral("LblStatus"));
        EXPECT_LE(l->heightForWidth(l->width()), l->height())
            << w->objectName().toStdString() << " cuts \"" << l->text().toStdString() << "\"";
        return l->text();
    }
    static void pick(QWidget* w, const char* option) {
        QTest::mouseClick(w->findChild<QRadioButton*>(QString::fromLatin1(option)), Qt::LeftButton);
    }
};

QString Shown(const char* chosen, const char* formed) {
    return QStringLiteral("Shown from the %1 grid: %2 is too small for this image.")
        .arg(QLatin1String(formed), QLatin1String(chosen));
}

// The words of curves formed on grids of their own, the finest `finest`.
QString ShownUpTo(const char* chosen, const char* finest, bool someOnTheChosen) {
    return QStringLiteral("Shown from grids up to %1: %2 is too small for %3")
        .arg(QLatin1String(finest), QLatin1String(chosen),
             someOnTheChosen ? QStringLiteral("some of these images.")
                             : QStringLiteral("these images."));
}

TEST_F(TooLargeImageWindows, EachWindowNamesTheGridItsFigureIsFormedOn) {
    openSchmidt();

    // Energy: "16x16" to "128x128" from "256x256", which holds the image.
    QWidget* energy = open("MnuAnl", "MnuAnlEEP", "MnuAnlEEPDiff", "FrmEEPDiff");
    ASSERT_NE(energy, nullptr);
    fullField(energy);
    auto* grid = energy->findChild<QComboBox*>(QStringLiteral("ComboGrid"));
    for (const char* g : {"16x16", "32x32", "64x64", "128x128", "256x256"}) {
        SCOPED_TRACE(g);
        grid->setCurrentText(QString::fromLatin1(g));
        test::ScriptedBoxes boxes;
        test::Click(energy, "Command1");
        EXPECT_TRUE(boxes.seen().empty()) << "a box";
        EXPECT_NE(qobject_cast<FrmEEPDiff*>(energy)->result(), nullptr);
        EXPECT_EQ(status(energy), QString(g) == "256x256" ? QString() : Shown(g, "256x256"));
        EXPECT_FALSE(test::ControlText(energy, "Text1").isEmpty()) << "the table";
    }

    // PSF: "32x32" and "64x64" are pictures cut from the 128-row grid's PSF;
    // "32x32" spans 35 um of the 50 um disc and holds less than half its light.
    QWidget* psf = open("MnuAnl", "MnuAnlPSF", "MnuDiffPSF", "FrmDiffPSF");
    ASSERT_NE(psf, nullptr);
    fullField(psf);
    struct Psf {
        const char* option;
        const char* grid;
        int formed;
    };
    for (const Psf& p : {Psf{"Option7", "32x32", 128}, Psf{"Option8", "64x64", 128},
                         Psf{"Option9", "128x128", 128}, Psf{"Option10", "256x256", 256}}) {
        SCOPED_TRACE(p.grid);
        pick(psf, p.option);
        test::Click(psf, "Command1");
        const DiffractionPsfResult* r = qobject_cast<FrmDiffPSF*>(psf)->result();
        ASSERT_NE(r, nullptr) << status(psf).toStdString();
        EXPECT_EQ(r->formedRows, p.formed);
        if (p.formed == r->pupilRows) {
            EXPECT_EQ(status(psf), QString());
            continue;
        }
        const QString words = status(psf);
        EXPECT_TRUE(words.startsWith(Shown(p.grid, "128x128"))) << words.toStdString();
        if (r->shareKept < 0.995) {
            EXPECT_TRUE(
                words.endsWith(QStringLiteral(" The picture holds its middle, %1 % of the light.")
                                   .arg(std::lround(100 * r->shareKept))))
                << words.toStdString();
        }
        if (QString(p.grid) == "32x32") {
            EXPECT_LT(r->shareKept, 0.5);
        }
    }

    // MTF across the field: below "256x256" the full field from it, the
    // axis from the chosen grid, which holds its image there; the words say
    // so and name no grid for all three.
    auto* mtf = qobject_cast<FrmMTFfield*>(
        open("MnuAnl", "MnuAnlMTF", "MnuAnlDiffMTFfield", "FrmMTFfield"));
    ASSERT_NE(mtf, nullptr);
    struct Mtf {
        const char* option;
        const char* grid;
        int rows;
    };
    for (const Mtf& m : {Mtf{"Option7", "32x32", 16}, Mtf{"Option8", "64x64", 32},
                         Mtf{"Option9", "128x128", 64}, Mtf{"Option10", "256x256", 128}}) {
        SCOPED_TRACE(m.grid);
        pick(mtf, m.option);
        test::Click(mtf, "Command1");
        ASSERT_NE(mtf->result(), nullptr) << status(mtf).toStdString();
        EXPECT_EQ((*mtf->result())[0].formedRows, m.rows) << "on the axis";
        EXPECT_EQ((*mtf->result())[2].formedRows, 128) << "at the full field";
        EXPECT_EQ(status(mtf), m.rows == 128 ? QString() : ShownUpTo(m.grid, "256x256", true));
    }

    // The colour image's own "64x64" holds none of its passes.
    QWidget* colour = open("MnuAnl", "MnuAnlPSF", "MnuVisualPSF", "FrmVisualPSF");
    ASSERT_NE(colour, nullptr);
    fullField(colour);
    test::Click(colour, "Command1");
    EXPECT_TRUE(status(colour).startsWith(QStringLiteral("Shown from the ")))
        << status(colour).toStdString();
    EXPECT_TRUE(
        status(colour).contains(QStringLiteral(" grid: 64x64 is too small for this image.")))
        << status(colour).toStdString();
}

// The Schmidt at its own 2 degrees, as the file opens it: the through-focus
// MTF at its first settings (0.1 mm either side, "64x64") computes its three
// positions without a box, the one beyond the focus from 256 pupil rows and
// the others from 128, and the words name no grid for all three.
TEST_F(TooLargeImageWindows, TheSchmidtsOwnFieldThroughFocusIsComputedFromAFinerGrid) {
    main.resize(1280, 900);
    test::OpenExample(main, "schmidt_camera_200_f2.vrn");
    auto* w = qobject_cast<FrmMTFtfocus*>(
        open("MnuAnl", "MnuAnlMTF", "MnuAnlDiffMTFtfocus", "FrmMTFtfocus"));
    ASSERT_NE(w, nullptr);
    test::ScriptedBoxes boxes;
    test::Click(w, "Command1");
    EXPECT_TRUE(boxes.seen().empty()) << "a box";
    ASSERT_NE(w->result(), nullptr) << status(w).toStdString();
    EXPECT_EQ((*w->result())[0].formedRows, 256);
    EXPECT_EQ((*w->result())[1].formedRows, 128);
    EXPECT_EQ((*w->result())[2].formedRows, 128);
    EXPECT_EQ(status(w), ShownUpTo("64x64", "512x512", false));
}

// The multi-analysis's on-axis MTF pane, its focus typed 0.1 mm beyond the
// Schmidt's: its curves come from a finer grid than its own "64x64", and
// the pane says so under its plot, clear of its other texts.
TEST_F(TooLargeImageWindows, TheMultiAnalysisMtfPaneNamesTheGridItsCurvesComeFrom) {
    FrmMultiAnl::stored() = {};
    main.resize(1400, 1000);
    test::OpenExample(main, "schmidt_camera_200_f2.vrn");
    main.command(QStringLiteral("MnuAnlMultiAnalisi1"))->trigger();
    QApplication::processEvents();
    auto* w = qobject_cast<FrmMultiAnl*>(main.childWindow("FrmMultiAnl"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mtfPane().note, "") << "at its focus its own grid holds the image";
    const QString focus = QString::number(TheDesign().ReferenceBfl + 0.1, 'f', 4);
    withModal([&] { QTest::mousePress(w->picture(6), Qt::RightButton); },
              [&](QWidget* d) {
                  auto* dialog = qobject_cast<FrmSettings1*>(d);
                  retype(dialog->Text1(), focus);
                  QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                  if (dialog->isVisible()) dialog->reject();
              });
    QApplication::processEvents();
    ASSERT_TRUE(w->mtfPane().drawn) << w->mtfPane().failure;
    const QString note = Shown("64x64", "128x128");
    EXPECT_EQ(QString::fromStdString(w->mtfPane().note), note);
    DrawingSurface* p = w->picture(6);
    const QRectF pane = QRectF(p->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    const auto& texts = p->drawnTexts();
    QString drawn;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        drawn += texts[i].text + QLatin1Char(' ');
        const std::string what = "\"" + texts[i].text.toStdString() + "\"";
        EXPECT_TRUE(pane.contains(texts[i].box)) << what << " leaves its pane";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE((texts[i].box.adjusted(0.5, 0.5, -0.5, -0.5) & texts[j].box).isEmpty())
                << what << " overlaps \"" << texts[j].text.toStdString() << "\"";
    }
    EXPECT_TRUE(drawn.simplified().contains(note)) << drawn.toStdString();
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmMultiAnl_mtf_finer_grid"));
}

} // namespace
} // namespace voran
