// The wavelength, glass, typed-index and environment dialogs driven through
// the program's own menus, buttons and lens-data grid.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "gui_test_support.h"
#include "platform/colors.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"
#include "spectrum/glass_pick.h"
#include "spectrum/gui/wavelength_dialog.h"
#include "spectrum/wavelength_table.h"

namespace voran {
namespace {

using test::Program;

// Looks a child up by type and object name at any depth. EXPECT is used because ASSERT can't
// return from a function with a result; a missing widget is therefore recorded under its name and
// the caller still receives null.
template <typename W> W* Find(QWidget* dialog, const char* name) {
    auto* w = dialog->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Sends a mouse press and release to the button, so the dialog answers through its own handlers,
// as it would for a user.
void Click(QWidget* dialog, const char* button) {
    QTest::mouseClick(Find<QPushButton>(dialog, button), Qt::LeftButton);
}

// Replaces a wavelength field's text by typing, as a user does: the keys
// go to the combo box, which has the focus for its text field.
void TypeWavelength(QWidget* dialog, const char* field, const QString& text) {
    auto* combo = Find<QComboBox>(dialog, field);
    // A widget gets the keyboard focus only while its window is active, so the dialog is activated
    // first and the focus is checked before the keys are sent. ASSERT leaves just this helper; the
    // test that called it goes on.
    ASSERT_TRUE(test::Activate(dialog));
    combo->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), combo);
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo, Qt::Key_Backspace);
    QTest::keyClicks(combo, text);
}

// Adds the spectrum commands to the running program. Each helper hands withModal two steps, one
// that opens the dialog and one that acts on it while it is up. The second step has to close the
// dialog, because the first does not return before that.
struct Spectrum : Program {
    // The "WaveLengths" command with `act` on the dialog.
    template <typename Act> void wavelengths(Act act) {
        withModal([&] { main.command("MnuEditWL")->trigger(); }, act);
    }
    // The visible preset stored through the wavelength dialog.
    void visiblePreset() {
        wavelengths([](QWidget* dialog) {
            Click(dialog, "CmdVis");
            Click(dialog, "CmdOK");
        });
    }
    // The medium chooser of row `row` set to `code`, with `act` on the dialog it opens.
    template <typename Act> void medium(int row, int code, Act act) {
        // The click brings the chooser to the wanted row. Its activated signal is then emitted
        // directly instead of working the drop-down list, and MediumListPosition turns the medium
        // code into a list position, since the two numbers need not agree.
        clickCell(row, kColMedium);
        auto* chooser = lens()->findChild<QComboBox*>("ComboGlass");
        withModal([&] { emit chooser->activated(MediumListPosition(code)); }, act);
    }
    // The SCHOTT glass `name` stored on `row` with the sign of `button`.
    void schott(int row, const char* name, const char* button) {
        medium(row, 2, [name, button](QWidget* picker) {
            auto* list = Find<QComboBox>(picker, "ComboSchott");
            // The entry is found by its text and not by a fixed position. For a name that is not
            // in the list findText gives -1, which leaves the picker with no glass selected.
            list->setCurrentIndex(list->findText(QString::fromLatin1(name)));
            Click(picker, button);
        });
    }
};

TEST(SpectrumDialogs, VisiblePresetThenTheSchottPickerGiveNBK7) {
    Spectrum p;
    p.newDesign("2");
    p.wavelengths([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "FrmWL");
        EXPECT_EQ(dialog->windowTitle(), "WaveLength  Selection");
        Click(dialog, "CmdVis");
        EXPECT_TRUE(Find<QRadioButton>(dialog, "Option3")->isChecked());
        // The boxes count from 0 and the design's wavelengths from 1, so ComboWL_1 is
        // Wavelength[2]. The preset's texts end in a space, which must not disturb the number read
        // from them when O.K. is pressed.
        EXPECT_EQ(Find<QComboBox>(dialog, "ComboWL_1")->currentText(), "0.4861 ");
        EXPECT_FALSE(Find<QWidget>(dialog, "ComboWL_3")->isVisible());
        test::SaveScreenshot(dialog, "FrmWL");
        Click(dialog, "CmdOK");
    });
    // This is a reference to the program's live design, so the checks after the later stores see
    // the new values without fetching it again.
    const Design& d = TheDesign();
    ASSERT_EQ(d.WavelengthCount, 3);
    EXPECT_EQ(d.Wavelength[1], 0.546f);
    EXPECT_EQ(d.Wavelength[2], 0.4861f);
    EXPECT_EQ(d.Wavelength[3], 0.6562f);

    QStringList shown;
    QString nd, vd;
    bool fourthShown = true;
    // Texts and visibility are copied into variables outside while the picker is up, because the
    // index values they are compared with are in the design only after CmdPos has stored the
    // glass.
    p.medium(1, 2, [&](QWidget* picker) {
        EXPECT_EQ(picker->windowTitle(), "SCHOTT Glasses");
        auto* list = Find<QComboBox>(picker, "ComboSchott");
        EXPECT_EQ(list->currentIndex(), 0) << "no glass yet: the first entry";
        list->setCurrentIndex(list->findText("N-BK7"));
        for (int k = 0; k < 3; ++k)
            shown << Find<QLabel>(picker, qPrintable(QStringLiteral("LblInd_%1").arg(k)))->text();
        fourthShown = Find<QLabel>(picker, "LblInd_3")->isVisible();
        nd = Find<QLabel>(picker, "Label10")->text();
        vd = Find<QLabel>(picker, "Label8")->text();
        test::SaveScreenshot(picker, "FrmSchott");
        Click(picker, "CmdPos");
    });
    EXPECT_EQ(nd, "1.516800");
    EXPECT_EQ(vd, "64.17");
    EXPECT_FALSE(fourthShown);
    for (int k = 1; k <= 3; ++k) {
        const double n = CatalogGlassIndex(d, SchottCatalog(), "N-BK7", d.Wavelength[k]);
        // The label has to show the full text of the catalog value, and the stored index has to
        // equal that value exactly, so nothing is lost between display and store.
        EXPECT_EQ(shown[k - 1].toStdString(), PlainDouble(n));
        EXPECT_EQ(d.index(k, 1), n);
    }
    EXPECT_EQ(d.index(4, 1), 0.0);
    EXPECT_EQ(p.cell(1, kColMedium), "SCHOTT");
    EXPECT_EQ(p.cell(1, kColGlass), "+ N-BK7");

    // O.K. - on the next surface.
    p.schott(2, "F2", "CmdNeg");
    // CmdNeg puts the minus sign on the index at each of the three wavelengths, not just on the
    // first one.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(d.index(k, 2), -CatalogGlassIndex(d, SchottCatalog(), "F2", d.Wavelength[k]));
    EXPECT_EQ(p.cell(2, kColGlass), "- F2");
    EXPECT_EQ(d.MediumSource[2], 2);
}

TEST(SpectrumDialogs, AWavelengthOf029IsRefusedAndNothingChanges) {
    Spectrum p;
    p.newDesign("1");
    // A copy, unlike the reference used in other tests, so it keeps the state from before the
    // dialog and can be compared with the design afterwards.
    const Design before = TheDesign();
    test::ScriptedBoxes boxes;
    // Prepares one answer for the message box that the refusal brings up. The box is answered from
    // this script, so no one has to press a button while the test runs.
    boxes.answer(MsgResult::Ok);
    bool stillOpen = false;
    p.wavelengths([&](QWidget* dialog) {
        // Nothing is wrong with the keys of 0.29, so the field takes them. The value is refused
        // for its size, and only when O.K. is pressed.
        TypeWavelength(dialog, "ComboWL_0", "0.29");
        Click(dialog, "CmdOK");
        stillOpen = dialog->isVisible();
        // After a refusal the dialog is still up, so the test has to close it; otherwise withModal
        // would not return.
        static_cast<QDialog*>(dialog)->reject();
    });
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, " Invalid wavelenght value! ");
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(TheDesign() == before);
}

TEST(SpectrumDialogs, TheWavelengthDialogKeepsItsEditsUntilOK) {
    Spectrum p;
    p.newDesign("1");
    const Design before = TheDesign();
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    test::ScriptedDialogs colours;
    // Two answers are queued for the colour dialog and used in order: the first click on Cmd1_1
    // gets the colour 10, 20, 30 and the second gets a cancel. allAnswered at the end confirms
    // that both were asked for.
    colours
        .answer([](const DialogRequest&) {
            DialogAnswer a;
            a.accepted = true;
            a.color = QColor(10, 20, 30);
            return a;
        })
        .cancel();
    p.wavelengths([](QWidget* dialog) {
        auto* wl = static_cast<FrmWL*>(dialog);
        // Choosing the count alone is enough to bring up the second wavelength field, before O.K.
        // or a preset is pressed.
        QTest::mouseClick(Find<QRadioButton>(dialog, "Option2"), Qt::LeftButton);
        EXPECT_EQ(wl->count(), 2);
        EXPECT_TRUE(Find<QWidget>(dialog, "ComboWL_1")->isVisible());

        Click(dialog, "CmdScot");
        EXPECT_EQ(wl->count(), 5);
        // The five wavelengths are not in ascending order, so comparing them one by one also
        // checks that each weight stands beside its own wavelength, such as ".5" beside 0.5460.
        const char* expected[5] = {"0.5100 ", "0.5460 ", "0.5892 ", "0.4600 ", "0.4200 "};
        const char* weights[5] = {"1", ".5", "0.12", ".52", "0.1"};
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(Find<QComboBox>(dialog, qPrintable(QStringLiteral("ComboWL_%1").arg(j)))
                          ->currentText(),
                      expected[j]);
            EXPECT_EQ(
                Find<QLineEdit>(dialog, qPrintable(QStringLiteral("Text1_%1").arg(j)))->text(),
                weights[j]);
        }
        EXPECT_FALSE(Find<QWidget>(dialog, "Shape2")->isVisible());
        EXPECT_TRUE(Find<QWidget>(dialog, "Shape4")->isVisible());

        // Pen colours from the spectrum: 0.51 um is green, 0.42 violet-blue.
        Click(dialog, "CmdAutoPen");
        // Swatch 0 belongs to 0.5100 and swatch 4 to 0.4200. The bounds below test which colour
        // channel is strong and which is weak, without fixing an exact shade.
        const QColor green = ColorFromRgb(wl->swatch(0)), blue = ColorFromRgb(wl->swatch(4));
        EXPECT_GT(green.green(), 200);
        EXPECT_LT(green.red(), 100);
        EXPECT_GT(blue.blue(), 200);
        EXPECT_LT(blue.green(), 50);

        // The colour dialog chooses a swatch; cancelling it keeps the swatch.
        Click(dialog, "Cmd1_1");
        EXPECT_EQ(wl->swatch(1), Rgb(10, 20, 30));
        Click(dialog, "Cmd1_1");
        EXPECT_EQ(wl->swatch(1), Rgb(10, 20, 30));

        // A minus sign is no part of a wavelength.
        auto* field = Find<QComboBox>(dialog, "ComboWL_0");
        field->setFocus();
        // This key brings up the single message the test expects. The field has to keep "0.5100 "
        // in full, including the space at its end.
        QTest::keyClick(field, Qt::Key_Minus);
        EXPECT_EQ(field->currentText(), "0.5100 ");
        // By now the count, wavelengths, weights and pen colours have been edited in the dialog.
        // Closing it with reject has to drop them all, which the comparison with the copy
        // confirms.
        static_cast<QDialog*>(dialog)->reject();
    });
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, " Invalid entry !");
    EXPECT_TRUE(colours.allAnswered());
    EXPECT_TRUE(TheDesign() == before) << "closing without O.K. changes nothing";
}

TEST(SpectrumDialogs, TheLensDataButtonAndEnterWorkTheWavelengthDialog) {
    Spectrum p;
    p.newDesign("1");
    QString opened;
    // Here the dialog is opened by the button in the lens data window and not by the menu command;
    // the object name read below shows that both lead to the same dialog.
    p.withModal(
        [&] { QTest::mouseClick(p.lens()->findChild<QPushButton*>("CmdWLSel"), Qt::LeftButton); },
        [&opened](QWidget* dialog) {
            opened = dialog->objectName();
            EXPECT_EQ(Find<QListWidget>(dialog, "List1")->count(), 16);
            TypeWavelength(dialog, "ComboWL_0", "0.6328");
            // The key goes to the widget that has the focus, the wavelength field just typed into,
            // and has to press O.K. from there. If it did not, the dialog would stay up and the
            // wavelength would not be stored.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
    EXPECT_EQ(opened, "FrmWL");
    EXPECT_EQ(TheDesign().Wavelength[1], 0.6328f) << "Enter pressed O.K.";
    EXPECT_EQ(TheDesign().WavelengthSetupFlag, "SI");
}

// A wavelength typed into a field stays as typed, though the list holds
// longer entries that begin with it ("0.5892 " for 0.5, "0.6562 " for 0.6);
// choosing from the list still takes the entry.
TEST(SpectrumDialogs, ATypedWavelengthIsStoredAsTyped) {
    Spectrum p;
    p.newDesign("1");
    // Stores three wavelengths first, so that the second and third fields are showing when the
    // dialog is opened again.
    p.visiblePreset();
    p.wavelengths([](QWidget* dialog) {
        auto* combo = Find<QComboBox>(dialog, "ComboWL_1");
        for (const char* typed : {"0.6", "0.4", "0.5"}) {
            TypeWavelength(dialog, "ComboWL_1", QString::fromLatin1(typed));
            EXPECT_EQ(combo->currentText(), typed);
            // An editable combo box can complete what is typed from its list and select the added
            // part. For "0.5" that would leave "0.5892 " in the field with "892 " selected, so
            // both the text and the missing selection are checked.
            EXPECT_FALSE(combo->lineEdit()->hasSelectedText()) << typed;
        }
        // Leaving the field is another moment at which a combo box may replace its text with a
        // list entry, so the text is read again after Tab.
        QTest::keyClick(combo, Qt::Key_Tab);
        EXPECT_EQ(combo->currentText(), "0.5");
        auto* third = Find<QComboBox>(dialog, "ComboWL_2");
        third->setFocus();
        QTest::keyClick(third, Qt::Key_Down, Qt::AltModifier); // the list opens
        // Lets the opened list appear before an entry is chosen in it. Row 20 counts from 0, and
        // Return in the list's view accepts the entry as a user's choice.
        QApplication::processEvents();
        third->view()->setCurrentIndex(third->model()->index(20, 0));
        QTest::keyClick(third->view(), Qt::Key_Return);
        EXPECT_EQ(third->currentText(), "0.4358 ");
        Click(dialog, "CmdOK");
    });
    // ComboWL_1 was left at the last value typed, 0.5, and ComboWL_2 at the list entry "0.4358 ".
    // They are stored as wavelengths 2 and 3.
    EXPECT_EQ(TheDesign().Wavelength[2], 0.5f);
    EXPECT_EQ(TheDesign().Wavelength[3], 0.4358f);
}

// Keys as a keyboard sends them to the box that has the focus (on X11
// Delete carries U+007F and Tab "\t"), and pastes, in the wavelength
// fields and the weight boxes: a typed letter, comma or Escape, or a pasted
// text that is no wavelength, is refused with the dialog's message, the
// dialog staying open with its edits; Tab and Shift+Tab move on and Delete
// deletes, without a word.
void TypeAndPasteIntoTheBoxes(QWidget* dialog) {
    // An ASSERT that fails in this function returns to the caller with the dialog still up, which
    // is why the caller looks whether it has to close it.
    ASSERT_TRUE(test::Activate(dialog));
    Click(dialog, "CmdVis");
    for (const char* name : {"ComboWL_1", "Text1_1"}) {
        SCOPED_TRACE(name);
        auto* box = Find<QWidget>(dialog, name);
        auto text = [box] {
            // The loop handles two kinds of box. The cast gives null for the weight box, which is
            // then taken as a plain line edit; the combo box is reached through its inner text
            // field.
            auto* combo = qobject_cast<QComboBox*>(box);
            return combo ? combo->currentText() : static_cast<QLineEdit*>(box)->text();
        };
        auto edit = [box] {
            auto* combo = qobject_cast<QComboBox*>(box);
            return combo ? combo->lineEdit() : static_cast<QLineEdit*>(box);
        };
        auto key = [](Qt::Key k, const QString& typed, Qt::KeyboardModifiers m = {}) {
            // sendKeyEvent takes the key and its text separately, so Delete can carry U+007F and
            // Escape \x1b as stated above, and a paste can carry no text at all. The event goes to
            // whatever has the focus, so each check depends on the focus set before it.
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k, typed, m);
            QApplication::processEvents();
        };
        box->setFocus();
        // setText puts the starting value in without any keystroke. The cursor at position 0
        // matters later: Delete removes the leading 0 and leaves ".55", and pasting "0" at the
        // same place brings back "0.55".
        edit()->setText(QStringLiteral("0.55"));
        edit()->setCursorPosition(0);
        ASSERT_EQ(QApplication::focusWidget(), box);
        struct Typed {
            Qt::Key key;
            QString text;
        };
        for (const Typed& typed :
             {Typed{Qt::Key_A, QStringLiteral("a")}, Typed{Qt::Key_Comma, QStringLiteral(",")},
              Typed{Qt::Key_Escape, QStringLiteral("\x1b")}}) {
            // The script lives for one key only, so each refused key starts with no messages seen
            // and has one answer ready. Two messages for one key would fail the count below.
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            key(typed.key, typed.text);
            ASSERT_EQ(boxes.seen().size(), 1u) << typed.text.toStdString();
            EXPECT_EQ(boxes.seen()[0].prompt, " Invalid entry !");
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(text(), "0.55");
        }
        // A number is refused too where a key of it would be: no minus sign
        // gets in by a paste.
        for (const QString& pasted :
             {QStringLiteral("abc"), QStringLiteral("x1"), QStringLiteral("-1"),
              QStringLiteral("-0.5"), QStringLiteral("1e-3")}) {
            QApplication::clipboard()->setText(pasted);
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            key(Qt::Key_V, {}, Qt::ControlModifier);
            ASSERT_EQ(boxes.seen().size(), 1u) << pasted.toStdString();
            EXPECT_EQ(boxes.seen()[0].prompt, " Invalid entry !");
            EXPECT_EQ(text(), "0.55");
        }
        test::ScriptedBoxes none; // any message fails the test from here
        key(Qt::Key_Delete, QString(QChar(0x7f)));
        EXPECT_EQ(text(), ".55");
        // The counterpart of the refused pastes: a digit from the clipboard goes in at the cursor
        // without a message.
        QApplication::clipboard()->setText(QStringLiteral("0"));
        key(Qt::Key_V, {}, Qt::ControlModifier);
        EXPECT_EQ(text(), "0.55");
        key(Qt::Key_Tab, QStringLiteral("\t"));
        EXPECT_NE(QApplication::focusWidget(), box);
        box->setFocus();
        // Shift+Tab arrives as the key Backtab and not as Tab with a modifier alone, so it is sent
        // that way. The focus is put back first, because the Tab before it has moved on.
        key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_EQ(text(), "0.55");
    }
}

TEST(SpectrumDialogs, TheWavelengthDialogFiltersWhatIsTypedAndPasted) {
    Spectrum p;
    p.newDesign("1");
    p.wavelengths([](QWidget* dialog) {
        TypeAndPasteIntoTheBoxes(dialog);
        // Closed whatever the checks found: a failed one cannot hang the test.
        if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
    });
}

TEST(SpectrumDialogs, APickerStoresNothingUntilAGlassIsSelected) {
    Spectrum p;
    p.newDesign("1");
    // The name differs from the catalog's N-BK7 in letter case and so matches no entry. It is
    // written before the copy is taken, which means the comparison at the end also covers this
    // name.
    TheDesign().SurfaceGlassNameSchott[1] = Tagged::text("n-bk7");
    const Design before = TheDesign();
    p.medium(1, 2, [](QWidget* picker) {
        // -1 means that nothing is selected, unlike a surface without any name, where the picker
        // opens on entry 0. Both store buttons are disabled in that state, so CmdCancel is used to
        // leave.
        EXPECT_EQ(Find<QComboBox>(picker, "ComboSchott")->currentIndex(), -1);
        EXPECT_FALSE(Find<QPushButton>(picker, "CmdPos")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(picker, "CmdNeg")->isEnabled());
        EXPECT_TRUE(Find<QLabel>(picker, "LblInd_0")->text().isEmpty());
        Click(picker, "CmdCancel");
    });
    EXPECT_TRUE(TheDesign() == before);
    EXPECT_EQ(p.cell(1, kColMedium), "AIR (Posit)");
}

// Indices typed at two equal design lines have no series through them: the
// typed-index dialog says so, naming the two lines and what to do, and stays
// open, and the surface keeps its medium.
TEST(SpectrumDialogs, TheDirectDialogRefusesIndicesAtTwoEqualLines) {
    Spectrum p;
    p.newDesign("2");
    p.wavelengths([](QWidget* dialog) {
        QTest::mouseClick(Find<QRadioButton>(dialog, "Option3"), Qt::LeftButton);
        TypeWavelength(dialog, "ComboWL_0", "0.6563");
        TypeWavelength(dialog, "ComboWL_1", "0.5461");
        TypeWavelength(dialog, "ComboWL_2", "0.6563");
        Click(dialog, "CmdOK");
    });
    ASSERT_EQ(TheDesign().WavelengthCount, 3);
    // The test rests on these two stored values being exactly equal, so it stops here if they are
    // not.
    ASSERT_EQ(TheDesign().Wavelength[1], TheDesign().Wavelength[3]);
    const Design before = TheDesign();
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    bool open = false;
    p.medium(1, 4, [&open](QWidget* direct) {
        // The first and third index differ slightly, 1.5142 against 1.51421, although both belong
        // to 0.6563. No function of the wavelength can pass through both, so there is nothing to
        // fit.
        const char* typed[3] = {"1.5142", "1.5187", "1.51421"};
        for (int k = 0; k < 3; ++k) {
            auto* box = Find<QLineEdit>(direct, qPrintable(QStringLiteral("TextA_%1").arg(k)));
            box->clear();
            QTest::keyClicks(box, typed[k]);
        }
        Click(direct, "Command1");
        // Read after Command1 and before CmdCancel, so it tells whether the refusal itself closed
        // the dialog.
        open = direct->isVisible();
        Click(direct, "CmdCancel");
    });
    ASSERT_EQ(boxes.seen().size(), 1u) << "the refusal is said";
    EXPECT_EQ(boxes.seen()[0].prompt.toStdString(),
              "Warning: WL 1 and WL 3 are the same wavelength (0.6563 microns): no dispersion "
              "coefficients can be computed from two indexes at one wavelength.\nPlease Select a "
              "different wavelength for one of them in the WaveLengths windows and \nthen enter "
              "the refraction indexes again.");
    EXPECT_TRUE(open) << "the dialog stays open with what was typed";
    EXPECT_TRUE(TheDesign() == before);
    EXPECT_EQ(p.cell(1, kColMedium), "AIR (Posit)");
}

TEST(SpectrumDialogs, TypedIndicesRoundTripThroughTheDirectDialog) {
    Spectrum p;
    p.newDesign("2");
    p.visiblePreset();
    p.medium(1, 4, [](QWidget* direct) {
        EXPECT_EQ(direct->windowTitle(), "Enter Direct Glass Index");
        // The surface is still air, so its index is offered as " 1", with a space in the place of
        // the sign. With three wavelengths in use, the fourth field is hidden.
        EXPECT_EQ(Find<QLineEdit>(direct, "TextA_0")->text(), " 1");
        EXPECT_FALSE(Find<QWidget>(direct, "TextA_3")->isVisible());
        EXPECT_EQ(Find<QLabel>(direct, "Label16_1")->text(), "0.4861");
        const char* typed[3] = {"1.5", "1.51", "1.49"};
        for (int k = 0; k < 3; ++k) {
            auto* box = Find<QLineEdit>(direct, qPrintable(QStringLiteral("TextA_%1").arg(k)));
            // The offered text is cleared first, otherwise the typed digits would be added to it.
            box->clear();
            QTest::keyClicks(box, typed[k]);
        }
        Click(direct, "Command1");
    });
    const Design& d = TheDesign();
    EXPECT_EQ(d.MediumSource[1], 4);
    EXPECT_DOUBLE_EQ(d.index(1, 1), 1.5);
    EXPECT_DOUBLE_EQ(d.index(2, 1), 1.51);
    EXPECT_DOUBLE_EQ(d.index(3, 1), 1.49);
    EXPECT_EQ(p.cell(1, kColMedium), "DIRECT");
    EXPECT_EQ(p.cell(1, kColGlass), "1.5");
    QStringList reopened;
    // Opens the same medium again on the same row. The fields are now filled from the stored
    // surface, and CmdCancel leaves it as it is, so this part only reads.
    p.medium(1, 4, [&reopened](QWidget* direct) {
        for (int k = 0; k < 3; ++k)
            reopened
                << Find<QLineEdit>(direct, qPrintable(QStringLiteral("TextA_%1").arg(k)))->text();
        Click(direct, "CmdCancel");
    });
    EXPECT_EQ(reopened, (QStringList{" 1.5", " 1.51", " 1.49"}));
}

TEST(SpectrumDialogs, TenDegreesWarmerThroughTheEnvironmentDialog) {
    Spectrum p;
    p.newDesign("3");
    p.visiblePreset();
    p.typeCell(1, kColRadius, "100");
    p.typeCell(1, kColHalfDiameter, "20");
    p.typeCell(1, kColThickness, "5");
    p.typeCell(2, kColRadius, "-100");
    p.typeCell(2, kColHalfDiameter, "20");
    p.typeCell(2, kColThickness, "95");
    p.schott(1, "N-BK7", "CmdPos");
    const Design& d = TheDesign();
    // The expected lengths below start from a radius of 100, so the test stops here if the typed
    // cell or the glass store after it left another value.
    ASSERT_EQ(d.Radius[1], 100.0);

    p.withModal([&] { p.main.command("MnuEnvCond")->trigger(); },
                [](QWidget* env) {
                    EXPECT_EQ(env->windowTitle(), "Environmental Conditions");
                    EXPECT_EQ(Find<QLineEdit>(env, "Text3")->text(), " 20");
                    EXPECT_EQ(Find<QLineEdit>(env, "Text2")->text(), " 1");
                    EXPECT_EQ(Find<QLabel>(env, "Label1")->text(),
                              "NO Mirror-Air surfaces in the current system.");
                    // Without a mirror in air there is no surface the mirror expansion could apply
                    // to, so its field can't be edited. The note about missing expansion data is
                    // hidden as well, since N-BK7 has such data.
                    EXPECT_FALSE(Find<QLineEdit>(env, "Text6")->isEnabled());
                    EXPECT_FALSE(Find<QLabel>(env, "Label7")->isVisible());
                    EXPECT_FALSE(Find<QLabel>(env, "LblNoExpansion")->isVisible());
                    // Only the actual temperature is retyped, from 20 to 30. The reference
                    // temperature and the pressures keep the values the dialog opened with.
                    auto* actual = Find<QLineEdit>(env, "Text1");
                    actual->clear();
                    QTest::keyClicks(actual, "30");
                    test::SaveScreenshot(env, "FrmEnvCond");
                    Click(env, "Command1");
                    EXPECT_FALSE(env->isVisible());
                });
    // The same singlet and the same step as in the test of StoreEnvironment, with f = 1.000071.
    // Here the texts come from the dialog's fields, so 100 must again become 100.0071 in both the
    // design and the grid.
    const double f = 1 + 10 * 7.1e-6;
    EXPECT_EQ(d.Radius[1], RoundDecimals(100 * f, 4));
    EXPECT_EQ(d.Radius[2], RoundDecimals(-100 * f, 4));
    EXPECT_EQ(d.Thickness[1], RoundDecimals(5 * f, 4));
    EXPECT_EQ(d.Thickness[2], RoundDecimals(95 * f, 4));
    EXPECT_EQ(d.HalfDiameter[1].toNumber(), RoundDecimals(20 * f, 3));
    EXPECT_EQ(p.cell(1, kColRadius), "100.0071");
    EXPECT_EQ(d.CurrentTemperature, 30.0f);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(d.index(k, 1), CatalogGlassIndex(d, SchottCatalog(), "N-BK7", d.Wavelength[k]));
}

TEST(SpectrumDialogs, TheEnvironmentDialogNamesGlassesWithoutExpansionData) {
    Spectrum p;
    p.newDesign("2");
    p.medium(1, 5, [](QWidget* picker) {
        EXPECT_EQ(picker->objectName(), "FrmCorning");
        // No glass is chosen by hand: the surface has no name yet, so the picker opens on its
        // first entry and CmdPos can store it at once.
        Click(picker, "CmdPos");
    });
    QString note;
    p.withModal([&] { p.main.command("MnuEnvCond")->trigger(); },
                [&note](QWidget* env) {
                    auto* label = Find<QLabel>(env, "LblNoExpansion");
                    EXPECT_TRUE(label->isVisible());
                    note = label->text();
                    // The note is copied before the dialog closes, and reject leaves the
                    // conditions alone, since only the wording is tested.
                    static_cast<QDialog*>(env)->reject();
                });
    // The glass was put on surface 1, but surface 2 is the back of the same element, so the note
    // has to name both.
    EXPECT_TRUE(note.contains("surface(s) 1, 2")) << note.toStdString();
    EXPECT_TRUE(note.contains("expansion 0")) << note.toStdString();
}

} // namespace
} // namespace voran
