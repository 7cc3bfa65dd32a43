// Texts and pictures a window shows whole and clear at its designed size,
// maximised and restored, and (through a ctest entry of its own) at a
// display scaling of 150%: the Maksutov-Cassegrain check's table rows a line
// apart and its plot's texts clear of its lines; the ray fan's row captions
// one letter to a line; the multi-analysis spot pane's dots inside the pane;
// the multi-spot diagram drawn again at its new size after a restore; the
// glass catalog's wavelength figures whole.
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/multi/gui/multi_window.h"
#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"
#include "wizards/maksutov/gui/maksutov_window.h"
#include "wizards/objectives/gui/zonal_check_view.h"
#include "wizards/schmidt/gui/corrector_fixture.h"

namespace voran {
namespace {

using test::Frame;

struct WindowTexts : test::CorrectorFixture {
    WindowTexts() {
        p.main.resize(1440, 810);
        QApplication::processEvents();
    }
    // The window `w` at its designed size, maximised, and restored again.
    template <typename Check> void atEverySize(QWidget* w, Check check) {
        check("designed");
        Frame(w)->showMaximized();
        QApplication::processEvents();
        check("maximised");
        Frame(w)->showNormal();
        QApplication::processEvents();
        check("restored");
    }
};

// Whether the segment from `a` to `b` passes through `box`.
bool Crosses(QPointF a, QPointF b, const QRectF& box) {
    if (box.contains(a) || box.contains(b)) return true;
    const QLineF segment(a, b);
    const QLineF edges[4] = {{box.topLeft(), box.topRight()},
                             {box.topRight(), box.bottomRight()},
                             {box.bottomRight(), box.bottomLeft()},
                             {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& e : edges)
        if (segment.intersects(e, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

// The lines a label shows its text in, as it lays it out in its room.
QStringList ShownLines(const QLabel* l) {
    QString text = l->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, l->font());
    QTextOption option;
    option.setWrapMode(l->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(l->contentsRect().width());
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// 3000 / 600 / 200 / 30 / 150 / 12 with N-BK7: both calculations run. The
// OSC rows stand a line of their font apart, the plot's texts lie inside it
// clear of its frame, axis, ticks and curves, and the red note shows whole.
TEST_F(WindowTexts, MaksutovCassegrainCheckShowsItsTextsClearOfEachOtherAndOfTheLines) {
    auto* w = open<FrmMakCass>("MnuTelDesMakCass", "FrmMakCass");
    ASSERT_NE(w, nullptr);
    for (auto [box, text] : {std::pair{"Text1", "3000"},
                             {"Text2", "600"},
                             {"Text4", "200"},
                             {"Text5", "30"},
                             {"Text3", "150"},
                             {"Text9", "12"}})
        type(w, box, QString::fromLatin1(text));
    press(w, "Command1Cass");
    press(w, "Command1Meniscus");
    ASSERT_TRUE(w->check().complete);
    auto* table = w->findChild<DrawingSurface*>(QStringLiteral("Picture3"));
    auto* plot = w->findChild<DrawingSurface*>(QStringLiteral("Picture2"));
    auto* note = w->findChild<QLabel*>(QStringLiteral("LabelBuild"));
    ASSERT_TRUE(table && plot && note);
    ASSERT_FALSE(note->text().isEmpty()) << "the secondary stands before the meniscus";

    atEverySize(w, [&](const char* size) {
        test::SaveScreenshot(Frame(w), QStringLiteral("FrmMakCass_check_%1").arg(size));
        // Ten lines of four texts, zone 100 on top.
        const std::vector<DrawnText>& rows = table->drawnTexts();
        ASSERT_EQ(rows.size(), 40u) << size;
        const double line = QFontMetricsF(table->font()).height();
        for (std::size_t k = 4; k < rows.size(); ++k) {
            const double apart = rows[k - 4].box.top() - rows[k].box.top();
            EXPECT_GE(apart, line - 0.5)
                << size << " \"" << rows[k].text.toStdString() << "\" crowds the line below it";
            EXPECT_LE(rows[k - 4].box.bottom(), table->height()) << size;
        }
        // The frame, axis and ticks as the check draws them, and the curves.
        const ZonalCheckView& view = w->checkView();
        const double S = view.plotScale();
        ASSERT_GT(S, 0) << size;
        std::vector<std::pair<QPointF, QPointF>> lines;
        const auto add = [&](double x1, double y1, double x2, double y2) {
            lines.emplace_back(plot->ToPixels(x1, y1), plot->ToPixels(x2, y2));
        };
        add(-300, 40, 300, 40);
        add(0, 40, 0, 180);
        add(-300, 40, -300, 38);
        add(300, 40, 300, 38);
        add(-300, 40, -300, 180);
        add(-300, 180, 300, 180);
        add(300, 180, 300, 40);
        for (double x : {-150, 150, -75, 75, -225, 225})
            add(x, 42, x, 40);
        for (double y : {110, 124, 138, 152, 166, 180})
            add(-300, y, -296, y);
        for (std::size_t s = 0; s < 3; ++s) {
            const auto& lsa = w->check().tables[s].lsa;
            for (std::size_t z = 1; z <= 10; ++z)
                add(lsa[z - 1] / S, 40 + 14.0 * (z - 1), lsa[z] / S, 40 + 14.0 * z);
        }
        const QRectF picture = QRectF(plot->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        ASSERT_EQ(plot->drawnTexts().size(), 6u) << size;
        for (const DrawnText& t : plot->drawnTexts()) {
            EXPECT_TRUE(picture.contains(t.box)) << size << " \"" << t.text.toStdString() << "\"";
            // A pixel's line beside the letters' ink is no stroke through them.
            const QRectF ink = t.box.adjusted(0.5, 0.5, -0.5, -0.5);
            for (std::size_t i = 0; i < lines.size(); ++i)
                EXPECT_FALSE(Crosses(lines[i].first, lines[i].second, ink))
                    << size << " line " << i << " strikes \"" << t.text.toStdString() << "\"";
        }
        EXPECT_LE(note->heightForWidth(note->width()), note->height())
            << size << ": the red note is cut";
        EXPECT_EQ(note->visibleRegion().boundingRect(), note->rect())
            << size << ": the window's edge cuts the red note";
    });
}

// The ray fan's row captions read down their narrow column, one letter to
// a line, at every size.
TEST_F(WindowTexts, RayFanRowCaptionsStandOneLetterToALine) {
    test::CommitCookeTriplet();
    p.main.command(QStringLiteral("MnuAnlRayFan"))->trigger();
    QApplication::processEvents();
    QWidget* w = p.main.childWindow(QStringLiteral("FrmRayFan"));
    ASSERT_NE(w, nullptr);
    atEverySize(w, [&](const char* size) {
        for (auto [name, word] : {std::pair{"Label8", "TANGENTIAL"}, {"Label9", "SAGITTAL"}}) {
            auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(l, nullptr) << name;
            QStringList letters;
            for (QChar c : QString::fromLatin1(word))
                letters << QString(c);
            EXPECT_EQ(ShownLines(l).join(QLatin1Char('|')).toStdString(),
                      letters.join(QLatin1Char('|')).toStdString())
                << size << " " << name;
            EXPECT_LE(QFontMetricsF(l->font()).lineSpacing() * letters.size(),
                      l->contentsRect().height() + 0.5)
                << size << " " << name << " is cut";
        }
    });
}

// A window computed while maximised and then restored shows at its normal
// size what its update computes there: the multi-spot diagram every cell,
// row and the scale marker, not a corner of the large picture; so every
// window whose picture comes from its update command.
TEST_F(WindowTexts, APictureComputedMaximisedIsDrawnAgainWhenRestored) {
    test::CommitCookeTriplet();
    const struct {
        const char *command, *window, *update;
    } cases[] = {
        {"MnuAnlSpot", "frmspot", "Cmdeseguispot"},
        {"MnuAnlMultiSpot", "Frmmultispot", "Cmdmultispot"},
        {"MnuAnMatrix", "FrmMatrix", "CmdEsMatrix"},
        {"MnuAnlTotalField", "FrmTotalFieldSpot", "Command1"},
        {"MnuRMSFocus", "FrmRMS", "CmdRMSfocus"},
        {"MnuAnlGeoPSF", "Frmpsf", "Command1"},
        {"MnuAnlEEPGeo", "Frmeep", "Command1"},
        {"MnuAnlVign", "FrmVign", "Command1"},
        {"MnuAnlFootPrint", "FrmFootPrint", "Command1"},
        {"MnuAnlGhost", "FrmGhost", "CmdGhost"},
        {"MnuAnlReal", "FrmRealRay", "CmdReal"},
        {"MnuAnlSpher", "Frmabsferica", "Command2"},
        {"MnuAnlCurv", "Frmcodding", "Command1"},
        {"MnuAnlDist", "FrmDist", "Command1"},
        {"MnuAnlLatCol", "FrmLatCol", "Command1"},
        {"MnuAnlCFS", "FrmCFS", "Command1"},
        {"MnuAnlRayFan", "FrmRayFan", "Command1"},
        {"MnuAnlOPDcurves", "FrmOPDfan", "Command1"},
        {"MnuAnlGeoMTFfield", "FrmMTFGeoField", "Command1"},
        {"MnuAnlGeoMTFtfocus", "FrmMTFGeotfocus", "Command1"},
        {"MnuAnlDiffMTFfield", "FrmMTFfield", "Command1"},
        {"MnuAnlDiffMTFtfocus", "FrmMTFtfocus", "Command1"},
        {"MnuAnlEEPDiff", "FrmEEPDiff", "Command1"},
        {"MnuDiffPSF", "FrmDiffPSF", "Command1"},
        {"MnuVisualPSF", "FrmVisualPSF", "Command1"},
        {"MnuAnlInterferogram", "FrmInterferogram", "CmdInterF"},
        {"MnuWF", "FrmWFront", "CmdWF"},
        {"MnuAnlRonchiGram", "FrmRonchi", "Command1"},
        {"MnuAnlRmsWFvsField", "FrmRMSwavefrontVSField", "Command1"},
        {"MnuAnlRmsWFvsFocus", "FrmRMSwavefrontVSFocus", "Command1"},
        {"MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL", "Command1"},
        {"MnuAnlStrehlVersusField", "FrmStrehlVSField", "Command1"},
        {"MnuAnlStrehlVersusFocus", "FrmStrehlVSFocus", "Command1"},
        {"MnuAnlStrehlVersusWl", "FrmStrehlVSWaveL", "Command1"},
        {"MnuGlassNdVd", "FrmGlassNdVd", "Command1"},
        {"MnuGlassPfe", "FrmGlassPFE", "Command1"},
        {"MnuGlassPversusP", "FrmPvsP", "Command1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        p.main.command(QString::fromLatin1(c.command))->trigger();
        QApplication::processEvents();
        QWidget* w = p.main.childWindow(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr);
        auto* update = w->findChild<QPushButton*>(QString::fromLatin1(c.update));
        ASSERT_NE(update, nullptr);
        const auto pictures = [w] {
            std::vector<QImage> images;
            for (DrawingSurface* s : w->findChildren<DrawingSurface*>())
                if (s->isVisibleTo(w)) images.push_back(s->image());
            return images;
        };
        Frame(w)->showMaximized();
        QApplication::processEvents();
        QTest::mouseClick(update, Qt::LeftButton);
        QApplication::processEvents();
        Frame(w)->showNormal();
        QApplication::processEvents();
        test::SaveScreenshot(Frame(w), QStringLiteral("%1_restored").arg(c.window));
        const std::vector<QImage> restored = pictures();
        QTest::mouseClick(update, Qt::LeftButton);
        QApplication::processEvents();
        const std::vector<QImage> updated = pictures();
        ASSERT_EQ(restored.size(), updated.size());
        for (std::size_t k = 0; k < restored.size(); ++k)
            EXPECT_TRUE(restored[k] == updated[k])
                << "picture " << k << " is not the one computed at its size";
        Frame(w)->close();
        QApplication::processEvents();
    }
}

// The multi-analysis spot pane draws each field's dots inside the pane, the
// full field's at the top too, at every size.
TEST_F(WindowTexts, MultiAnalysisSpotDotsStayInsideTheirPane) {
    test::CommitCookeTriplet();
    FrmMultiAnl::stored() = {};
    FrmMultiAnl::stored().SpotScale = 3;
    p.main.command(QStringLiteral("MnuAnlMultiAnalisi1"))->trigger();
    QApplication::processEvents();
    auto* w = qobject_cast<FrmMultiAnl*>(p.main.childWindow(QStringLiteral("FrmMultiAnl")));
    ASSERT_NE(w, nullptr);
    atEverySize(w, [&](const char* size) {
        DrawingSurface* pane = w->picture(4);
        test::SaveScreenshot(Frame(w), QStringLiteral("FrmMultiAnl_%1").arg(size));
        const QImage& image = pane->image();
        const QRgb back = image.pixel(image.width() / 2, image.height() - 1);
        // No dot on the pane's edge rows: a dot there is cut by the edge.
        for (int y : {0, image.height() - 1})
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(image.pixel(x, y), back) << size << " at " << x << "," << y;
    });
}

// The glass catalog's W. L. column shows every figure of each line's
// wavelength, clear of the index column.
TEST_F(WindowTexts, GlassCatalogShowsEveryWavelengthWhole) {
    p.main.command(QStringLiteral("MnuGlassView"))->trigger();
    QApplication::processEvents();
    QWidget* w = p.main.childWindow(QStringLiteral("FrmGlassData"));
    ASSERT_NE(w, nullptr);
    pick(w, "ComboS", QStringLiteral("N-BK7"));
    QApplication::processEvents();
    atEverySize(w, [&](const char* size) {
        test::SaveScreenshot(Frame(w), QStringLiteral("FrmGlassData_N-BK7_%1").arg(size));
        for (int i = 0; i < 16; ++i) {
            auto* wl = w->findChild<QLabel*>(QStringLiteral("Label16_%1").arg(i));
            auto* index = w->findChild<QLabel*>(QStringLiteral("LblInd_%1").arg(i));
            ASSERT_TRUE(wl && index) << i;
            ASSERT_FALSE(wl->text().isEmpty()) << i;
            const QFontMetrics fm(wl->font());
            EXPECT_LE(fm.horizontalAdvance(wl->text()), wl->contentsRect().width())
                << size << " \"" << wl->text().toStdString() << "\" is cut";
            EXPECT_LT(wl->geometry().right(), index->geometry().left()) << size << " " << i;
        }
    });
}

} // namespace
} // namespace voran
