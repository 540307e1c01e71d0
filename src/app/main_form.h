/*
 * Holds every control of the main window as a public member, so other code reads and sets them
 * directly through Program's Form1. Menu items are made on their own and join a menu in the
 * constructor, while the other controls attach to the window as they are built. Members are built
 * in the order declared here, whatever order the constructor lists them in.
 */
#pragma once
// The main window Form1: the diagram, its scroll bars and labels, the menus,
// the bell timers and the frames of the striking figures.
#include <array>
#include <memory>

#include "analysis/striking_errors_frame.h"
#include "display/stats_frame.h"
#include "forms/form.h"
#include "forms/picture_box.h"

namespace tanvo {

// The timers are held by unique pointers, so the window cannot be copied.
class MainForm : public forms::Form {
public:
    explicit MainForm(forms::Platform& platform);

    // File
    forms::MenuItem mnuFile{"mnuFile", "File"};
    // The first string is the control's name and the second the text shown in the menu.
    forms::MenuItem mnuPrint{"mnuPrint", "Print"};
    forms::MenuItem mnuOpenT{"mnuOpenT", "Open (Tanvo)"};
    forms::MenuItem mnuOpenL{"mnuOpenL", "Open (Lowndes)"};
    forms::MenuItem mnuOpenHawkearcsv{"mnuOpenHawkearcsv", "Open(.csv blow-by-blow)"};
    forms::MenuItem mnuOpenCSV{"mnuOpenCSV", "Open (.csv row-by-row)"};
    forms::MenuItem mnuOpenAbel{"mnuOpenAbel", "Open (Abel)"};
    forms::MenuItem mnuLoadTouch{"mnuLoadTouch", "Load touch script..."};
    forms::MenuItem mnuSaveTouch{"mnuSaveTouch", "Save touch script..."};
    forms::MenuItem mnuSave{"mnuSave", "Save as..."};
    forms::MenuItem mnuExpCSVLin{"mnuExpCSVLin", "Export as CSV (blow-by-blow)"};
    forms::MenuItem mnuExpCSV{"mnuExpCSV", "Export as CSV (row-by-row)"};
    forms::MenuItem mnuExpLowndes{"mnuExpLowndes", "Export Lowndes"};
    forms::MenuItem mnuExpCorr{"mnuExpCorr", "Export Corrected"};
    // Tools
    forms::MenuItem mnuTools{"mnuTools", "Tools"};
    // Hidden and disabled by the constructor, as is mnuA_D.
    forms::MenuItem mnuGapsSD{"mnuGapsSD", "GapsSD"};
    // A third string gives the shortcut key. No letter is used twice among these items, so a new
    // shortcut needs a free one.
    forms::MenuItem mnuDetectMethod{"mnuDetectMethod", "Auto-detect method", "Ctrl+M"};
    forms::MenuItem mnuA_D{"mnuA_D", "Analyse and display", "Ctrl+A"};
    forms::MenuItem mnuSetMethod{"mnuSetMethod", "Set method..."};
    forms::MenuItem mnuDiagrams{"mnuDiagrams", "Diagrams...", "Ctrl+D"};
    // Both an entry in Tools and the parent of the three recording items that follow.
    forms::MenuItem mnuRR{"mnuRR", "Record ringing..."};
    forms::MenuItem mnuRecC{"mnuRecC", "Record continuously from bells", "Ctrl+C"};
    forms::MenuItem mnuRecB{"mnuRecB", "Record touch from bells", "Ctrl+B"};
    forms::MenuItem mnuRecK{"mnuRecK", "Record from keyboard", "Ctrl+K"};
    forms::MenuItem mnuSJ{"mnuSJ", "Striking judgments", "Ctrl+S"};
    forms::MenuItem mnuTestIFB{"mnuTestIFB", "Initialise Tanvo interface box", "Ctrl+I"};
    forms::MenuItem mnuTestIface{"mnuTestIface", "Check COM ports"};
    forms::MenuItem mnuTestB{"mnuTestB", "Test a bell", "Ctrl+T"};
    forms::MenuItem mnuTestOddness{"mnuTestOddness", "Test Oddness", "Ctrl+O"};
    forms::MenuItem mnuWait{"mnuWait", "Wait for sensor pulses", "Ctrl+N"};
    forms::MenuItem mnuSetFileAss{"mnuSetFileAss", "Set .tnv file association"};
    // Settings: the menu title is itself the command.
    forms::MenuItem mnuSettings{"mnuSettings", "Settings"};
    // Edit
    forms::MenuItem mnuEdit{"mnuEdit", "Edit"};
    // Works as a pair with mnuRowSort: CalcUnevenness calls the time sort's handler to measure the
    // gaps, then the row sort's to put the rows back.
    forms::MenuItem mnuSort{"mnuSort", "Time sort"};
    forms::MenuItem mnuRowSort{"mnuRowSort", "Row sort"};
    forms::MenuItem mnuCheckMissing{"mnuCheckMissing", "Check missing"};
    forms::MenuItem mnuCheckDouble{"mnuCheckDouble", "Check double"};
    forms::MenuItem mnuUndo{"mnuUndo", "Undo"};
    forms::MenuItem mnuDelete{"mnuDelete", "Delete from row..."};
    forms::MenuItem mnuDeleteTo{"mnuDeleteTo", "Delete to row..."};

    // Has no initialiser here because it needs the platform, which the constructor passes on; the
    // same holds for frmstats.
    forms::PictureBox Picture1;
    forms::ScrollBar VScroll{*this, "VScroll", forms::Orientation::Vertical};
    forms::ScrollBar HScroll{*this, "HScroll", forms::Orientation::Horizontal};
    forms::CheckBox chkShading{*this, "chkShading", "Shading?"};
    forms::Label lblEarly{*this, "lblEarly", "early"};
    forms::Label lblLate{*this, "lblLate", "late"};
    forms::TextBox txtTooltip{*this, "txtTooltip"};
    // The caption is a first value: CalcUnevenness replaces it with the method name after its row
    // sort.
    forms::Label lblSorted{*this, "lblSorted", "Row-sorted"};
    forms::Label lblWaiting{*this, "lblWaiting", "Waiting..."};
    forms::Label lblBig{*this, "lblBig"};
    // Carries the thirteenth RMS bar, number 12, which continues the numbering of the bars in
    // frmstats.
    StrikingErrorsFrame Frame1;
    StatsFrame frmstats;
    // Thirteen slots let bells 1 to 12 be used as indexes. Slot 0 holds a null pointer, so go
    // through Timer1 and not the array.
    std::array<std::unique_ptr<forms::Timer>, 13> Timer1Slots;  // [1..12]
    forms::Timer tmrTestABell{*this, "tmrTestABell"};

    // Raises a subscript error outside 1 to 12. The window keeps ownership of the timer it
    // returns.
    forms::Timer& Timer1(int index);
};

}  // namespace tanvo
