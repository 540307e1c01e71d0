// Starts the program: the Qt platform, one Program, start-up, the message loop.
#include <QApplication>
#include <string>

#include "app/paths.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tanvo4_6");
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    tanvo::platform::QtPlatform platform;
    tanvo::Program program(platform, tanvo::Paths{tanvo::DefaultProgramFolder()});
    platform.Attach(program.Form1);
    tanvo::Form_Load(program, commandLine);
    return QApplication::exec();
}
