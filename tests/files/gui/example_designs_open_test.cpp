// The shipped example designs: each is what the program writes when a user
// makes it in its windows (a pre-design committed, or a prescription typed
// into the lens data) and saves it with File > Save Current Design; and each
// opens through File > Open of the real main window without a message into
// the lens-data window. With VORAN_WRITE_EXAMPLES naming a folder, the
// examples are made afresh there (examples/ to replace the shipped ones).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

#include "app/main_window.h"
#include "app/program.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

QDir Examples() { return QDir(QStringLiteral(VORAN_TEST_DATA "/../../examples")); }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program driven as a user drives it to make an example, from the
// state it starts in: nothing left of earlier work (wavelengths included).
struct Maker : test::Program {
    Maker() {
        TheDesign() = Design{};
        ResetDesign(TheDesign());
        TheSheet().markSaved(); // nothing to save: a run as it starts
        QApplication::processEvents();
    }
    // Runs `act` on the modal dialog `open` shows, then closes it if it is still up.
    static void modal(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
        QTimer::singleShot(0, [act] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            act(dialog);
            if (dialog->isVisible()) dialog->close();
        });
        open();
    }
    static void type(QWidget* w, const char* box, const char* text) {
        auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(edit, nullptr) << box;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    // Each box typed in turn, as a user tabs through them.
    using Typed = std::pair<const char*, const char*>;
    static void type(QWidget* w, std::initializer_list<Typed> boxes) {
        for (const auto& [box, text] : boxes)
            type(w, box, text);
    }
    static void press(QWidget* w, const char* button) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void choose(QWidget* w, const char* list, const char* text) {
        auto* c = w->findChild<QComboBox*>(QString::fromLatin1(list));
        ASSERT_NE(c, nullptr) << list;
        const int i = c->findText(QString::fromLatin1(text));
        ASSERT_GE(i, 0) << text;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // A pre-design command's window, the design before given up unasked.
    QWidget* designer(const char* command, const char* window) {
        TheSheet().markSaved();
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QString::fromLatin1(window));
        EXPECT_NE(w, nullptr) << window;
        return w;
    }
    // The notes and the half-field angle typed into the lens-data window.
    void describe(const char* notes, const char* fieldY) {
        lens()
            ->findChild<QPlainTextEdit*>(QStringLiteral("Txtcaratteristiche"))
            ->setPlainText(QString::fromLatin1(notes));
        type(lens(), "Txtangolo", fieldY);
    }
    // File > Save Current Design into `path`.
    void save(const QString& path) {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        main.command(QStringLiteral("mnuFileSave"))->trigger();
        QApplication::processEvents();
    }
};

struct Recipe {
    const char* file;
    std::function<void(Maker&)> make;
};

// A lens typed at the d, F and C lines through the typed-index dialog.
void TypeIndices(Maker& m, int row, const std::array<const char*, 3>& indices) {
    m.grid()->scrollTo(m.grid()->model()->index(row, kColMedium));
    m.clickCell(row, kColMedium);
    auto* chooser = m.lens()->findChild<QComboBox*>(QStringLiteral("ComboGlass"));
    ASSERT_NE(chooser, nullptr);
    Maker::modal([&] { emit chooser->activated(MediumListPosition(4)); },
                 [&indices](QWidget* direct) {
                     for (int k = 0; k < 3; ++k)
                         Maker::type(direct, qPrintable(QStringLiteral("TextA_%1").arg(k)),
                                     indices[static_cast<std::size_t>(k)]);
                     Maker::press(direct, "Command1");
                 });
}

const Recipe kRecipes[] = {
    {"newtonian_150_f8.vrn",
     [](Maker& m) {
         QWidget* w = m.designer("MnuTelDesNewton", "Frmnewton");
         ASSERT_NE(w, nullptr);
         Maker::type(w, "Text1", "1200"); // F
         Maker::type(w, "Text2", "150");  // D1
         Maker::type(w, "Text4", "120");  // E
         Maker::type(w, "Text3", "15");   // Df
         Maker::press(w, "Command1");
         Maker::press(w, "CommandOK");
         m.describe("Newtonian 150 mm f/8, diagonal for a 15 mm field", "0.5");
     }},
    {"cassegrain_250_f12.vrn",
     [](Maker& m) {
         QWidget* w = m.designer("MnuTelDesCass", "Frmcassegrain");
         ASSERT_NE(w, nullptr);
         Maker::type(w, {{"Text1", "3000"},
                         {"Text2", "750"},
                         {"Text3", "250"},
                         {"Text4", "200"},
                         {"Text5", "30"}});
         Maker::press(w, "Command1");
         Maker::press(w, "CommandCass");
         m.describe("Classical Cassegrain 250 mm f/12", "0.25");
     }},
    {"schmidt_camera_200_f2.vrn",
     [](Maker& m) {
         QWidget* w = m.designer("MnuTelDesClassicSchmidt", "FrmSchmidt");
         ASSERT_NE(w, nullptr);
         // The corrector of the SCHOTT N-BK7 the window opens on, at the e line.
         Maker::type(w, {{"Text1", "400"}, {"Text2", "200"}, {"Text3", "30"}, {"Text4", "8"}});
         Maker::press(w, "Command1");
         Maker::press(w, "CommandOK");
         m.describe("Schmidt camera 200 mm f/2, N-BK7 corrector", "2");
     }},
    {"achromat_100_f8.vrn",
     [](Maker& m) {
         QWidget* w = m.designer("MnuTelDesDoubl", "FrmDoublet");
         ASSERT_NE(w, nullptr);
         for (const auto& lens : {std::pair{"CmdLensA", "N-BK7"}, {"CmdLensB", "F2"}}) {
             const char* button = lens.first;
             const char* glass = lens.second;
             Maker::modal([&] { Maker::press(w, button); },
                          [glass](QWidget* dialog) {
                              Maker::choose(dialog, "ComboCatalog", "SCHOTT");
                              Maker::choose(dialog, "ComboGlass", glass);
                              Maker::press(dialog, "CommandOK");
                          });
         }
         Maker::type(w, {{"Text13", "800"}, {"Text14", "100"}, {"Text15", "3"}, {"Text16", "6"}});
         Maker::press(w, "CommandCalc");
         Maker::press(w, "CommandOK");
         m.describe("Aplanatic achromat 100 mm f/8, N-BK7 and F2", "0.5");
     }},
    {"cooke_triplet_50_f5.vrn",
     [](Maker& m) {
         // Typed from its prescription: the d, F and C lines, then the rows,
         // each lens's indices at the three lines close to SK16 and F2.
         m.newDesign(QStringLiteral("6"));
         Maker::modal([&] { m.main.command(QStringLiteral("MnuEditWL"))->trigger(); },
                      [](QWidget* dialog) {
                          Maker::press(dialog, "CmdVis"); // three lines, then d, F and C typed
                          const char* lines[] = {"0.58756", "0.48613", "0.65627"};
                          for (int k = 0; k < 3; ++k) {
                              auto* list = dialog->findChild<QComboBox*>(
                                  QStringLiteral("ComboWL_%1").arg(k));
                              ASSERT_NE(list, nullptr);
                              list->setFocus(); // keys reach the list, not its text field
                              list->lineEdit()->selectAll();
                              QTest::keyClick(list, Qt::Key_Backspace);
                              QTest::keyClicks(list, QString::fromLatin1(lines[k]));
                          }
                          Maker::press(dialog, "CmdOK");
                      });
         const struct {
             const char *hd, *radius, *thickness;
         } rows[] = {{"8", "22.01359", "3.25896"},  {"8", "-435.76044", "6.00755"},
                     {"6", "-22.21328", "0.99997"}, {"6", "20.29192", "4.75041"},
                     {"8", "79.6836", "2.95208"},   {"8", "-18.39533", nullptr}};
         for (int r = 1; r <= 6; ++r) {
             const auto& row = rows[r - 1];
             SCOPED_TRACE(r);
             m.grid()->scrollTo(m.grid()->model()->index(r, kColThickness));
             m.typeCell(r, kColHalfDiameter, QString::fromLatin1(row.hd));
             m.typeCell(r, kColRadius, QString::fromLatin1(row.radius));
             if (row.thickness) // the last surface's is the image's, not typed
                 m.typeCell(r, kColThickness, QString::fromLatin1(row.thickness));
         }
         const std::array<const char*, 3> sk16 = {"1.62041", "1.62756", "1.61727"};
         TypeIndices(m, 1, sk16);
         TypeIndices(m, 3, {"1.62004", "1.63208", "1.61503"}); // F2
         TypeIndices(m, 5, sk16);
         {
             // The stop on the first surface, chosen in its "A.Stop" cell.
             test::ScriptedBoxes question;
             question.answer(MsgResult::Yes);
             m.grid()->scrollTo(m.grid()->model()->index(1, kColStop));
             m.clickCell(1, kColStop);
             EXPECT_TRUE(question.allAnswered());
         }
         Maker::type(m.lens(), "Text1", "5"); // the entrance beam's half-diameter
         // 15 degrees of half field: the total-field spot window also traces the
         // corners of the square field, at 21 degrees.
         m.describe("Cooke triplet 50 mm f/5, indices typed close to SK16 - F2 - SK16", "15");
         Maker::press(m.lens(), "cmdupdate");
     }},
};

TEST(ExampleDesignWindows, EachIsWhatTheProgramSavesAsAUserMakesIt) {
    const QByteArray writeTo = qgetenv("VORAN_WRITE_EXAMPLES");
    QTemporaryDir made;
    for (const Recipe& r : kRecipes) {
        SCOPED_TRACE(r.file);
        const QString path = writeTo.isEmpty()
                                 ? made.filePath(QString::fromLatin1(r.file))
                                 : QDir(QString::fromLocal8Bit(writeTo)).filePath(r.file);
        {
            Maker m;
            m.main.resize(1280, 800);
            r.make(m); // a message the recipe does not expect fails it
            if (HasFatalFailure()) return;
            m.save(path);
        }
        const QByteArray text = ReadAll(path);
        ASSERT_FALSE(text.isEmpty()) << "nothing saved";
        if (writeTo.isEmpty()) {
            EXPECT_EQ(text.toStdString(),
                      ReadAll(Examples().filePath(QString::fromLatin1(r.file))).toStdString())
                << "examples/ no longer holds what the program saves";
        }
    }
}

TEST(ExampleDesignWindows, FileOpenReadsEachIntoTheLensDataWindow) {
    const QDir examples = Examples();
    const QStringList files = examples.entryList({QStringLiteral("*.vrn")}, QDir::Files);
    EXPECT_EQ(files.size(), static_cast<int>(std::size(kRecipes)));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        test::Program p;
        {
            test::ScriptedDialogs dialogs;
            dialogs.chooseFile(examples.filePath(name));
            p.main.command(QStringLiteral("Mnufileopen"))->trigger();
            QApplication::processEvents();
        }
        EXPECT_EQ(TheDesign().DesignFileName, name.toStdString());
        Frmdati* lens = LensDataWindow();
        ASSERT_NE(lens, nullptr);
        EXPECT_EQ(lens->findChild<QLabel*>(QStringLiteral("Lblnome"))->text(), name);
        const int n = TheDesign().SurfaceCount;
        EXPECT_GE(n, 2);
        for (int r = 1; r <= n; ++r)
            EXPECT_FALSE(TheSheet().MSFlexGrid1.text(r, kColRadius).empty()) << r;
        EXPECT_FALSE(lens->findChild<QLabel*>(QStringLiteral("Lblfocale"))->text().isEmpty());
        test::SaveScreenshot(lens->parentWidget(), QStringLiteral("lens_data_") + name.chopped(4));
    }
}

} // namespace
} // namespace voran
