// Scripted common dialogs for window tests: answers the next dialogs in order
// and records every request. A dialog beyond the script fails the test and is
// cancelled. And a home folder of the test's own, where dialogs start.
#pragma once

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

#include "platform/common_dialog.h"

namespace voran::test {

// While it lives, the user's home folder is a new empty folder, with a
// Documents folder in it or without one, as an account may have it.
class FreshHome {
public:
    explicit FreshHome(bool documents)
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")),
          hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("HOME", dir_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").toLocal8Bit());
        if (documents) QDir(dir_.path()).mkdir(QStringLiteral("Documents"));
    }
    ~FreshHome() {
        qputenv("HOME", home_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", config_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;
    QString path() const { return dir_.path(); }
    QString documents() const { return dir_.filePath(QStringLiteral("Documents")); }

private:
    QTemporaryDir dir_;
    QByteArray home_, config_;
    bool hadConfig_;
};

class ScriptedDialogs {
public:
    ScriptedDialogs() {
        SetDialogResponder([this](const DialogRequest& req) {
            seen_.push_back(req);
            if (script_.empty()) {
                ADD_FAILURE() << "unexpected dialog: " << req.title.toStdString();
                return DialogAnswer{};
            }
            auto step = std::move(script_.front());
            script_.pop_front();
            return step(req);
        });
    }
    ~ScriptedDialogs() { SetDialogResponder({}); }

    // Any answer, built from the request.
    ScriptedDialogs& answer(std::function<DialogAnswer(const DialogRequest&)> step) {
        script_.push_back(std::move(step));
        return *this;
    }
    ScriptedDialogs& chooseFile(const QString& name, int filterIndex = 1) {
        return answer([=](const DialogRequest&) {
            DialogAnswer a;
            a.accepted = true;
            a.fileName = name;
            a.filterIndex = filterIndex;
            return a;
        });
    }
    ScriptedDialogs& cancel() {
        return answer([](const DialogRequest&) { return DialogAnswer{}; });
    }
    // Accepts a printer dialog after `setup` has made its choices on the printer.
    ScriptedDialogs& choosePrinter(std::function<void(QPrinter&)> setup) {
        return answer([setup = std::move(setup)](const DialogRequest& req) {
            DialogAnswer a;
            if (req.printer) setup(*req.printer);
            a.accepted = req.printer != nullptr;
            return a;
        });
    }
    // Prints to a PDF file instead of a printer.
    ScriptedDialogs& printToPdf(const QString& fileName) {
        return choosePrinter([fileName](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(fileName);
        });
    }

    const std::deque<DialogRequest>& seen() const { return seen_; }
    bool allAnswered() const { return script_.empty(); }

private:
    std::deque<std::function<DialogAnswer(const DialogRequest&)>> script_;
    std::deque<DialogRequest> seen_;
};

} // namespace voran::test
