/*
 * Joins the forms' events to the free functions that handle them, so the forms need know nothing
 * of the program's logic. Handlers take the Program as their first argument, and the small
 * functions stored in the events supply it. The main window is wired here because its handlers are
 * spread over many modules; the dialogs are wired by functions of their own, which WireForms calls
 * in turn. The events keep a reference to the Program, so it must stay alive and in place for as
 * long as they can fire.
 */
#include "app/wiring.h"

#include "analysis/fit.h"
#include "analysis/handstroke_gap.h"
#include "analysis/striking_errors.h"
#include "analysis/striking_judgments.h"
#include "analysis/unevenness.h"
#include "app/file_association.h"
#include "app/settings.h"
#include "app/startup.h"
#include "data/editing.h"
#include "data/ringing_data.h"
#include "data/sorting.h"
#include "display/blue_lines.h"
#include "display/diagram_input.h"
#include "display/stats_graphics.h"
#include "files/csv_files.h"
#include "files/lowndes_abel.h"
#include "files/tanvo_file.h"
#include "methods/methods.h"
#include "playback/bell_sounds.h"
#include "playback/playback.h"
#include "print/print.h"
#include "program/program.h"
#include "recording/interface.h"
#include "recording/recording.h"
#include "recording/sensor_tests.h"
#include "touch/calls.h"
#include "touch/touch_files.h"

namespace tanvo {

namespace {

// Serves the menu items, whose handlers take nothing but the Program. Events with arguments of
// their own are written out as lambdas in WireMainForm.
void Bind(forms::MenuItem& item, Program& p, void (*handler)(Program&))
{
    // The handler is captured by value, since the parameter is gone once Bind returns; p is
    // captured by reference, so that the handler works on the one live Program.
    item.Click = [&p, handler] { handler(p); };
}

// The main window: its menus, keys, diagram, scroll bars, frames and timers.
void WireMainForm(Program& p)
{
    MainForm& f = p.Form1;
    Bind(f.mnuPrint, p, mnuPrint_Click);
    Bind(f.mnuOpenT, p, mnuOpenT_Click);
    Bind(f.mnuOpenL, p, mnuOpenL_Click);
    Bind(f.mnuOpenHawkearcsv, p, mnuOpenHawkearcsv_Click);
    Bind(f.mnuOpenCSV, p, mnuOpenCSV_Click);
    Bind(f.mnuOpenAbel, p, mnuOpenAbel_Click);
    Bind(f.mnuLoadTouch, p, mnuLoadTouch_Click);
    Bind(f.mnuSaveTouch, p, mnuSaveTouch_Click);
    Bind(f.mnuSave, p, mnuSave_Click);
    Bind(f.mnuExpCSVLin, p, mnuExpCSVLin_Click);
    Bind(f.mnuExpCSV, p, mnuExpCSV_Click);
    Bind(f.mnuExpLowndes, p, mnuExpLowndes_Click);
    Bind(f.mnuExpCorr, p, mnuExpCorr_Click);
    Bind(f.mnuGapsSD, p, mnuGapsSD_Click);
    Bind(f.mnuDetectMethod, p, mnuDetectMethod_Click);
    Bind(f.mnuA_D, p, mnuA_D_Click);
    Bind(f.mnuSetMethod, p, mnuSetMethod_Click);
    Bind(f.mnuDiagrams, p, mnuDiagrams_Click);
    Bind(f.mnuRecC, p, mnuRecC_Click);
    Bind(f.mnuRecB, p, mnuRecB_Click);
    Bind(f.mnuRecK, p, mnuRecK_Click);
    Bind(f.mnuSJ, p, mnuSJ_Click);
    Bind(f.mnuTestIFB, p, mnuTestIFB_Click);
    Bind(f.mnuTestIface, p, mnuTestIface_Click);
    Bind(f.mnuTestB, p, mnuTestB_Click);
    Bind(f.mnuTestOddness, p, mnuTestOddness_Click);
    Bind(f.mnuWait, p, mnuWait_Click);
    Bind(f.mnuSetFileAss, p, mnuSetFileAss_Click);
    Bind(f.mnuSettings, p, mnuSettings_Click);
    Bind(f.mnuSort, p, mnuSort_Click);
    Bind(f.mnuRowSort, p, mnuRowSort_Click);
    Bind(f.mnuCheckMissing, p, mnuCheckMissing_Click);
    Bind(f.mnuCheckDouble, p, mnuCheckDouble_Click);
    Bind(f.mnuUndo, p, mnuUndo_Click);
    Bind(f.mnuDelete, p, mnuDelete_Click);
    Bind(f.mnuDeleteTo, p, mnuDeleteTo_Click);

    // keyCode stays a reference all the way through, so a change made by Form_KeyDown reaches the
    // form that raised the event.
    f.KeyDown = [&p](int16_t& keyCode, int16_t shift) { Form_KeyDown(p, keyCode, shift); };
    // Closing the main window thus runs the whole shutdown: timer period, serial port, then Quit.
    f.Unload = [&p] { Form_Unload(p); };
    f.Picture1.MouseDown = [&p](int button, int shift, float x, float y) { Picture1_MouseDown(p, button, shift, x, y); };
    f.Picture1.DblClick = [&p] { Picture1_DblClick(p); };
    f.chkShading.Click = [&p] { chkShading_Click(p); };
    f.VScroll.Change = [&p] { VScroll_Change(p); };
    f.VScroll.Scroll = [&p] { VScroll_Scroll(p); };
    f.HScroll.Change = [&p] { HScroll_Change(p); };
    f.HScroll.Scroll = [&p] { HScroll_Scroll(p); };
    f.Frame1.cmdCloseFrame.Click = [&p] { cmdCloseFrame_Click(p); };
    f.frmstats.frame.MouseDown = [&p](int button, int shift, float x, float y) { frmstats_MouseDown(p, button, shift, x, y); };
    // One timer for each of the bells 1 to 12, with one shared handler told which bell is due. The
    // number must be captured by value: a reference to i would be dead by the time a timer ticks.
    for (int i = 1; i <= 12; ++i) f.Timer1(i).Tick = [&p, i] { Timer1_Timer(p, i); };
    f.tmrTestABell.Tick = [&p] { tmrTestABell_Timer(p); };
}

}  // namespace

// A new dialog needs its wiring function called here, or its controls will show but do nothing.
void WireForms(Program& p)
{
    WireMainForm(p);
    WireStatsDialog(p);
    WireFormStats(p);
    WireSettingsDialog(p);
    WirePrintDialog(p);
    WireRecordingForms(p);
    WireSoundDialog(p);
    WireEditDialog(p);
    WireRingDialog(p);
    WireSetMethodDialog(p);
    WireCallDialog(p);
    WireTouchDialog(p);
}

}  // namespace tanvo
