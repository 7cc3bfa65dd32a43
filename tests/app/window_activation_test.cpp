// A window left open while another design is committed, through a
// pre-designer's O.K. or the lens data's UPDATE PARAMETERS, and then brought
// to the front again from another child window: what its activation
// refreshes (reference back focus, focal length, the plots that recompute on
// activation, the reports) shows what the same window opened afresh on the
// new design shows.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"
#include "wizards/schmidt/gui/corrector_fixture.h"

namespace voran {
namespace {

struct Refreshed {
    const char *command, *window;
    // Labels, and pictures (by the texts drawn on them), the activation sets.
    std::vector<const char*> shown;
    // Whether they differ between two Newtonians (mirrors have no lateral
    // colour, and these two vignette alike).
    bool newtonianShows = true;
};

void PrintTo(const Refreshed& c, std::ostream* os) { *os << c.command; }

const Refreshed kRefreshed[] = {
    {"MnuToolsOPT", "FrmOpt", {"Label9"}},
    {"MnuToolsSagitta", "FrmSagitta", {"Report"}},
    {"MnuToolAbAll", "FrmSagitta", {"Report"}},
    {"MnuToolReport", "FrmReport", {"picInner"}},
    {"MnuAnlSpot", "frmspot", {"Lbl_bflrif"}},
    {"MnuAnlMultiSpot", "Frmmultispot", {"Lbl_bflriferimento"}},
    {"MnuAnMatrix", "FrmMatrix", {"Lbl_bflriferimento"}},
    {"MnuAnlTotalField", "FrmTotalFieldSpot", {"Lbl_bflriferimento", "Label31"}},
    {"MnuRMSFocus", "FrmRMS", {"Label2"}},
    {"MnuAnlEEPGeo", "Frmeep", {"Lbl_bflrif"}},
    {"MnuAnlGeoPSF", "Frmpsf", {"Lbl_bflrif"}},
    {"MnuAnlSpher", "Frmabsferica", {"Label11"}},
    {"MnuAnlCurv", "Frmcodding", {"Label15", "Picture1", "Picture2"}},
    {"MnuAnlDist",
     "FrmDist",
     {"Label3", "Label6", "PictureDist", "Picturetextdist", "PictureGrid"}},
    {"MnuAnlLatCol",
     "FrmLatCol",
     {"Label1", "Label6", "PictureLatCol", "Picturetextlatcol"},
     false},
    {"MnuAnlCFS", "FrmCFS", {"Label13"}},
    {"MnuAnlRayFan", "FrmRayFan", {"Label3"}},
    {"MnuAnlOPDcurves", "FrmOPDfan", {"Label4"}},
    {"MnuWF", "FrmWFront", {"Label4"}},
    {"MnuAnlInterferogram", "FrmInterferogram", {"Label4"}},
    {"MnuAnlRonchiGram", "FrmRonchi", {"Lbl_bflrif"}},
    {"MnuZernike", "FrmZernike", {"Label4"}},
    {"MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL", {"Label4"}},
    {"MnuAnlRmsWFvsFocus", "FrmRMSwavefrontVSFocus", {"Label4"}},
    {"MnuAnlRmsWFvsField", "FrmRMSwavefrontVSField", {"Label4"}},
    {"MnuAnlStrehlVersusWl", "FrmStrehlVSWaveL", {"Label4"}},
    {"MnuAnlStrehlVersusFocus", "FrmStrehlVSFocus", {"Label4"}},
    {"MnuAnlStrehlVersusField", "FrmStrehlVSField", {"Label4"}},
    {"MnuAnlEEPDiff", "FrmEEPDiff", {"Lbl_bflrif"}},
    {"MnuDiffPSF", "FrmDiffPSF", {"Label3"}},
    {"MnuVisualPSF", "FrmVisualPSF", {"Label3"}},
    {"MnuAnlGeoMTFfield", "FrmMTFGeoField", {"Label3"}},
    {"MnuAnlGeoMTFtfocus", "FrmMTFGeotfocus", {"Label3"}},
    {"MnuAnlDiffMTFfield", "FrmMTFfield", {"Label3"}},
    {"MnuAnlDiffMTFtfocus", "FrmMTFtfocus", {"Label3"}},
    {"MnuAnlVign", "FrmVign", {"Picture1", "Picture2"}, false},
    {"MnuAnlGhost", "FrmGhost", {"Label7"}},
    {"MnuAnlLayout", "Frmlayout", {"Label16", "Lbllunghmassima", "Picture1"}},
    {"MnuAnlLayout3D", "Frmlayout3D", {"Label16", "Lbllunghmassima", "Picture1"}},
};

class BroughtToFront : public test::CorrectorFixture,
                       public ::testing::WithParamInterface<Refreshed> {
protected:
    BroughtToFront() { p.main.resize(1280, 800); }

    QWidget* openWindow() {
        p.main.command(QString::fromLatin1(GetParam().command))->trigger();
        QApplication::processEvents();
        return p.main.childWindow(QString::fromLatin1(GetParam().window));
    }
    // What the window shows of `shown`, one line a control.
    static std::string shownBy(QWidget* w) {
        std::string text;
        for (const char* name : GetParam().shown) {
            text += std::string(name) + ": ";
            if (auto* picture = w->findChild<DrawingSurface*>(QString::fromLatin1(name))) {
                for (const DrawnText& t : picture->drawnTexts())
                    text += t.text.toStdString() + '|';
            } else {
                text += test::ControlText(w, QString::fromLatin1(name)).toStdString();
            }
            text += '\n';
        }
        return text;
    }
    // The window, open across `commit`, brought to the front again: it shows
    // what the window opened afresh shows, and unless `same`, not what it
    // showed before the commit.
    void expectRefreshedAfter(const char* shot, const std::function<void()>& commit,
                              bool same = false) {
        QWidget* w = openWindow();
        ASSERT_NE(w, nullptr);
        const std::string before = shownBy(w);
        commit();
        test::BringToFront(w);
        const std::string refreshed = shownBy(w);
        test::SaveScreenshot(
            w->parentWidget(),
            QStringLiteral("%1_brought_to_front_after_%2").arg(GetParam().command, shot));
        w->parentWidget()->close(); // the command would only show an open optimiser
        QApplication::processEvents();
        QWidget* fresh = openWindow();
        ASSERT_NE(fresh, nullptr);
        const std::string afresh = shownBy(fresh);
        EXPECT_EQ(refreshed, afresh) << "brought to the front after the commit";
        if (!same) {
            EXPECT_NE(before, afresh) << "the second design looks the same";
        }
        fresh->parentWidget()->close();
        QApplication::processEvents();
    }
};

// A Newtonian committed by its pre-designer, then another.
using AfterAPredesign = BroughtToFront;
TEST_P(AfterAPredesign, ShowsTheDesignCommittedWhileItWasBehind) {
    auto* designer = open<QWidget>("MnuTelDesNewton", "Frmnewton");
    ASSERT_NE(designer, nullptr);
    auto predesign = [&](const char* f, const char* e) {
        designer->parentWidget()->showNormal();
        QApplication::processEvents();
        for (const test::Typed& t : std::initializer_list<test::Typed>{
                 {"Text1", f}, {"Text2", "200"}, {"Text4", e}, {"Text3", "20"}})
            type(designer, t.box, QString::fromLatin1(t.text));
        press(designer, "Command1");
        press(designer, "CommandOK");
        QApplication::processEvents();
    };
    predesign("1200", "150");
    expectRefreshedAfter(
        "predesign", [&] { predesign("1600", "200"); }, !GetParam().newtonianShows);
}

// A Cooke triplet whose last surface is typed anew into the lens data:
// another radius, and a half-diameter that vignettes the field.
using AfterTheLensData = BroughtToFront;
TEST_P(AfterTheLensData, ShowsTheDesignCommittedWhileItWasBehind) {
    test::CommitCookeTriplet();
    expectRefreshedAfter("lens_data", [&] {
        const int last = TheDesign().SurfaceCount;
        p.typeCell(last, kColRadius, QStringLiteral("-25"));
        p.typeCell(last, kColHalfDiameter, QStringLiteral("6.5"));
        test::Click(p.lens(), QStringLiteral("cmdupdate"));
        QApplication::processEvents();
        EXPECT_EQ(TheDesign().Radius[last], -25);
        EXPECT_EQ(TheDesign().HalfDiameter[last].toNumber(), 6.5);
    });
}

std::string CommandName(const ::testing::TestParamInfo<Refreshed>& i) {
    return std::string(i.param.command);
}
INSTANTIATE_TEST_SUITE_P(EveryWindow, AfterAPredesign, ::testing::ValuesIn(kRefreshed),
                         CommandName);
INSTANTIATE_TEST_SUITE_P(EveryWindow, AfterTheLensData, ::testing::ValuesIn(kRefreshed),
                         CommandName);

} // namespace
} // namespace voran
