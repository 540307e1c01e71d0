#pragma once
// All program-wide state: the ringing tables, counts and flags, the fit, the
// method and recording state, the forms and the platform controls. Holds no
// procedures: the subsystems above it work on it, and WireForms (app/wiring.h)
// binds the forms' events to their handlers once it is built.
#include <memory>
#include <optional>
#include <string>

#include "analysis/stats_dialog.h"
#include "app/main_form.h"
#include "app/settings_dialog.h"
#include "core/title.h"
#include "data/edit_dialog.h"
#include "display/form_stats.h"
#include "forms/platform.h"
#include "methods/set_method_dialog.h"
#include "playback/ring_dialog.h"
#include "playback/sound_dialog.h"
#include "print/print_dialog.h"
#include "program/analysis_state.h"
#include "program/data_state.h"
#include "program/display_state.h"
#include "program/files_state.h"
#include "program/method_state.h"
#include "program/paths.h"
#include "program/playback_state.h"
#include "program/print_state.h"
#include "program/recording_state.h"
#include "program/touch_state.h"
#include "recording/textboxholder.h"
#include "touch/call_dialog.h"
#include "touch/touch_dialog.h"

namespace tanvo {

struct Program : DataState,
                 FilesState,
                 AnalysisState,
                 DisplayState,
                 MethodState,
                 TouchState,
                 RecordingState,
                 PlaybackState,
                 PrintState {
    Program(forms::Platform& platform, Paths paths);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    forms::Platform& platform;
    Paths paths;

    MainForm Form1;
    SettingsDialogForm SettingsDialog;
    StatsDialogForm StatsDialog;
    SetMethodDialogForm SetMethodDialog;
    CallDialogForm CallDialog;
    TouchDialogForm TouchDialog;
    TextboxholderForm Textboxholder;
    FormStatsForm FormStats;
    SoundDialogForm SoundDialog;
    EditDialogForm EditDialog;
    RingDialogForm RingDialog;
    PrintDialogForm PrintDialog;

    std::unique_ptr<forms::SerialPort> MSComm1;
    std::unique_ptr<forms::SerialPort> MSComm2;
    std::unique_ptr<forms::SoundControl> ESound1;
    forms::CommonDialog CommonDialog1;

    // A message box. Without a title it carries the program's title; pass ""
    // for the empty title.
    forms::MsgResult MsgBox(const std::string& text, forms::MsgButtons buttons = forms::MsgButtons::OK,
                            std::optional<std::string> title = std::nullopt, forms::MsgIcon icon = forms::MsgIcon::None,
                            int defaultButton = 1);
    void DoEvents() { platform.DoEvents(); }
};

}  // namespace tanvo
