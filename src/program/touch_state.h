#pragma once
#include <optional>
#include <string>

namespace tanvo {

struct TouchState {
    bool HaveTouchInfo = false;
    bool ShowLeadEndPlaces = false;
    bool CallAllowed = false;
    bool CallQuit = false;
    bool RedrawAllowed = true;
    std::string TouchFileName;
    // What "Run in Diagrams?" changed while the touch window was up, put back
    // when the window is left without a replay.
    struct BeforeRunInDiagramsState {
        bool diagramMode = false;
        bool diagramInit = false;
        int ticked = 0;
        std::string startRowText;
    };
    std::optional<BeforeRunInDiagramsState> BeforeRunInDiagrams;
};

}  // namespace tanvo
