// Touch discovery on touches rung as a band rings them, with calls, late
// blows, a return to rounds and a change of method, started by Auto-detect
// method as the user starts it.
#include <gtest/gtest.h>

#include "called_touch_fixture.h"
#include "core/text.h"
#include "fake/test_program.h"
#include "method_library_fixture.h"
#include "methods/methods.h"
#include "program/program.h"

namespace tanvo {
namespace {

std::string MethodRow(Program& p, long r)
{
    std::string s;
    for (int q = 1; q <= p.NoOfBells; ++q) s += p.MethodRows(r, q);
    return s;
}

// The entries of the change list that carry a call's mark.
std::map<long, std::string> CallsFound(Program& p)
{
    std::map<long, std::string> found;
    for (long r = 0; r <= p.NoOfRows; ++r) {
        const std::string& e = p.PNList(r);
        if (!e.empty() && (e.back() == 'B' || e.back() == 'S')) found[r] = e;
    }
    return found;
}

struct Rung {
    const char* name;
    test::CalledTouch touch;
    std::vector<test::Slip> slips;
    std::string method;  // as MethodName ends
};

void ExpectFollowed(const Rung& c)
{
    SCOPED_TRACE(c.name);
    test::TestProgram t;
    test::WriteTestLibrary(t.folder.File("CCCBR_lib"));
    test::OpenTouch(t, c.touch.Bells(), test::Strike(c.touch.Rows(), c.slips));
    t.platform.messages.clear();
    t.platform.msgAnswers = {forms::MsgResult::No};  // "Save touch?"
    Program& p = t.p();
    mnuDetectMethod_Click(p);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Save touch?"});
    EXPECT_EQ(p.MethodName, c.method);
    EXPECT_TRUE(p.MethodKnown);
    EXPECT_TRUE(p.HaveTouchInfo);
    // The label doubles "&", which it would otherwise take for an access key.
    EXPECT_EQ(p.Form1.lblSorted.Caption(), core::ReplaceNoCase(c.method, "&", "&&"));
    // Every call (with the changes that make it) where the band rang it, and no other.
    std::map<long, std::string> expected;
    for (const auto& [row, entry] : c.touch.Calls())
        if (entry.back() == 'B' || entry.back() == 'S') expected[row] = entry;
    EXPECT_EQ(CallsFound(p), expected);
    for (const auto& [row, entry] : c.touch.Calls()) EXPECT_EQ(p.PNList(row), entry) << "row " << row;
    // And so the method rows are the rows rung.
    const std::vector<std::string>& rows = c.touch.Rows();
    ASSERT_EQ(p.NoOfRows, static_cast<int16_t>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(MethodRow(p, static_cast<long>(r + 1)), rows[r]) << "row " << r + 1;
}

const test::CallPlaces kMajorCalls = test::AtLeadEnd({"14"}, {"1234"}, 16);
const test::CallPlaces kMinorCalls = test::AtLeadEnd({"14"}, {"1234"}, 12);
const test::CallPlaces kSurpriseMajorCalls = test::AtLeadEnd({"14"}, {"1234"}, 32);
const test::CallPlaces kGrandsireCalls = test::AtLeadEnd({"3", "1"}, {"3", "123"}, 14);
// Stedman's calls are made at the six ends, the third and ninth changes of its lead.
const test::CallPlaces kStedmanCalls{{3, 9}, {"5"}, {"567"}, true};

TEST(TouchDiscovery, FollowsTheCallsOfTouchesRungByABand)
{
    const Rung cases[] = {
        {"Plain Bob Major with bobs and singles",
         test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppsbbbppsbpppsbpppbs", kMajorCalls).Rounds(6),
         {{9, 3, 260}, {40, 5, -250}, {121, 2, 240}},
         "Plain Bob"},
        {"Grandsire Triples with a cover, bobs and singles",
         test::CalledTouch(8).Rounds(4).Ring("Grandsire Triples", "psbbsppppbpppbsp", kGrandsireCalls).Rounds(6),
         {{30, 2, 250}, {150, 4, -240}},
         "Grandsire"},
        {"Stedman Triples with a cover, bobs and singles",
         test::CalledTouch(8).Rounds(4).Ring("Stedman Triples", "sppsppspppspbspppsppbbpb", kStedmanCalls).Rounds(6),
         {{25, 3, 240}, {101, 1, 250}},
         "Stedman"},
        {"Cambridge Surprise Major with bobs",
         test::CalledTouch(8).Rounds(4).Ring("Cambridge Surprise Major", "pppbbbpppbbb", kSurpriseMajorCalls).Rounds(6),
         {{70, 6, 250}, {333, 1, -260}},
         "Cambridge Surprise"},
        {"Plain Bob Minor come round, rounds, and a touch again",
         test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "ppppp", kMinorCalls).Rounds(12).Ring("Plain Bob Minor", "pbspbs", kMinorCalls).Rounds(6),
         {{20, 2, 240}, {100, 4, 250}},
         "Plain Bob"},
        {"Plain Bob Major into Cambridge Surprise Major",
         test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppb", kMajorCalls).Ring("Cambridge Surprise Major", "ppbpp", kSurpriseMajorCalls),
         {{12, 4, 240}},
         "Plain Bob & Cambridge Surprise"},
    };
    for (const Rung& c : cases) ExpectFollowed(c);
}

}  // namespace
}  // namespace tanvo
