// A program with a corrector wizard opened from its menu command, driven as
// the user drives it: boxes typed, lists picked, buttons pressed, the
// messages answered and read.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "gui_test_support.h"
#include "program_fixture.h"

namespace voran::test {

// A box and the text typed into it; a label and the text it shows.
struct Typed {
    const char* box;
    const char* text;
};
struct Shown {
    const char* label;
    const char* text;
};

struct CorrectorFixture : ::testing::Test {
    Program p;

    template <typename W> W* open(const char* command, const char* name) {
        TheSheet().markSaved(); // the design before is given up unasked
        p.main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        auto* w = qobject_cast<W*>(p.main.childWindow(QString::fromLatin1(name)));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void type(QWidget* w, const char* box, const QString& text) {
        auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(edit, nullptr) << box;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    static QComboBox* combo(QWidget* w, const char* name) {
        return w->findChild<QComboBox*>(QString::fromLatin1(name));
    }
    // The user picks `text` from the list.
    static void choose(QWidget* w, const char* list, const QString& text) {
        QComboBox* c = combo(w, list);
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // The same with the keyboard: the list opened, `text` typed to reach its
    // entry, Return to take it.
    static void pick(QWidget* w, const char* list, const QString& text) {
        QComboBox* c = combo(w, list);
        ASSERT_NE(c, nullptr) << list;
        ASSERT_TRUE(c->isEnabled()) << list;
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = c->view();
        ASSERT_TRUE(view->isVisible()) << list << " does not open";
        view->keyboardSearch({}); // a fresh word, as after a pause in typing
        QTest::keyClicks(view, text);
        ASSERT_EQ(view->currentIndex().data().toString(), text) << list;
        QTest::keyClick(view, Qt::Key_Return);
    }
    // The same with the mouse: the list opened with F4 (a list opened by a
    // click takes no click for a double-click time), the entry clicked.
    static void clickEntry(QWidget* w, const char* list, const QString& text) {
        QComboBox* c = combo(w, list);
        ASSERT_NE(c, nullptr) << list;
        ASSERT_TRUE(c->isEnabled()) << list;
        c->setFocus();
        QTest::keyClick(c, Qt::Key_F4);
        QAbstractItemView* view = c->view();
        ASSERT_TRUE(view->isVisible()) << list << " does not open";
        const QModelIndex entry = c->model()->index(c->findText(text), 0);
        ASSERT_TRUE(entry.isValid()) << text.toStdString();
        view->scrollTo(entry);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
        ASSERT_FALSE(view->isVisible()) << list << " stays open";
    }
    // DIRECT with `index` typed: the one message answered.
    static void typeIndex(QWidget* w, const QString& index) {
        ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        pick(w, "ComboCatalog", "DIRECT");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt,
                  "Enter the refraction index at the design wavelength in to the textbox");
        type(w, "TextInd", index);
    }
    static void press(QWidget* w, const char* button) {
        QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    static bool enabled(QWidget* w, const char* button) {
        return w->findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled();
    }
    // Presses `button` and runs `act` on the modal dialog it shows.
    static void modal(QWidget* w, const char* button, const std::function<void(QWidget*)>& act) {
        QTimer::singleShot(0, [act] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            act(dialog);
            if (dialog->isVisible()) dialog->close();
        });
        press(w, button);
    }
    // An objective's lens `button` given the SCHOTT glass `glass` through its dialog.
    static void glass(QWidget* w, const char* button, const char* glass) {
        modal(w, button, [glass](QWidget* dialog) {
            choose(dialog, "ComboCatalog", QStringLiteral("SCHOTT"));
            choose(dialog, "ComboGlass", QString::fromLatin1(glass));
            press(dialog, "CommandOK");
        });
    }
    // Presses `button` and returns the one message it shows.
    static QString pressExpectingBox(QWidget* w, const char* button) {
        ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        press(w, button);
        EXPECT_EQ(boxes.seen().size(), 1u) << button;
        return boxes.seen().empty() ? QString() : boxes.seen()[0].prompt;
    }
};

} // namespace voran::test
