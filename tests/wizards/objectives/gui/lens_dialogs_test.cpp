// The objective wavelength and lens glass dialogs driven modally against a
// stand-in designer: its lens buttons and index boxes receive what OK writes.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "model/direct_fit.h"
#include "platform/twips.h"
#include "spectrum/glass_pick.h"
#include "wizards/objectives/gui/objective_glass_dialog.h"
#include "wizards/objectives/gui/objective_lens_sink.h"
#include "wizards/objectives/gui/objective_wavelength_dialog.h"

namespace voran {
namespace {

// The tests open the real dialogs on a Designer and pass a lambda that works the widgets by object
// name while the modal loop runs. Results are read back from two places: the fields of the Design,
// and the texts of the buttons and boxes registered with the sink. Those texts start as "old" and
// "x", so a widget nobody wrote to can be told from one that was written. The Design lives on
// between dialogs of one Designer, so the order of calls matters: lenses get their glass first,
// and a later wavelength change re-indexes them. Where messages are expected, their answers are
// queued before the step that raises them.
template <typename W> W* Find(QWidget* dialog, const QString& name) {
    auto* w = dialog->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

void Click(QWidget* dialog, const char* button) {
    QTest::mouseClick(Find<QPushButton>(dialog, QString::fromLatin1(button)), Qt::LeftButton);
}

// The match is on the full text. A failed ASSERT leaves only this helper, so the calling lambda
// still runs on.
void Choose(QWidget* dialog, const char* combo, const QString& text) {
    auto* c = Find<QComboBox>(dialog, QString::fromLatin1(combo));
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by hand
    // for handlers that listen to it.
    emit c->activated(i);
}

// Select-all and Backspace empty the box first, so an empty text leaves it blank. The keys then
// arrive one by one, and the box sees every partial entry: "1.5e0" passes through "1.5e".
void Type(QWidget* dialog, int box, const QString& text) {
    auto* edit = Find<QLineEdit>(dialog, QStringLiteral("TextA_%1").arg(box));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// In slot order: TextA_0 belongs to Wavelength[1], TextA_1 to Wavelength[2] and TextA_2 to
// Wavelength[3].
QStringList Boxes(QWidget* dialog) {
    QStringList t;
    for (int k = 0; k < 3; ++k)
        t << Find<QLineEdit>(dialog, QStringLiteral("TextA_%1").arg(k))->text();
    return t;
}

// N-BK7 at 0.54607, 0.48613 and 0.65627 micron, the wavelengths an empty design is given, in air
// at 20 degrees and pressure 1. The leading space is part of the text, and comparisons are exact,
// so a change of number format fails as well as a change of index.
const QStringList kBk7{" 1.51872218", " 1.52237649", " 1.51432242"};

// The doublet's or triplet's lens buttons and index boxes, and its working design.
struct Designer {
    // Parent and owner of the buttons and boxes. It is declared before the sink and so destroyed
    // after it, which keeps the widgets alive as long as the sink that was given their pointers.
    QWidget window;
    std::unique_ptr<Design> d = std::make_unique<Design>();
    LensControlsSink sink;

    Designer() {
        // Room for three lenses of two surfaces each; their front surfaces are 1, 3 and 5.
        d->SurfaceCount = 6;
        d->AmbientTemperature = 20;
        d->AmbientPressure = 1;
        // Each lens has three consecutively numbered boxes from firstBox on: Text1 to Text3, Text7
        // to Text9, Text17 to Text19.
        const struct {
            int surface;
            const char* button;
            int firstBox;
        } lenses[] = {{1, "CmdLensA", 1}, {3, "CmdLensB", 7}, {5, "CmdLensC", 17}};
        for (const auto& l : lenses) {
            auto* b = new QPushButton(QStringLiteral("old"), &window);
            b->setObjectName(QString::fromLatin1(l.button));
            std::array<QLineEdit*, 3> boxes{};
            for (int k = 0; k < 3; ++k) {
                boxes[static_cast<std::size_t>(k)] = new QLineEdit(QStringLiteral("x"), &window);
                boxes[static_cast<std::size_t>(k)]->setObjectName(
                    QStringLiteral("Text%1").arg(l.firstBox + k));
            }
            sink.addLens(l.surface, b, boxes);
        }
    }
    QString button(const char* name) {
        return Find<QPushButton>(&window, QString::fromLatin1(name))->text();
    }
    QStringList boxes(int first) {
        QStringList t;
        for (int k = 0; k < 3; ++k)
            t << Find<QLineEdit>(&window, QStringLiteral("Text%1").arg(first + k))->text();
        return t;
    }

    // Shows `member`'s glass dialog modally with `act` on it; whether OK closed it.
    bool glass(const ObjectiveGlassMember& member, const std::function<void(QWidget*)>& act) {
        ObjectiveGlassDialog dialog(member, *d, sink);
        return run(dialog, act);
    }
    bool wavelengths(const ObjectiveWavelengthMember& member,
                     const std::function<void(QWidget*)>& act) {
        // A new dialog object per call, so a reopened dialog cannot show anything left over in the
        // widgets of the previous one.
        ObjectiveWavelengthDialog dialog(member, *d, sink);
        return run(dialog, act);
    }
    // The lens of `member` given the SCHOTT glass `name` through its dialog.
    void schott(const ObjectiveGlassMember& member, const char* name) {
        EXPECT_TRUE(glass(member, [name](QWidget* dlg) {
            Choose(dlg, "ComboCatalog", QStringLiteral("SCHOTT"));
            Choose(dlg, "ComboGlass", QString::fromLatin1(name));
            Click(dlg, "CommandOK");
        }));
    }

private:
    static bool run(QDialog& dialog, const std::function<void(QWidget*)>& act) {
        // exec() blocks, so the actions are queued first and run inside the dialog's own event
        // loop. Capturing by reference works because exec() returns only after the lambda has
        // closed the dialog or seen it closed. A failed ASSERT inside act returns from act alone,
        // so the reject below still runs and the test does not hang.
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            act(&dialog);
            if (dialog.isVisible()) dialog.reject(); // a refusal kept it open
        });
        // False stands for a cancel and for a refusal alike; a test that must tell them apart has
        // to look at the dialog from inside act.
        return dialog.exec() == QDialog::Accepted;
    }
};

TEST(ObjectiveLensDialogs, EveryGlassMemberOpensOnItsLensAndCancelKeepsOnlyThreeWavelengths) {
    struct Case {
        const ObjectiveGlassMember& member;
        const char* name;
        const char* title;
        int surface;
        const char* enter;
        double width, height;
    };
    // Shared by four of the members; lens C's caption is worded differently and is spelled out in
    // its row.
    const char* to = " Enter the Indexes in to the text boxes -->";
    const Case cases[] = {
        {LensADoubletMember(), "FrmLensADopp", "Doublet- Lens A glass selection", 1, to, 8220,
         3600},
        {LensBDoubletMember(), "FrmLensBDopp", "Doublet - Lens B Glass selection", 3, to, 8220,
         3600},
        {LensATripletMember(), "FrmLensATripl", "Triplet- Lens A glass selection", 1, to, 8220,
         3600},
        {LensBTripletMember(), "FrmLensBTripl", "Triplet- Lens B glass selection", 3, to, 8160,
         3300},
        {LensCTripletMember(), "FrmLensCTripl", "Triplet- Lens C glass selection", 5,
         " Enter the Indexes in  the text boxes -->", 8160, 3285},
    };
    for (const Case& c : cases) {
        Designer des;
        // Starts each lens below three wavelengths, so that opening the dialog has to fill up the
        // list from none, one or two.
        des.d->WavelengthCount = static_cast<std::int16_t>(c.surface / 2); // 0, 1, 2
        EXPECT_EQ(c.member.surface, c.surface);
        const bool accepted = des.glass(c.member, [&](QWidget* dlg) {
            EXPECT_EQ(dlg->objectName(), c.name);
            EXPECT_EQ(dlg->windowTitle(), c.title);
            EXPECT_EQ(dlg->size(), TwipsSize(c.width, c.height)) << c.name;
            // Find itself reports a missing widget, so its result is not needed here.
            for (const char* n : {"Label11", "Label14", "Label1", "Label15", "Label7", "Label2",
                                  "Label3", "CommandOK", "Command1", "Shape1", "Shape2"})
                Find<QWidget>(dlg, QString::fromLatin1(n));
            EXPECT_EQ(Find<QLabel>(dlg, "Label8")->text(), c.enter);
            auto* catalogs = Find<QComboBox>(dlg, "ComboCatalog");
            ASSERT_EQ(catalogs->count(), 8);
            EXPECT_EQ(catalogs->itemText(6), "DIRECT");
            EXPECT_EQ(catalogs->currentIndex(), -1) << "a lens in air";
            EXPECT_EQ(Find<QComboBox>(dlg, "ComboGlass")->count(), 0);
            // The request to type indexes is hidden and the boxes are disabled until DIRECT is
            // chosen.
            EXPECT_FALSE(Find<QLabel>(dlg, "Label8")->isVisible());
            EXPECT_TRUE(Find<QComboBox>(dlg, "ComboGlass")->isVisible());
            EXPECT_FALSE(Find<QLineEdit>(dlg, "TextA_0")->isEnabled());
            // Choosing a glass and cancelling leaves the lens as it was.
            Choose(dlg, "ComboCatalog", QStringLiteral("OHARA"));
            Choose(dlg, "ComboGlass", QStringLiteral("S-BSL7"));
            // The indexes appear as soon as a glass is chosen, before OK, so the cancel below
            // really has something to discard.
            EXPECT_TRUE(Boxes(dlg)[0].startsWith(QStringLiteral(" 1.51"))) << c.name;
            Click(dlg, "Command1");
        });
        EXPECT_FALSE(accepted);
        // The whole design is compared, not just the lens. Opening the dialog sets the count to 3
        // and stores the three default wavelengths, and cancelling does not take that back; any
        // other difference fails.
        Design expected;
        expected.SurfaceCount = 6;
        expected.AmbientTemperature = 20;
        expected.AmbientPressure = 1;
        expected.WavelengthCount = 3;
        expected.Wavelength[1] = 0.54607f;
        expected.Wavelength[2] = 0.48613f;
        expected.Wavelength[3] = 0.65627f;
        EXPECT_TRUE(*des.d == expected) << c.name;
        EXPECT_EQ(des.button("CmdLensA"), "old");
        EXPECT_EQ(des.boxes(7), QStringList({"x", "x", "x"}));
    }
}

TEST(ObjectiveLensDialogs, LensAInNBk7ThenTheDLineAsReference) {
    Designer des;
    des.schott(LensADoubletMember(), "N-BK7");
    EXPECT_EQ(des.button("CmdLensA"), "N-BK7");
    EXPECT_EQ(des.boxes(1), kBk7);
    // A SCHOTT choice stores source 2; typed indices store 4.
    EXPECT_EQ(des.d->MediumSource[1], 2);

    const bool stored = des.wavelengths(DoubletWavelengthMember(), [](QWidget* dlg) {
        EXPECT_EQ(dlg->objectName(), "FrmWLDopp");
        EXPECT_EQ(dlg->windowTitle(), "Doublet - Wave Lengths Selection");
        // The rows run from long to short wavelengths: row 4 is 0.65627, row 9 is 0.58756, row 10
        // is 0.54607 and row 14 is 0.48613. The lists therefore open on the design's slots 1, 2
        // and 3.
        const int rows[] = {10, 14, 4};
        for (int i = 0; i < 3; ++i) {
            auto* list = Find<QListWidget>(dlg, QStringLiteral("ListWL_%1").arg(i));
            ASSERT_EQ(list->count(), 24);
            EXPECT_EQ(list->currentRow(), rows[i]);
        }
        // The label reads 0.5460 although the stored value is 0.54607, so label text cannot stand
        // in for the wavelength.
        EXPECT_EQ(Find<QListWidget>(dlg, "ListWL_0")->item(10)->text(), "0.5460 micr. (e  line)");
        Find<QListWidget>(dlg, "ListWL_0")->setCurrentRow(9); // d
        test::SaveScreenshot(dlg, "FrmWLDopp");
        Click(dlg, "CmdOK");
    });
    EXPECT_TRUE(stored);
    // Compared exactly, hence the float literal: the double 0.58756 is a slightly different
    // number.
    EXPECT_EQ(des.d->Wavelength[1], 0.58756f);
    // Down from 1.51872218 at the e line, which shows that OK in the wavelength dialog rewrites
    // the lens boxes too.
    EXPECT_EQ(des.boxes(1)[0], " 1.51680011");
    EXPECT_EQ(des.boxes(7), QStringList({" 0", " 0", " 0"})) << "lens B in air shows its slots";
    EXPECT_EQ(des.boxes(17), QStringList({"x", "x", "x"})) << "the doublet has no lens C";

    // Reopened: the d line is selected; CANCEL stores nothing.
    const Design before = *des.d;
    EXPECT_FALSE(des.wavelengths(DoubletWavelengthMember(), [](QWidget* dlg) {
        EXPECT_EQ(Find<QListWidget>(dlg, "ListWL_0")->currentRow(), 9);
        // A pending change that CANCEL must drop.
        Find<QListWidget>(dlg, "ListWL_1")->setCurrentRow(0);
        Click(dlg, "CmdCancel");
    }));
    EXPECT_TRUE(*des.d == before);
}

TEST(ObjectiveLensDialogs, TheTripletWavelengthsReindexAllThreeLenses) {
    Designer des;
    des.schott(LensATripletMember(), "N-BK7");
    des.schott(LensBTripletMember(), "F2");
    des.schott(LensCTripletMember(), "N-SK16");
    EXPECT_EQ(des.button("CmdLensC"), "N-SK16");
    // Raised only after the glasses are stored, so the glass dialogs never saw slots 4 and 5. The
    // wavelength dialog has lists for three slots, yet its OK must index all five.
    des.d->WavelengthCount = 5;
    des.d->Wavelength[4] = 0.4358f;
    des.d->Wavelength[5] = 0.7065f;
    EXPECT_TRUE(des.wavelengths(TripletWavelengthMember(), [](QWidget* dlg) {
        EXPECT_EQ(dlg->objectName(), "FrmWLTripl");
        EXPECT_EQ(dlg->windowTitle(), "Triplet - Wave Lengths selection");
        Find<QListWidget>(dlg, "ListWL_2")->setCurrentRow(0); // t
        Click(dlg, "CmdOK");
    }));
    const Design& d = *des.d;
    EXPECT_EQ(d.Wavelength[3], 1.01398f);
    // The front surfaces carry the glass. The expected index is worked out afresh from the stored
    // SCHOTT name and each wavelength, so a slot left at its old value shows up.
    for (int s : {1, 3, 5})
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(
                d.index(k, s),
                CatalogGlassIndex(d, SchottCatalog(), d.glassNames(2)[s].toText(), d.Wavelength[k]))
                << s << " " << k;
    // Text19, the third box of lens C, holds slot 3, the one moved to the t line.
    EXPECT_EQ(des.boxes(17)[2].toStdString(), StrDouble(d.SurfaceIndexWL3[5]));
}

TEST(ObjectiveLensDialogs, TypedIndicesFromAGlassAreStoredAndReopenTyped) {
    Designer des;
    bool ok = des.glass(LensBDoubletMember(), [](QWidget* dlg) {
        Choose(dlg, "ComboCatalog", QStringLiteral("SCHOTT"));
        Choose(dlg, "ComboGlass", QStringLiteral("N-BK7"));
        test::SaveScreenshot(dlg, "FrmLensBDopp-catalog");
        Choose(dlg, "ComboCatalog", QStringLiteral("DIRECT"));
        EXPECT_TRUE(Find<QLabel>(dlg, "Label8")->isVisible());
        EXPECT_FALSE(Find<QComboBox>(dlg, "ComboGlass")->isVisible());
        EXPECT_FALSE(Find<QLabel>(dlg, "Label11")->isVisible());
        EXPECT_TRUE(Find<QLineEdit>(dlg, "TextA_0")->isEnabled());
        // Switching from a glass to DIRECT keeps its indexes as the starting entries, so OK can
        // store them without typing.
        EXPECT_EQ(Boxes(dlg), kBk7);
        test::SaveScreenshot(dlg, "FrmLensBDopp-direct");
        Click(dlg, "CommandOK");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(des.button("CmdLensB"), "Direct");
    EXPECT_EQ(des.boxes(7), kBk7);
    const Design& d = *des.d;
    EXPECT_EQ(d.MediumSource[3], 4);
    // 0.58756 is not one of the three typed wavelengths but lies between 0.54607 and 0.65627, so
    // this tests the fitted series between its points.
    EXPECT_NEAR(DirectSeriesIndex(d.DirectCoef[3], 0.58756),
                CatalogGlassIndex(d, SchottCatalog(), "N-BK7", 0.58756f), 1e-5);

    ok = des.glass(LensBDoubletMember(), [](QWidget* dlg) {
        EXPECT_EQ(Find<QComboBox>(dlg, "ComboCatalog")->currentText(), "DIRECT");
        EXPECT_EQ(Boxes(dlg), kBk7);
        {
            // A comma is refused as it is typed, naming the box by its
            // wavelength (the F line of the doublet's slot 2): never read as 1.
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            Type(dlg, 1, QStringLiteral("1,"));
            QApplication::processEvents(); // told once the change is undone
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen()[0].prompt.toStdString(),
                      "INDEX at WL -2, 0.48613 micron: '1,' is not a number");
            // Only the refused comma is undone; the "1" typed before it stays.
            EXPECT_EQ(Find<QLineEdit>(dlg, "TextA_1")->text(), "1");
        }
        Type(dlg, 1, QStringLiteral("1.5e0"));
        Click(dlg, "CommandOK");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(des.boxes(7)[1], "1.5e0") << "the typed text goes over as it stands";
    // The design gets the number, 1.5, while the lens box keeps the text.
    EXPECT_EQ(des.d->SurfaceIndexWL2[3], 1.5);
}

TEST(ObjectiveLensDialogs, RefusalsShowOneMessageAndKeepTheDialogOpen) {
    Designer des;
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok);
    // Opening the dialog fills in the three default wavelengths, so the copy gets them too; a
    // plain copy would differ even if every refusal stored nothing.
    const Design before = [&] {
        Design d = *des.d;
        EnsureThreeWavelengths(d);
        return d;
    }();
    // Noted inside the lambda, because run() closes a dialog that is still open as soon as the
    // lambda returns.
    bool stillOpen = false;
    EXPECT_FALSE(des.glass(LensCTripletMember(), [&](QWidget* dlg) {
        Click(dlg, "CommandOK"); // no glass chosen
        Choose(dlg, "ComboCatalog", QStringLiteral("DIRECT"));
        // Two bad entries, one below 1 and one that is no number, yet OK shows a single message.
        Type(dlg, 0, QStringLiteral("0.99"));
        Type(dlg, 1, QStringLiteral("1.6"));
        Type(dlg, 2, QStringLiteral("abc"));
        Click(dlg, "CommandOK");
        // Now the empty box alone is enough for a refusal, as the other two hold 1.6.
        Type(dlg, 0, QString());
        Type(dlg, 2, QStringLiteral("1.6"));
        Click(dlg, "CommandOK");
        stillOpen = dlg->isVisible();
    }));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.seen().size(), 3u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Invalid Entry ! Select the Glass.");
    EXPECT_EQ(boxes.seen()[0].icon, MsgIcon::None);
    for (int i : {1, 2}) {
        EXPECT_EQ(boxes.seen()[i].prompt, "Invalid Index Entry !");
        EXPECT_EQ(boxes.seen()[i].icon, MsgIcon::Information);
    }
    EXPECT_TRUE(*des.d == before);
    EXPECT_EQ(des.button("CmdLensC"), "old");
}

TEST(ObjectiveLensDialogs, WhatCannotBeStoredIsSaid) {
    Designer des;
    des.d->MediumSource[1] = 2;
    des.d->SurfaceGlassNameSchott[1] = Tagged::text("BK-7"); // edited by hand
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok);

    // The opening says the name is unknown and chooses no glass.
    EXPECT_FALSE(des.glass(LensADoubletMember(), [](QWidget* dlg) {
        EXPECT_EQ(Find<QComboBox>(dlg, "ComboCatalog")->currentText(), "SCHOTT");
        EXPECT_EQ(Find<QComboBox>(dlg, "ComboGlass")->currentIndex(), -1);
        Choose(dlg, "ComboCatalog", QStringLiteral("CHENGDU"));
        Choose(dlg, "ComboGlass", QStringLiteral("H-ZLAF75")); // listed without data
        EXPECT_EQ(Find<QComboBox>(dlg, "ComboGlass")->currentIndex(), -1);
        Click(dlg, "Command1");
    }));
    // The wavelength dialog refuses to re-index with it, naming surface and glass.
    const Design before = *des.d;
    EXPECT_FALSE(des.wavelengths(DoubletWavelengthMember(), [](QWidget* dlg) {
        Find<QListWidget>(dlg, "ListWL_0")->setCurrentRow(9);
        Click(dlg, "CmdOK");
    }));
    // One lens that cannot be re-indexed stops the whole change: the new reference wavelength is
    // not stored either.
    EXPECT_TRUE(*des.d == before);
    // Typed indices at two equal wavelengths cannot be fitted.
    des.d->Wavelength[2] = des.d->Wavelength[1];
    // Copied after the wavelengths are made equal, so only what the dialog does can make a
    // difference.
    const Design unequal = *des.d;
    EXPECT_FALSE(des.glass(LensBTripletMember(), [](QWidget* dlg) {
        Choose(dlg, "ComboCatalog", QStringLiteral("DIRECT"));
        // 1.6 is a valid index in each box, so the refusal comes from the equal wavelengths and
        // not from the entries.
        for (int k = 0; k < 3; ++k)
            Type(dlg, k, QStringLiteral("1.6"));
        Click(dlg, "CommandOK");
    }));
    EXPECT_TRUE(*des.d == unequal);

    // One message per step, in the order of the steps: opening on the unknown name, choosing the
    // glass without data, re-indexing, and fitting. The ASSERT also guards the subscripts below.
    ASSERT_EQ(boxes.seen().size(), 4u);
    EXPECT_EQ(boxes.seen()[0].prompt,
              "Surface 1: the glass \"BK-7\" is not in the SCHOTT catalog. Choose a glass.");
    EXPECT_TRUE(boxes.seen()[1].prompt.contains("H-ZLAF75"));
    EXPECT_TRUE(boxes.seen()[2].prompt.contains("Surface 1: the glass \"BK-7\""))
        << boxes.seen()[2].prompt.toStdString();
    EXPECT_TRUE(boxes.seen()[3].prompt.contains("wavelengths are equal"));
}

} // namespace
} // namespace voran
