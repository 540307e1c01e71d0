// Starts the program: the Qt platform, one Program, start-up, the message loop.
#include <QApplication>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/wiring.h"
#include "core/title.h"
#include "platform/qt/qt_platform.h"
#include "program/paths.h"
#include "program/program.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(tanvo::kProgramTitle);
    // Qt has taken its own options out of argv: the rest is ours.
    const tanvo::ProgramArguments args = tanvo::ReadProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
    tanvo::platform::QtPlatform platform;
    tanvo::Program program(platform, tanvo::Paths{args.folder.value_or(tanvo::DefaultProgramFolder())});
    tanvo::WireForms(program);
    platform.Attach(program.Form1);
    platform.Guard([&] { tanvo::Form_Load(program, args.commandLine); });
    // The main window is shown once its load has run, even when start-up
    // ended early, so that the program can still be used and closed.
    if (!program.Form1.Visible()) platform.Guard([&] { program.Form1.Show(); });
    return QApplication::exec();
}
