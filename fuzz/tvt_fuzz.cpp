// The input as the touch-information file beside a touch opened with
// mnuOpenT_Click, and loaded at its offer. It cannot change the ringing; a
// touch it loads is judged, saved with Save as and read back the same.
#include "analysis/striking_judgments.h"
#include "files/tanvo_file.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tanvo;
    fuzz::Session s;
    Program& p = s.p();
    const std::string touch = s.WriteTouchFile("touch.tnv");
    s.WriteFile("touch.tvt", data, size);
    const int32_t blows = fuzz::CountBlows(p);
    s.platform().fileAnswers.push_back(touch);
    s.platform().msgAnswers = {forms::MsgResult::OK, forms::MsgResult::Yes};
    mnuOpenT_Click(p);
    fuzz::Require(fuzz::CountBlows(p) == blows, "the touch information changed the ringing");
    if (!p.MethodKnown) return 0;
    fuzz::Require(p.HaveTouchInfo, "a touch loaded is not held to be saved");
    fuzz::ExpectNoBlowLost(s, "Striking judgments against the touch loaded", [&] { mnuSJ_Click(p); });

    // Save as writes the touch information again beside the copy.
    const std::vector<std::string> list = [&] {
        std::vector<std::string> entries;
        for (long r = p.DiagramMode ? 0 : 1; r <= kMaxFittedRow && !p.PNList(r).empty(); ++r) entries.push_back(p.PNList(r));
        return entries;
    }();
    s.platform().fileAnswers.push_back(s.t.folder.File("saved.tnv"));
    mnuSave_Click(p);
    if (list.empty()) return 0;
    fuzz::Session again;
    again.platform().fileAnswers.push_back(s.t.folder.File("saved.tnv"));
    again.platform().msgAnswers = {forms::MsgResult::OK, forms::MsgResult::Yes};
    mnuOpenT_Click(again.p());
    fuzz::Require(again.p().MethodKnown, "the touch information that Save as wrote cannot be read back");
    for (size_t k = 0; k < list.size(); ++k)
        fuzz::Require(again.p().PNList(static_cast<long>(k) + (again.p().DiagramMode ? 0 : 1)) == list[k],
                      "the change list read back differs at entry " + std::to_string(k + 1));
    return 0;
}
