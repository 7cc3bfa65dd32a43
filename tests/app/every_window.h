// Opening the windows of the command table one by one, as the window walks
// do: a design file read through File > Open first, then each command's
// window, shown inside the main window or, for a modal one, visited while it
// runs and closed afterwards.
#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../files/design_file_support.h"
#include "app/command_table.h"
#include "gui_test_support.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"
#include "window_updates.h"

namespace voran::test {

// A fixture design written to a temporary file, read as a user reads it.
class DesignFile {
public:
    explicit DesignFile(const std::string& fixture = "singlet_nbk7.vrn")
        : DesignFile(fixture, Fixture(fixture)) {}
    // `design`, the text of a file, written as file `name`.
    DesignFile(const std::string& name, const std::string& design)
        : path_(dir_.filePath(QString::fromStdString(name))) {
        QFile f(path_);
        if (!f.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot write " << path_.toStdString();
            return;
        }
        f.write(design.data(), static_cast<qint64>(design.size()));
    }
    // File > Open with the file chosen in the (scripted) dialog; what an
    // earlier step left unsaved is dropped without a question.
    void open(Program& p) const {
        TheSheet().markSaved();
        ScriptedDialogs dialogs;
        dialogs.chooseFile(path_);
        p.main.command(QStringLiteral("Mnufileopen"))->trigger();
        QApplication::processEvents();
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Whether command entry `e` opens a window of its own.
inline bool OpensWindow(const CommandEntry& e) { return e.kind == EntryKind::Command && e.window; }

// Opens the window of `e` and runs `visit` on it while it is up: a child
// window stays open afterwards, a modal one is closed once `visit` returns.
// False when the command cannot be chosen (not built, or no design).
inline bool VisitCommandWindow(Program& p, const CommandEntry& e,
                               const std::function<void(QWidget*)>& visit) {
    QAction* a = p.main.command(QString::fromLatin1(e.name));
    if (!a || !a->isEnabled()) return false;
    const QString window = QString::fromLatin1(e.window);
    // A pre-design command (Run) opens its wizard as a child window too.
    if (e.action == OpenAction::Reopen || e.action == OpenAction::Show ||
        e.action == OpenAction::Run) {
        a->trigger();
        QApplication::processEvents();
        QWidget* w = p.main.childWindow(window);
        EXPECT_NE(w, nullptr) << e.name;
        if (w) visit(w);
        return true;
    }
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        EXPECT_NE(modal, nullptr) << e.name;
        if (!modal) return;
        EXPECT_EQ(modal->objectName(), window) << e.name;
        seen = true;
        visit(modal);
        if (!modal || !modal->isVisible()) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
            dialog->reject();
        else
            modal->close();
    });
    a->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(seen) << e.name << " showed no modal window";
    return true;
}

// The boxes of `w` a user can type into.
inline std::vector<QPointer<QLineEdit>> TypableBoxes(QWidget* w) {
    std::vector<QPointer<QLineEdit>> boxes;
    for (QLineEdit* box : w->findChildren<QLineEdit*>())
        if (box->isVisibleTo(w) && box->isEnabled() && !box->isReadOnly() &&
            !qobject_cast<QComboBox*>(box->parentWidget()))
            boxes.emplace_back(box);
    return boxes;
}

// Types into `w` what kTypedInputs gives for it.
inline void TypeInputs(QWidget* w) {
    for (const TypedInput& t : kTypedInputs) {
        if (w->objectName() != QLatin1String(t.window)) continue;
        auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(t.box));
        EXPECT_NE(box, nullptr) << t.window << " " << t.box;
        if (box) box->setText(QString::fromLatin1(t.text));
    }
}

// Answers every box as a user who only wants to go on: Ok, No to a
// question, Cancel to an input box or a file dialog; remembers each prompt.
struct GoingOnResponders {
    std::vector<QString> prompts;
    GoingOnResponders() { install(); }
    // Again after a scripted file dialog, which leaves the real ones behind.
    void install() {
        SetBoxResponder([this](const BoxRequest& req) -> BoxAnswer {
            prompts.push_back(req.prompt);
            if (req.isInput) return {MsgResult::Cancel, {}};
            switch (req.buttons) {
            case MsgButtons::Ok: return {MsgResult::Ok, {}};
            case MsgButtons::YesNo: return {MsgResult::No, {}};
            default: return {MsgResult::Cancel, {}};
            }
        });
        SetDialogResponder([](const DialogRequest&) { return DialogAnswer{}; });
    }
    ~GoingOnResponders() {
        SetDialogResponder({});
        test::InstallFailingResponder();
    }
};

// While it lives, closes whatever modal dialog comes up: a walk looks at the
// windows' results, not at the dialogs a computing button may open.
class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        timer_.start(50);
    }

private:
    QTimer timer_;
};

// Opens, one after the other, every window the command table shows beside
// the lens data (not the dialogs), types its inputs (TypeInputs), presses its
// computing buttons and Update (PressUpdates, `focus` as there), runs `look`
// on it and closes it. Returns how many windows were looked at.
inline int
WalkUpdatedWindows(Program& p,
                   const std::function<void(QWidget*, QMdiSubWindow*, const CommandEntry&)>& look,
                   bool focus = false) {
    int looked = 0;
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind != EntryKind::Command || !e.window ||
            (e.action != OpenAction::Reopen && e.action != OpenAction::Show))
            continue;
        QAction* a = p.main.command(QString::fromLatin1(e.name));
        if (!a->isEnabled()) continue;
        a->trigger();
        QApplication::processEvents();
        QWidget* w = p.main.childWindow(QString::fromLatin1(e.window));
        if (!w) continue; // a window that opened as a dialog, closed by now
        const QPointer<QWidget> alive(w);
        TypeInputs(w);
        PressUpdates(w, focus);
        if (!alive) continue;
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!sub) continue;
        look(w, sub, e);
        ++looked;
        sub->close();
        QApplication::processEvents();
    }
    return looked;
}

} // namespace voran::test
