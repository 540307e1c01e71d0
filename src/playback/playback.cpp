#include "playback/playback.h"

#include <exception>
#include <initializer_list>
#include <string>

#include "core/errors.h"
#include "core/numbers.h"
#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "playback/bell_sounds.h"
#include "program/program.h"

namespace tanvo {

namespace {

constexpr forms::Color kFittedColour = forms::RGB(0, 255, 0);
constexpr int32_t kLastRowPause = 1000;
constexpr int32_t kRepeatPause = 1500;

// The clock wraps as a 32-bit count; compare by difference so that a
// playback across the wrap still waits.
bool ClockPast(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) > 0; }

// How long before a blow the wait stops sleeping: a sleep can wake a few
// milliseconds late on a busy machine, so the last stretch polls the clock.
constexpr int32_t kPolledMs = 5;

// Until the clock passes `due`, without yielding: redraws and other events
// would upset the timing. It sleeps to shortly before, and polls from there.
void WaitPast(Program& p, uint32_t due)
{
    for (;;) {
        const uint32_t now = p.platform.TimeGetTime();
        if (ClockPast(now, due)) return;
        if (static_cast<int32_t>(due - now) > kPolledMs) p.platform.SleepUntil(due - kPolledMs);
    }
}

// Switched off for the playback because PlayRows lets events through between blows; RingRows
// switches them on again.
void SetControlsEnabled(Program& p, bool on)
{
    MainForm& f = p.Form1;
    f.VScroll.SetEnabled(on);
    f.HScroll.SetEnabled(on);
    f.mnuSettings.SetEnabled(on);
    f.mnuEdit.SetEnabled(on);
    f.mnuFile.SetEnabled(on);
    f.mnuTools.SetEnabled(on);
    f.chkShading.SetEnabled(on);
    f.Picture1.SetEnabled(on);
}

// Where and what one place of a row prints, and the table its times come from.
struct Blow {
    int32_t x = 0;
    char symbol = '\0';
};

// One row as it is to be heard and seen, built afresh for each row played. It settles whether
// symbols, places and times come from the fitted data or from the blows as struck.
class RowPlayer {
public:
    RowPlayer(Program& p, int16_t row)
        : p_(p), row_(row), asTanvo_(p.RingDialog.optRingTanvo.Value()), bells_(p.NoOfBells)
    {
        // One pair of neighbours running backwards is enough; equal positions do not count.
        for (int j = 1; j < bells_; ++j)
            if (p.FittedPositions(row, j + 1).ideal < p.FittedPositions(row, j).ideal) outOfOrder_ = true;
        // Even spacing stands in for positions that would print out of order. With 6 bells and
        // times 1000 to 2250 it is 1250 / 5 = 250, so place 3 prints at 500 plus the left margin.
        // A single bell cannot be out of order, so the divisor is not zero here.
        if (UsesFit(row) && outOfOrder_)
            spacing_ = core::IntDiv<int32_t>(core::Sub<int32_t>(Time(row, bells_), Time(row, 1)), bells_ - 1);
    }

    bool Fitted() const { return UsesFit(row_); }

    // A row the fit did not reach has no corrected blows: it plays as struck.
    int32_t Time(int row, int place) const
    {
        // Asks about the row passed in, not row_, since PlayRows also wants the first blow of the
        // next row, which may differ in being fitted.
        return UsesFit(row) ? p_.CorrectedData(row, place).time : p_.RingingData(row, place).time;
    }

    Blow At(int place) const
    {
        if (!Fitted()) return {static_cast<int32_t>(StruckX(p_, row_, place)), p_.RingingData(row_, place).bell};
        int32_t x = outOfOrder_ ? core::Add<int32_t>(core::Mul<int32_t>(place - 1, spacing_), kLeftMargin)
                                : p_.FittedPositions(row_, place).ideal;
        return {x, p_.CorrectedData(row_, place).bell};
    }

    // Sounds the blow: handstroke copies on odd rows, backstroke copies on even.
    void Sound(char symbol) const
    {
        int sound = BellNumber(symbol) + 12 - bells_;
        int32_t index = row_ % 2 != 0 ? p_.HandSounds(sound) : p_.BackSounds(sound);
        if (p_.ESound1) p_.ESound1->PlayStaticSound(index, 0);
    }

private:
    bool UsesFit(int row) const { return asTanvo_ && RowFitted(p_, row); }

    Program& p_;
    int16_t row_;
    bool asTanvo_;
    int bells_;
    bool outOfOrder_ = false;
    int32_t spacing_ = 0;
};

// The stretch is a percentage: 150 makes a gap of 240 ms into 360. The result is 16 bits wide, so
// a wait is at most 32767 ms.
int16_t Stretched(double stretch, int32_t gap) { return core::CInt(stretch / 100.0 * gap); }

void PrintAt(forms::PictureBox& pic, const Blow& b)
{
    pic.SetCurrentX(b.x);
    // An empty place prints nothing.
    pic.Print(b.symbol == '\0' ? std::string() : std::string(1, b.symbol), false);
}

// Plays rows from s; returns when they are done or Escape has cleared Running.
void PlayRows(Program& p, int16_t s)
{
    MainForm& f = p.Form1;
    forms::PictureBox& pic = f.Picture1;
    RingDialogForm& d = p.RingDialog;
    const double stretch = d.HScroll1.Value();

    // From here on t is when the next blow is due, not the present time.
    uint32_t t = p.platform.TimeGetTime();
    const int16_t lastRow = p.NoOfRows;
    int16_t row = s;
    while (row <= lastRow) {
        RowPlayer player(p, row);
        pic.SetDrawColor(player.Fitted() ? kFittedColour : forms::kBlack);

        // Each pass sounds one place and then waits for the next. The last place is handled apart,
        // since its gap reaches into the next row.
        for (int k = 1; k < p.NoOfBells; ++k) {
            const Blow b = player.At(k);
            const int32_t gap = core::Sub<int32_t>(player.Time(row, k + 1), player.Time(row, k));
            PrintAt(pic, b);
            const int16_t wait = Stretched(stretch, gap);
            player.Sound(b.symbol);
            // A negative wait, from times that run backwards, moves the due time back: -20
            // converts to a large unsigned number and the sum wraps round to t - 20.
            t += static_cast<uint32_t>(static_cast<int32_t>(wait));
            WaitPast(p, t);
            p.DoEvents();
            // Leaves in the middle of a row; RingRows does the tidying up.
            if (!p.Running) return;
        }

        // The last place waits for the next row's first blow, or ends the ringing.
        const int last = p.NoOfBells;
        const Blow b = player.At(last);
        int32_t wait = kLastRowPause;
        // A first time of 0 in the next row means no row follows, so the fixed pause is used and
        // the print position stays on this line.
        if (p.RingingData(row + 1, 1).time != 0) {
            int32_t gap = core::Sub<int32_t>(player.Time(row + 1, 1), player.Time(row, last));
            // Rows that overlap follow each other without a pause.
            if (gap < 0) gap = 0;
            wait = Stretched(stretch, gap);
            PrintAt(pic, b);
            pic.SetCurrentY(pic.CurrentY() + p.RowHeight);
        } else {
            PrintAt(pic, b);
        }
        player.Sound(b.symbol);
        t += static_cast<uint32_t>(wait);
        WaitPast(p, t);

        if (!d.chkRepeat.Ticked()) {
            // With 20 rows on screen from row 1, this first holds at row 21. The diagram then
            // moves to start at row 22, the next to play, so printing resumes at the top.
            if (row > f.VScroll.Value() + p.RowsOnScreen - 1) {
                if (f.VScroll.Max() - f.VScroll.Value() > p.RowsOnScreen + 1) {
                    f.VScroll.SetValue(f.VScroll.Value() + p.RowsOnScreen + 1);
                    pic.SetCurrentY(0);
                } else {
                    f.VScroll.SetValue(f.VScroll.Max());
                    // Near the end the scroll stops at its maximum, so the next row is placed by
                    // its distance from there: with a maximum of 20, row 22 prints two row heights
                    // down.
                    pic.SetCurrentY(static_cast<double>(row - f.VScroll.Value() + 1) * p.RowHeight);
                }
            }
            pic.SetFontBold(true);
            // The redraw enables the diagram; a click on it must not start a
            // second playback inside this one.
            pic.SetEnabled(false);
            f.ZOrder();
        }

        if (d.chkRepeat.Ticked() && core::Val(d.txtToRow.Text()) == row) {
            WaitPast(p, t + kRepeatPause);
            DrawBlueLines(p);
            pic.SetEnabled(false);
            // One before the start, because the increment at the end of the loop brings it back to
            // s.
            row = core::Sub<int16_t>(s, 1);
            pic.SetCurrentY(static_cast<double>(s - f.VScroll.Value()) * p.RowHeight);
            pic.SetFontBold(true);
        }

        // Starts the timing afresh, so time spent scrolling or redrawing is not made up by
        // hurrying the next row.
        t = p.platform.TimeGetTime();
        row = core::Add<int16_t>(row, 1);
    }
}

}  // namespace

void RingRows(Program& p, int16_t fromRow)
{
    MainForm& f = p.Form1;
    forms::PictureBox& pic = f.Picture1;
    try {
        // Inside the try, so a sound that will not load is reported and the clean-up below still
        // runs.
        LoadSoundSet(p, ChosenSoundSet(p.RingDialog.optRingDing, p.RingDialog.optRingXyl));
        pic.SetCurrentY(static_cast<double>(fromRow - f.VScroll.Value()) * p.RowHeight);
        pic.SetFontBold(true);
        SetControlsEnabled(p, false);
        PlayRows(p, fromRow);
    } catch (const std::exception& e) {
        p.MsgBox("Sorry, there is a problem playing sounds: " + core::DescriptionOf(e));
    }
    // Reached after a full playback, an early stop and a reported error alike, so the controls do
    // not stay disabled.
    pic.SetFontBold(false);
    SetControlsEnabled(p, true);
    DrawBlueLines(p);
}

namespace {

// Row numbers are read by their leading number; an empty box reads 0.
double RowIn(const forms::TextBox& box) { return core::Val(box.Text()); }

void EnableRowBoxes(RingDialogForm& d, bool on)
{
    for (forms::Control* c : std::initializer_list<forms::Control*>{&d.txtFromRow, &d.lblFromRow, &d.txtToRow, &d.lblToRow})
        c->SetEnabled(on);
}

// The last row shown on the diagram.
double LastShownRow(const Program& p) { return static_cast<double>(p.Form1.VScroll.Value()) + p.RowsOnScreen; }

}  // namespace

void RingDialog_Form_Load(Program& p) { RingDialog_Form_Activate(p); }

void RingDialog_Form_Activate(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    // Each activation clears the repeat, so the row boxes start out disabled whatever was chosen
    // before.
    d.chkRepeat.SetValue(0);
    EnableRowBoxes(d, false);
}

void chkRepeat_Click(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    const bool ticked = d.chkRepeat.Ticked();
    EnableRowBoxes(d, ticked);
    // Gives a valid range of one row to begin with, replacing an earlier finish row.
    if (ticked && !d.txtFromRow.Text().empty()) d.txtToRow.SetText(d.txtFromRow.Text());
}

void HScroll1_Change(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    d.lblTimeStretch.SetCaption("Time Stretch = " + std::to_string(d.HScroll1.Value()) + "%");
}

void HScroll1_Scroll(Program& p) { HScroll1_Change(p); }

void txtFromRow_Validate(Program& p, bool& cancel)
{
    const double row = RowIn(p.RingDialog.txtFromRow);
    // With the scroll at 10 and 20 rows on screen, 10 to 30 is accepted. An empty box reads 0 and
    // is refused once the scroll is above 0.
    if (row < p.Form1.VScroll.Value() || row > LastShownRow(p)) {
        p.MsgBox("Start row must be on screen", forms::MsgButtons::OK, "Ring start row problem");
        cancel = true;
    }
}

void txtToRow_Validate(Program& p, bool& cancel)
{
    RingDialogForm& d = p.RingDialog;
    const double to = RowIn(d.txtToRow);
    if (to > LastShownRow(p)) {
        p.MsgBox("Finish row must be on screen", forms::MsgButtons::OK, "Ring finish row problem");
        cancel = true;
    } else if (RowIn(d.txtFromRow) > to) {
        // Equal rows pass, so a single row can be repeated.
        p.MsgBox("Finish row must be later than start row", forms::MsgButtons::OK, "Ring row problem");
        cancel = true;
    }
}

void cmdPlay_Click(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    // Checked again because the start row's own validation does not compare it with the finish
    // row, so a later edit there could put them out of order.
    if (d.chkRepeat.Ticked() && RowIn(d.txtFromRow) > RowIn(d.txtToRow)) {
        p.MsgBox("Finish row must be later than start row", forms::MsgButtons::OK, "Ring row problem");
        d.txtFromRow.SetFocus();
        return;
    }
    d.Hide();
}

void cmdCancel_Click(Program& p)
{
    // Set before hiding, so code that goes on once the dialog is hidden already finds it.
    p.RingCancelled = true;
    p.RingDialog.Hide();
}

// Closing the dialog by its window counts as a cancel.
void RingDialog_Form_Unload(Program& p) { p.RingCancelled = true; }

void WireRingDialog(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    d.Activate = [&p] { RingDialog_Form_Activate(p); };
    d.Unload = [&p] { RingDialog_Form_Unload(p); };
    d.chkRepeat.Click = [&p] { chkRepeat_Click(p); };
    d.HScroll1.Change = [&p] { HScroll1_Change(p); };
    d.HScroll1.Scroll = [&p] { HScroll1_Scroll(p); };
    d.txtFromRow.Validate = [&p](bool& cancel) { txtFromRow_Validate(p, cancel); };
    d.txtToRow.Validate = [&p](bool& cancel) { txtToRow_Validate(p, cancel); };
    d.cmdPlay.Click = [&p] { cmdPlay_Click(p); };
    d.cmdCancel.Click = [&p] { cmdCancel_Click(p); };
    // Puts the controls in their starting state at once, without waiting for the first activation.
    RingDialog_Form_Load(p);
}

}  // namespace tanvo
