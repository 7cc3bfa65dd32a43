// The optimisation window opened from the Tools menu as a user opens it: its
// tabs and boxes, marks set through the variable dialogs, a run that leaves
// a paraboloid in the lens data, and the refusals and help it shows.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "analysis/flat_plot_support.h"
#include "analysis/multi/gui/text_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "optimize/dls_run.h"
#include "optimize/gui/optimize_window.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct Window : test::Program {
    FrmOpt* open() {
        QAction* command = main.command("MnuToolsOPT");
        EXPECT_TRUE(command->isEnabled());
        command->trigger();
        return qobject_cast<FrmOpt*>(main.childWindow("FrmOpt"));
    }
    static void click(FrmOpt* w, int row, int col) {
        Grid* g = w->grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, col)).center());
    }
    // Clicks a Var. cell and runs `act` on the dialog it opens.
    void withDialog(FrmOpt* w, int row, int col, const std::function<void(QDialog*)>& act) {
        withModal([w, row, col] { click(w, row, col); },
                  [act](QWidget* modal) {
                      auto* dialog = qobject_cast<QDialog*>(modal);
                      ASSERT_NE(dialog, nullptr);
                      act(dialog);
                      if (dialog->isVisible()) dialog->reject();
                  });
    }
    // A click on an option's indicator, which a click on a wide button's
    // centre may miss.
    static void choose(QRadioButton* option) {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }
    template <typename T> static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST(OptimizeWindow, MarksAConicVariableAndMakesAParaboloid) {
    Window w;
    test::CommitMirror("-2000", 0, "100");
    FrmOpt* opt = w.open();
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(opt->windowTitle(), "Optimization  (Damped Least Square method)");
    auto* tabs = Window::child<QTabWidget>(opt, "SSTab1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Optim. Conditions");
    EXPECT_EQ(tabs->tabText(1), "Fields / WaveL.");
    EXPECT_EQ(tabs->tabText(2), "Focal Length");
    EXPECT_EQ(Window::child<QLineEdit>(opt, "Text1")->text(), "10");
    EXPECT_EQ(Window::child<QLineEdit>(opt, "TxtDamping")->text(), "1E-05");
    EXPECT_TRUE(Window::child<QRadioButton>(opt, "OptionGaussian")->isChecked());
    EXPECT_TRUE(Window::child<QRadioButton>(opt, "OptionBestFocal")->isChecked());
    EXPECT_TRUE(Window::child<QRadioButton>(opt, "Option1")->isChecked());
    EXPECT_EQ(Window::child<QLineEdit>(opt, "Text2")->text(), "-1000.000");
    EXPECT_EQ(Window::child<QLabel>(opt, "Label9")->text(), "-1000.000");
    EXPECT_EQ(Window::child<QCheckBox>(opt, "Check_e")->text(), "0.5876");
    EXPECT_EQ(opt->model().MSFlexGrid1.text(2, 0), "Img");
    Window::child<QLineEdit>(opt, "Text13")->setText("0"); // field point 2 without weight

    QString caption;
    w.withDialog(opt, 1, kOptColConicVar, [&](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "FrmVarConic");
        caption = dialog->windowTitle();
        EXPECT_EQ(opt->model().MSFlexGrid1.style(1, kOptColConicVar).back, kVarCellBack);
        Window::choose(Window::child<QRadioButton>(dialog, "Option2"));
        test::SaveScreenshot(dialog, "FrmVarConic");
        QTest::mouseClick(Window::child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
    });
    EXPECT_EQ(caption, "Surface 1  Conic Constant");
    EXPECT_EQ(opt->model().MSFlexGrid1.text(1, kOptColConicVar), "V");
    EXPECT_EQ(TheSheet().MSFlexGrid1.text(1, kColType), "CONIC");

    QTest::mouseClick(Window::child<QPushButton>(opt, "Command1"), Qt::LeftButton);
    EXPECT_NEAR(TheDesign().Conic[1], -1, 1e-3);
    EXPECT_EQ(TheSheet().MSFlexGrid1.text(1, kColType), "CONIC");
    EXPECT_EQ(TheSheet().MSFlexGrid1.text(1, kColRadius), "-2000");
    EXPECT_NEAR(Val(opt->model().MSFlexGrid1.text(1, kOptColConic)), -1, 1e-3);
    const QString log = Window::child<QPlainTextEdit>(opt, "Text14")->toPlainText();
    EXPECT_TRUE(log.startsWith("0           ")) << log.toStdString();
    test::SaveScreenshot(opt->parentWidget(), "FrmOpt");

    // The command shows the open window again: the marks stay.
    w.open();
    EXPECT_EQ(w.main.childWindow("FrmOpt"), opt);
    EXPECT_EQ(opt->model().MSFlexGrid1.text(1, kOptColConicVar), "V");
}

// A variable dialog opened with a click on a Var. cell and closed other
// than by OK (Escape, its close box) stores nothing and gives the keys back
// to the grid, so the next Space starts no run; stored with OK, it gives
// them to OPTIMIZE.
TEST(VariableDialogClosed, OtherThanByOkTheKeysGoBackToTheGrid) {
    Window w;
    w.toFront();
    test::OpenExample(w.main, "cooke_triplet_50_f5.vrn");
    w.toFront();
    w.chooseMenu("MnuTools", "MnuToolsOPT");
    w.toFront();
    auto* opt = qobject_cast<FrmOpt*>(w.main.childWindow("FrmOpt"));
    ASSERT_NE(opt, nullptr);
    auto* log = Window::child<QPlainTextEdit>(opt, "Text14");
    auto* optimize = Window::child<QPushButton>(opt, "Command1");
    enum class Close { Escape, CloseBox, Ok };
    for (Close how : {Close::Escape, Close::CloseBox, Close::Ok}) {
        SCOPED_TRACE(static_cast<int>(how));
        const std::uint64_t revision = TheSheet().revision();
        Grid* g = opt->grid();
        // The pointer over the cell first: the click then opens the dialog
        // before anything else runs.
        const QPoint cell = w.main.mapFromGlobal(g->viewport()->mapToGlobal(
            g->visualRect(g->model()->index(2, kOptColRadiusVar)).center()));
        QTest::mouseMove(w.main.windowHandle(), cell);
        QApplication::processEvents();
        w.withModal([&] { QTest::mouseClick(w.main.windowHandle(), Qt::LeftButton, {}, cell); },
                    [how](QWidget* dialog) {
                        ASSERT_EQ(dialog->objectName(), "FrmVarOPT");
                        ASSERT_TRUE(test::Activate(dialog));
                        switch (how) {
                        case Close::Escape:
                            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                            break;
                        case Close::CloseBox: dialog->windowHandle()->close(); break;
                        case Close::Ok:
                            Window::choose(Window::child<QRadioButton>(dialog, "Option2"));
                            QTest::mouseClick(Window::child<QPushButton>(dialog, "Command1"),
                                              Qt::LeftButton);
                            break;
                        }
                    });
        // The window system gives the main window the front again.
        w.toFront();
        if (how == Close::Ok) {
            EXPECT_TRUE(optimize->hasFocus());
            EXPECT_EQ(opt->model().MSFlexGrid1.text(2, kOptColRadiusVar), "V");
            continue;
        }
        EXPECT_TRUE(g->hasFocus()) << "the keys on the grid";
        EXPECT_EQ(g->table().row(), 2);
        EXPECT_EQ(g->table().col(), kOptColRadiusVar);
        w.press(Qt::Key_Space);
        EXPECT_TRUE(log->toPlainText().isEmpty()) << "no run started";
        EXPECT_EQ(TheSheet().revision(), revision);
        EXPECT_EQ(opt->model().MSFlexGrid1.text(2, kOptColRadiusVar), "");
    }
}

// An option is chosen by a click anywhere in its box, as a user sees it: in
// the variable dialog's wide options a click right of a short caption chose
// nothing, and O.K. stored "Fixed" for a choice that looked made. The same
// for a check box.
TEST(OptionBoxes, AClickBesideTheCaptionChooses) {
    Window w;
    w.toFront();
    test::CommitMirror("-2000", 0, "100");
    w.chooseMenu("MnuTools", "MnuToolsOPT");
    auto* opt = qobject_cast<FrmOpt*>(w.main.childWindow("FrmOpt"));
    ASSERT_NE(opt, nullptr);
    // Right of the caption's text, inside the box.
    auto besideCaption = [](QAbstractButton* b) {
        const int text = 20 + b->fontMetrics().horizontalAdvance(b->text());
        EXPECT_LT(text + 4, b->width() - 3)
            << b->objectName().toStdString() << " is as wide as its caption";
        return QPoint(b->width() - 3, b->height() / 2);
    };
    w.withDialog(opt, 1, kOptColConicVar, [&](QDialog* dialog) {
        auto* variable = Window::child<QRadioButton>(dialog, "Option2");
        ASSERT_FALSE(variable->isChecked());
        const QPoint at = besideCaption(variable);
        ASSERT_TRUE(test::Activate(dialog));
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, variable->mapTo(dialog, at));
        EXPECT_TRUE(variable->isChecked());
        QTest::mouseClick(Window::child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
    });
    EXPECT_EQ(opt->model().MSFlexGrid1.text(1, kOptColConicVar), "V");

    // A check box: the 2D layout's vignetting switch.
    w.chooseMenu("MnuAnl", "MnuAnlLayout");
    QWidget* layout = w.main.childWindow("Frmlayout");
    ASSERT_NE(layout, nullptr);
    w.toFront();
    auto* vignetting = Window::child<QCheckBox>(layout, "CheckVIGN");
    const bool before = vignetting->isChecked();
    const QPoint at = besideCaption(vignetting);
    QTest::mouseClick(w.main.windowHandle(), Qt::LeftButton, {}, vignetting->mapTo(&w.main, at));
    EXPECT_NE(vignetting->isChecked(), before);
}

TEST(OptimizeWindow, BackFocalLengthDialogCancelledStoresNothing) {
    Window w;
    test::CommitMirror("-2000", 0, "100");
    FrmOpt* opt = w.open();
    ASSERT_NE(opt, nullptr);
    ProgramPickupTables().BflWeight = 5;
    w.withDialog(opt, 1, kOptColThicknessVar, [](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "FrmVarBFL");
        EXPECT_EQ(dialog->windowTitle(), "Back Focal Length");
        // The unmarked cell loads as "Fixed", which makes the weight 1.
        Window::choose(Window::child<QRadioButton>(dialog, "Option2"));
        EXPECT_TRUE(Window::child<QLineEdit>(dialog, "Text1")->isVisibleTo(dialog));
        EXPECT_EQ(Window::child<QLineEdit>(dialog, "Text1")->text(), " 1");
        Window::choose(Window::child<QRadioButton>(dialog, "Option1"));
        EXPECT_FALSE(Window::child<QLineEdit>(dialog, "Text1")->isVisibleTo(dialog));
    });
    EXPECT_EQ(ProgramPickupTables().BflWeight, 5) << "stored only by OK";
    EXPECT_EQ(opt->model().MSFlexGrid1.text(1, kOptColThicknessVar), "");
    EXPECT_EQ(opt->model().MSFlexGrid1.style(1, kOptColThicknessVar).back, kWhite);

    // A refused source keeps the dialog open with its text.
    test::CommitCookeTriplet();
    opt = w.open();
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    w.withDialog(opt, 3, kOptColThicknessVar, [](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "FrmVarOPTthick");
        Window::choose(Window::child<QRadioButton>(dialog, "Option3"));
        Window::child<QLineEdit>(dialog, "Text1")->setText("7");
        QTest::mouseClick(Window::child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Window::child<QLineEdit>(dialog, "Text1")->text(), "7");
    });
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Error: Invalid entry !");
}

// The back focal length made variable on the Cooke triplet (row 6): the
// dialog shows the weight 1 that "Fixed" gives it, also after another
// weight was typed, and OK stores what it shows, so the back focal length
// stays in the merit function.
TEST(OptimizeWindow, BackFocalLengthVariableShowsAndStoresTheWeightOfFixed) {
    Window w;
    test::CommitCookeTriplet();
    FrmOpt* opt = w.open();
    ASSERT_NE(opt, nullptr);
    ProgramPickupTables().BflWeight = 0;
    w.withDialog(opt, 6, kOptColThicknessVar, [](QDialog* dialog) {
        ASSERT_EQ(dialog->objectName(), "FrmVarBFL");
        auto* weight = Window::child<QLineEdit>(dialog, "Text1");
        Window::choose(Window::child<QRadioButton>(dialog, "Option2"));
        EXPECT_EQ(weight->text(), " 1");
        weight->selectAll();
        QTest::keyClicks(weight, "7");
        Window::choose(Window::child<QRadioButton>(dialog, "Option1"));
        Window::choose(Window::child<QRadioButton>(dialog, "Option2"));
        EXPECT_EQ(weight->text(), " 1");
        QTest::mouseClick(Window::child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
    });
    EXPECT_EQ(opt->model().MSFlexGrid1.text(6, kOptColThicknessVar), "V");
    EXPECT_EQ(ProgramPickupTables().BflWeight, 1);

    // Opened again on the "V" cell: the weight stored, 4 typed, stored.
    w.withDialog(opt, 6, kOptColThicknessVar, [](QDialog* dialog) {
        auto* weight = Window::child<QLineEdit>(dialog, "Text1");
        EXPECT_TRUE(Window::child<QRadioButton>(dialog, "Option2")->isChecked());
        EXPECT_EQ(weight->text(), " 1");
        weight->selectAll();
        QTest::keyClicks(weight, "4");
        QTest::mouseClick(Window::child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
    });
    EXPECT_EQ(ProgramPickupTables().BflWeight, 4);
}

// A pickup writes the picked-up radius into the design at once; when its
// dialog closes the grid shows that design again, radii and back focal
// length, so OPTIMIZE starts from what the design holds: from the error a
// window opened afresh on that design starts from.
// The curvature dialog opened with the mouse from the optimiser's grid: as
// wide as its title needs in a window manager's title bar, however it is
// resized, and its OK button stays where it was, at its size. Its refusal
// comes in the real message box, as wide as that box's title needs.
TEST(OptimizeWindow, AVariableDialogKeepsItsTitleAndItsOkButtonAtAnySize) {
    Window w;
    test::CommitCookeTriplet();
    w.chooseMenu("MnuTools", "MnuToolsOPT");
    auto* opt = qobject_cast<FrmOpt*>(w.main.childWindow("FrmOpt"));
    ASSERT_NE(opt, nullptr);
    // The real message box, for this test only.
    struct RealBoxes {
        RealBoxes() { SetBoxResponder({}); }
        ~RealBoxes() { test::InstallFailingResponder(); }
    } real;
    bool refused = false;
    w.withDialog(opt, 3, kOptColRadiusVar, [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Surface 3  Curv. Radius");
        const int need = test::TitleBarNeeds(dialog);
        auto* ok = Window::child<QPushButton>(dialog, "Command1");
        // Without entry boxes, then with the source box.
        for (const char* option : {"Option1", "Option3"}) {
            Window::choose(Window::child<QRadioButton>(dialog, option));
            QApplication::processEvents();
            const QSize opened = dialog->size();
            const QRect place = ok->geometry();
            EXPECT_GE(opened.width(), need) << option;
            for (const QSize size : {opened * 2, opened + QSize(60, 0), opened / 2, QSize(1, 1)}) {
                dialog->resize(size);
                QApplication::processEvents();
                EXPECT_GE(dialog->width(), need) << option << " at " << size.width();
                EXPECT_EQ(ok->geometry(), place)
                    << option << " at " << size.width() << "x" << size.height();
            }
            test::SaveScreenshot(dialog, QStringLiteral("FrmVarOPT_%1_small").arg(option));
            dialog->resize(opened);
        }
        QTimer::singleShot(0, [&refused] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            refused = true;
            EXPECT_EQ(box->text(), "Error: Invalid entry");
            EXPECT_GE(box->width(), test::TitleBarNeeds(box)) << box->windowTitle().toStdString();
            test::SaveScreenshot(box, "FrmVarOPT_refusal");
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(ok, Qt::LeftButton); // no source surface typed
        EXPECT_TRUE(dialog->isVisible());
    });
    EXPECT_TRUE(refused);
}

TEST(OptimizeWindow, APickupShowsTheDesignItWroteAndTheRunStartsFromIt) {
    Window w;
    const Design& d = TheDesign();
    auto openOnTheTriplet = [&w] {
        test::OpenExample(w.main, "cooke_triplet_50_f5.vrn");
        return w.open();
    };
    // The last radius variable, then R4 = -R3.
    auto setMarks = [&w, &d](FrmOpt* opt) {
        w.withDialog(opt, d.SurfaceCount, kOptColRadiusVar, [](QDialog* dialog) {
            Window::choose(Window::child<QRadioButton>(dialog, "Option2"));
            QTest::mouseClick(Window::child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
        });
        w.withDialog(opt, 4, kOptColRadiusVar, [](QDialog* dialog) {
            Window::choose(Window::child<QRadioButton>(dialog, "Option4"));
            QTest::keyClicks(Window::child<QLineEdit>(dialog, "Text2"), "3");
            QTest::mouseClick(Window::child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
        });
    };
    // The first line of a one-iteration run's log: the error it starts from.
    // The focal-length target stays what it was when the window opened, so
    // its weight is 0 in both runs.
    auto startLine = [](FrmOpt* opt) {
        for (auto [box, text] : {std::pair{"Text1", "1"}, {"Text9", "0"}}) {
            auto* edit = Window::child<QLineEdit>(opt, box);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        QTest::mouseClick(Window::child<QPushButton>(opt, "Command1"), Qt::LeftButton);
        return Window::child<QPlainTextEdit>(opt, "Text14")->toPlainText().section(u'\n', 0, 0);
    };

    // The reference: marks set again in a window opened after the pickup.
    FrmOpt* opt = openOnTheTriplet();
    ASSERT_NE(opt, nullptr);
    setMarks(opt);
    opt->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    opt = w.open();
    ASSERT_NE(opt, nullptr);
    setMarks(opt);
    const QString reference = startLine(opt);
    ASSERT_TRUE(reference.startsWith(u'0')) << reference.toStdString();

    opt = openOnTheTriplet();
    ASSERT_NE(opt, nullptr);
    const TextTable& g = opt->model().MSFlexGrid1;
    const int n = d.SurfaceCount;
    setMarks(opt);
    EXPECT_EQ(g.text(4, kOptColRadiusVar), "P-");
    EXPECT_EQ(d.Radius[4], -d.Radius[3]);
    EXPECT_EQ(g.text(4, kOptColRadius), StrDouble(d.Radius[4]));
    EXPECT_EQ(g.text(n, kOptColThickness), StrDouble(RoundDecimals(d.ReferenceBfl, 5)));
    EXPECT_NEAR(Val(g.text(n, kOptColThickness)), 38.874, 5e-4);
    EXPECT_EQ(Window::child<QLabel>(opt, "Label9")->text(),
              QString::fromStdString(FixedText(d.FocalLength, 3)));
    EXPECT_EQ(startLine(opt), reference);
}

// An edit left open over the back focal length when the window is
// activated again: the cell shows the design's back focal length, as every
// activation writes it, and leaving the cell does not put the text back.
TEST(OptimizeWindow, AnActivationReplacesAnOpenBackFocalLengthEdit) {
    Window w;
    test::CommitMirror("-2000", 0, "100");
    FrmOpt* opt = w.open();
    ASSERT_NE(opt, nullptr);
    Window::click(opt, 1, kOptColThickness);
    auto* editor = Window::child<QLineEdit>(opt, "txtDataEntry");
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, "40");
    test::BringToFront(opt);
    Window::click(opt, 2, kOptColRadius); // the image radius: leaves the cell
    EXPECT_EQ(opt->model().MSFlexGrid1.text(1, kOptColThickness), "-1000");
    EXPECT_EQ(opt->model().MSFlexGrid1.text(2, kOptColRadius), "0");
}

TEST(OptimizeWindow, SettingsBoxesAndRefusals) {
    Window w;
    test::CommitCookeTriplet();
    FrmOpt* opt = w.open();
    ASSERT_NE(opt, nullptr);
    auto* slider = Window::child<QSlider>(opt, "Slider1");
    auto* damping = Window::child<QLineEdit>(opt, "TxtDamping");
    for (const auto& [position, text] :
         {std::pair{1, "0.1"}, std::pair{3, "0.001"}, std::pair{10, "1E-10"}}) {
        slider->setValue(position);
        EXPECT_EQ(damping->text(), text) << position;
    }
    Window::child<QTabWidget>(opt, "SSTab1")->setCurrentIndex(1);
    auto* check = Window::child<QCheckBox>(opt, "Check_c");
    auto* weight = Window::child<QLineEdit>(opt, "Text5");
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(weight->isVisibleTo(opt));
    weight->setText("3");
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(weight->isVisibleTo(opt));
    EXPECT_EQ(weight->text(), "1");
    EXPECT_FALSE(Window::child<QCheckBox>(opt, "Check_f")->isEnabled()) << "no fourth wavelength";
    test::SaveScreenshot(opt->parentWidget(), "FrmOpt_fields_tab");

    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok).answer(MsgResult::Ok);
    Window::child<QLineEdit>(opt, "Text1")->setText("150");
    EXPECT_EQ(Window::child<QLineEdit>(opt, "Text1")->text(), "100");
    damping->setText("0");
    const Design before = TheDesign();
    QTest::mouseClick(Window::child<QPushButton>(opt, "Command1"), Qt::LeftButton);
    ASSERT_EQ(boxes.seen().size(), 2u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Invalid Entry: max. 100 iterations ");
    EXPECT_EQ(boxes.seen()[1].prompt, "Invalid damping factor: enter a number greater than 0");
    EXPECT_TRUE(TheDesign() == before);
    // Nothing marked V: said at once, nothing run.
    damping->setText("1E-05");
    const QString log = Window::child<QPlainTextEdit>(opt, "Text14")->toPlainText();
    {
        test::ScriptedBoxes nothing;
        nothing.answer(MsgResult::Ok);
        QTest::mouseClick(Window::child<QPushButton>(opt, "Command1"), Qt::LeftButton);
        ASSERT_EQ(nothing.seen().size(), 1u);
        EXPECT_EQ(nothing.seen()[0].prompt, QString::fromLatin1(kNothingToVary));
    }
    EXPECT_EQ(Window::child<QPlainTextEdit>(opt, "Text14")->toPlainText(), log);
    EXPECT_TRUE(TheDesign() == before);

    // The help goes into the text window.
    QAction* help = opt->findChild<QAction*>("Help");
    ASSERT_NE(help, nullptr);
    help->trigger();
    QWidget* text = w.main.childWindow("FrmUniv");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->windowTitle(), "Optimization  - Help ");
}

} // namespace
} // namespace voran
