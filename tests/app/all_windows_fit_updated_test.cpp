// Every window the command table opens, with its results computed, on the
// Cooke triplet, a Newtonian, a finite object, an odd field and an afocal
// stack: the texts its pictures draw lie inside them and clear of one
// another, and its controls fit their texts, at its designed size and
// maximised; so too the pre-design windows and the dialogs of the menus and
// of the windows, on each design's results.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "analysis/program_designs.h"
#include "app/command_table.h"
#include "every_window.h"
#include "fit_checks.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "model/sheet_rows.h"
#include "platform/message_box.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran {
namespace {

// What a user types into a designer, and the buttons pressed then, before
// its results draw in its pictures (the Maksutov designers' zonal check).
struct Calculation {
    const char* window;
    std::vector<std::pair<const char*, const char*>> boxes;
    std::vector<const char*> buttons;
};
const Calculation kCalculations[] = {
    {"FrmMak",
     {{"Text1", "500"}, {"Text2", "100"}, {"Text3", "10"}, {"Text7", "10"}},
     {"Command1Mak"}},
    {"FrmMakCass",
     {{"Text1", "3000"},
      {"Text2", "1000"},
      {"Text3", "200"},
      {"Text4", "200"},
      {"Text5", "30"},
      {"Text9", "15"}},
     {"Command1Cass", "Command1Meniscus"}},
};

// Types a designer's boxes and presses its buttons as kCalculations says;
// false for a designer it does not name.
bool Calculate(QWidget* w) {
    for (const Calculation& c : kCalculations) {
        if (w->objectName() != QLatin1String(c.window)) continue;
        for (const auto& [box, text] : c.boxes) {
            auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
            EXPECT_NE(edit, nullptr) << c.window << " " << box;
            if (!edit) return false;
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        for (const char* name : c.buttons) {
            auto* button = w->findChild<QPushButton*>(QString::fromLatin1(name));
            EXPECT_NE(button, nullptr) << c.window << " " << name;
            if (!button) return false;
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
        }
        return true;
    }
    return false;
}

// The main windows the walks run in: a laptop's 1280 x 800, and 1024 x 768,
// whose work area is taller for its width than many windows' designs, so
// that maximised they grow more in height than in width.
const QSize kMainWindows[] = {{1280, 800}, {1024, 768}};

std::string SizeName(const QSize& s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// Every window the command table opens, with its results computed, in a
// main window of `main` (the first of kMainWindows unless a test says).
struct AllWindowsFitUpdated : ::testing::Test {
    test::Program p;
    // Whatever a computation asks or reports is answered and closed: the
    // walk looks at what the windows draw.
    const test::ModalCloser closer;
    const std::string inMain;
    explicit AllWindowsFitUpdated(QSize main = kMainWindows[0]) : inMain(" in " + SizeName(main)) {
        p.main.resize(main);
        SetBoxResponder([](const BoxRequest&) { return BoxAnswer{MsgResult::Cancel, {}}; });
    }
    ~AllWindowsFitUpdated() override { test::InstallFailingResponder(); }
    // Every text a picture draws lies inside it and clear of the others, and
    // the controls fit their texts, at the window's designed size and
    // maximised: results can make a text longer than it was on opening. The
    // dialogs of the menus first, showing the design as it is.
    void walk(const QString& design) {
        const std::string name = design.toStdString() + inMain;
        const QString shot = design + QString::fromStdString(inMain).replace(u' ', u'_');
        for (const CommandEntry& e : CommandTable()) {
            if (!test::OpensWindow(e) || e.action == OpenAction::Reopen ||
                e.action == OpenAction::Show || e.action == OpenAction::Run)
                continue;
            test::VisitCommandWindow(p, e, [&](QWidget* dialog) {
                QApplication::processEvents();
                test::ExpectFits(dialog, dialog, dialog->screen()->availableGeometry(), name);
                test::SaveScreenshot(dialog,
                                     QStringLiteral("drawn_%1_%2").arg(shot, dialog->objectName()));
            });
        }
        test::WalkUpdatedWindows(p, [&](QWidget* w, QMdiSubWindow* sub, const CommandEntry& e) {
            const QRect area = p.main.mdiArea()->viewport()->rect();
            test::ExpectDrawnTextFits(w, name + " " + e.window);
            test::ExpectFits(w, sub, area, name);
            test::SaveScreenshot(sub, QStringLiteral("drawn_%1_%2").arg(shot, w->objectName()));
            sub->showMaximized();
            QApplication::processEvents();
            test::PressUpdates(w);
            test::ExpectDrawnTextFits(w, name + " maximised " + e.window);
            test::ExpectFits(w, sub, area, name + " maximised");
            test::SaveScreenshot(
                sub, QStringLiteral("drawn_%1_%2_maximised").arg(shot, w->objectName()));
            sub->showNormal();
            QApplication::processEvents();
        });
        // The dialogs the windows open, on the design's results.
        test::VisitInnerDialogs(
            p, TheDesign().SurfaceCount, [&](const std::function<void()>& open) {
                QString seen;
                QTimer::singleShot(0, [&] {
                    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    ASSERT_NE(dialog, nullptr);
                    seen = dialog->objectName();
                    test::ExpectFits(dialog, dialog, dialog->screen()->availableGeometry(), name);
                    test::SaveScreenshot(dialog, QStringLiteral("drawn_%1_%2").arg(shot, seen));
                    dialog->reject();
                });
                open();
                return seen;
            });
    }
    // The lens data fit their texts at their designed size and maximised.
    void lensDataFits(const std::string& name) {
        QWidget* lens = p.lens();
        const QRect area = p.main.mdiArea()->viewport()->rect();
        test::ExpectFits(lens, lens->parentWidget(), area, name);
        test::Frame(lens)->showMaximized();
        QApplication::processEvents();
        test::ExpectFits(lens, lens->parentWidget(), area, name + " maximised");
        test::Frame(lens)->showNormal();
        QApplication::processEvents();
    }
    // The user types `text` into the lens-data box `box` and presses UPDATE.
    void typeAndUpdate(const char* box, const char* text) {
        test::Program::retype(p.lens()->findChild<QLineEdit*>(QString::fromLatin1(box)),
                              QString::fromLatin1(text));
        QTest::mouseClick(p.lens()->findChild<QPushButton*>(QStringLiteral("cmdupdate")),
                          Qt::LeftButton);
        QApplication::processEvents();
    }
};

// On the reference Cooke triplet.
TEST_F(AllWindowsFitUpdated, OnTheCookeTriplet) {
    test::CommitCookeTriplet();
    walk(QStringLiteral("cooke"));
}

// On a Newtonian from the wizard, with its mirrors in air; so too in the
// designers as they open and, where kCalculations says how, calculated.
TEST_F(AllWindowsFitUpdated, OnANewtonianAndInTheDesigners) {
    p.main.command(QStringLiteral("MnuTelDesNewton"))->trigger();
    QApplication::processEvents();
    QWidget* newton = p.main.childWindow(QStringLiteral("Frmnewton"));
    ASSERT_NE(newton, nullptr);
    const char* boxes[][2] = {
        {"Text1", "1200"}, {"Text2", "200"}, {"Text4", "150"}, {"Text3", "20"}};
    for (const auto& b : boxes) {
        auto* edit = newton->findChild<QLineEdit*>(QString::fromLatin1(b[0]));
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(b[1]));
    }
    newton->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    newton->findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
    QApplication::processEvents();
    ASSERT_EQ(TheDesign().SurfaceCount, 3);
    walk(QStringLiteral("newtonian"));
    // The pre-design windows and their sketches (last: each clears the design).
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind != EntryKind::Command || !e.window || e.action != OpenAction::Run) continue;
        QAction* a = p.main.command(QString::fromLatin1(e.name));
        if (!a->isEnabled()) continue;
        TheSheet().markSaved(); // the last pre-design's design is given up unasked
        a->trigger();
        QApplication::processEvents();
        if (QWidget* w = p.main.childWindow(QString::fromLatin1(e.window))) {
            test::ExpectDrawnTextFits(w, std::string("pre-design ") + e.name);
            test::SaveScreenshot(w->parentWidget(),
                                 QStringLiteral("drawn_%1").arg(QString::fromLatin1(e.name)));
            if (Calculate(w)) {
                test::ExpectDrawnTextFits(w, std::string("calculated pre-design ") + e.name);
                test::SaveScreenshot(w->parentWidget(),
                                     QStringLiteral("drawn_%1_calculated").arg(e.name));
            }
        }
    }
}

// The walks run in each of kMainWindows.
class AllWindowsFitUpdatedIn : public AllWindowsFitUpdated,
                               public ::testing::WithParamInterface<QSize> {
protected:
    AllWindowsFitUpdatedIn() : AllWindowsFitUpdated(GetParam()) {}
};

// On the singlet looking at an object 475.46054008 mm before it, of height
// -123.4567, saved and read back from its file: the windows name the field
// by the object's height, the lens data show its distance and height whole.
// A distance the user types shows from its start once the box is left.
TEST_P(AllWindowsFitUpdatedIn, OnAFiniteObject) {
    test::DesignFile().open(p);
    WriteFiniteObject(TheSheet(), 475.46054008, -123.4567);
    TheSheet().cmdupdate_Click();
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("finite.vrn"));
    for (const char* command : {"mnuFileSave", "Mnufileopen"}) {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        p.main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
    }
    ASSERT_EQ(TheDesign().ObjectDistance, 475.46054008);
    ASSERT_EQ(TheDesign().ObjectHeight, -123.4567);
    auto* distance = p.lens()->findChild<QLineEdit*>(QStringLiteral("Text2"));
    ASSERT_EQ(distance->text(), "475.46054008") << "as the reader writes it";
    lensDataFits("finite" + inMain);
    walk(QStringLiteral("finite"));
    lensDataFits("finite" + inMain);

    // Typed, and the box left with Tab or a click on another box.
    QLineEdit* beam = p.lens()->findChild<QLineEdit*>(QStringLiteral("Text1"));
    for (const bool tab : {true, false}) {
        SCOPED_TRACE(tab ? "left with Tab" : "left with a click");
        test::ClickAt(&p.main, distance, distance->rect().center());
        ASSERT_TRUE(distance->hasFocus());
        p.type("110.85883544");
        ASSERT_EQ(distance->text(), "110.85883544");
        if (tab)
            p.press(Qt::Key_Tab);
        else
            test::ClickAt(&p.main, beam, beam->rect().center());
        ASSERT_FALSE(distance->hasFocus());
        EXPECT_TRUE(test::ShowsFromStart(distance));
    }
}
INSTANTIATE_TEST_SUITE_P(MainWindows, AllWindowsFitUpdatedIn, ::testing::ValuesIn(kMainWindows),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "Main" + SizeName(info.param);
                         });

// On the Cooke triplet at a half field of 10.82 degrees, its second line
// weighted 0.12345678 (written back as ".1234568").
TEST_F(AllWindowsFitUpdated, OnTheCookeTripletAtAnOddField) {
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.withModal([&] { p.chooseMenu("MnuEdit", "MnuEditWL"); },
                [](QWidget* dialog) {
                    test::Program::retype(dialog->findChild<QLineEdit*>("Text1_1"), "0.12345678");
                    QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
                });
    ASSERT_EQ(TheDesign().WavelengthWeight[2], 0.12345678f);
    typeAndUpdate("Txtangolo", "10.82");
    ASSERT_EQ(TheSheet().Txtangolo.text(), "10.82");
    walk(QStringLiteral("field_10_82"));
    lensDataFits("field 10.82");
}

// On an afocal stack, the Cooke triplet with every radius typed as a plane:
// its focal length and back focus read -100000, and no number is cut.
TEST_F(AllWindowsFitUpdated, OnAnAfocalStack) {
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.typeEveryRadiusAPlane(6);
    ASSERT_NEAR(TheDesign().FocalLength, -100000, 1e-6);
    for (const char* label : {"Lblfocale", "Lblbfl"})
        EXPECT_EQ(p.lens()->findChild<QLabel*>(QString::fromLatin1(label))->text(), "-100000");
    walk(QStringLiteral("afocal"));
    lensDataFits("afocal");
}

} // namespace
} // namespace voran
