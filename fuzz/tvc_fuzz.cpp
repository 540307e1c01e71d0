// The input as a touch collection loaded with mnuLoadTouch_Click, its first
// title chosen and replayed over the touch held (or drawn in diagrams mode
// when the input's first byte is odd) against a small method library.
#include "harness.h"
#include "methods/library_builder.h"
#include "touch/touch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tanvo;
    fuzz::Session s;
    Program& p = s.p();
    static const MethodLibraryFiles library = [] {
        Collection c;
        auto add = [&](const char* title, const char* name, int stage, const char* notation) {
            c.methods.push_back({"", title, name, "", notation, "", stage});
        };
        add("Plain Bob Minor", "Plain Bob", 6, "-16-16-16,12");
        add("Cambridge Surprise Minor", "Cambridge Surprise", 6, "-36-14-12-36-14-56,12");
        add("Grandsire Doubles", "Grandsire", 5, "3,1.5.1.5.1");
        add("Stedman Doubles", "Stedman", 5, "3.1.5.3.1.3,1");
        return BuildLibrary(c);
    }();
    WriteLibrary(library, s.t.folder.File("CCCBR_lib"));
    const std::string path = s.WriteFile("touches.tvc", data, size);
    const uint8_t bells = p.NoOfBells;
    s.platform().fileAnswers.push_back(path);
    mnuLoadTouch_Click(p);
    TouchDialogForm& d = p.TouchDialog;
    if (!d.Visible()) return 0;
    fuzz::Require(d.lstTitles.ListCount() > 0, "the touch window is shown without titles");
    d.lstTitles.SetListIndex(0);
    if (size > 0 && (data[0] & 1)) {
        d.chkRunInDiagrams.SetValue(1);
        d.cmdDoneTouchSelect.Press();
        return 0;
    }
    d.txtStartRow.UserEdit("3");
    fuzz::ExpectNoBlowLost(s, "The replay of the first touch", [&] { d.cmdDoneTouchSelect.Press(); });
    fuzz::Require(p.NoOfBells == bells, "the replay changed the number of bells of the ringing");
    return 0;
}
