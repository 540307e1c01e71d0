// Touch discovery: with the method set, each lead of the ringing is checked
// against the method rows; where it does not fit, the call rung is read from
// the rows or found by trying the method's calls, a return to rounds and a
// fresh start are followed, and a change of method is looked up in the
// method index.
#include <array>
#include <cctype>
#include <vector>

#include "analysis/fit.h"
#include "analysis/handstroke_gap.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "files/tanvo_file.h"
#include "methods/method_detection.h"
#include "methods/method_library.h"
#include "methods/methods.h"
#include "methods/stage_name.h"
#include "program/program.h"
#include "touch/calls.h"

namespace tanvo {

namespace {

bool Is(std::string_view name, std::string_view other) { return core::EqualsNoCase(name, other); }

// Stopped means that the callee has already ended discovery through GiveUp, so Run returns at once
// without calling Finish.
enum class Stop { None, Stopped };

class Discovery {
public:
    explicit Discovery(Program& p) : p_(p), d_(p.CallDialog) {}

    void Run(const std::string& startRow);

private:
    bool Recording() const { return p_.RecContinuous || p_.RecTouch; }
    void Tell(const std::string& text)
    {
        if (!Recording()) p_.MsgBox(text, forms::MsgButtons::OK, "");
    }
    bool Fits(float rms) const { return core::CSng(3.0 * threshold_) >= rms; }
    float MeasureLead();
    void Fitted()
    {
        failed_ = false;
        failures_ = 0;
    }
    void MeasureAndMark()
    {
        if (Fits(MeasureLead())) Fitted();
    }
    void ShowProgress();
    // Moves on to the next lead and measures it; false when discovery stops.
    bool Advance(float limitPerBell, float& rms);
    void LookForAFreshStart(long fromRow);
    void Call(forms::ComboBox* list, const std::string& text, long row);
    void GoAgain(long row) { ImplementCall(p_, "", "Go again", core::Checked<int16_t>(row)); }
    void Plain(long row);
    void Bob(int item, long row);
    void Single(int item, long row);
    void ReadTheChangeRung();
    void MakeTrial(int k);
    void Trials();
    void ApplyBestTrial();
    Stop ChangeOfMethod();
    Stop CountFailureAndLookForRounds();
    void StopAfterRmsError();
    // Discovery ends without a touch: the method is no longer in force, so
    // the fit, the diagram and the label are of the ringing alone. The rows
    // found stay for calls made by hand from there.
    void GiveUp()
    {
        p_.RedrawAllowed = true;
        p_.HaveTouchInfo = false;
        p_.MethodKnown = false;
        p_.Form1.lblSorted.SetCaption("");
        p_.Form1.lblSorted.SetVisible(false);
        RefitAllAndDraw(p_);
    }
    void CannotFollow(long row);
    void ReadAlphaBeta()
    {
        p_.Alpha = core::CSng(core::Val(p_.SettingsDialog.txtAlpha.Text()));
        p_.Beta = core::CSng(core::Val(p_.SettingsDialog.txtBeta.Text()));
    }
    bool RingingRowIsRounds(long row) const
    {
        for (int q = 1; q <= p_.NoOfBells; ++q)
            if (std::toupper(static_cast<unsigned char>(p_.RingingData(row, q).bell)) !=
                static_cast<unsigned char>(BellSymbol(p_, q)))
                return false;
        return true;
    }
    void Finish();
    long g() const { return leadEnd_ - step_ + 1; }

    Program& p_;
    CallDialogForm& d_;
    uint8_t stage_ = 0;
    // Set when the first single in the call list holds a comma, which means that a call is two
    // changes on successive rows.
    bool twoChange_ = false;
    long leadEnd_ = 0;
    long step_ = 0;
    float threshold_ = 0;
    bool failed_ = false;
    int16_t failures_ = 0;
    // A 0 stands for a trial that was not made or that fitted, and ApplyBestTrial passes over it.
    // Run fills slot 1, Trials the others.
    std::array<float, 9> trial_{};  // [1..8]
    std::vector<std::string> methods_;  // the touch's first method, then each change of method found
};

// Scores the rows from the previous lead end to this one, both included, cut off at the last row
// of the ringing. The range stays behind in StatsStartRow and StatsEndRow, and Run compares
// RoundsRow with that end.
float Discovery::MeasureLead()
{
    p_.StatsStartRow = core::Checked<int16_t>(leadEnd_ - step_);
    p_.StatsEndRow = core::Checked<int16_t>(leadEnd_ < p_.NoOfRows ? leadEnd_ : p_.NoOfRows);
    return CalcRMSStriking(p_);
}

void Discovery::ShowProgress()
{
    p_.Form1.lblSorted.SetCaption(p_.MethodName + " LE: " + std::to_string(leadEnd_));
    p_.DoEvents();
}

bool Discovery::Advance(float limitPerBell, float& rms)
{
    leadEnd_ += step_;
    rms = MeasureLead();
    // An RMS of -1 ends discovery as well. The limit grows with the number of bells: 180 on 8
    // bells stops above 1440.
    if (rms == -1 || rms / p_.NoOfBells > limitPerBell) {
        Tell("Calc RMS error at LE " + std::to_string(leadEnd_));
        StopAfterRmsError();
        return false;
    }
    return true;
}

// After rounds: where the band starts changing again, the method is set up
// again from there, keeping the rows before it. Without a fresh start the
// method keeps its start row (calls made later count their place in the
// lead from it).
void Discovery::LookForAFreshStart(long fromRow)
{
    const int16_t before = p_.MethodStartRow;
    FindStartRow(p_, core::Checked<int16_t>(fromRow));
    if (p_.MethodStartRow == 0) {
        p_.MethodStartRow = before;
        return;
    }
    p_.SetMethodDialog.txtStartRow.SetText(std::to_string(p_.MethodStartRow));
    d_.cmbOther.SetText("Change Method");
    p_.CurrentRow = p_.MethodStartRow;
    cmdDoneMethodChoose_Click(p_);
    // leadEnd_ is put one step before the next lead to check, because the main loop adds step_
    // before it measures. A start at row 50 with leads of 32 gives 80, or 79 with two-change
    // calls.
    if (Is(p_.MethodName, "Cloisters") || Is(p_.MethodName, "Stedman"))
        leadEnd_ = p_.MethodStartRow + 1;
    else
        leadEnd_ = p_.MethodStartRow + p_.LeadLength - (twoChange_ ? 3 : 2);
}

void Discovery::Call(forms::ComboBox* list, const std::string& text, long row)
{
    // A plain lead empties both the bob and the single text, and a single empties the bob;
    // ReadTheChangeRung goes on only when one of the two holds text.
    if (list != &d_.cmbBob) d_.cmbBob.SetText("");
    if (list == &d_.cmbNormal) d_.cmbSingle.SetText("");
    list->SetText(text);
    ImplementCall(p_, text, "", core::Checked<int16_t>(row));
}

void Discovery::Plain(long row) { Call(&d_.cmbNormal, CallListItem(d_.cmbNormal, 0), row); }
void Discovery::Bob(int item, long row) { Call(&d_.cmbBob, CallListItem(d_.cmbBob, item), row); }
void Discovery::Single(int item, long row) { Call(&d_.cmbSingle, CallListItem(d_.cmbSingle, item), row); }

// The change made at the lead end, as the rows show it: a bob or single of
// the method is made at once.
void Discovery::ReadTheChangeRung()
{
    // With an odd stage on an even number of bells, such as 7 on 8, the notation read from the
    // rows ends with a symbol for the cover. It is cut off so that the change can match the
    // entries of the call lists.
    const bool cover = p_.Stage % 2 == 1 && p_.NoOfBells % 2 == 0;
    auto rung = [&](long row) {
        std::string c = GetChangeNotation(p_, core::Checked<int16_t>(row));
        if (c != "?" && cover && !c.empty()) c.pop_back();
        return c;
    };
    std::string change = rung(g());
    if (twoChange_) {
        const std::string second = rung(g() + 1);
        // Both changes must be readable; they are joined with a comma, the form in which the call
        // lists hold a two-change call.
        change = change != "?" && second != "?" ? change + "," + second : "?";
    }
    if (change == "?") return;
    if (Is(change, CallListItem(d_.cmbBob, 0)) || Is(change, CallListItem(d_.cmbBob, 1))) d_.cmbBob.SetText(change);
    if (Is(change, CallListItem(d_.cmbSingle, 0)) || Is(change, CallListItem(d_.cmbSingle, 1))) {
        d_.cmbBob.SetText("");
        d_.cmbSingle.SetText(change);
    }
    if (d_.cmbBob.Text().empty() && d_.cmbSingle.Text().empty()) return;
    // A two-change call is placed at its second row, as in trials 1 to 3. If the lead then fits,
    // failed_ is cleared and the trials and the search for a new method do nothing.
    ImplementCall(p_, change, "", core::Checked<int16_t>(g() + (twoChange_ ? 1 : 0)));
    MeasureAndMark();
}

// Trial k's calls at the lead end: 1 the plain lead, 2 and 7 a bob, 3 and 4
// a single; 5, 6 and 8 a bob, a single or the plain lead with a fresh start
// after it.
void Discovery::MakeTrial(int k)
{
    // Moves the call to the second row of a two-change call. Trials 4 and 7, which use the second
    // list entry, stay at g().
    const long t = twoChange_ ? 1 : 0;
    switch (k) {
    case 1: Plain(g() + t); break;
    case 2: Bob(0, g() + t); break;
    case 3: Single(0, g() + t); break;
    case 4: Single(1, g()); break;
    case 5: Bob(0, g() + t); GoAgain(g() + t + 1); break;
    case 6: Single(0, g() + t); GoAgain(g() + t + 1); break;
    case 7: Bob(1, g()); break;
    case 8: Plain(g() + t); GoAgain(g() + t + 1); break;
    default: break;
    }
}

void Discovery::Trials()
{
    const bool stedmanLike = IsStedmanLike(p_.MethodName);
    auto trial = [&](int k, bool condition) {
        // The slot is cleared even when the trial is skipped, or an RMS from an earlier lead could
        // win in ApplyBestTrial. Once a trial fits, its call stays and the later trials only clear
        // their slots.
        trial_[static_cast<size_t>(k)] = 0;
        if (!failed_ || !condition) return;
        MakeTrial(k);
        const float rms = MeasureLead();
        if (Fits(rms)) Fitted();
        else trial_[static_cast<size_t>(k)] = rms;
    };
    trial(2, !CallListItem(d_.cmbBob, 0).empty());
    trial(3, !CallListItem(d_.cmbSingle, 0).empty());
    trial(4, !CallListItem(d_.cmbSingle, 1).empty());
    trial(5, !stedmanLike && !CallListItem(d_.cmbBob, 0).empty());
    trial(6, !stedmanLike && !CallListItem(d_.cmbSingle, 0).empty());
    trial(7, !CallListItem(d_.cmbBob, 1).empty());
    trial(8, !stedmanLike);
}

// None fitted: the trial with the smallest RMS below 800 ms is made again.
void Discovery::ApplyBestTrial()
{
    int chosen = 0;
    float best = 800;
    for (int k = 1; k <= 8; ++k) {
        const float rms = trial_[static_cast<size_t>(k)];
        if (rms != 0 && rms < best) {
            best = rms;
            chosen = k;
        }
    }
    // The trial made last has left its own call behind, so the best one must be made anew. With
    // 620 for the plain lead, 410 for the bob and 900 for the single, trial 2 is chosen; with
    // nothing below 800, chosen stays 0 and no call is made.
    MakeTrial(chosen);
    // These are the choices whose call stands at g() itself with no fresh start after it.
    if ((chosen >= 1 && chosen <= 3 && !twoChange_) || chosen == 4 || chosen == 7)
        p_.PNList(g()) = core::ReplaceNoCase(p_.PNList(g()), "M", "");
}

Stop Discovery::ChangeOfMethod()
{
    if (!failed_ || p_.NoOfBells == 5 || p_.TenorCovers) return Stop::None;
    const int16_t measured = FindLeadLength(p_, core::Checked<int16_t>(g() + 1), stage_);
    if (measured != 0) p_.LeadLength = measured;
    if (p_.LeadLength < 8) return Stop::None;

    MethodIndexFile index(MethodLibraryFile(p_, "z", std::to_string(stage_), ".tvm"));
    const std::string before = p_.MethodName;
    long start = g() + 1;
    for (;; start += p_.LeadLength) {
        if (start + p_.LeadLength - 1 > p_.NoOfRows) {
            CannotFollow(start);
            return Stop::Stopped;
        }
        if (GetLeadNotation(p_, core::Checked<int16_t>(start), p_.LeadLength) &&
            SearchMethodLibrary(p_, core::Checked<int16_t>(p_.LeadLength - 1), index))
            break;
        index.Reopen();
    }
    std::string& name = p_.MethodName;
    for (const char* grandsire : {"St Augustine Bob", "Single Surrey Bob", "Vantrell Old Bob"})
        if (Is(name, grandsire)) name = "Grandsire";
    for (const char* plainBob : {"Single St Hilda's Bob", "St Hilda's Place"})
        if (Is(name, plainBob)) name = "Plain Bob";
    if (Is(name, methods_.back())) {
        // The same method: the search found nothing new.
        name = before;
        return Stop::None;
    }
    methods_.push_back(name);

    GetPlaceNotation(p_, name + " " + StageName(stage_), std::to_string(stage_));
    PrepGenerateRows(p_, name, stage_ % 2 == 1);
    ClearRAfrom(p_, core::Checked<int16_t>(start));
    GenerateRows(p_, core::Checked<int16_t>(start), "M");
    RefitChangedMethodRows(p_);
    if (p_.RedrawAllowed) DrawBlueLines(p_);
    p_.Form1.VScroll.SetLargeChange(p_.LeadLength);
    step_ = p_.LeadLength;
    leadEnd_ = start - 2;
    ShowProgress();
    float rms = 0;
    if (!Advance(154, rms)) return Stop::Stopped;
    if (Fits(rms)) Fitted();
    else ReadTheChangeRung();
    return Stop::None;
}

Stop Discovery::CountFailureAndLookForRounds()
{
    // ApplyBestTrial does not clear failed_, so a lead settled by the best trial still counts as a
    // failure. The third in a row ends discovery.
    if (!failed_) return Stop::None;
    if (++failures_ > 2) {
        ReadAlphaBeta();
        CannotFollow(leadEnd_ - step_);
        return Stop::Stopped;
    }
    for (long r = leadEnd_ - step_; r <= leadEnd_; ++r) {
        if (!RingingRowIsRounds(r)) continue;
        d_.cmbOther.SetText("Rounds!");
        ImplementCall(p_, "", "Rounds!", core::Checked<int16_t>(r));
        // A fresh start is sought only with more than 20 rows left: of 200 rows, rounds at row 179
        // qualify and at row 180 do not.
        if (r + 20 < p_.NoOfRows) LookForAFreshStart(r);
        break;
    }
    return Stop::None;
}

void Discovery::StopAfterRmsError()
{
    ReadAlphaBeta();
    GiveUp();
}

void Discovery::CannotFollow(long row)
{
    Tell("Cannot follow the touch after row " + std::to_string(row));
    GiveUp();
}

void Discovery::Finish()
{
    p_.StatsStartRow = 1;
    p_.RedrawAllowed = true;
    DrawBlueLines(p_);
    if (methods_.size() > 1) {
        std::string joined;
        for (const std::string& m : methods_) joined += (joined.empty() ? "" : " & ") + m;
        p_.MethodName = joined;
    }
    ShowMethodName(p_);
    if (Recording()) {
        AutoSave(p_, p_.MethodName);
    } else if (p_.MsgBox("Save touch?", forms::MsgButtons::YesNo, "Autosave to " + p_.paths.folder + " folder") ==
               forms::MsgResult::Yes) {
        p_.FileSeq = core::Add<int16_t>(p_.FileSeq, 1);
        AutoSave(p_, p_.MethodName);
    }
}

void Discovery::Run(const std::string& startRow)
{
    if (!ChosenFitCanRun(p_)) {
        // Every call tried would be measured without a fit: the filter says
        // once why it cannot run, and nothing is worked out.
        p_.HaveTouchInfo = false;
        p_.RedrawAllowed = true;
        RunChosenFit(p_);
        return;
    }
    p_.HaveTouchInfo = true;
    methods_ = {p_.MethodName};
    SetMethodDialogForm& sm = p_.SetMethodDialog;
    stage_ = p_.Stage;
    p_.RedrawAllowed = false;
    twoChange_ = CallListItem(d_.cmbSingle, 0).find(',') != std::string::npos;
    const long start = core::CInt(core::Val(sm.txtStartRow.Text()));
    p_.StatsStartRow = 3;

    const std::string& name = p_.MethodName;
    const bool stedman = Is(name, "Stedman");
    if (stedman) {
        leadEnd_ = start + (stage_ == 5 ? 4 : 1);
        step_ = p_.LeadLength / 2;
    } else if (Is(name, "Cloisters")) {
        leadEnd_ = start + 1;
        step_ = p_.LeadLength;
    } else if (Is(name, "Erin")) {
        leadEnd_ = p_.LeadLength + start - 1;
        step_ = p_.LeadLength;
    } else {
        leadEnd_ = p_.LeadLength + start - (twoChange_ ? 3 : 2);
        step_ = p_.LeadLength;
    }
    // A lead too short to step through would hold discovery at one row.
    if (step_ < 1) core::Raise(core::errInvalidCall, "the method's leads are too short to follow");
    p_.StatsEndRow = core::Checked<int16_t>(leadEnd_);
    if (leadEnd_ > p_.StatsStartRow + 12) p_.StatsStartRow = core::Checked<int16_t>(leadEnd_ - 11);

    threshold_ = CalcRMSStriking(p_);
    if (threshold_ > 80) threshold_ = 80;
    if (threshold_ < 30) threshold_ = 30;
    p_.Form1.lblSorted.SetVisible(true);

    if (!startRow.empty()) {
        const long from = core::CInt(core::Val(startRow));
        if (stedman) leadEnd_ = stage_ == 5 ? from - 1 : from + 2;
        else if (Is(name, "Erin")) leadEnd_ = from;
        else leadEnd_ = twoChange_ ? from - 2 : from - 1;
    }

    for (;;) {
        ShowProgress();
        float rms = 0;
        if (!Advance(180, rms)) return;
        if (Fits(rms)) {
            Fitted();
            if (p_.CameRound && p_.RoundsRow < p_.StatsEndRow) LookForAFreshStart(p_.RoundsRow);
        } else {
            failed_ = true;
            trial_[1] = rms;
            ReadTheChangeRung();
            Trials();
            if (ChangeOfMethod() == Stop::Stopped) return;
            if (failed_) ApplyBestTrial();
            if (CountFailureAndLookForRounds() == Stop::Stopped) return;
        }
        if (leadEnd_ >= p_.NoOfRows) break;
    }
    Finish();
}

}  // namespace

void DiscoverTouch(Program& p, const std::string& startRow) { Discovery(p).Run(startRow); }

}  // namespace tanvo
