// The program with its main window, for the File menu's tests: a folder of
// the test's own to write design files in, menu commands run through scripted
// file dialogs, the lens data read back, and the wavelengths typed in their
// dialog.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran::test {

struct FileProgram : Program {
    QTemporaryDir dir;
    // A file of the test's folder holding `bytes`.
    QString file(const QString& name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    // Runs a menu command whose file dialog picks `path`.
    void run(const char* command, const QString& path) {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        last = dialogs.seen().empty() ? DialogRequest() : dialogs.seen().front();
    }
    void open(const QString& path) { run("Mnufileopen", path); }
    QString cell(int row, int col) {
        return QString::fromStdString(TheSheet().MSFlexGrid1.text(row, col));
    }
    QString shown(const char* name) {
        Frmdati* lens = LensDataWindow();
        if (auto* label = lens->findChild<QLabel*>(name)) return label->text();
        return lens->findChild<QLineEdit*>(name)->text();
    }
    // Edit > WaveLengths: with `count`, that count chosen first; each (row,
    // text) typed over that line's box, then O.K. Whether O.K. closed the
    // dialog; refused, the user closes it.
    bool lines(const std::vector<std::pair<int, const char*>>& typed, int count = 0) {
        bool stored = false;
        withModal([&] { chooseMenu("MnuEdit", "MnuEditWL"); },
                  [&typed, &stored, count](QWidget* dialog) {
                      if (count)
                          QTest::mouseClick(dialog->findChild<QRadioButton*>(
                                                QStringLiteral("Option%1").arg(count)),
                                            Qt::LeftButton);
                      for (const auto& [row, text] : typed) {
                          auto* combo =
                              dialog->findChild<QComboBox*>(QStringLiteral("ComboWL_%1").arg(row));
                          ASSERT_NE(combo, nullptr);
                          combo->setFocus();
                          combo->lineEdit()->selectAll();
                          QTest::keyClicks(combo, QString::fromLatin1(text));
                      }
                      QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
                      stored = !dialog->isVisible();
                      if (!stored) dialog->close();
                  });
        QApplication::processEvents();
        return stored;
    }
    DialogRequest last;
};

} // namespace voran::test
