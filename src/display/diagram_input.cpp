#include "display/diagram_input.h"

#include <exception>

#include "analysis/striking_judgments.h"
#include "app/program.h"
#include "core/errors.h"
#include "core/numbers.h"

namespace tanvo {

void Form_KeyDown(Program& p, int16_t& keyCode, int16_t shift)
{
    // Escape stops every running loop.
    if (keyCode == 27) p.Running = false;

    // Alt with a bell key analyses that bell.
    if (shift == 4 && keyCode >= 0 && keyCode <= 255) {
        const uint8_t bell = BellNumber(static_cast<char>(keyCode));
        if (bell >= 1 && bell <= p.NoOfBells) calcStrikingErrors(p, bell);
    }
}

void Picture1_MouseDown(Program& p, int button, int shift, float x, float y)
{
    try {
        if (p.NoOfRows == 0) {
            p.MsgBox("No data in memory");
            return;
        }
        MainForm& f = p.Form1;
        const int row = f.VScroll.Value() + core::CLng(core::Divide(y - p.RowHeight / 2.0, p.RowHeight));
        const double symbolWidth = f.Picture1.TextWidth("E");
        const int32_t pointer = core::CLng(x);
        uint8_t bell = 0;
        for (int place = 1; place <= p.NoOfBells; ++place) {
            const int32_t left = p.FittedPositions(row, place).actual;
            if (left <= pointer && pointer <= left + symbolWidth) bell = BellNumber(p.RingingData(row, place).bell);
        }

        if (button == 1 && shift == 4) {
            if (bell == 0) p.MsgBox("Please ensure you click on a bell and not in a space.");
            else calcStrikingErrors(p, bell);
        }
    } catch (const std::exception& e) {
        p.MsgBox("picture1_mousedown error: " + core::DescriptionOf(e));
    }
}

void Picture1_DblClick(Program&) {}

}  // namespace tanvo
