// Tools > Scale System and Tools > Make Focal change the design with no form
// over the analysis windows: a window in front or behind never shows the old
// design's reference back focus beside the new actual one, a focus the
// program wrote (as filled, or by an AutoFocus) follows the new design while
// one the user typed is kept with its note, and a window whose figures
// belong to the old design says so in its caption until its update draws
// the new one.
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "analysis/focus_note_support.h"
#include "analysis/gui/analysis_window.h"
#include "analysis/multi/gui/multi_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct Shown {
    const char *submenu, *entry, *window;
    const char *reference, *actual; // the reference label, the actual focus box
    const char* update;             // the button that draws the figures again
    const char* autoFocus;          // its AutoFocus button, if it has one
};

void PrintTo(const Shown& c, std::ostream* os) { *os << c.window; }

const Shown kShown[] = {
    {nullptr, "MnuAnlLatCol", "FrmLatCol", "Label3", "Text1", "Command1", nullptr},
    {nullptr, "MnuAnlCurv", "Frmcodding", "Label15", "Text1", "Command1", nullptr},
    {nullptr, "MnuAnlSpot", "frmspot", "Lbl_bflrif", "Txtbflattuale", "Cmdeseguispot", "Command1"},
    {nullptr, "MnuAnlMultiSpot", "Frmmultispot", "Lbl_bflriferimento", "Txtattualemultispot",
     "Cmdmultispot", "Command1"},
    {nullptr, "MnuAnMatrix", "FrmMatrix", "Lbl_bflriferimento", "Txtattualematrix", "CmdEsMatrix",
     "Command1"},
    {nullptr, "MnuAnlTotalField", "FrmTotalFieldSpot", "Lbl_bflriferimento", "Txtbflattuale",
     "Command1", "Command2"},
    {"MnuRMS", "MnuRMSFocus", "FrmRMS", "Label2", "Text1", "CmdRMSfocus", "Command1"},
    {nullptr, "MnuAnlSpher", "Frmabsferica", "Label11", "Text1", "Command2", "Command1"},
    {nullptr, "MnuAnlRayFan", "FrmRayFan", "Label3", "Text1", "Command1", "Command2"},
    {nullptr, "MnuAnlOPDcurves", "FrmOPDfan", "Label4", "Text1", "Command1", "Command3"},
    {nullptr, "MnuWF", "FrmWFront", "Label4", "Text1", "CmdWF", "Command1"},
    {nullptr, "MnuAnlInterferogram", "FrmInterferogram", "Label4", "Text1", "CmdInterF",
     "Cmdsutofocus"},
    {"MnuAnlEEP", "MnuAnlEEPGeo", "Frmeep", "Lbl_bflrif", "Txtbflattuale", "Command1", "Command2"},
    {"MnuAnlEEP", "MnuAnlEEPDiff", "FrmEEPDiff", "Lbl_bflrif", "Txtbflattuale", "Command1",
     "Cmdautofocus"},
    {"MnuAnlPSF", "MnuAnlGeoPSF", "Frmpsf", "Lbl_bflrif", "Txtbflattuale", "Command1", "Command2"},
    {"MnuAnlPSF", "MnuDiffPSF", "FrmDiffPSF", "Label3", "Text1", "Command1", "Cmdautofocus"},
    {"MnuAnlPSF", "MnuVisualPSF", "FrmVisualPSF", "Label3", "Text1", "Command1", "Cmdautofocus"},
    {"MnuAnlMTF", "MnuAnlGeoMTFfield", "FrmMTFGeoField", "Label3", "Text1", "Command1", "Command3"},
    {"MnuAnlMTF", "MnuAnlGeoMTFtfocus", "FrmMTFGeotfocus", "Label3", "Text1", "Command1",
     "Command3"},
    {"MnuAnlMTF", "MnuAnlDiffMTFfield", "FrmMTFfield", "Label3", "Text1", "Command1",
     "Cmdautofocus"},
    {"MnuAnlMTF", "MnuAnlDiffMTFtfocus", "FrmMTFtfocus", "Label3", "Text1", "Command1",
     "Cmdautofocus"},
    {"MnuAnlStrehlVersus", "MnuAnlStrehlVersusFocus", "FrmStrehlVSFocus", "Label4", "Text4",
     "Command1", "Command2"},
    {"MnuAnlStrehlVersus", "MnuAnlStrehlVersusField", "FrmStrehlVSField", "Label4", "Text4",
     "Command1", "Command2"},
    {"MnuAnlStrehlVersus", "MnuAnlStrehlVersusWl", "FrmStrehlVSWaveL", "Label4", "Text4",
     "Command1", "Command2"},
    {"MnuAnlRmsWFversus", "MnuAnlRmsWFvsFocus", "FrmRMSwavefrontVSFocus", "Label4", "Text4",
     "Command1", "Command2"},
    {"MnuAnlRmsWFversus", "MnuAnlRmsWFvsField", "FrmRMSwavefrontVSField", "Label4", "Text4",
     "Command1", "Command2"},
    {"MnuAnlRmsWFversus", "MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL", "Label4", "Text4", "Command1",
     "Command2"},
    // Its focus lives in the window, set through "Settings" (the AutoFocus
    // is an option there), and "Update" is a menu entry.
    {nullptr, "MnuAnlMultiAnalisi1", "FrmMultiAnl", nullptr, nullptr, "Update", "Option7"},
};

enum class Place { InFront, Behind };

void PrintTo(Place p, std::ostream* os) { *os << (p == Place::InFront ? "in front" : "behind"); }

// A Tools command and the answer the user types into its input box.
struct Scaling {
    const char *entry, *answer;
};
const Scaling kScalings[] = {{"MnuToolsFactor", "2"}, {"MnuToolsFocal", "100"}};

void PrintTo(const Scaling& s, std::ostream* os) { *os << s.entry; }

// How the focus stood when the design changed: as the window filled it,
// written by its AutoFocus, or typed by the user over what AutoFocus wrote.
enum class Focus { Filled, AutoFocused, Typed };

void PrintTo(Focus f, std::ostream* os) {
    const char* names[] = {"filled", "auto-focused", "typed"};
    *os << names[static_cast<int>(f)];
}

// What the user types as the focus: near the Cooke's (so near that its
// image still fits the FFT windows' grids), nowhere near the changed
// design's; a single-precision number, as the multi-analysis keeps it.
const char* const kTyped = "42.4375";

using Case = std::tuple<Shown, Place, Scaling, Focus>;

std::string CaseName(const Case& c) {
    const bool scaleSystem = std::string(std::get<2>(c).entry) == "MnuToolsFactor";
    const char* focus[] = {"", "_AutoFocused", "_Typed"};
    return std::string(std::get<0>(c).window) +
           (std::get<1>(c) == Place::InFront ? "_InFront_" : "_Behind_") +
           (scaleSystem ? "ScaleSystem" : "MakeFocal") + focus[static_cast<int>(std::get<3>(c))];
}

// Every window in front and behind under both commands: as filled, and for
// a window with an AutoFocus, focused by it and typed over it.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Shown& c : kShown)
        for (Place place : {Place::InFront, Place::Behind})
            for (const Scaling& scaling : kScalings)
                for (Focus focus : {Focus::Filled, Focus::AutoFocused, Focus::Typed})
                    if (c.autoFocus || focus == Focus::Filled)
                        cases.emplace_back(c, place, scaling, focus);
    return cases;
}

// What a window shows: every picture, and the text of every label, box and
// text pane shown.
struct Figures {
    std::vector<QImage> pictures;
    std::vector<std::string> texts;
    bool operator==(const Figures&) const = default;
};

Figures FiguresOf(QWidget* w) {
    Figures f;
    for (auto* p : w->findChildren<DrawingSurface*>())
        f.pictures.push_back(p->image());
    auto add = [&f, w](QWidget* control, const QString& text) {
        if (control->isVisibleTo(w))
            f.texts.push_back((control->objectName() + QStringLiteral(": ") + text).toStdString());
    };
    for (auto* l : w->findChildren<QLabel*>())
        add(l, l->text());
    for (auto* e : w->findChildren<QLineEdit*>())
        add(e, e->text());
    for (auto* t : w->findChildren<QTextEdit*>())
        add(t, t->toPlainText());
    for (auto* t : w->findChildren<QPlainTextEdit*>())
        add(t, t->toPlainText());
    return f;
}

// What a window shows at one moment: its figures, and whether its caption
// says they are old.
struct Seen {
    Figures figures;
    bool marked;
    std::string when;
};

struct ScaledDesign : ::testing::TestWithParam<Case>, test::Program {
    ScaledDesign() { main.resize(1280, 900); }
    ~ScaledDesign() override { test::InstallFailingResponder(); }

    bool inFront(QWidget* w) { return main.mdiArea()->activeSubWindow() == w->parentWidget(); }

    static Seen look(AnalysisWindow* w, const std::string& when) {
        const QString title = qobject_cast<QMdiSubWindow*>(w->parentWidget())->windowTitle();
        return {FiguresOf(w), title.endsWith(OutOfDateMark()), when};
    }
    // The window's actual focus: its box, or the focus the window keeps.
    static QString actual(QWidget* w, const Shown& c) {
        if (!c.actual) return QString::number(FrmMultiAnl::stored().PlotBfl, 'g', 9);
        return test::ControlText(w, QString::fromLatin1(c.actual));
    }
    // The reference label reads the design's reference back focus; the
    // actual focus reads it too, with no note, unless the user typed it,
    // which is kept and noted.
    static void expectFocus(QWidget* w, const Shown& c, Focus focus, const std::string& when) {
        SCOPED_TRACE(when);
        const double reference = TheDesign().ReferenceBfl;
        const QString box = actual(w, c);
        if (c.reference) {
            const QString label = test::ControlText(w, QString::fromLatin1(c.reference));
            EXPECT_NEAR(Val(label.toStdString()), reference, 5e-4)
                << "reference " << label.toStdString() << " beside actual " << box.toStdString();
        }
        if (focus == Focus::Typed) {
            EXPECT_EQ(box, QString::fromLatin1(kTyped)) << "the typed focus is kept";
            test::ExpectFocusNoted(w, QString::fromLatin1(kTyped));
            return;
        }
        EXPECT_NEAR(Val(box.toStdString()), reference, 5e-4) << "actual " << box.toStdString();
        EXPECT_FALSE(test::FocusNoteShown(w)) << test::FocusNote(w)->text().toStdString();
    }
    // The user presses the window's button `name`, or chooses its menu entry
    // `name` where it has no such button.
    static void press(AnalysisWindow* w, const char* name) {
        if (w->findChild<QPushButton*>(QString::fromLatin1(name)))
            test::Click(w, QString::fromLatin1(name));
        else
            test::ClickMenu(w, name);
        QApplication::processEvents();
    }
    // In the window's "Settings": option `option` chosen, `typed` (if any)
    // typed as the actual focus, then "UPDATE".
    void settings(AnalysisWindow* w, const char* option, const char* typed) {
        withModal([w] { test::ClickMenu(w, "Settings"); },
                  [option, typed](QWidget* dialog) {
                      auto* choice = dialog->findChild<QRadioButton*>(QString::fromLatin1(option));
                      ASSERT_NE(choice, nullptr) << option;
                      QTest::mouseClick(choice, Qt::LeftButton);
                      if (typed)
                          retype(dialog->findChild<QLineEdit*>(QStringLiteral("Text1")),
                                 QString::fromLatin1(typed));
                      test::Click(dialog, QStringLiteral("Command1"));
                  });
        QApplication::processEvents();
    }
    void autoFocus(AnalysisWindow* w, const Shown& c) {
        if (!c.actual) return settings(w, c.autoFocus, nullptr);
        press(w, c.autoFocus);
    }
    void typeFocus(AnalysisWindow* w, const Shown& c) {
        if (!c.actual) return settings(w, "Option9", kTyped);
        retype(w->findChild<QLineEdit*>(QString::fromLatin1(c.actual)),
               QString::fromLatin1(kTyped));
        press(w, c.update);
    }
    AnalysisWindow* open(const Shown& c) {
        chooseMenu("MnuAnl", c.submenu, c.entry);
        QApplication::processEvents();
        return qobject_cast<AnalysisWindow*>(main.childWindow(QString::fromLatin1(c.window)));
    }
    // The user chooses Tools > `entry`, types `answer` into the input box
    // that opens and presses Enter.
    void scale(const Scaling& s) {
        SetBoxResponder({}); // the real input box
        bool answered = false;
        QPointer<QTimer> poll = new QTimer(&main);
        QObject::connect(poll, &QTimer::timeout, [&answered, &s, poll] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box) return;
            poll->stop();
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(s.answer));
            QTest::keyClick(edit, Qt::Key_Return);
            answered = true;
        });
        poll->start(10);
        chooseMenu("MnuTools", s.entry);
        EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 5000));
        delete poll;
        QApplication::processEvents();
    }
};

TEST_P(ScaledDesign, ShowsOneReferenceFocusAndMarksOldFigures) {
    const auto& [c, place, scaling, focus] = GetParam();
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    AnalysisWindow* w = open(c);
    ASSERT_NE(w, nullptr);
    switch (focus) {
    case Focus::Filled: press(w, c.update); break;
    case Focus::AutoFocused: autoFocus(w, c); break;
    case Focus::Typed:
        autoFocus(w, c);
        typeFocus(w, c);
        break;
    }
    const double before = TheDesign().ReferenceBfl;
    ASSERT_NEAR(before, 42.436, 5e-4);
    if (focus == Focus::Filled) expectFocus(w, c, focus, "opened");
    if (focus == Focus::AutoFocused) {
        ASSERT_GT(std::abs(Val(actual(w, c).toStdString()) - before), 1e-3) << "focused";
    }
    ASSERT_FALSE(look(w, "opened").marked);
    if (place == Place::Behind) {
        test::BringToFront(lens());
        ASSERT_FALSE(inFront(w));
    }

    scale(scaling);
    ASSERT_NEAR(TheDesign().ReferenceBfl / before, 2, 1e-3) << "scaled";
    // Twice the size, twice the waves: an image an FFT grid held before may
    // not fit it now, nor one far from the new focus, and the window then
    // says so; every other box is a fault.
    QStringList boxes;
    SetBoxResponder([&boxes](const BoxRequest& r) {
        boxes << r.prompt;
        return BoxAnswer{MsgResult::Ok, {}};
    });
    std::vector<Seen> seen;
    expectFocus(w, c, focus, "scaled");
    seen.push_back(look(w, "scaled"));
    if (place == Place::Behind) {
        test::BringToFront(w);
        expectFocus(w, c, focus, "brought to the front");
        seen.push_back(look(w, "brought to the front"));
    }
    ASSERT_TRUE(inFront(w));

    // The update draws the design as it is now: whatever differs from it
    // was shown as old.
    press(w, c.update);
    expectFocus(w, c, focus, "updated");
    const Seen updated = look(w, "updated");
    if (!boxes.isEmpty()) {
        for (const QString& box : boxes)
            EXPECT_TRUE(box.contains(QLatin1String(" grid is too small for this image")) ||
                        box.startsWith(QLatin1String("No grid up to ")))
                << box.toStdString();
        EXPECT_TRUE(updated.marked) << "the old figures stay, and say they are old";
        return;
    }
    EXPECT_FALSE(updated.marked);
    for (const Seen& s : seen) {
        if (s.figures != updated.figures) {
            EXPECT_TRUE(s.marked) << "old figures unmarked when " << s.when;
        }
    }
    test::SaveScreenshot(w->parentWidget(),
                         QString::fromStdString(CaseName(GetParam())) + QStringLiteral("_scaled"));
    if (focus == Focus::Typed) return;

    // A focus the program wrote traces the new design where the same window
    // opened afresh on it does.
    AnalysisWindow* fresh = open(c); // closes the old one
    ASSERT_NE(fresh, nullptr);
    press(fresh, c.update);
    const Figures afresh = FiguresOf(fresh);
    EXPECT_EQ(updated.figures.texts, afresh.texts);
    EXPECT_TRUE(updated.figures.pictures == afresh.pictures)
        << "pictures differ from a fresh window's";
}

INSTANTIATE_TEST_SUITE_P(EachWindow, ScaledDesign, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return CaseName(i.param); });

} // namespace
} // namespace voran
