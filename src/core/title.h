#pragma once
// The program's title: its main window's caption, the title of its message
// boxes and its name to the desktop.
namespace tanvo {

inline constexpr const char* kProgramTitle = "Tanvo4_6";

}  // namespace tanvo
