/*
 * Turns the program's arguments into a folder and a command line, brings the main window up and
 * closes the program down. Form_Load runs a list of small steps in order, and the number of an
 * error that a step raises decides whether the next one runs or start-up ends there. Later steps
 * rely on what earlier ones leave in p and the form, such as the row height, the picture's size
 * and the automatic-save name. Form_Unload releases the timer period and the port before it quits.
 */
#include "app/startup.h"

#include <filesystem>
#include <functional>
#include <iterator>
#include <vector>

#include "analysis/hawkear.h"
#include "app/settings.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "files/tanvo_file.h"
#include "forms/platform.h"
#include "forms/printer.h"
#include "program/program.h"
#include "recording/interface.h"

namespace tanvo {

ProgramArguments ReadProgramArguments(const std::vector<std::string>& args)
{
    ProgramArguments read;
    size_t first = 0;
    // The option counts only in first place with a value after it; alone, it is taken as command
    // line text. An empty value is passed over with the option but leaves the folder unset.
    if (args.size() >= 2 && args[0] == forms::kProgramFolderOption) {
        if (!args[1].empty()) read.folder = args[1];
        first = 2;
    }
    for (size_t i = first; i < args.size(); ++i) {
        // A file name split at its blanks is whole again: "my" and "touch.tnv" give "my
        // touch.tnv".
        if (i > first) read.commandLine += ' ';
        read.commandLine += args[i];
    }
    return read;
}

std::string HelpText()
{
    static const char* const lines[] = {
        "Mouse clicks -", "Clk: toggle line", "Dbl-Clk: toggle all", "Sh-Clk: corrected", "R-Clk: Ring!",
        "Sh-R-Clk: Edit", "Ctrl-Clk: Insert call", "", "Keyboard -", "#bell: toggle line", "A: toggle All lines",
        "S: Shading", "Alt-#bell: bell stats", "Ctrl-S: touch Stats", "Ctrl-M: find Method",
    };
    std::string text = lines[0];
    for (size_t i = 1; i < std::size(lines); ++i) text += std::string("\r\n") + lines[i];
    return text;
}

namespace {

bool Exists(const std::string& path)
{
    std::error_code ec;
    // With an error code the call does not throw: a path that cannot be examined counts as not
    // there.
    return std::filesystem::exists(path, ec);
}

// The first free automatic-save name of the day; FileSeq one below it, as
// each save raises it first.
void FindAutoSaveName(Program& p)
{
    TakeFreeNumber(p, "Tanvo");
    p.DataFileName = AutoSaveName(p, "Tanvo");
    // Lowered after the name is made. If number 1 is free, FileSeq ends at 0 and the first save
    // raises it to 1.
    p.FileSeq = static_cast<int16_t>(p.FileSeq - 1);
}

void OpenCommandLine(Program& p, const std::string& commandLine)
{
    // Without a file to open, the automatic-save name found earlier stays in DataFileName.
    if (commandLine.empty()) {
        p.CommandLineOpen = false;
        return;
    }
    p.CommandLineOpen = true;
    // Quotes are removed only as a pair, so a single quote character stays as it is.
    if (commandLine.size() >= 2 && commandLine.front() == '"' && commandLine.back() == '"')
        p.DataFileName = commandLine.substr(1, commandLine.size() - 2);
    else
        p.DataFileName = commandLine;
    // The menu's handler takes no name: DataFileName and CommandLineOpen must be set before this
    // call.
    mnuOpenT_Click(p);
}

void LoadTowerBellSounds(Program& p)
{
    // Raised under the sound device's number, so that Form_Load turns the sounds off instead of
    // reporting a loading error.
    if (!p.ESound1) core::Raise(core::errSoundDevice);
    forms::SoundControl& sound = *p.ESound1;
    sound.SetWindow(reinterpret_cast<intptr_t>(&p.Form1));
    sound.InitializeSound();
    for (int i = 1; i <= 12; ++i) {
        p.HandSounds(i) = sound.CreateStaticSound(p.paths.In("dong" + std::to_string(i) + ".wav"));
        // One file serves both strokes of a bell; the handstroke sound must exist before it can be
        // duplicated.
        p.BackSounds(i) = sound.DuplicateStaticSound(p.HandSounds(i));
    }
}

}  // namespace

void Form_Load(Program& p, const std::string& commandLine)
{
    MainForm& f = p.Form1;
    // Each step is a function of its own, so that the loop below can go on after one that failed.
    // The rest of a failed step is not done.
    const std::vector<std::function<void()>> steps = {
        [&] { f.SetCaption(kProgramTitle); },
        [&] {
            // Set before FindAutoSaveName, which works on from this number.
            p.FileSeq = 1;
            p.RedrawAllowed = true;
            p.RecContinuous = false;
            p.RecTouch = false;
            p.StatsStartRow = 1;
        },
        // The dialog's values are in force from the start, whatever start-up
        // meets later (no port found or none that opens, a damaged settings
        // file): its OK copies them again once it runs.
        [&] { CopySettings(p); },
        [&] { FindAutoSaveName(p); },
        [&] { f.txtTooltip.SetText(HelpText()); },
        [&] { p.TanvoIFB = false; },
        [&] {
            f.Picture1.SetScaleWidth(4000);
            f.Picture1.SetAutoRedraw(true);
            f.Picture1.SetVisible(false);
        },
        [&] {
            p.DiagramFontSize = 12.0f;
            // The font size comes first, as the row height is that of a "1" in this font.
            f.Picture1.SetFontSize(12);
            p.RowHeight = core::CInt(f.Picture1.TextHeight("1"));
        },
        [&] {
            p.LeadLength = 20;
            p.DataReady = false;
            f.VScroll.SetLargeChange(p.LeadLength);
        },
        [&] { p.SettingsDialog.chkShowGraphics.SetValue(0); },
        [&] { p.platform.TimeBeginPeriod(1); },
        [&] {
            f.SetTop(1);
            f.SetHeight(p.platform.ScreenHeightTwips() - 500);
            // Taken from the form's new height: a screen of 12000 twips gives a form of 11500 and
            // a picture of 10100.
            f.Picture1.SetHeight(f.Height() - 1400);
        },
        [&] {
            const int16_t height = core::CInt(f.Picture1.ScaleHeight());
            // One row fewer than fits: a height of 600 with rows of 20 gives 30 - 1 = 29. It needs
            // the row height and the picture's height from the steps above.
            p.RowsOnScreen = core::Sub<int16_t>(core::IntDiv<int16_t>(height, p.RowHeight), 1);
        },
        [&] { f.Show(); },
        [&] {
            if (!Exists(p.paths.SettingsFile())) {
                CheckCOMPorts(p);
            } else {
                ReadSettingsFile(p);
                // Probes after the settings are read, since reading them opens the port that the
                // file names.
                StartupProbe(p);
            }
        },
        [&] {
            f.Picture1.SetVisible(true);
            f.lblWaiting.SetVisible(false);
        },
        [&] {
            forms::Printer* printer = p.platform.CurrentPrinter();
            // No printer is an ordinary case: the loop passes over this number without a message.
            if (!printer) core::Raise(core::errPrinter);
            printer->SetScaleWidth(4000);
        },
        [&] {
            for (int stage = 4; stage <= 12; ++stage) p.SetMethodDialog.cmbNoOfChBells.AddItem(std::to_string(stage));
        },
        [&] { OpenCommandLine(p, commandLine); },
        [&] { LoadTowerBellSounds(p); },
    };

    // The Hawkear filter's gains are pure computation: they are there however
    // start-up ends, so that choosing the filter later never fits without them.
    FillHawkearGains(p);
    for (const auto& step : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            const int32_t number = core::ErrorNumberOf(e);
            if (number == core::errPrinter) continue;
            // The sounds are loaded in the last step, so returning here leaves no step undone.
            if (number == core::errSoundDevice) {
                p.MsgBox("Cannot play sounds on this device.", forms::MsgButtons::OK, "");
                p.SettingsDialog.chkSounds.SetValue(0);
                p.SettingsDialog.chkSounds.SetEnabled(false);
                return;
            }
            // Any other error ends start-up: the steps after it do not run, while what the earlier
            // ones set remains.
            p.MsgBox("Error on loading: " + std::to_string(number) + ": " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
            return;
        }
    }
}

void Form_Unload(Program& p)
{
    // Ends the period that start-up began, with the same value of 1.
    p.platform.TimeEndPeriod(1);
    if (p.MSComm1 && p.MSComm1->IsOpen()) p.MSComm1->Close();
    p.platform.Quit();
}

}  // namespace tanvo
