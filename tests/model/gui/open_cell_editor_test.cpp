// A cell editor left open in the lens data while a command writes the design:
// what it holds joins the design before the command works, so neither Scale
// System, Make Focal nor an optimiser run has its result written over by the
// editor's old text. The shipped Cooke triplet, driven with mouse and keys.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "analysis/flat_plot_support.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "optimize/gui/optimize_window.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct OpenCellEditor : ::testing::Test {
    test::Program p;
    Design before;

    void SetUp() override {
        test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
        ASSERT_EQ(TheDesign().DesignFileName, "cooke_triplet_50_f5.vrn");
        before = TheDesign();
        ASSERT_NEAR(before.FocalLength, 50.021, 5e-4);
    }
    static Design& d() { return TheDesign(); }
    // Clicks lens-data cell (row, col); the editor opens over it.
    QLineEdit* openEditor(int row, int col) {
        p.clickCell(row, col);
        QApplication::processEvents();
        auto* editor = p.lens()->findChild<QLineEdit*>("txtDataEntry");
        EXPECT_TRUE(editor && editor->isVisible());
        return editor;
    }
    // Tools > `entry`, its input box answered with `answer`.
    void tools(const char* entry, const char* answer) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok, QString::fromLatin1(answer));
        p.chooseMenu("MnuTools", entry);
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_TRUE(boxes.seen()[0].isInput);
        defaultAnswer = boxes.seen()[0].defaultText;
    }
    QString label(const char* name) { return p.lens()->findChild<QLabel*>(name)->text(); }
    QString defaultAnswer;
};

// A system scaled by k keeps its shape: every length is k times what it was
// (to the 2 or 3 decimals the scaling keeps) and the focal ratio stays.
void ExpectScaled(const Design& was, const Design& is, double k) {
    for (int i = 1; i <= was.SurfaceCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(is.Radius[i], k * was.Radius[i], 5e-4);
        EXPECT_NEAR(is.Thickness[i], k * was.Thickness[i], 5e-4);
        EXPECT_NEAR(is.HalfDiameter[i].toNumber(), k * was.HalfDiameter[i].toNumber(), 5e-3);
    }
    EXPECT_NEAR(is.FocalLength, k * was.FocalLength, 5e-5 * k * was.FocalLength);
}

TEST_F(OpenCellEditor, AnUntouchedCellIsScaledLikeEveryOther) {
    const QString ratio = label("Lblrappfoc");
    QLineEdit* editor = openEditor(2, kColThickness);
    ASSERT_NE(editor, nullptr);
    tools("MnuToolsFactor", "2");
    ExpectScaled(before, d(), 2);
    EXPECT_NEAR(d().FocalLength, 100.042, 5e-4);
    EXPECT_EQ(label("Lblrappfoc"), ratio);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Val(p.cell(2, kColThickness).toStdString()), d().Thickness[2]);

    // Make Focal the same way lands on its target.
    const Design doubled = d();
    openEditor(2, kColThickness);
    tools("MnuToolsFocal", "150");
    EXPECT_NEAR(d().FocalLength, 150, 150 * 5e-5);
    ExpectScaled(doubled, d(), 150 / doubled.FocalLength);
}

// A value typed and kept in the editor (Enter leaves it open) is the
// design's when Make Focal asks and scales: the new focal length is offered,
// the target is met, and the typed radius keeps its ratio to the others.
TEST_F(OpenCellEditor, ATypedValueIsCommittedAndScaledWithTheRest) {
    QLineEdit* editor = openEditor(2, kColRadius);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "570");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(editor->isVisible());
    tools("MnuToolsFocal", "100");
    EXPECT_GT(std::fabs(Val(defaultAnswer.toStdString()) - before.FocalLength), 0.1)
        << "the question offers the focal length with the typed radius";
    EXPECT_NEAR(d().FocalLength, 100, 100 * 5e-5);
    EXPECT_NEAR(d().Radius[2] / d().Radius[1], 570 / before.Radius[1], 1e-3);
    EXPECT_EQ(Val(p.cell(2, kColRadius).toStdString()), d().Radius[2]);
}

// A value typed and taken back with Backspace, the editor left open whichever
// way the user turns from it: the design is as opened, and leaving the
// program asks nothing. A value that stays typed is a change.
TEST_F(OpenCellEditor, AValueTypedBackToItselfIsNoChange) {
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    auto clickBox = [this](const char* box) {
        return [this, box] {
            QTest::mouseClick(p.lens()->findChild<QLineEdit*>(box), Qt::LeftButton);
        };
    };
    const Case cases[] = {{"Enter", [this] { p.press(Qt::Key_Return); }},
                          {"Down", [this] { p.press(Qt::Key_Down); }},
                          {"the beam box clicked", clickBox("Text1")},
                          {"the angle box clicked", clickBox("Txtangolo")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
        QLineEdit* editor = openEditor(1, kColRadius);
        ASSERT_NE(editor, nullptr);
        p.press(Qt::Key_End);
        p.type("1");
        EXPECT_EQ(editor->text(), "22.013591");
        EXPECT_TRUE(TheSheet().unsaved()) << "typed";
        p.press(Qt::Key_Backspace);
        ASSERT_EQ(editor->text(), "22.01359");
        c.leave();
        QApplication::processEvents();
        ASSERT_TRUE(editor->isVisible()) << "the editor stays open";
        EXPECT_FALSE(TheSheet().unsaved());
    }
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Yes); // "Do  you want to exit ?"; a second question fails
    EXPECT_TRUE(p.main.close());
    EXPECT_EQ(boxes.seen().size(), 1u);
}

// A text the commit refuses stops the command with the commit's message;
// nothing is asked and the design is as it was.
TEST_F(OpenCellEditor, ARefusedTextStopsTheCommandWithTheCommitsMessage) {
    for (const char* command : {"MnuToolsFactor", "MnuToolsFocal"}) {
        SCOPED_TRACE(command);
        QLineEdit* editor = openEditor(2, kColThickness);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "6.0.1");
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        p.chooseMenu("MnuTools", command);
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_FALSE(boxes.seen()[0].isInput);
        EXPECT_EQ(boxes.seen()[0].prompt,
                  " Data Input ERROR ! \nSurface 2, Thickness: '6.0.1' is not a number");
        EXPECT_TRUE(d() == before);
        // Mended for the next round.
        openEditor(2, kColThickness);
        QTest::keyClicks(editor, "6.00755");
        QTest::mouseClick(p.lens()->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
        ASSERT_TRUE(d() == before);
    }
}

// The optimiser writes its result into the lens data and commits it; an
// editor open there since before the run no longer puts its old radius back.
TEST_F(OpenCellEditor, TheOptimisersWriteBackStays) {
    p.chooseMenu("MnuTools", "MnuToolsOPT");
    auto* opt = qobject_cast<FrmOpt*>(p.main.childWindow("FrmOpt"));
    ASSERT_NE(opt, nullptr);
    // R2 and R3 variable, through their dialogs.
    for (int row : {2, 3})
        p.withModal(
            [&] {
                Grid* g = opt->grid();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                  g->visualRect(g->model()->index(row, kOptColRadiusVar)).center());
            },
            [](QWidget* dialog) {
                auto* v = dialog->findChild<QRadioButton*>("Option2");
                QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(6, v->height() / 2));
                QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            });
    auto* iterations = opt->findChild<QLineEdit*>("Text1");
    iterations->selectAll();
    QTest::keyClicks(iterations, "1");

    test::BringToFront(p.lens());
    ASSERT_NE(openEditor(2, kColRadius), nullptr);
    test::BringToFront(opt);
    QTest::mouseClick(opt->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_NE(d().Radius[2], before.Radius[2]) << "the run's radius, not the editor's";
    EXPECT_EQ(Val(p.cell(2, kColRadius).toStdString()), d().Radius[2]);
    EXPECT_EQ(opt->grid()->table().text(2, kOptColRadius), StrDouble(d().Radius[2]));
}

} // namespace
} // namespace voran
