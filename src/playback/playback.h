#pragma once
// Playing rows of the diagram back with bell sounds.
#include <cstdint>

namespace tanvo {
struct Program;

void RingRows(Program& p, int16_t fromRow);

// The ring dialog.
void RingDialog_Form_Load(Program& p);
void RingDialog_Form_Activate(Program& p);
void chkRepeat_Click(Program& p);
void HScroll1_Change(Program& p);
void HScroll1_Scroll(Program& p);
void txtFromRow_Validate(Program& p, bool& cancel);
void txtToRow_Validate(Program& p, bool& cancel);
void cmdPlay_Click(Program& p);
void cmdCancel_Click(Program& p);
void RingDialog_Form_Unload(Program& p);
// Binds the handlers and puts the dialog in its loaded state.
void WireRingDialog(Program& p);

}  // namespace tanvo
