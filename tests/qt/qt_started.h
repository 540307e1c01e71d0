#pragma once
// A program started on the Qt platform (offscreen in the tests) in a fresh
// program folder, with its message boxes and file dialogs answered and
// recorded.
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/wiring.h"
#include "platform/qt/qt_platform.h"
#include "program/program.h"

namespace tanvo::platform {

// prepare, when given, puts files into the program folder and gives the
// command line.
struct Started {
    explicit Started(const std::function<std::string(const QString& folder)>& prepare = {})
    {
        qputenv("TANVO_DIR", dir.path().toUtf8());
        const std::string commandLine = prepare ? prepare(dir.path()) : std::string();
        platform.answerMessage = [this](const forms::MsgBoxRequest& r) {
            messages.push_back(r);
            return r.buttons == forms::MsgButtons::YesNo ? forms::MsgResult::No : forms::MsgResult::OK;
        };
        platform.answerFileDialog = [this](const forms::FileDialogRequest& r) -> std::optional<std::string> {
            fileRequests.push_back(r);
            return std::nullopt;
        };
        platform.onQuit = [this] { ++quits; };
        program = std::make_unique<Program>(platform, Paths{dir.path().toStdString()});
        WireForms(*program);
        platform.Attach(program->Form1);
        Form_Load(*program, commandLine);
    }
    QMainWindow* window() { return qobject_cast<QMainWindow*>(platform.WindowOf(program->Form1)); }
    bool Shown(const std::string& text, const std::string& title) const
    {
        for (const auto& m : messages)
            if (m.text == text && m.title == title) return true;
        return false;
    }

    QTemporaryDir dir;
    QtPlatform platform;
    std::unique_ptr<Program> program;
    std::vector<forms::MsgBoxRequest> messages;
    std::vector<forms::FileDialogRequest> fileRequests;
    int quits = 0;
};

}  // namespace tanvo::platform
