/*
 * Builds the program's state and forms around one platform object, and sends message boxes through
 * that same object.
 */
#include "program/program.h"

namespace tanvo {

// The state bases take their defaults first, then the members are built in the order the class
// declares them. The platform is held by reference, so it must outlive the Program.
Program::Program(forms::Platform& platform_, Paths paths_)
    : platform(platform_),
      paths(std::move(paths_)),
      Form1(platform_),
      SettingsDialog(platform_),
      StatsDialog(platform_),
      SetMethodDialog(platform_),
      CallDialog(platform_),
      TouchDialog(platform_),
      Textboxholder(platform_),
      FormStats(platform_),
      SoundDialog(platform_),
      EditDialog(platform_),
      RingDialog(platform_),
      PrintDialog(platform_),
      MSComm1(platform_.CreateSerialPort()),
      MSComm2(platform_.CreateSerialPort()),
      ESound1(platform_.CreateSoundControl()),
      CommonDialog1(platform_)
{
}

forms::MsgResult Program::MsgBox(const std::string& text, forms::MsgButtons buttons, std::optional<std::string> title,
                                 forms::MsgIcon icon, int defaultButton)
{
    forms::MsgBoxRequest request;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    request.defaultButton = defaultButton;
    // Tests the optional, not the text, so an empty string is kept.
    request.title = title ? *title : std::string(kProgramTitle);
    return platform.MessageBox(request);
}

}  // namespace tanvo
