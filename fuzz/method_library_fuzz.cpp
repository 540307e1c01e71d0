// The input as one file of the Minor method library: its first byte chooses
// the titles (MethodNames6.txt), the place notations (CCCBR6.txt) or the
// index (z6.tvm), the rest is that file; the other two are as the builder
// writes them. Over a plain course of Plain Bob Minor: Auto-detect method,
// then Set method... and Diagrams... with a stage chosen, three letters
// typed and the first title picked. No blow may go without a message.
#include <array>

#include "harness.h"
#include "methods/library_builder.h"
#include "methods/methods.h"
#include "methods/row_change.h"
#include "minor_library.h"

namespace {

using namespace tanvo;

// Rounds, a plain course and rounds again, 220 ms a blow and a gap before
// each handstroke.
void RingPlainCourse(Program& p)
{
    const std::vector<std::string> lead = ExpandNotation("-16-16-16,12", 6);
    std::vector<std::array<char, 12>> rows(4, {'1', '2', '3', '4', '5', '6'});
    for (int l = 0; l < 5; ++l)
        for (const std::string& change : lead) {
            std::array<char, 12> next{};
            ApplyChangeToRow(rows.back().data(), next.data(), 6, change);
            rows.push_back(next);
        }
    rows.push_back(rows.front());
    p.NoOfBells = 6;
    p.BlowCount = 0;
    int32_t t = 1000;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r % 2 == 0) t += 220;
        for (int q = 1; q <= 6; ++q, t += 220) {
            p.RingingData(static_cast<long>(r + 1), q) = BlowRecord{rows[r][static_cast<size_t>(q - 1)], t};
            ++p.BlowCount;
        }
    }
    p.NoOfRows = static_cast<int16_t>(rows.size());
}

// The set-method dialog as the user fills it: stage 6, "pla" typed, the
// first title offered picked, Done.
void ChooseMethod(Program& p)
{
    SetMethodDialogForm& d = p.SetMethodDialog;
    const std::vector<std::string>& stages = d.cmbNoOfChBells.Items();
    for (size_t i = 0; i < stages.size(); ++i)
        if (stages[i] == "6") d.cmbNoOfChBells.SetListIndex(static_cast<int>(i));
    for (char c : std::string("pla")) {
        int16_t key = static_cast<unsigned char>(c);
        d.txtMethodSearch.KeyPress(key);
    }
    if (d.lstChooseMethod.ListCount() > 0) {
        d.lstChooseMethod.SetListIndex(0);
        d.lstChooseMethod.MouseDown(1, 0, 10, 10);
    }
    d.txtStartRow.SetText("5");
    d.cmdDoneMethodChoose.Press();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    fuzz::Session s;
    Program& p = s.p();
    static const MethodLibraryFiles library = fuzz::MinorLibrary();
    const std::string folder = s.t.folder.File("CCCBR_lib");
    WriteLibrary(library, folder);
    const char* const file = fuzz::kMinorLibraryFiles[data[0] % fuzz::kMinorLibraryFiles.size()];
    s.WriteFile(std::string("CCCBR_lib/") + file, data + 1, size - 1);

    RingPlainCourse(p);
    s.platform().msgAnswers = {forms::MsgResult::No};  // "Save touch?"
    fuzz::ExpectNoBlowLost(s, "Auto-detect method", [&] { mnuDetectMethod_Click(p); });
    fuzz::ExpectNoBlowLost(s, "Set method...", [&] {
        mnuSetMethod_Click(p);
        ChooseMethod(p);
    });
    // Diagrams mode rings its own rows in place of the touch.
    mnuDiagrams_Click(p);
    ChooseMethod(p);
    return 0;
}
