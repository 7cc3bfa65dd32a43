// Text that reaches a box other than by a typed key, pasted with Ctrl+V or
// dropped, is judged and told as the same keys typed; a refused drop moves
// nothing; and the number boxes without a key filter take the exponent form.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "model/sheet_rows.h"
#include "model/tilt_editor.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

// What one change of a box showed: its text afterwards and the boxes told.
struct Outcome {
    QString text;
    std::vector<QString> told;
};

// Selects the whole text of `box` and puts `text` in, typed key by key or
// pasted with Ctrl+V, answering each message with OK.
Outcome PutIn(QLineEdit* box, const QString& text, bool paste) {
    const QString was = box->text();
    box->setFocus();
    box->selectAll();
    test::ScriptedBoxes boxes;
    for (int k = 0; k < 4; ++k)
        boxes.answer(MsgResult::Ok);
    if (paste) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box, text);
    }
    QApplication::processEvents();
    Outcome out{box->text(), {}};
    for (const BoxRequest& seen : boxes.seen())
        out.told.push_back(seen.prompt);
    // Back as it was for the other way in.
    box->setText(was);
    return out;
}

struct PasteAndDrop : ::testing::Test {
    test::Program p;
    void SetUp() override {
        test::CommitCookeTriplet();
        QApplication::processEvents();
    }
    // Opens `command`'s window and, in it, the cell editor of (row, col).
    QLineEdit* editorOf(const char* command, const char* window, int row, int col) {
        p.main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        QWidget* w = p.main.childWindow(QString::fromLatin1(window));
        if (!w) return nullptr;
        return test::OpenCellEditor(w, w->findChild<Grid*>("MSFlexGrid1"), row, col);
    }
    QLineEdit* lensBox(const char* name) { return p.lens()->findChild<QLineEdit*>(name); }
};

// In the half-field angle boxes a refused key says " Invalid entry"; in the
// three cell editors it is told as the text it would have made, naming the
// cell. A paste holding it is told exactly so, and changes nothing either way.
TEST_F(PasteAndDrop, ARefusedPasteIsToldAsTheSameKeyTyped) {
    struct Case {
        const char* place;
        std::function<QLineEdit*()> open;
        const char* cell; // how a cell editor names its cell; nullptr for a box
    };
    const Case cases[] = {
        {"Y half-field angle", [&] { return lensBox("Txtangolo"); }, nullptr},
        {"X half-field angle",
         [&] {
             auto* check = p.lens()->findChild<QCheckBox*>("Check2");
             QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
             return lensBox("TxtangoloX");
         },
         nullptr},
        {"lens-data cell", [&] { return test::OpenCellEditor(p.lens(), p.grid(), 2, kColRadius); },
         "Surface 2, Radius"},
        {"tilt cell", [&] { return editorOf("MnuEditTilt", "FrmTilt", 2, kTiltColTiltA); },
         "Surface 2, Tilt A"},
        {"optimiser cell",
         [&] {
             return editorOf("MnuToolsOPT", "FrmOpt", TheDesign().SurfaceCount, kOptColThickness);
         },
         "Back focal length"},
    };
    for (const Case& c : cases) {
        QLineEdit* box = c.open();
        ASSERT_NE(box, nullptr) << c.place;
        ASSERT_TRUE(box->isEnabled()) << c.place;
        const QString shown = box->text();
        // The exponent's key goes into a cell, not into an angle box.
        const QString refused = c.cell ? QStringLiteral(",") : QStringLiteral("E");
        for (const QString& key : {QStringLiteral("x"), refused}) {
            SCOPED_TRACE(std::string(c.place) + ", " + key.toStdString());
            const std::vector<QString> told{c.cell ? QString::fromLatin1(c.cell) + ": '" + key +
                                                         "' is not a number"
                                                   : QStringLiteral(" Invalid entry")};
            const Outcome typed = PutIn(box, key, false);
            EXPECT_EQ(typed.told, told);
            EXPECT_EQ(typed.text, shown) << "a refused key changes nothing";
            const Outcome pasted = PutIn(box, key, true);
            EXPECT_EQ(pasted.told, typed.told);
            EXPECT_EQ(pasted.text, shown);
        }
    }
}

// Select "abc" in the notes and drag it onto the Y angle box: the box refuses
// it as the typed "a", keeps its "15", and the notes keep "abc". A drop the
// beam box takes moves the text, as a drag does.
TEST_F(PasteAndDrop, ARefusedDropLeavesItsSource) {
    auto* notes = p.lens()->findChild<QPlainTextEdit*>("Txtcaratteristiche");
    QLineEdit* angle = lensBox("Txtangolo");
    ASSERT_TRUE(notes && angle);
    angle->setFocus();
    angle->selectAll();
    QTest::keyClicks(angle, QStringLiteral("15"));
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("abc 12"));
    auto select = [notes](int from, int to) {
        QTextCursor cursor = notes->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        notes->setTextCursor(cursor);
    };

    select(0, 3);
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        EXPECT_EQ(test::DragSelectedText(notes, angle), Qt::IgnoreAction);
        QApplication::processEvents();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, " Invalid entry");
    }
    EXPECT_EQ(angle->text(), "15");
    EXPECT_EQ(notes->toPlainText(), "abc 12");

    QLineEdit* beam = lensBox("Text1");
    beam->setText(QString());
    select(4, 6);
    test::ScriptedBoxes none; // any box fails the test
    EXPECT_EQ(test::DragSelectedText(notes, beam), Qt::MoveAction);
    EXPECT_EQ(beam->text(), "12");
    EXPECT_EQ(notes->toPlainText(), "abc ");
}

// The beam, object-distance and object-height boxes have no key filter: a
// number with an exponent goes in, typed or pasted, and reaches the design
// at UPDATE PARAMETERS; only what can no longer become a number is refused.
TEST_F(PasteAndDrop, TheBeamBoxTakesExponents) {
    QLineEdit* beam = lensBox("Text1");
    struct Case {
        const char* text;
        bool paste;
        double value;
    } const cases[] = {
        {"1e-3", false, 1e-3}, {"1E-05", true, 1e-5}, {"2.5E+1", false, 25}, {".5E+1", true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::ScriptedBoxes none; // any box fails the test
        beam->setFocus();
        beam->selectAll();
        if (c.paste) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.text));
            QTest::keyClick(beam, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(beam, QString::fromLatin1(c.text));
        }
        QApplication::processEvents();
        EXPECT_EQ(beam->text(), QString::fromLatin1(c.text));
        QTest::mouseClick(p.lens()->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(TheDesign().EntranceBeamRadius, c.value);
    }

    beam->setText(QStringLiteral("100"));
    for (const char* refused : {"100x", "100e-3-"}) {
        SCOPED_TRACE(refused);
        const Outcome typed = PutIn(beam, QString::fromLatin1(refused), false);
        ASSERT_EQ(typed.told.size(), 1u);
        EXPECT_EQ(typed.told[0].toStdString(),
                  "Entrance beam half-diameter: '" + std::string(refused) + "' is not a number");
        const Outcome pasted = PutIn(beam, QString::fromLatin1(refused), true);
        EXPECT_EQ(pasted.told, typed.told);
        EXPECT_EQ(pasted.text, "100");
    }
}

} // namespace
} // namespace voran
