// The wavelength slots of a design and what the windows offer of them: a
// pre-design that sets the count leaves no slot of the table before it above
// the count, in the design or in its file, and no window offers a slot above
// the count, however the count came down.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "analysis/flat_plot_support.h"
#include "analysis/gui/analysis_window.h"
#include "app/command_table.h"
#include "common/file_access.h"
#include "files/design_file_support.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct WavelengthSlots : ::testing::Test, test::Program {
    // "Wave Lengths Selection" clicked on the lens data: the count option
    // `count` clicked, `typed` typed as its last wavelength, then O.K.
    void selectWavelengths(int count, const char* typed) {
        withModal(
            [this] {
                QTest::mouseClick(lens()->findChild<QPushButton*>("CmdWLSel"), Qt::LeftButton);
            },
            [=](QWidget* dialog) {
                ASSERT_TRUE(test::Activate(dialog));
                auto* option =
                    dialog->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(count));
                ASSERT_NE(option, nullptr);
                QTest::mouseClick(option, Qt::LeftButton);
                auto* combo =
                    dialog->findChild<QComboBox*>(QStringLiteral("ComboWL_%1").arg(count - 1));
                ASSERT_NE(combo, nullptr);
                combo->setFocus();
                combo->lineEdit()->selectAll();
                QTest::keyClick(combo, Qt::Key_Backspace);
                QTest::keyClicks(combo, QString::fromLatin1(typed));
                QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
            });
        QApplication::processEvents();
    }
    // The Maksutov camera pre-design (three wavelengths) calculated and
    // committed with its O.K.
    void maksutovCamera() {
        TheSheet().markSaved(); // the design before is given up unasked
        main.command(QStringLiteral("MnuTelDesMaksutov"))->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QStringLiteral("FrmMak"));
        ASSERT_NE(w, nullptr);
        for (auto [box, text] :
             {std::pair{"Text1", "500"}, {"Text2", "100"}, {"Text3", "10"}, {"Text7", "10"}})
            retype(w->findChild<QLineEdit*>(QString::fromLatin1(box)), QString::fromLatin1(text));
        QTest::mouseClick(w->findChild<QPushButton*>("Command1Mak"), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton*>("CommandOK"), Qt::LeftButton);
        QApplication::processEvents();
    }
};

// The Cooke triplet given a fourth wavelength, then the Maksutov camera,
// which sets three: the detailed spot diagram has no fourth slot to tick,
// its update traces without a fault, and the saved file holds no wavelength
// past the third.
TEST_F(WavelengthSlots, APreDesignOfThreeLeavesNoFourthSlotToTickOrToSave) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    selectWavelengths(4, "0.58756");
    ASSERT_EQ(TheDesign().WavelengthCount, 4);
    ASSERT_NE(TheDesign().index(4, 1), 0.0);
    maksutovCamera();
    const Design& d = TheDesign();
    ASSERT_EQ(d.SurfaceCount, 3) << "the camera committed";
    EXPECT_EQ(d.WavelengthCount, 3);
    for (int k = 4; k <= kMaxWavelengths; ++k)
        EXPECT_EQ(d.Wavelength[k], 0.0f) << k;

    chooseMenu("MnuAnl", "MnuAnlSpot");
    QWidget* spot = main.childWindow(QStringLiteral("frmspot"));
    ASSERT_NE(spot, nullptr);
    auto* fourth = spot->findChild<QCheckBox*>("Check_f");
    ASSERT_NE(fourth, nullptr);
    EXPECT_TRUE(spot->findChild<QCheckBox*>("Check_c")->isEnabled());
    EXPECT_FALSE(fourth->isEnabled());
    QTest::mouseClick(fourth, Qt::LeftButton);
    EXPECT_FALSE(fourth->isChecked());
    {
        test::ScriptedBoxes none; // "Ray-Trace ERROR! " would fail the test
        QTest::mouseClick(spot->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(none.seen().empty());
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("camera.vrn"));
    {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        main.command(QStringLiteral("mnuFileSave"))->trigger();
        QApplication::processEvents();
    }
    const QStringList lines =
        QString::fromStdString(ReadWholeFile(path.toStdString())).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("3,3,"))) << lines[1].toStdString();
    const QStringList wavelengths = lines[2].split(',');
    ASSERT_EQ(wavelengths.size(), 6) << lines[2].toStdString();
    EXPECT_EQ(wavelengths.mid(3), QStringList({"0", "0", "0"})) << lines[2].toStdString();
}

// A file whose table holds a fourth wavelength past its count of three, as
// the pre-designs wrote it before, opened with File > Open: the fourth slot
// keeps its wavelength and has no indices. No window that offers wavelength
// slots offers the fourth, and every one still offers the third.
TEST_F(WavelengthSlots, NoWindowOffersASlotAboveTheCount) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stale_fourth.vrn"));
    const std::string cooke =
        ReadWholeFile(VORAN_TEST_DATA "/../../examples/cooke_triplet_50_f5.vrn");
    ASSERT_EQ(test::Lines(cooke).at(2), "0.58756,0.48613,0.65627,0,0,0");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string stale = test::WithLine(cooke, 3, "0.58756,0.48613,0.65627,0.54607,0,0");
        f.write(stale.data(), static_cast<qint64>(stale.size()));
    }
    {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        main.command(QStringLiteral("Mnufileopen"))->trigger();
        QApplication::processEvents();
    }
    const Design& d = TheDesign();
    ASSERT_EQ(d.DesignFileName, "stale_fourth.vrn");
    ASSERT_EQ(d.WavelengthCount, 3);
    ASSERT_EQ(d.Wavelength[4], 0.54607f);
    ASSERT_EQ(d.index(4, 1), 0.0);

    QStringList boxes;
    struct Restore {
        ~Restore() { test::InstallFailingResponder(); }
    } restore;
    SetBoxResponder([&boxes](const BoxRequest& r) {
        boxes << r.prompt;
        return BoxAnswer{MsgResult::Cancel, {}};
    });
    // Windows whose own controls show the slots, by their names: slot 3's
    // and slot 4's.
    struct Own {
        const char* window;
        const char* third;
        const char* fourth;
    };
    const Own own[] = {{"FrmOpt", "Check_c", "Check_f"},
                       {"FrmRayFan", "Label12", "Label13"},
                       {"FrmOPDfan", "Label12", "Label13"}};
    int offering = 0;
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind != EntryKind::Command || !e.window ||
            (e.action != OpenAction::Reopen && e.action != OpenAction::Show))
            continue;
        QAction* a = main.command(QString::fromLatin1(e.name));
        if (!a->isEnabled()) continue;
        a->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QString::fromLatin1(e.window));
        if (!w) continue;
        const std::string name = e.window;
        bool offers = false;
        for (WavelengthChecks* c : w->findChildren<WavelengthChecks*>()) {
            offers = true;
            EXPECT_TRUE(c->box(3)->isEnabled()) << name;
            EXPECT_FALSE(c->box(4)->isEnabled()) << name;
        }
        for (WavelengthOptions* o : w->findChildren<WavelengthOptions*>()) {
            offers = true;
            EXPECT_TRUE(o->option(3)->isEnabled()) << name;
            EXPECT_FALSE(o->option(4)->isEnabled()) << name;
        }
        for (const Own& o : own) {
            if (name != o.window) continue;
            offers = true;
            QWidget* third = w->findChild<QWidget*>(o.third);
            QWidget* fourth = w->findChild<QWidget*>(o.fourth);
            ASSERT_TRUE(third && fourth) << name;
            if (auto* box = qobject_cast<QCheckBox*>(fourth)) {
                EXPECT_TRUE(third->isEnabled()) << name;
                EXPECT_FALSE(box->isEnabled()) << name;
            } else {
                EXPECT_FALSE(qobject_cast<QLabel*>(third)->text().isEmpty()) << name;
                EXPECT_TRUE(qobject_cast<QLabel*>(fourth)->text().isEmpty()) << name;
            }
        }
        if (name == "FrmRealRay") {
            offers = true;
            auto* list = w->findChild<QComboBox*>("Combo1");
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->count(), 3);
        }
        offering += offers;
        if (auto* sub = test::Frame(w)) sub->close();
        QApplication::processEvents();
    }
    EXPECT_GE(offering, 25) << "windows that offer wavelength slots";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

} // namespace
} // namespace voran
