#include "model/gui/lens_data_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>

#include "app/program.h"
#include "gui_test_support.h"
#include "model/lens_data_sheet.h"
#include "platform/grid.h"

namespace voran {
namespace {

// A lens-data window over a design of its own, wired like the program's.
struct Window {
    std::unique_ptr<Design> design = std::make_unique<Design>();
    LensDataSheet sheet{*design};
    std::unique_ptr<Frmdati> w;

    Window() {
        InstallSheetHooks(sheet);
        w = std::make_unique<Frmdati>(sheet);
        w->show();
        // Mapped and sized by the window manager before a test resizes it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    template <typename T> T* find(const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString label(const char* name) { return find<QLabel>(name)->text(); }
    void clickCell(int row, int col) {
        Grid* g = w->grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, col)).center());
    }
    void typeCell(int row, int col, const QString& text) {
        clickCell(row, col);
        auto* editor = find<QLineEdit>("txtDataEntry");
        ASSERT_TRUE(editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }
    void chooseMedium(int row, int code) {
        clickCell(row, kColMedium);
        auto* combo = find<QComboBox>("ComboGlass");
        ASSERT_TRUE(combo->isVisible());
        emit combo->activated(MediumListPosition(code));
    }
    void typeBox(const char* name, const QString& text) {
        auto* box = find<QLineEdit>(name);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void update() { QTest::mouseClick(find<QPushButton>("cmdupdate"), Qt::LeftButton); }

    // Types the f/5 spherical mirror: R -1000 into AIR (Negat), beam 50.
    void typeMirror() {
        design->Wavelength[1] = 0.54607f;
        design->WavelengthCount = 1;
        sheet.txtnumsup.setText("1"); // as the new-design dialog writes it
        typeCell(1, kColHalfDiameter, "50");
        typeCell(1, kColRadius, "-1000");
        chooseMedium(1, 1);
        typeBox("Text1", "50");
    }
};

TEST(LensDataWindow, TheF5MirrorTypedAndCommitted) {
    Window win;
    win.typeMirror();
    EXPECT_EQ(win.sheet.MSFlexGrid1.text(1, kColRadius), "-1000");
    EXPECT_EQ(win.sheet.MSFlexGrid1.text(1, kColGlass), "-1");
    win.update();
    EXPECT_EQ(win.label("Lblbfl"), "-500");
    EXPECT_EQ(win.label("Lblfocale"), "-500");
    EXPECT_EQ(win.label("Lblrappfoc"), " 5");
    EXPECT_EQ(win.label("LblImage"), " 0");
    EXPECT_EQ(win.label("Label15"), "Apert. Ratio");
    EXPECT_EQ(win.design->AiryDiameter, 0.0067);
    EXPECT_EQ(win.design->AiryRadius, 0.0034);
    EXPECT_EQ(win.design->EntrancePupilPos, 0.0);
    EXPECT_FALSE(win.find<QLabel>("Label4")->isVisible());
    test::SaveScreenshot(win.w.get(), "lens_data_window_mirror");
}

TEST(LensDataWindow, SameResultsUnderADecimalCommaLocale) {
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const QLocale savedQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    {
        Window win;
        win.typeMirror();
        win.typeCell(1, kColRadius, "-1599.2");
        win.update();
        EXPECT_EQ(win.label("Lblfocale"), "-799.6");
        EXPECT_EQ(win.label("Lblrappfoc"), " 8");
        EXPECT_EQ(win.design->Radius[1], -1599.2);
    }
    std::locale::global(saved);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(savedQt);
}

TEST(LensDataWindow, AnAllPlaneDesignHasNoFocus) {
    Window win;
    win.typeMirror();
    win.typeCell(1, kColRadius, "0");
    win.chooseMedium(1, 0);
    win.update();
    EXPECT_EQ(win.label("Lblfocale"), "-100000");
}

TEST(LensDataWindow, AnUnreadableNumberIsRefusedAndChangesNothing) {
    Window win;
    win.typeMirror();
    win.update();
    const Design before = *win.design;
    // As a writer of the grid would leave it (typing and pasting are checked
    // as they happen).
    win.sheet.MSFlexGrid1.setText(1, kColRadius, std::string(400, '9'));
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    win.update();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, " Data Input ERROR ! \nSurface 1, Radius: "
                                      "'999999999999999999999999...' is not a number");
    EXPECT_TRUE(*win.design == before);
    EXPECT_EQ(win.label("Lblfocale"), "-500");
}

// Typed, "e", "E" and "+" write an exponent, as the program writes one; a
// number typed or written with an exponent is edited and committed as it
// reads.
TEST(LensDataWindow, TheCellEditorTakesTypedAndWrittenExponents) {
    Window win;
    win.typeMirror();
    // A plane close to the mirror, in its beam. The count is written with no
    // edit open, as every writer of it does: a new row count ends an open
    // edit unwritten.
    win.sheet.txtnumsup.setText("2");
    win.typeCell(2, kColHalfDiameter, "30");
    win.chooseMedium(2, 1);
    test::ScriptedBoxes boxes; // the editor says nothing
    auto* editor = win.find<QLineEdit>("txtDataEntry");
    for (const char* typed : {"-1e+3", "-1E3", "-1.e3"}) {
        win.typeCell(1, kColRadius, typed);
        EXPECT_EQ(editor->text(), typed);
        win.update();
        EXPECT_EQ(win.design->Radius[1], -1000.0) << typed;
    }

    const std::string written = NumberCellText(-1e-5);
    ASSERT_NE(written.find('E'), std::string::npos) << written;
    win.sheet.MSFlexGrid1.setText(1, kColThickness, written);
    win.clickCell(1, kColThickness);
    ASSERT_TRUE(editor->isVisible());
    ASSERT_EQ(editor->text().toStdString(), written);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, "6");
    win.update();
    EXPECT_EQ(win.design->Thickness[1], -1e-6);
    EXPECT_EQ(win.label("Lblfocale"), "-500");
}

// A number typed into a Thickness cell that the rays cannot follow: OK says
// which surface they miss and which cells bring them there.
TEST(LensDataWindow, ARefusedCommitNamesTheCellsToMend) {
    Window win;
    win.typeMirror();
    win.sheet.txtnumsup.setText("2"); // a plane in the returning beam, past the focus
    win.typeCell(1, kColThickness, "-600");
    win.typeCell(2, kColHalfDiameter, "30");
    win.chooseMedium(2, 1);
    win.update();
    ASSERT_EQ(win.label("Lblfocale"), "-500");
    const QString huge = QStringLiteral("1") + QString(30, u'0'); // 1E+30
    for (const QString& typed : {QStringLiteral("-") + huge, huge}) {
        win.typeCell(1, kColThickness, typed);
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        win.update();
        ASSERT_EQ(boxes.seen().size(), 1u) << typed.toStdString();
        EXPECT_EQ(boxes.seen()[0].prompt, " Data Input ERROR ! \nSurface 2: the paraxial ray "
                                          "misses the surface (see Surface 2, Radius and "
                                          "Surface 1, Thickness)")
            << typed.toStdString();
    }
}

TEST(LensDataWindow, SurfaceCountObjectAndFieldHandlers) {
    Window win;
    EXPECT_FALSE(win.find<QPushButton>("cmdupdate")->isEnabled());
    win.sheet.txtnumsup.setText("3");
    EXPECT_TRUE(win.find<QPushButton>("cmdupdate")->isEnabled());
    EXPECT_EQ(win.w->grid()->model()->rowCount(), 4);
    EXPECT_EQ(win.w->grid()->height(), 1440 / 15);
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        win.sheet.txtnumsup.setText("abc");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Input Error");
    }
    EXPECT_FALSE(win.find<QPushButton>("cmdupdate")->isEnabled());
    EXPECT_EQ(win.w->grid()->model()->rowCount(), 4);

    // A letter in an angle box is refused with a message; digits pass.
    auto* angle = win.find<QLineEdit>("Txtangolo");
    angle->setText("1");
    angle->end(false); // the user's caret after the written 1
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        QTest::keyClicks(angle, "a");
        EXPECT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, " Invalid entry");
    }
    EXPECT_EQ(angle->text(), "1");
    QTest::keyClicks(angle, "-2.5");
    EXPECT_EQ(win.sheet.Txtangolo.text(), "1-2.5");

    QTest::mouseClick(win.find<QRadioButton>("Option2"), Qt::LeftButton);
    EXPECT_EQ(win.label("Label15"), "Image NA");
    EXPECT_FALSE(angle->isEnabled());
    EXPECT_EQ(angle->text(), "0");
    EXPECT_TRUE(win.find<QLineEdit>("Text2")->isEnabled());
}

TEST(LensDataWindow, EditorFollowsTheGridAndLandsInItsCell) {
    Window win;
    win.sheet.txtnumsup.setText("2");
    win.typeCell(1, kColThickness, "25.4");
    auto* editor = win.find<QLineEdit>("txtDataEntry");
    const QRect cell = win.w->grid()->cellRect(1, kColThickness);
    EXPECT_EQ(editor->geometry(), cell);
    win.clickCell(2, kColRadius);
    EXPECT_EQ(win.sheet.MSFlexGrid1.text(1, kColThickness), "25.4");
    EXPECT_EQ(win.w->grid()->model()->index(1, kColThickness).data().toString(), "25.4");
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    QTest::keyClicks(editor, "x");
    EXPECT_EQ(editor->text(), "") << "a letter is refused";
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Surface 2, Radius: 'x' is not a number");
}

// The keys that type no character, as a keyboard sends them to the box that
// has the focus (on X11 Delete carries U+007F, Tab "\t", Enter "\r"), pass
// every filtered box of the window without a message: Tab and Shift+Tab move
// the focus on, Enter and Escape leave the text as it is, Delete deletes.
TEST(LensDataWindow, KeysThatTypeNoCharacterPassTheKeyFilters) {
    Window win;
    ASSERT_TRUE(test::Activate(win.w.get()));
    win.sheet.txtnumsup.setText("2");
    QTest::mouseClick(win.find<QCheckBox>("Check2"), Qt::LeftButton); // the X angle box too
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool movesOn;
    };
    const Key keys[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), true},
                        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, {}, true},
                        {"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false},
                        {"Escape", Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), false},
                        {"Delete", Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)), false}};
    // The user puts the caret at the start of "12" in `box`.
    auto enter = [&](const char* box) -> QWidget* {
        if (QString::fromLatin1(box) == QLatin1String("txtDataEntry")) {
            win.typeCell(1, kColRadius, QStringLiteral("12"));
        } else {
            auto* edit = win.find<QLineEdit>(box);
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->setText(QStringLiteral("12"));
        }
        auto* edit = win.find<QLineEdit>(box);
        edit->setFocus();
        edit->setCursorPosition(0);
        return edit;
    };
    for (const char* box : {"Txtangolo", "TxtangoloX", "txtDataEntry"}) {
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(box) + ", " + k.name);
            QWidget* edit = enter(box);
            ASSERT_EQ(QApplication::focusWidget(), edit);
            test::ScriptedBoxes boxes; // any box fails the test
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k.key, k.text,
                                k.modifiers);
            QApplication::processEvents();
            EXPECT_TRUE(boxes.seen().empty());
            EXPECT_EQ(QApplication::focusWidget() != edit, k.movesOn);
            EXPECT_EQ(static_cast<QLineEdit*>(edit)->text(),
                      k.key == Qt::Key_Delete ? QStringLiteral("2") : QStringLiteral("12"));
        }
    }

    // The notes: Enter begins a line, Tab moves on, Delete deletes; a
    // double quote is still refused.
    auto* notes = win.find<QPlainTextEdit>("Txtcaratteristiche");
    notes->setFocus();
    notes->setPlainText(QStringLiteral("ab"));
    QTest::keyClick(notes, Qt::Key_Delete);
    QTest::sendKeyEvent(QTest::Click, notes, Qt::Key_Return, QStringLiteral("\r"), {});
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("\nb"));
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        QTest::keyClicks(notes, QStringLiteral("\""));
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, " Invalid entry");
    }
    QTest::sendKeyEvent(QTest::Click, notes, Qt::Key_Tab, QStringLiteral("\t"), {});
    EXPECT_NE(QApplication::focusWidget(), notes);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("\nb"));

    // Quotes pasted in are told once, as a typed one is; the rest goes in.
    notes->setFocus();
    notes->setPlainText(QString());
    QApplication::clipboard()->setText(QStringLiteral("8\" f/6 \"fast\""));
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, " Invalid entry");
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("8 f/6 fast"));
}

TEST(LensDataWindow, ControlsGrowWithTheWindow) {
    Window win;
    QApplication::processEvents();
    const QRect grid = win.w->grid()->geometry();
    const QRect button = win.find<QPushButton>("cmdupdate")->geometry();
    win.w->resize(win.w->width() * 3 / 2, win.w->height() * 3 / 2);
    QApplication::processEvents();
    // The factors are those of the outer size, frame included: near 1.5.
    EXPECT_NEAR(win.w->grid()->width(), grid.width() * 1.5, grid.width() * 0.02);
    EXPECT_NEAR(win.find<QPushButton>("cmdupdate")->x(), button.x() * 1.5, button.x() * 0.02);
    EXPECT_NEAR(win.find<QPushButton>("cmdupdate")->height(), button.height() * 1.5, 3);
}

} // namespace
} // namespace voran
