// Analysis windows left open while the design is committed anew: an actual
// back focus still as the window filled it follows the new reference back
// focus, so that the next computation traces the new design where a window
// opened afresh would; a focus the user typed is kept, and a note at the
// right of the window's menu bar says so with both values. Driven through
// every window that has such a focus, and through the pre-designers' second
// "O.K. Analyze".
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <ostream>

#include "analysis/diffraction/gui/psf_window.h"
#include "analysis/focus_note_support.h"
#include "analysis/gui/analysis_window.h"
#include "analysis/multi/gui/multi_window.h"
#include "analysis/program_designs.h"
#include "analysis/spot/gui/multi_spot_window.h"
#include "analysis/spot/gui/psf_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "program_fixture.h"
#include "wizards/schmidt/gui/corrector_fixture.h"

namespace voran {
namespace {

// Two suites drive the same rule from different sides. FocusBoxes runs one test per row of
// kFocusBoxes, each in its own program, moving the focus through the lens data sheet; SecondCommit
// keeps the windows of kWatched open together while a pre-designer commits again. In both, a
// design must be committed before the windows open, and the expected focus is read from
// TheDesign().ReferenceBfl after each commit. Text from boxes and labels is turned into numbers
// here, so those comparisons allow for the rounding of the display.
double Number(const QString& text) { return Val(text.toStdString()); }

// The title belongs to the sub-window frame, not to the window's own widget. `w` must sit directly
// inside a QMdiSubWindow, since the cast result is used unchecked.
QString Caption(const QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget())->windowTitle();
}

// Returns null when no child window of that name is open or when it is not an AnalysisWindow, so
// callers assert on the result. The command itself must exist, because it is triggered without a
// check.
AnalysisWindow* Open(test::Program& p, const char* command, const char* window) {
    p.main.command(QString::fromLatin1(command))->trigger();
    QApplication::processEvents();
    return qobject_cast<AnalysisWindow*>(p.main.childWindow(QString::fromLatin1(window)));
}

// ---------------------------------------------------------------- every window

struct FocusBox {
    const char *command, *window;
    const char* box;       // none: the multi-analysis window keeps its focus itself
    const char* reference; // the label that shows the reference focus, if any
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FocusBox; a failure then prints the window's name instead of the bytes of the struct.
void PrintTo(const FocusBox& c, std::ostream* os) { *os << c.window; }

// Each row becomes one test. Control names repeat between windows, Text1 above all, so a name
// means something only within its own row's window. FrmRealRay has a box but no reference label;
// FrmMultiAnl has neither.
const FocusBox kFocusBoxes[] = {
    {"MnuAnlSpot", "frmspot", "Txtbflattuale", "Lbl_bflrif"},
    {"MnuAnlMultiSpot", "Frmmultispot", "Txtattualemultispot", "Lbl_bflriferimento"},
    {"MnuAnMatrix", "FrmMatrix", "Txtattualematrix", "Lbl_bflriferimento"},
    {"MnuAnlTotalField", "FrmTotalFieldSpot", "Txtbflattuale", "Lbl_bflriferimento"},
    {"MnuRMSFocus", "FrmRMS", "Text1", "Label2"},
    {"MnuAnlEEPGeo", "Frmeep", "Txtbflattuale", "Lbl_bflrif"},
    {"MnuAnlGeoPSF", "Frmpsf", "Txtbflattuale", "Lbl_bflrif"},
    {"MnuAnlSpher", "Frmabsferica", "Text1", "Label11"},
    {"MnuAnlCurv", "Frmcodding", "Text1", "Label15"},
    {"MnuAnlDist", "FrmDist", "Text1", "Label3"},
    {"MnuAnlLatCol", "FrmLatCol", "Text1", "Label3"},
    {"MnuAnlCFS", "FrmCFS", "Text4", "Label13"},
    {"MnuAnlRayFan", "FrmRayFan", "Text1", "Label3"},
    {"MnuAnlOPDcurves", "FrmOPDfan", "Text1", "Label4"},
    {"MnuWF", "FrmWFront", "Text1", "Label4"},
    {"MnuAnlInterferogram", "FrmInterferogram", "Text1", "Label4"},
    {"MnuAnlRonchiGram", "FrmRonchi", "Txtbflattuale", "Lbl_bflrif"},
    {"MnuZernike", "FrmZernike", "Text1", "Label4"},
    {"MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL", "Text4", "Label4"},
    {"MnuAnlRmsWFvsFocus", "FrmRMSwavefrontVSFocus", "Text4", "Label4"},
    {"MnuAnlRmsWFvsField", "FrmRMSwavefrontVSField", "Text4", "Label4"},
    {"MnuAnlStrehlVersusWl", "FrmStrehlVSWaveL", "Text4", "Label4"},
    {"MnuAnlStrehlVersusFocus", "FrmStrehlVSFocus", "Text4", "Label4"},
    {"MnuAnlStrehlVersusField", "FrmStrehlVSField", "Text4", "Label4"},
    {"MnuAnlEEPDiff", "FrmEEPDiff", "Txtbflattuale", "Lbl_bflrif"},
    {"MnuDiffPSF", "FrmDiffPSF", "Text1", "Label3"},
    {"MnuVisualPSF", "FrmVisualPSF", "Text1", "Label3"},
    {"MnuAnlGeoMTFfield", "FrmMTFGeoField", "Text1", "Label3"},
    {"MnuAnlGeoMTFtfocus", "FrmMTFGeotfocus", "Text1", "Label3"},
    {"MnuAnlDiffMTFfield", "FrmMTFfield", "Text1", "Label3"},
    {"MnuAnlDiffMTFtfocus", "FrmMTFtfocus", "Text1", "Label3"},
    {"MnuAnlReal", "FrmRealRay", "Text3", nullptr},
    {"MnuAnlGhost", "FrmGhost", "TxtBfl", "Label7"},
    {"MnuAnlMultiAnalisi1", "FrmMultiAnl", nullptr, nullptr},
};

class FocusBoxes : public ::testing::TestWithParam<FocusBox>, public test::Program {
protected:
    FocusBoxes() { main.resize(1280, 800); }
    // The user gives the last surface of the lens data another radius,
    // which moves the focus, and commits.
    void commitLastRadius(const char* radius) {
        LensDataSheet& s = TheSheet();
        s.MSFlexGrid1.setText(TheDesign().SurfaceCount, kColRadius, radius);
        // A failed ASSERT leaves only this helper and the test goes on. After the first commit,
        // the test's own check that the reference moved then stops it.
        ASSERT_TRUE(s.cmdupdate_Click());
        QApplication::processEvents();
    }
    // The reference focus the window's label shows, the design's at once.
    void expectReference(AnalysisWindow* w, const char* when) const {
        const FocusBox& c = GetParam();
        if (!c.reference) return;
        // The ghost window writes it after its caption.
        const QStringList words =
            test::ControlText(w, QString::fromLatin1(c.reference)).split(QLatin1Char(' '));
        // The last word is the number whether or not a caption stands before it, and a split keeps
        // at least one element even for an empty label. The tolerance 5e-4 is half a unit of the
        // third decimal, so a value rounded to three decimals still matches.
        EXPECT_NEAR(Number(words.back()), TheDesign().ReferenceBfl, 5e-4) << when;
    }
    QString focus(AnalysisWindow* w) const {
        const FocusBox& c = GetParam();
        // The focus comes from the stored settings, not from `w`. Nine significant digits are
        // enough to tell any two floats apart, so equal texts mean equal stored values.
        if (!c.box) return QString::number(FrmMultiAnl::stored().PlotBfl, 'g', 9);
        auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        return box ? box->text() : QString();
    }
    // The user types `text` as the window's focus: into the box, or in the
    // multi-analysis window through its settings' "UPDATE".
    void typeFocus(AnalysisWindow* w, const QString& text) {
        const FocusBox& c = GetParam();
        if (c.box) {
            auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(c.box));
            // Key clicks insert at the cursor, so without the clear the new digits would mix with
            // the old ones. Typing also makes QLineEdit emit textEdited, which setText does not,
            // so the box changes as it does under a user's hands.
            box->clear();
            QTest::keyClicks(box, text);
            return;
        }
        // The cast relies on FrmMultiAnl being the one row without a box. Another such window
        // would need its own way of typing here and of reading in focus().
        withModal([&] { static_cast<FrmMultiAnl*>(w)->Settings_Click(); },
                  [text](QWidget* dialog) {
                      // This Text1 belongs to the settings dialog and is looked up there, not in
                      // the analysis window.
                      auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
                      box->clear();
                      QTest::keyClicks(box, text);
                      test::Click(dialog, QStringLiteral("Command1"));
                  });
    }
};

// Three commits follow the opening: radius -25 with the focus untouched, -30 after 40 was typed,
// and -25 again after the earlier reference was typed back.
TEST_P(FocusBoxes, AnUntouchedFocusFollowsTheReferenceATypedOneIsKeptAndNoted) {
    const FocusBox& c = GetParam();
    test::CommitCookeTriplet();
    AnalysisWindow* w = Open(*this, c.command, c.window);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(c.box == nullptr || w->findChild<QLineEdit*>(QString::fromLatin1(c.box)));
    const double first = TheDesign().ReferenceBfl;
    EXPECT_NEAR(Number(focus(w)), first, 5e-4) << "filled with the reference";
    expectReference(w, "opened");
    EXPECT_FALSE(test::FocusNoteShown(w));

    commitLastRadius("-25");
    const double second = TheDesign().ReferenceBfl;
    // The shift must far exceed the tolerance of 5e-4, or a box that never changed would pass as
    // having followed.
    ASSERT_GT(std::fabs(second - first), 1);
    const QString followed = focus(w);
    EXPECT_NEAR(Number(followed), second, 5e-4) << "the untouched focus follows";
    expectReference(w, "beside the focus that followed");
    EXPECT_FALSE(test::FocusNoteShown(w));
    test::BringToFront(w);
    // Compared as text, so coming back to the window may not even reformat the number.
    EXPECT_EQ(focus(w), followed);

    typeFocus(w, QStringLiteral("40"));
    commitLastRadius("-30");
    ASSERT_GT(std::fabs(TheDesign().ReferenceBfl - second), 0.5);
    EXPECT_EQ(Number(focus(w)), 40) << "the typed focus is kept";
    expectReference(w, "beside the typed focus and its note");
    test::ExpectFocusNoted(w, QStringLiteral("40"));
    test::BringToFront(w);
    EXPECT_EQ(Number(focus(w)), 40) << "and stays when the user comes back";
    test::ExpectFocusNoted(w, QStringLiteral("40"));
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("%1_focus_note").arg(c.window));

    // Given back the reference it was filled with, the focus follows the
    // next commit again, without a note.
    typeFocus(w, followed.trimmed());
    // Radius -25 restores the design that gave `followed`, so the same text is expected. It was
    // typed trimmed but is compared untrimmed: if it had padding, it can match only when the
    // window has written the box anew.
    commitLastRadius("-25");
    EXPECT_EQ(focus(w), followed);
    EXPECT_FALSE(test::FocusNoteShown(w));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, FocusBoxes, ::testing::ValuesIn(kFocusBoxes),
                         [](const ::testing::TestParamInfo<FocusBox>& i) {
                             // The name becomes part of the test's name, so the window column must
                             // stay unique and hold only letters, digits and underscores.
                             return std::string(i.param.window);
                         });

// ---------------------------------------------------------------- pre-designs

// A window open across the second commit, its update button and the
// figures it shows.
struct Watched {
    const char *command, *window, *box, *update;
    std::function<QString(QWidget*)> figures;
};

QString Labels(QWidget* w, std::initializer_list<const char*> names) {
    QStringList texts;
    for (const char* n : names)
        texts << test::ControlText(w, QString::fromLatin1(n));
    return texts.join(QLatin1Char(' '));
}

// Doubling y tells the axes apart: one ray at (1, 2) sums to 5, at (2, 1) to 4. Seventeen digits
// identify a double, so equal texts need exactly equal sums, and the count shows lost rays. No
// landings give "0 rays, 0".
QString Landings(const std::vector<Landing>& landings) {
    const double sum =
        std::accumulate(landings.begin(), landings.end(), 0.0,
                        [](double s, const Landing& l) { return s + l.x + 2 * l.y; });
    return QStringLiteral("%1 rays, %2").arg(landings.size()).arg(sum, 0, 'g', 17);
}

// The casts in these lambdas are unchecked, so the class named in each must be that of the row's
// window.
const Watched kWatched[] = {
    {"MnuAnlSpot", "frmspot", "Txtbflattuale", "Cmdeseguispot",
     [](QWidget* w) {
         return Labels(w, {"lbldiamspot", "lbldiamrms", "lblaltezza"});
     }},
    {"MnuAnlMultiSpot", "Frmmultispot", "Txtattualemultispot", "Cmdmultispot",
     [](QWidget* w) { return Landings(static_cast<Frmmultispot*>(w)->result().landings); }},
    {"MnuWF", "FrmWFront", "Text1", "CmdWF",
     [](QWidget* w) {
         return Labels(w, {"Label19", "Label20", "Label21"});
     }},
    {"MnuAnlGeoPSF", "Frmpsf", "Txtbflattuale", "Command1",
     [](QWidget* w) { return Landings(static_cast<Frmpsf*>(w)->result().landings); }},
    {"MnuDiffPSF", "FrmDiffPSF", "Text1", "Command1",
     [](QWidget* w) {
         const DiffractionPsfResult* r = static_cast<FrmDiffPSF*>(w)->result();
         // Without a result the text is empty, which the check on `updated` reports instead of
         // comparing two empty texts as equal.
         return r ? QStringLiteral("%1 %2").arg(r->rms, 0, 'g', 17).arg(r->max, 0, 'g', 9)
                  : QString();
     }},
};

struct SecondCommit : test::CorrectorFixture {
    SecondCommit() { p.main.resize(1280, 800); }
    void openAndUpdateTheWindows() {
        for (const Watched& c : kWatched) {
            AnalysisWindow* w = Open(p, c.command, c.window);
            ASSERT_NE(w, nullptr) << c.window;
            // Updating now clears the mark, so a mark found later must come from the second
            // commit.
            press(w, c.update);
            EXPECT_FALSE(w->outOfDate()) << c.window;
        }
    }
    // After the second commit: every box holds the new reference, every
    // window is marked until its update, and its update shows what the same
    // window opened afresh on the new design shows.
    void expectTheWindowsFollow(const QString& shot) {
        const double reference = TheDesign().ReferenceBfl;
        for (const Watched& c : kWatched) {
            SCOPED_TRACE(c.window);
            auto* w = qobject_cast<AnalysisWindow*>(p.main.childWindow(c.window));
            ASSERT_NE(w, nullptr);
            EXPECT_NEAR(Number(test::ControlText(w, c.box)), reference, 5e-4);
            // The mark has to be checked before the update is pressed, since the update removes
            // it.
            EXPECT_TRUE(w->outOfDate());
            EXPECT_TRUE(Caption(w).endsWith(OutOfDateMark()));
            EXPECT_FALSE(test::FocusNoteShown(w));
            test::BringToFront(w);
            press(w, c.update);
            EXPECT_FALSE(w->outOfDate());
            EXPECT_FALSE(Caption(w).endsWith(OutOfDateMark()));
            // Read before the window is opened again, because that closes `w` and leaves the
            // pointer dangling.
            const QString updated = c.figures(w);
            test::SaveScreenshot(w->parentWidget(), shot + QLatin1Char('_') + c.window);

            AnalysisWindow* fresh = Open(p, c.command, c.window); // closes the old one
            ASSERT_NE(fresh, nullptr);
            press(fresh, c.update);
            EXPECT_FALSE(updated.isEmpty());
            // Both windows compute from the same design, so the figures must agree to the last
            // digit, with no tolerance. The fresh window stays open and is the one typeTheFocus
            // later finds.
            EXPECT_EQ(updated.toStdString(), c.figures(fresh).toStdString())
                << "traced where a fresh window traces";
        }
    }
    // The user types `focus` into every window's box, keeping it.
    void typeTheFocus(const QString& focus) {
        for (const Watched& c : kWatched) {
            QWidget* w = p.main.childWindow(c.window);
            ASSERT_NE(w, nullptr) << c.window;
            type(w, c.box, focus);
        }
    }
    void expectTheTypedFocusKept(const QString& focus) {
        for (const Watched& c : kWatched) {
            SCOPED_TRACE(c.window);
            QWidget* w = p.main.childWindow(c.window);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(test::ControlText(w, c.box), focus);
            test::ExpectFocusNoted(w, focus);
            press(w, c.update);
            // Checked again because an update computes with the typed focus but must not take the
            // note away.
            test::ExpectFocusNoted(w, focus);
        }
    }
    void restore(QWidget* designer) {
        designer->parentWidget()->showNormal();
        QApplication::processEvents();
    }
};

TEST_F(SecondCommit, NewtonianWindowsFollowTheNewFocus) {
    auto* w = open<QWidget>("MnuTelDesNewton", "Frmnewton");
    ASSERT_NE(w, nullptr);
    auto commit = [&](const char* f, const char* e) {
        restore(w);
        for (const test::Typed& t : std::initializer_list<test::Typed>{
                 {"Text1", f}, {"Text2", "200"}, {"Text4", e}, {"Text3", "20"}})
            type(w, t.box, QString::fromLatin1(t.text));
        press(w, "Command1");
        // This leaves only the lambda; the checks on the reference after the first two calls catch
        // a commit that was not made.
        ASSERT_TRUE(enabled(w, "CommandOK"));
        press(w, "CommandOK");
        QApplication::processEvents();
    };
    // The second argument is the back focus expected of the design: 150 here, 200 at the next
    // commit.
    commit("1200", "150");
    ASSERT_NEAR(TheDesign().ReferenceBfl, 150, 1e-6);
    openAndUpdateTheWindows();
    commit("1600", "200");
    ASSERT_NEAR(TheDesign().ReferenceBfl, 200, 1e-6);
    expectTheWindowsFollow(QStringLiteral("newtonian_second_commit"));

    // A focus typed into the windows stays through the next commit; typed
    // near the focus that commit brings, so that every window's image still
    // fits its grid.
    typeTheFocus(QStringLiteral("150.5"));
    // The reference goes from 200 back to 150, so the typed 150.5 equals neither and can remain
    // only by being kept.
    commit("1200", "150");
    expectTheTypedFocusKept(QStringLiteral("150.5"));
}

TEST_F(SecondCommit, TripletWindowsFollowTheNewFocus) {
    auto* w = open<QWidget>("MnuTelDesTripl", "FrmTriplet");
    ASSERT_NE(w, nullptr);
    // Lens `button` given the SCHOTT glass `glass` through its dialog.
    auto glass = [w](const char* button, const char* glass) {
        // Queued before the button is pressed, because the press does not return while the modal
        // dialog is open; the timer fires inside the dialog's own event loop. The captured pointer
        // must outlive the call, as the string literals passed here do.
        QTimer::singleShot(0, [glass] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            choose(dialog, "ComboCatalog", QStringLiteral("SCHOTT"));
            choose(dialog, "ComboGlass", QString::fromLatin1(glass));
            press(dialog, "CommandOK");
            // A dialog left open would keep the press below from returning.
            if (dialog->isVisible()) dialog->close();
        });
        press(w, button);
    };
    auto commit = [&](const char* lensC) {
        restore(w);
        // Only lens C changes between commits; lenses A and B and the four typed values stay in
        // the designer from the setup below.
        glass("CmdLensC", lensC);
        press(w, "CommandCalc");
        ASSERT_TRUE(enabled(w, "CommandOK"));
        press(w, "CommandOK");
        QApplication::processEvents();
    };
    glass("CmdLensA", "N-PK52A");
    glass("CmdLensB", "N-KZFS11");
    for (const test::Typed& t : std::initializer_list<test::Typed>{
             {"Text13", "800"}, {"Text14", "100"}, {"Text15", "3"}, {"Text16", "6"}})
        type(w, t.box, QString::fromLatin1(t.text));
    commit("N-F2");
    const double first = TheDesign().ReferenceBfl;
    openAndUpdateTheWindows();
    commit("N-SF5");
    ASSERT_GT(std::fabs(TheDesign().ReferenceBfl - first), 0.1);
    expectTheWindowsFollow(QStringLiteral("triplet_second_commit"));

    // The commit of N-F2 brings `first` back, so the typed value lies about 0.5 from the new
    // reference: 800.23 would give 800.7. The rounding to one decimal shifts it by 0.05 at the
    // most.
    const QString typed = QString::fromStdString(FixedText(first + 0.5, 1));
    typeTheFocus(typed);
    commit("N-F2");
    expectTheTypedFocusKept(typed);
}

} // namespace
} // namespace voran
