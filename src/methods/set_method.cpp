// Set method..., Diagrams... and the set-method dialog.
#include <cctype>

#include "analysis/fit.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "methods/method_library.h"
#include "methods/methods.h"
#include "methods/stage_name.h"
#include "program/program.h"

namespace tanvo {

namespace {

// Ticks "Start from rounds?" with its click handler run once.
void TickStartRounds(Program& p)
{
    // A box that is already ticked would not change, so its handler is called directly; otherwise
    // the change of value runs it. The handler hides the boxes for another starting row.
    forms::CheckBox& box = p.SetMethodDialog.ChkStartRounds;
    if (box.Ticked()) ChkStartRounds_Click(p);
    else box.SetValue(1);
}

// Both Quits: the boxes Diagrams... disabled are enabled again, the dialog
// goes and the main window takes the keys back.
void CloseDialog(Program& p)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    d.txtStartRow.SetEnabled(true);
    d.ChkStartRounds.SetEnabled(true);
    d.Hide();
    p.Form1.SetKeyPreview(true);
    // Once this is dropped there is nothing to put back, so a caller that wants the saved modes
    // must read them before calling here.
    p.BeforeDiagrams.reset();
}

void FillStageBox(SetMethodDialogForm& d)
{
    d.cmbNoOfChBells.Clear();
    // These are the stages for which StageName has a word; Done needs that word to build the
    // title.
    for (int stage = 4; stage <= 12; ++stage) d.cmbNoOfChBells.AddItem(std::to_string(stage));
    d.cmbNoOfChBells.SetText("");
}

// Diagrams mode: perfect ringing of the generated rows.
void BuildSyntheticRinging(Program& p)
{
    const int n = p.NoOfBells;
    // The more bells, the shorter the gap between blows. The count includes a cover bell, so a
    // diagram of stage 5 is rung on 6 bells and uses 300.
    const int32_t interval = n <= 5 ? 320 : n <= 8 ? 300 : n <= 10 ? 275 : 230;
    p.BlowCount = 0;
    RingMethodRowsFrom(p, 0, 0, interval);
    forms::ScrollBar& v = p.Form1.VScroll;
    // When the rows fill the screen or more, scrolling stops 20 short of the last: with 40 rows on
    // screen, 224 rows give 204, while 33 rows give 33.
    v.SetMax(p.NoOfRows < p.RowsOnScreen ? p.NoOfRows : p.NoOfRows - 20);
    for (int q = 1; q <= n; ++q) {
        const int32_t x = p.RingingData(0, q).time + kLeftMargin;
        p.FittedPositions(0, q) = FittedPosition{x, x};
    }
    p.ShowBellLine(1) = true;
    // The highest changing bell's line is shown when "1" stands first or second in LeadHead, or is
    // absent; from the third position on it stays hidden.
    p.ShowBellLine(p.Stage) = core::InStrNoCase(p.LeadHead, "1") <= 2;
    p.DataReady = true;
}

// Checks the dialog's boxes, looks the method up, then writes the rows before the start, clears
// what follows, generates, and fits. The order matters, as each step reads Program fields set by
// the one before. Errors raised on the way are left to cmdDoneMethodChoose_Click.
bool DoneSteps(Program& p)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    MainForm& f = p.Form1;
    if (p.MethodName.empty() || d.txtStartRow.Text().empty() || d.cmbNoOfChBells.Text().empty()) {
        p.MsgBox("Please complete all fields before clicking 'Done'");
        return false;
    }
    if (core::InStrNoCase(p.MethodName, "Jump") > 0) {
        p.MsgBox("Tanvo doesn't currently handle jump methods");
        d.Hide();
        return false;
    }
    const uint8_t stage = core::CByte(core::Val(d.cmbNoOfChBells.Text()));
    f.SetKeyPreview(true);
    // Runs only for the first Done after Diagrams...; later methods in the same diagram session
    // keep the number of bells.
    if (p.DiagramMode && p.DiagramInit) {
        // An odd stage gets one more bell to cover it: stage 7 is drawn on 8 bells, stage 8 on 8.
        p.NoOfBells = core::Checked<uint8_t>(stage + (stage % 2 == 1 ? 1 : 0));
        p.DataReady = false;
        f.VScroll.SetMin(0);
        f.VScroll.SetValue(0);
        for (int q = 1; q <= p.NoOfBells && q <= kMaxPlaces; ++q) p.ShowBellLine(q) = false;
        ClearData(p);
        p.DiagramInit = false;
        // The ringing is gone for the diagram: leaving a dialog now puts back nothing.
        p.BeforeDiagrams.reset();
        p.BeforeRunInDiagrams.reset();
    }
    const double startRow = core::Val(d.txtStartRow.Text());
    // At least two rows must come before the method. A diagram starts at row 1 instead, with row 0
    // as its single row before.
    if (startRow < 3 && !p.DiagramMode) {
        p.MsgBox("Invalid start row");
        return false;
    }
    if (stage > p.NoOfBells) {
        p.MsgBox("Number of changing bells cannot be more than the number of bells ringing!");
        return false;
    }
    if (d.ChkStartRounds.Ticked()) {
        p.StartChange.clear();
        for (int q = 1; q <= p.NoOfBells; ++q) p.StartChange += BellSymbol(p, q);
    } else {
        p.StartChange = d.TxtStartChange.Text();
    }
    // MethodName lacks the stage word, which the title list's click removed, so "Plain Bob" at
    // stage 6 is looked up as "Plain Bob Minor".
    const std::string title = p.MethodName + " " + StageName(stage);
    GetPlaceNotation(p, title, d.cmbNoOfChBells.Text());
    if (!p.MethodKnown) {
        d.Hide();
        return false;
    }
    p.MethodStartRow = core::CInt(startRow);
    if (p.DiagramMode) f.SetCaption("Tanvo 4_6 " + title);
    d.txtStartRow.SetEnabled(true);
    d.ChkStartRounds.SetEnabled(true);
    d.Hide();
    // With "Change Method" the rows already rung stay, and CurrentRow, as it was left, tells where
    // the clearing below begins.
    if (!core::EqualsNoCase(p.CallDialog.cmbOther.Text(), "Change Method")) {
        if (p.DiagramMode) {
            // FillRounds writes no row beyond NoOfRows, so a small count is set first to let row 0
            // through; the real count comes after generation.
            p.NoOfRows = 3;
            FillRounds(p, 0, 1);
        } else {
            // Start row 5 fills rows 1 to 4, and the method's first change then makes row 5.
            FillRounds(p, 1, core::Checked<int16_t>(p.MethodStartRow - 1));
        }
    }
    // Must follow FillRounds, which sets CurrentRow, and precede GenerateRows, which writes into
    // empty rows.
    ClearRAfrom(p, p.CurrentRow);
    // Set before the calls below: PrepGenerateRows takes the cover bell's symbol and the lists of
    // calls from Stage, and the cover flags from SetCoverForStage.
    p.Stage = stage;
    // A method of one bell fewer than the ringing has the heaviest bell
    // covering, whether detection or the user chose it.
    SetCoverForStage(p, stage);
    PrepGenerateRows(p, p.MethodName, stage % 2 == 1);
    GenerateRows(p, p.MethodStartRow, "M");
    f.VScroll.SetLargeChange(p.LeadLength);
    // A diagram has no recorded blows, so they are made from the rows before the fit runs.
    if (p.DiagramMode) BuildSyntheticRinging(p);
    p.StatsStartRow = 1;
    if (p.RedrawAllowed)
        FitAndDraw(p);
    else
        RunChosenFit(p);
    for (forms::MenuItem* m : {&f.mnuA_D, &f.mnuSave, &f.mnuExpCSV, &f.mnuExpCSVLin, &f.mnuExpLowndes, &f.mnuExpCorr, &f.mnuSetMethod})
        m->SetEnabled(true);
    f.SetKeyPreview(true);
    ShowMethodName(p);
    d.SetCaption("Choose Method");
    return true;
}

}  // namespace

void ClearMethodTitles(SetMethodDialogForm& d)
{
    d.lstChooseMethod.Clear();
    d.cmdDoneMethodChoose.SetEnabled(false);
}

void mnuSetMethod_Click(Program& p)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    FillStageBox(d);
    d.txtMethodSearch.SetText("");
    d.cmdQuitDiagrams.SetVisible(p.DiagramMode);
    // Nine rows are refused, ten accepted; the dialog is not shown on refusal.
    if (p.NoOfRows < 10) {
        p.MsgBox("Need 10 or more rows to use method checking", forms::MsgButtons::OK, "");
        return;
    }
    d.Show(false);
    ClearMethodTitles(d);
    // The main window stops previewing keys while the dialog is used; Done and both Quits turn
    // that on again.
    p.Form1.SetKeyPreview(false);
    d.lblChanges.SetCaption("Changes start at row...");
    if (d.lstChooseMethod.Visible()) d.lstChooseMethod.SetFocus();
    TickStartRounds(p);
    d.ChkStartRounds.SetVisible(true);
    // A "Change Method" left over here would make Done skip the rows before the start.
    p.CallDialog.cmbOther.SetText("");
}

void mnuDiagrams_Click(Program& p)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    // Taken before the modes are overwritten below, so that Quit can restore them as long as no
    // Done has begun a diagram. The loaded ringing is not cleared until then.
    p.BeforeDiagrams = MethodState::BeforeDiagramsState{p.DiagramMode, p.ShowLeadEndPlaces};
    p.DiagramMode = true;
    p.DiagramInit = true;
    p.RedrawAllowed = true;
    p.ShowLeadEndPlaces = true;
    p.CallDialog.cmbOther.SetText("");
    FillStageBox(d);
    d.cmdQuitDiagrams.SetVisible(true);
    d.txtMethodSearch.SetText("");
    d.Show(false);
    ClearMethodTitles(d);
    d.txtMethodSearch.SetVisible(false);
    d.lstChooseMethod.SetVisible(false);
    d.lblChanges.SetCaption("Changes start at row...");
    // Row 0 holds the rounds of a diagram, so the changes start at row 1 and the box is locked
    // until Done or a Quit.
    d.txtStartRow.SetText("1");
    d.txtStartRow.SetEnabled(false);
    p.Form1.SetKeyPreview(false);
    TickStartRounds(p);
    d.ChkStartRounds.SetEnabled(false);
    d.ChkStartRounds.SetVisible(true);
}

void cmbNoOfChBells_Click(Program& p)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    // A title listed for another stage is not this stage's.
    ClearMethodTitles(d);
    d.txtMethodSearch.SetEnabled(true);
    p.SearchKeyCount = 0;
    try {
        LoadBuffer(p);
    } catch (const std::exception& e) {
        p.MsgBox("Cannot load the method titles: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
        return;
    }
    d.txtMethodSearch.SetText("");
    d.txtMethodSearch.SetVisible(true);
    d.txtMethodSearch.SetFocus();
    p.SearchText.clear();
}

void txtMethodSearch_KeyPress(Program& p, int16_t& keyAscii)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    if (keyAscii == 8) {
        // The count keeps pop_back from running on empty text. Deleting a character does not
        // refresh the list; the next typed one does.
        if (p.SearchKeyCount > 0) {
            --p.SearchKeyCount;
            p.SearchText.pop_back();
        }
        return;
    }
    p.SearchText += static_cast<char>(keyAscii);
    ++p.SearchKeyCount;
    if (p.SearchKeyCount < 3) return;
    forms::ListBox& list = d.lstChooseMethod;
    ClearMethodTitles(d);
    int height = 300;
    const size_t n = p.SearchText.size();
    // Compares the typed text with as many leading characters of the title: after three keys, with
    // its first three.
    auto matches = [&](const std::string& title) { return core::Like(p.SearchText, std::string_view(title).substr(0, n)); };
    const size_t last = p.MethodTitles.size();
    size_t i = 1;
    while (i < last && !matches(p.MethodTitles[i])) ++i;
    // Lists one run of at most ten matches, so titles that begin alike must be adjacent. The title
    // that ends the run is added, then taken out again with its height: three matches give 300 + 3
    // * 200 = 900.
    for (int added = 0; i < last && added < 10; ++i, ++added) {
        list.AddItem(p.MethodTitles[i]);
        height += 200;
        if (!matches(p.MethodTitles[i])) {
            list.RemoveItem(list.ListCount() - 1);
            height -= 200;
            break;
        }
    }
    list.SetHeight(height);
    list.SetVisible(true);
    list.ZOrder();
    d.txtMethodSearch.SetFocus();
}

void lstChooseMethod_MouseDown(Program& p)
{
    forms::ListBox& list = p.SetMethodDialog.lstChooseMethod;
    std::string name = list.Text();
    // A click below the titles chooses none.
    if (name.empty()) return;
    list.Clear();
    list.AddItem(name);
    list.SetHeight(400);
    // Drops the stage word, which Done adds again from the stage box; a title without a blank is
    // kept whole.
    if (size_t blank = name.rfind(' '); blank != std::string::npos) name.resize(blank);
    p.MethodName = name;
    p.SetMethodDialog.cmdDoneMethodChoose.SetEnabled(true);
}

void ChkStartRounds_Click(Program& p)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    const bool ticked = d.ChkStartRounds.Ticked();
    d.Label5.SetVisible(!ticked);
    d.TxtStartChange.SetVisible(!ticked);
    // TickStartRounds can run this handler too, but focus moves only for an unticked box in a
    // visible dialog.
    if (!ticked && d.Visible()) d.TxtStartChange.SetFocus();
}

bool cmdDoneMethodChoose_Click(Program& p)
{
    // Turns any error from the steps into a message and false. Nothing is rolled back: what
    // DoneSteps had changed by then stays changed.
    try {
        return DoneSteps(p);
    } catch (const core::RuntimeError& e) {
        if (e.Number() == core::errFileNotFound) p.MsgBox("CCCBR<n>.txt file not found");
        else p.MsgBox("Choose Method Error: " + e.Description());
    } catch (const std::exception& e) {
        p.MsgBox("Choose Method Error: " + core::DescriptionOf(e));
    }
    return false;
}

void cmdQuitMethodChoose_Click(Program& p)
{
    // Diagrams... left before it drew a diagram: the program is as it was.
    if (p.BeforeDiagrams && p.DiagramInit) {
        // DiagramInit still being set shows that no Done has cleared the ringing. The restoring
        // comes before CloseDialog, which drops the saved state.
        p.DiagramMode = p.BeforeDiagrams->diagramMode;
        p.ShowLeadEndPlaces = p.BeforeDiagrams->showLeadEndPlaces;
        p.DiagramInit = false;
        p.SetMethodDialog.cmdQuitDiagrams.SetVisible(p.DiagramMode);
    }
    CloseDialog(p);
    DrawBlueLines(p);
}

void cmdQuitDiagrams_Click(Program& p)
{
    CloseDialog(p);
    p.DiagramMode = false;
    p.SetMethodDialog.cmdQuitDiagrams.SetVisible(false);
    DrawBlueLines(p);
}

void WireSetMethodDialog(Program& p)
{
    // The handlers hold p by reference, so the Program must outlive their use. Done's result is
    // dropped here; it matters to code that calls it as a procedure.
    SetMethodDialogForm& d = p.SetMethodDialog;
    d.cmbNoOfChBells.Click = [&p] { cmbNoOfChBells_Click(p); };
    d.txtMethodSearch.KeyPress = [&p](int16_t& key) { txtMethodSearch_KeyPress(p, key); };
    d.lstChooseMethod.MouseDown = [&p](int, int, float, float) { lstChooseMethod_MouseDown(p); };
    d.ChkStartRounds.Click = [&p] { ChkStartRounds_Click(p); };
    d.cmdDoneMethodChoose.Click = [&p] { cmdDoneMethodChoose_Click(p); };
    d.cmdQuitMethodChoose.Click = [&p] { cmdQuitMethodChoose_Click(p); };
    d.cmdQuitDiagrams.Click = [&p] { cmdQuitDiagrams_Click(p); };
    // Closing the window is Quit.
    d.Unload = [&p] { cmdQuitMethodChoose_Click(p); };
}

void ShowMethodName(Program& p)
{
    // The label would take a single "&" for an access key.
    p.Form1.lblSorted.SetCaption(core::ReplaceNoCase(p.MethodName, "&", "&&"));
    p.Form1.lblSorted.SetVisible(true);
}

}  // namespace tanvo
