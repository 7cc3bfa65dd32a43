// Scripted common dialogs for window tests: answers the next dialogs in order
// and records every request. A dialog beyond the script fails the test and is
// cancelled.
#pragma once

#include <QPrinter>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

#include "platform/common_dialog.h"

namespace voran::test {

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
