// A box that takes text, not a number, takes a word typed into it as typed:
// no key is refused, nothing is said, and the word stands where the program
// shows it. The Newtonian's primary mirror drawn with its material named
// "Pyrex", and the design's notes shown over the 2-D layout.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "analysis/flat_plot_support.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Where a word is typed and where it is read back.
struct TextBoxCase {
    const char* name;
    const char* menu; // the command opening the box's window; none: the lens data
    const char* command;
    const char* window;
    const char* box;
    const char* typed;
    // Before the word is typed: the window made ready for it (its mode).
    std::function<void(QWidget* window)> ready;
    // After: what the program does with it, and the texts it then shows.
    std::function<QStringList(test::Program& p, QWidget* window)> shown;
};

void PrintTo(const TextBoxCase& c, std::ostream* os) { *os << c.name; }

void ClickControl(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
}

// The texts drawn on the picture `name` of `window`.
QStringList DrawnOn(QWidget* window, const char* name) {
    QStringList texts;
    if (auto* picture = window->findChild<QWidget*>(QString::fromLatin1(name)))
        for (const DrawnText& t : DrawnTextLog::Of(picture).texts())
            texts << t.text.trimmed();
    return texts;
}

const TextBoxCase kTextBoxes[] = {
    {"ElementDrawingMaterial", "MnuTools", "MnuVolume", "FrmVolume", "Text7", "Pyrex",
     [](QWidget* w) {
         ClickControl(w->findChild<QRadioButton*>(QStringLiteral("Option2"))); // MIRROR
         w->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QStringLiteral("1"));
         w->findChild<QLineEdit*>(QStringLiteral("Text4"))->setText(QStringLiteral("25"));
     },
     [](test::Program&, QWidget* w) {
         ClickControl(w->findChild<QPushButton*>(QStringLiteral("CmdDraw")));
         return DrawnOn(w, "Picture2"); // the mirror's data sheet
     }},
    {"DesignNotes", nullptr, nullptr, "Frmdati", "Txtcaratteristiche", "Pyrex primary, f/8 A",
     [](QWidget*) {},
     [](test::Program& p, QWidget*) {
         QStringList shown; // over the 2-D layout
         if (QWidget* layout = p.openChild("MnuAnl", "MnuAnlLayout", "Frmlayout"))
             shown << test::ControlText(layout, QStringLiteral("Label10"));
         return shown;
     }},
};

class TypedText : public ::testing::TestWithParam<TextBoxCase> {};

TEST_P(TypedText, AWordTypedStandsWhereTheProgramShowsIt) {
    const TextBoxCase& c = GetParam();
    test::Program p;
    p.toFront();
    test::OpenExample(p.main, "newtonian_150_f8.vrn");
    p.toFront();
    QWidget* window = p.openChild(c.menu, c.command, c.window);
    ASSERT_NE(window, nullptr);
    c.ready(window);
    auto* box = window->findChild<QWidget*>(QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEnabled());
    {
        test::ScriptedBoxes nothing; // a word said fails the test
        ClickControl(box);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box->window()->windowHandle(), Qt::Key_A, Qt::ControlModifier); // over all
        for (const char* k = c.typed; *k; ++k) {
            QTest::keyClick(box->window()->windowHandle(), *k);
            QApplication::processEvents();
        }
        EXPECT_EQ(test::ControlText(window, QString::fromLatin1(c.box)),
                  QString::fromLatin1(c.typed))
            << "every key taken";
        const QStringList shown = c.shown(p, window);
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.typed)))
            << "shown: " << shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(nothing.seen().empty()) << nothing.seen().front().prompt.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(TextBoxes, TypedText, ::testing::ValuesIn(kTextBoxes),
                         [](const ::testing::TestParamInfo<TextBoxCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace voran
