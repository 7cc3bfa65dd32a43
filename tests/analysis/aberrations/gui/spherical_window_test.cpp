// The spherical-aberration window driven from the main window: opened from
// the Analysis menu and the toolbar on a committed f/10 sphere, Auto Focus,
// the text report, a failing trace, a perfect image and aberrations below
// what the labels show.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/aberrations/gui/spherical_window.h"
#include "analysis/flat_plot_support.h"
#include "analysis/gui/analysis_window.h"
#include "analysis/multi/gui/text_window.h"
#include "analysis/plot_range.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_fixture.h"
#include "model/sheet_rows.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"
#include "spectrum/wavelength_table.h"

namespace voran {
namespace {

struct SphericalWindow : ::testing::Test, test::Program {
    // Typed into the lens data and committed: rows, indices per slot (air
    // rows 1 or -1), entrance-beam radius and field.
    void commit(std::initializer_list<test::Row> rows,
                std::initializer_list<std::array<double, 3>> indices, const char* beam,
                const char* field, int slotCount = 1) {
        ResetDesign(TheDesign());
        LensDataSheet& sheet = TheSheet();
        sheet.Unload();
        sheet.Form_Load();
        Design& d = TheDesign();
        d.WavelengthCount = static_cast<std::int16_t>(slotCount);
        const float wl[3] = {test::kHeliumD, 0.48613f, 0.65627f};
        for (int k = 1; k <= slotCount; ++k) {
            d.Wavelength[k] = wl[k - 1];
            d.WavelengthWeight[k] = 1;
        }
        test::EnterRows(sheet, rows);
        int r = 0;
        for (const auto& n : indices) {
            ++r;
            for (int k = 1; k <= slotCount; ++k)
                d.setIndex(k, r, n[static_cast<std::size_t>(k - 1)]);
        }
        sheet.MSFlexGrid1.setText(1, kColStop, StopCellText(true));
        d.StopSurface = 1;
        sheet.Text1.setText(beam);
        sheet.Txtangolo.setText(field);
        ASSERT_TRUE(sheet.cmdupdate_Click());
    }
    // A concave mirror of radius `radius`, stop on it, beam radius 50.
    void commitMirror(const char* radius, const char* image, int type = 1) {
        commit({{"60", radius, image, "AIR (Negat)", "-1", type}}, {{-1, -1, -1}}, "50", "1");
        if (type == 2) TheDesign().Conic[1] = -1;
    }
    void commitTriplet() {
        const char* glass = "DIRECT";
        commit({{"8", "22.01359", "3.25896", glass, "1.62041"},
                {"8", "-435.76044", "6.00755"},
                {"6", "-22.21328", "0.99997", glass, "1.62004"},
                {"6", "20.29192", "4.75041"},
                {"8", "79.68360", "2.95208", glass, "1.62041"},
                {"8", "-18.39533", "0"}},
               {{1.62041, 1.62756, 1.61727},
                {1, 1, 1},
                {1.62004, 1.63208, 1.61503},
                {1, 1, 1},
                {1.62041, 1.62756, 1.61727},
                {1, 1, 1}},
               "5", "10", 3);
    }
    Frmabsferica* window() { return qobject_cast<Frmabsferica*>(main.childWindow("Frmabsferica")); }
    Frmabsferica* openFromMenu() {
        main.resize(1300, 900); // room for the whole window in the pictures
        main.command("MnuAnlSpher")->trigger();
        QApplication::processEvents(); // the first resize's coalesced update
        return window();
    }
    Frmabsferica* openFromToolbar() {
        for (int p = 1; p <= 23; ++p) {
            QAction* a = main.toolbarButton(p);
            if (a && a->toolTip() == "Spherical Ab./Coma") a->trigger();
        }
        QApplication::processEvents();
        return window();
    }
    static QLineEdit* box(Frmabsferica* w, const char* name) {
        return w->findChild<QLineEdit*>(name);
    }
    // Pixels of a picture that differ from its top-left corner's.
    static int inked(DrawingSurface* p) {
        const QImage& img = p->image();
        const QRgb back = img.pixel(0, 0);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) != back;
        return n;
    }
};

// f/10 sphere R -2000: its rim is 1000 (sec t - 1) = 0.3126 mm behind the
// paraxial focus; the smallest RMS spot lies 2/3 of the way there.
TEST_F(SphericalWindow, OpensDrawnFromMenuAndToolbarAndFocuses) {
    commitMirror("-2000", "-1000");
    for (bool toolbar : {false, true}) {
        SCOPED_TRACE(toolbar ? "toolbar" : "menu");
        test::ScriptedBoxes boxes; // none may open
        Frmabsferica* w = toolbar ? openFromToolbar() : openFromMenu();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(boxes.seen().empty());
        EXPECT_EQ(w->windowTitle(), "Spherical Aberration  + COMA  (O.S.C.)");
        EXPECT_EQ(box(w, "Text1")->text(),
                  QString::fromStdString(LabelText(TheDesign().ReferenceBfl, 4)));
        ASSERT_TRUE(w->result().has_value());
        EXPECT_NEAR(w->result()->slot(1).lsa[20], 0.3126, 5e-5);
        for (int k = 1; k <= 3; ++k)
            EXPECT_GT(inked(w->picture(k)), 100) << "picture " << k;
        EXPECT_TRUE(w->findChild<QPushButton*>("Command2")->isDefault());
    }
    Frmabsferica* w = window();
    const double rim = w->result()->slot(1).lsa[20];
    test::Click(w, "Command1");
    const double moved = Val(box(w, "Text1")->text().toStdString()) - TheDesign().ReferenceBfl;
    EXPECT_NEAR(std::fabs(moved), 2.0 / 3 * rim, 0.1 * rim);
    EXPECT_NEAR(w->result()->slot(1).intercept[20], TheDesign().ReferenceBfl + rim, 1e-6)
        << "the zone's intercept does not move with the plane";
    test::SaveScreenshot(w, "spherical_f10_sphere");
}

// "Show TEXT" lists 20 longitudinal and 41 transverse rows; a second press
// gives the same page, not a second one over it.
TEST_F(SphericalWindow, TextReportTwiceGivesTheSameRows) {
    commitTriplet();
    Frmabsferica* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    test::SaveScreenshot(w, "spherical_cooke_triplet");
    test::Click(w, "CmdText");
    auto* u = qobject_cast<FrmUniv*>(main.childWindow("FrmUniv"));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->windowTitle(), "Sperical Aberration Data Report");
    const std::vector<QString> first = u->printer().lineTexts();
    test::Click(w, "CmdText");
    EXPECT_EQ(u->printer().lineTexts(), first);
    const QRegularExpression row(QStringLiteral("^ ?-?\\d+ (\\|-?\\d+\\.\\d{4}){6}$"));
    std::vector<QString> rows;
    for (const QString& l : first)
        if (row.match(l).hasMatch()) rows.push_back(l);
    ASSERT_EQ(rows.size(), 61u);
    EXPECT_TRUE(rows[0].startsWith(" 100 ")) << rows[0].toStdString();
    EXPECT_TRUE(rows[20].startsWith(" 100 ")) << "the transverse table's top";
    EXPECT_TRUE(rows[40].startsWith(" 0 ")) << rows[40].toStdString();
    EXPECT_TRUE(rows[60].startsWith("-100 ")) << rows[60].toStdString();
    EXPECT_TRUE(rows[40].endsWith("0.0000|0.0000|0.0000|0.0000|0.0000|0.0000"));
    const ZonalTables& z = *w->result();
    EXPECT_TRUE(rows[0].contains(QString::fromStdString(FixedText(z.slot(3).lsa[20], 4))));
    EXPECT_TRUE(rows[60].contains(QString::fromStdString(FixedText(z.slot(2).tsa[41], 4))));
    test::SaveScreenshot(u, "spherical_cooke_triplet_text");
}

// The text report belongs to the plots it was written from: Tools > Scale
// System marks it out of date with them; UPDATE brings the plots up to date
// but not the text, which the next "Show TEXT" writes afresh.
TEST_F(SphericalWindow, TextReportIsMarkedWithItsPlots) {
    commitTriplet();
    Frmabsferica* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    test::Click(w, "CmdText");
    auto* u = qobject_cast<FrmUniv*>(main.childWindow("FrmUniv"));
    ASSERT_NE(u, nullptr);
    auto caption = [](const QWidget* window) {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget())->windowTitle().toStdString();
    };
    const std::string own = "Sperical Aberration Data Report";
    ASSERT_EQ(caption(u), own);
    const std::string marked = own + OutOfDateMark().toStdString();
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok, QStringLiteral("2"));
        chooseMenu("MnuTools", "MnuToolsFactor");
        ASSERT_EQ(boxes.seen().size(), 1u);
    }
    QApplication::processEvents();
    ASSERT_TRUE(w->outOfDate());
    EXPECT_EQ(caption(u), marked);

    test::BringToFront(w);
    test::Click(w, "Command2");
    ASSERT_FALSE(w->outOfDate());
    EXPECT_EQ(caption(u), marked) << "the text still holds the tables of the unscaled lens";
    test::Click(w, "CmdText");
    EXPECT_EQ(caption(u), own);
}

// A trace that fails says "ERROR !" and leaves the plots of the last one.
TEST_F(SphericalWindow, FailingTraceKeepsThePreviousPlots) {
    commitMirror("-2000", "-1000");
    Frmabsferica* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    const QImage before = w->picture(1)->image();
    const double rim = w->result()->slot(1).lsa[20];
    const Design kept = TheDesign();
    TheDesign().Radius[1] = 0; // a plane mirror: afocal
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        test::Click(w, "Command2");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "ERROR !");
    }
    EXPECT_EQ(w->picture(1)->image(), before);
    EXPECT_EQ(w->result()->slot(1).lsa[20], rim);
    TheDesign().Radius[1] = kept.Radius[1];
    EXPECT_TRUE(TheDesign() == kept) << "the window changed no design value";
}

// A paraboloid's zones all meet at the focus: the plots take their nominal
// scale and nothing fails, with an automatic or a typed scale.
TEST_F(SphericalWindow, PerfectImageDrawsWithoutError) {
    commitMirror("-1000", "-500", 2);
    TheSheet().cmdupdate_Click();
    test::ScriptedBoxes boxes; // none may open
    Frmabsferica* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_LT(std::fabs(w->result()->slot(1).lsa[20]), 1e-9);
    for (const char* scale : {"0", "abc", "0.01"}) {
        box(w, "TxtScala")->setText(scale);
        test::Click(w, "Command2");
    }
    box(w, "Text1")->setText("-499");
    test::Click(w, "Command2");
    // The zones' focus is 1 mm beyond the plane, on the mirror's side.
    EXPECT_NEAR(w->result()->slot(1).lsa[20], -1, 1e-9);
    EXPECT_TRUE(boxes.seen().empty());
}

// The Cassegrain example, whose secondary is stored to three decimals: its
// zones meet up to 0.00005 mm from the focus, which the longitudinal plot's
// five decimals show on the scale of that largest value. Their transverse
// aberration, a few millionths of a millimetre, reads 0.00000: it is drawn
// on a scale of one unit of the last decimal, within half a unit of the axis.
TEST_F(SphericalWindow, TransverseAberrationTheLabelsShowAsZeroLiesOnTheAxis) {
    test::OpenExample(main, "cassegrain_250_f12.vrn");
    test::ScriptedBoxes boxes; // none may open
    Frmabsferica* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->result().has_value());
    const ZonalTables& z = *w->result();
    double lsa = 0, tsa = 0;
    std::vector<QColor> colours = {QColor(230, 230, 230)};
    for (int k = 1; k <= 6; ++k) {
        if (!z.slot(k).traced) continue;
        for (int j = 0; j <= ZonalTables::kZones; ++j)
            lsa = std::max(lsa, std::fabs(z.slot(k).lsa[static_cast<std::size_t>(j)]));
        for (int j = 0; j <= 41; ++j)
            tsa = std::max(tsa, std::fabs(z.slot(k).tsa[static_cast<std::size_t>(j)]));
        colours.push_back(ColorFromRgb(StoredWavelengthColour(TheDesign(), k)));
    }
    ASSERT_FALSE(ReadsAsZero(lsa, 5)) << lsa;
    ASSERT_TRUE(ReadsAsZero(tsa, 5)) << tsa;
    const auto texts = [](DrawingSurface* p) {
        QStringList all;
        for (const DrawnText& t : p->drawnTexts())
            all << t.text;
        return all;
    };
    const QStringList longitudinal = texts(w->picture(1)), transverse = texts(w->picture(2));
    EXPECT_TRUE(longitudinal.contains(QString::fromStdString(FixedText(lsa, 5))))
        << longitudinal.join('|').toStdString();
    EXPECT_TRUE(transverse.contains("0.00001")) << transverse.join('|').toStdString();
    EXPECT_FALSE(transverse.contains("0.00000")) << transverse.join('|').toStdString();
    DrawingSurface* p = w->picture(2);
    const std::vector<QPoint> curve = test::PixelsOf(*p, colours, {-300, 100, 300, -100});
    ASSERT_GT(curve.size(), 100u);
    const double halfUnit = std::abs(p->ToPixels(0, 50).y() - p->ToPixels(0, 0).y());
    EXPECT_LE(test::FarthestFromLine(*p, curve, 0), halfUnit + 1);
    EXPECT_TRUE(boxes.seen().empty());
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("Frmabsferica_cassegrain"));
}

// The shipped Cooke triplet through Analysis > Spherical Aberr. + Coma and
// UPDATE: under the longitudinal plot the size of the scale without a sign
// on its left half, "0" under the axis, and no number on the right half.
TEST_F(SphericalWindow, LongitudinalScaleShowsItsSizeOnTheLeftHalfOnly) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    test::ScriptedBoxes boxes; // none may open
    main.resize(1300, 900);
    chooseMenu("MnuAnl", "MnuAnlSpher");
    Frmabsferica* w = window();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    test::ExpectScaleSizeLabels(*w->picture(1), 0, "0.25973", "0.12986");
    EXPECT_TRUE(boxes.seen().empty());
}

// The coma table: every value with its sign and all six decimals fits its
// column, a blank before the next one and inside the picture, at the
// designed size and in a window a smaller desktop shrinks.
TEST_F(SphericalWindow, ComaTableShowsEverySignedValueWhole) {
    commitMirror("-2000", "-1000");
    Frmabsferica* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    const QSize designed = sub->size();
    const double columns[7] = {900, 2400, 3900, 5500, 7000, 8500, 10000};
    for (double share : {1.0, 0.85}) {
        SCOPED_TRACE(share);
        sub->resize((QSizeF(designed) * share).toSize());
        QApplication::processEvents(); // the resize's coalesced update
        const ZonalTables& z = *w->result();
        DrawingSurface* table = w->picture(3);
        int negative = 0;
        for (int i = 1; i <= 10; ++i)
            for (int k = 1; k <= 6; ++k) {
                const double v = -z.slot(k).osc[static_cast<std::size_t>(2 * i)];
                const QString text = QString::fromStdString(FixedText(v, 6));
                negative += text.startsWith('-');
                EXPECT_EQ(text.startsWith('-'), v < 0 && text != "0.000000") << v;
                EXPECT_LE(columns[k - 1] + table->TextWidth(text + ' '), columns[k])
                    << text.toStdString() << " in column " << k << " runs on";
            }
        EXPECT_GT(negative, 0) << "the mirror's table has negative entries";
        // Nothing reaches the picture's right edge.
        const QImage& img = table->image();
        const QRgb back = img.pixel(img.width() - 1, 0);
        for (int y = 0; y < img.height(); ++y)
            ASSERT_EQ(img.pixel(img.width() - 1, y), back) << "cut at the right, row " << y;
    }
    test::SaveScreenshot(w, "spherical_coma_table");
}

} // namespace
} // namespace voran
