#pragma once
// Recording from the bells and from the keyboard.
#include <cstdint>

namespace tanvo {
struct Program;

void mnuRecC_Click(Program& p);
void mnuRecB_Click(Program& p);
void mnuRecK_Click(Program& p);

// Records one touch from the sensors into DingArray, in order of arrival,
// and sets BlowCount once a first blow has come.
void RecordBlows(Program& p);

// The text window's handlers.
void Textboxholder_Form_KeyPress(Program& p, int16_t& keyAscii);
void Textboxholder_cmdClose_Click(Program& p);
void Textboxholder_Form_Unload(Program& p);

// Enables or disables the menus File, Tools, Settings and Edit together.
void EnableMainMenus(Program& p, bool enabled);
// Shows or hides the diagram's scroll bars and shading box.
void ShowDiagramControls(Program& p, bool visible);

void WireRecordingForms(Program& p);

}  // namespace tanvo
