// A key a box refuses is told in a message box; once the user closes it with
// Enter, the box is exactly as the user left it, its text, caret and
// selection, and the next keys go on from there: "5", "," (refused), Enter,
// ".5" makes 5.5, never 0.5.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "analysis/flat_plot_support.h"
#include "gui_test_support.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Where the box is: a box of a child window the command `command` of menu
// `menu` opens (none: the lens data), or of the modal dialog it opens.
struct BoxCase {
    const char* name;
    const char* menu;
    const char* command;
    const char* window;
    bool modal;
    const char* box;
    const char* told; // the refusal, %1 for the text the key would have made
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kBoxes[] = {
    {"Beam", nullptr, nullptr, "Frmdati", false, "Text1",
     "Entrance beam half-diameter: '%1' is not a number"},
    {"AngleY", nullptr, nullptr, "Frmdati", false, "Txtangolo", " Invalid entry"},
    {"NewtonianFocalLength", "MnuTelDes", "MnuTelDesNewton", "Frmnewton", false, "Text1",
     "FOCAL LENGTH: '%1' is not a number"},
    {"SpotActualBfl", "MnuAnl", "MnuAnlSpot", "frmspot", false, "Txtbflattuale",
     "Actual B.F.L.: '%1' is not a number"},
    {"ActualTemperature", "MnuEdit", "MnuEnvCond", "FrmEnvCond", true, "Text1",
     "ACTUAL TEMPERATURE [Celsius\u00b0]: '%1' is not a number"},
    {"ActualPressure", "MnuEdit", "MnuEnvCond", "FrmEnvCond", true, "Text2",
     "ACTUAL PRESSURE [atm]: '%1' is not a number"},
    {"MirrorExpansion", "MnuEdit", "MnuEnvCond", "FrmEnvCond", true, "Text6",
     "Mirror Exp.Coeff. [Microns]: '%1' is not a number"},
};

// What the user sees of a box: its text, caret and selection.
struct Seen {
    QString text;
    int caret;
    int start;
    QString selected;
    bool operator==(const Seen&) const = default;
};
Seen SeenIn(const QLineEdit* box) {
    return {box->text(), box->cursorPosition(), box->selectionStart(), box->selectedText()};
}
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << '"' << s.text.toStdString() << "\" caret " << s.caret << ", selected \""
              << s.selected.toStdString() << "\" from " << s.start;
}

// The user types `keys` on the keyboard into the window that has the keys.
void Type(QLineEdit* box, const char* keys) {
    for (const char* k = keys; *k; ++k) {
        QApplication::processEvents();
        QTest::keyClick(box->window()->windowHandle(), *k);
    }
    QApplication::processEvents();
}
void Press(QLineEdit* box, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QApplication::processEvents();
    QTest::keyClick(box->window()->windowHandle(), key, modifiers);
    QApplication::processEvents();
}

// Clicks into `box`, types over its text "5,5" (the comma refused and told as
// `told` says, the message closed with Enter) and then ".5"; then selects the
// last digit with Shift+Left and types a comma again.
void TypeAfterARefusal(QLineEdit* box, const char* told) {
    QTest::mouseClick(box, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    Press(box, Qt::Key_A, Qt::ControlModifier);
    Type(box, "5");
    ASSERT_EQ(box->text(), "5");
    for (const char* step : {"at the end", "over a selection"}) {
        SCOPED_TRACE(step);
        const Seen left = SeenIn(box);
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok).shown();
        Type(box, ",");
        ASSERT_EQ(boxes.seen().size(), 1u) << "the comma is told";
        EXPECT_TRUE(boxes.allAnswered());
        QString would = left.text; // the comma in place of the selection, or at the caret
        if (left.selected.isEmpty())
            would.insert(left.caret, u',');
        else
            would.replace(left.start, left.selected.size(), u',');
        EXPECT_EQ(boxes.seen()[0].prompt, QString::fromUtf8(told).replace("%1", would));
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 5000))
            << "the keys come back to the box";
        QApplication::processEvents(); // what the box does as it gets them
        EXPECT_EQ(SeenIn(box), left) << "as the user left it";
        if (std::string(step) == "at the end") {
            Type(box, ".5");
            EXPECT_EQ(box->text(), "5.5");
            Press(box, Qt::Key_Left, Qt::ShiftModifier);
            ASSERT_EQ(box->selectedText(), "5");
        }
    }
    Type(box, "7");
    EXPECT_EQ(box->text(), "5.7") << "the selection the user left is typed over";
}

class RefusedKey : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RefusedKey, TheNextKeysGoOnWhereTheUserLeftTheBox) {
    const BoxCase& c = GetParam();
    test::Program p;
    p.toFront();
    // Mirrors in air, so the mirror's expansion can be typed.
    test::OpenExample(p.main, "newtonian_150_f8.vrn");
    p.toFront();
    if (c.modal) {
        p.withModal([&] { p.chooseMenu(c.menu, c.command); },
                    [&c](QWidget* dialog) {
                        ASSERT_EQ(dialog->objectName(), QString::fromLatin1(c.window));
                        auto* box = dialog->findChild<QLineEdit*>(QString::fromLatin1(c.box));
                        ASSERT_NE(box, nullptr);
                        TypeAfterARefusal(box, c.told);
                        dialog->close();
                    });
        return;
    }
    QWidget* window = p.openChild(c.menu, c.command, c.window);
    ASSERT_NE(window, nullptr);
    auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr);
    TypeAfterARefusal(box, c.told);
}

INSTANTIATE_TEST_SUITE_P(NumberBoxes, RefusedKey, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<BoxCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace voran
