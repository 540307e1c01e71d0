// The refit after a call starts at the first method row the call changed,
// from where the filter stood there in the last whole fit. Every figure it
// leaves must be the whole fit's, bit for bit, with either filter: after
// each call made by hand, and after touch discovery's chain of calls,
// trials and changes of method.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "analysis/fit.h"
#include "analysis/handstroke_gap.h"
#include "analysis/hawkear.h"
#include "called_touch_fixture.h"
#include "fake/test_program.h"
#include "method_library_fixture.h"
#include "methods/methods.h"
#include "program/program.h"
#include "touch/calls.h"

namespace tanvo {
namespace {

// Everything a fit leaves that the diagram, the statistics and the report
// read; the striking figures over every row.
struct Figures {
    explicit Figures(Program& p)
        : corrected(p.CorrectedData), fitted(p.FittedPositions), ringing(p.RingingData), avHG(p.AvHG), avGap(p.AvGap),
          gapRatio(p.GapRatio), statsStart(p.StatsStartRow), statsEnd(p.StatsEndRow), rows(p.NoOfRows),
          judgeable(p.Form1.mnuSJ.Enabled())
    {
        p.StatsStartRow = 1;
        p.StatsEndRow = p.NoOfRows;
        rms = CalcRMSStriking(p);
        meanAbs = CalcMeanAbsStriking(p);
        p.StatsStartRow = statsStart;
        p.StatsEndRow = statsEnd;
    }
    core::Table2<BlowRecord> corrected;
    core::Table2<FittedPosition> fitted;
    core::Table2<BlowRecord> ringing;
    float avHG, avGap, gapRatio;
    int16_t statsStart, statsEnd, rows;
    bool judgeable;
    float rms = 0, meanAbs = 0;
};

// Compares as bits: a float that differs only in its last place is a fault.
template <typename T>
bool SameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The statistics range too, where nothing has moved it since the fit.
void ExpectSame(const Figures& refit, const Figures& whole, bool range)
{
    for (long r = refit.corrected.RowLower(); r <= refit.corrected.RowUpper(); ++r)
        for (long q = 1; q <= kMaxPlaces; ++q) {
            ASSERT_EQ(refit.corrected(r, q), whole.corrected(r, q)) << "corrected row " << r << " place " << q;
            ASSERT_EQ(refit.fitted(r, q), whole.fitted(r, q)) << "fitted row " << r << " place " << q;
        }
    EXPECT_TRUE(refit.ringing == whole.ringing);
    EXPECT_TRUE(SameBits(refit.avHG, whole.avHG));
    EXPECT_TRUE(SameBits(refit.avGap, whole.avGap));
    EXPECT_TRUE(SameBits(refit.gapRatio, whole.gapRatio));
    if (range) {
        EXPECT_EQ(refit.statsStart, whole.statsStart);
        EXPECT_EQ(refit.statsEnd, whole.statsEnd);
    }
    EXPECT_EQ(refit.rows, whole.rows);
    EXPECT_TRUE(SameBits(refit.rms, whole.rms));
    EXPECT_TRUE(SameBits(refit.meanAbs, whole.meanAbs));
    EXPECT_EQ(refit.judgeable, whole.judgeable);
}

const test::CallPlaces kMajorCalls = test::AtLeadEnd({"14"}, {"1234"}, 16);
const test::CallPlaces kSurpriseMajorCalls = test::AtLeadEnd({"14"}, {"1234"}, 32);
const test::CallPlaces kGrandsireCalls = test::AtLeadEnd({"3", "1"}, {"3", "123"}, 14);
const test::CallPlaces kStedmanCalls{{3, 9}, {"5"}, {"567"}, true};

// 203 leads from rounds that never come round: with the rounds before, a
// touch as long as the tables.
const std::string kLongCalling =
    "pppbbbpbppbbpppbpppbbbpbppbpbpbpbbpppbbppbpbppbpbppbpbpbpppbpppbpbbbppbpbbppbpbbppppbbbbpbppppbpbbppbppbbppp"
    "bpbbppbpbppppbbbpbpppbpbpbpbppbpbpbbbppppbpbbbbbbpbbpbbbpbppppbbbppbppbpbpppbbbpppbpbppbppbpbpb";

struct Filter {
    const char* name;
    bool alphaBeta;
};
const Filter kFilters[] = {{"alpha-beta", true}, {"Hawkear", false}};

struct Rig {
    explicit Rig(const Filter& filter)
    {
        test::WriteTestLibrary(t.folder.File("CCCBR_lib"));
        FillHawkearGains(t.p());
        t.p().SettingsDialog.optAB.SetValue(filter.alphaBeta);
        t.p().SettingsDialog.optKF.SetValue(!filter.alphaBeta);
    }
    void Open(const test::CalledTouch& touch, const std::vector<test::Slip>& slips)
    {
        test::OpenTouch(t, touch.Bells(), test::Strike(touch.Rows(), slips));
        t.platform.messages.clear();
        t.platform.msgAnswers = {forms::MsgResult::No};  // "Save touch?"
    }
    // The last fit's figures, then the whole fit's in the same state.
    // Discovery measures each lead after its calls, moving the range.
    void ExpectTheWholeFits(bool range)
    {
        const Figures refit(p());
        RunChosenFit(p());
        ExpectSame(refit, Figures(p()), range);
    }
    Program& p() { return t.p(); }
    test::TestProgram t;
};

TEST(RefitAfterCalls, TouchDiscoveryLeavesTheWholeFitsFigures)
{
    struct Touch {
        const char* name;
        test::CalledTouch touch;
        std::vector<test::Slip> slips;
        std::string method;
    };
    const Touch touches[] = {
        {"Plain Bob Major with bobs and singles",
         test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppsbbbppsbpppsbpppbsbbpsspbpb", kMajorCalls).Rounds(6),
         {{9, 3, 260}, {40, 5, -250}, {121, 2, 240}, {300, 4, 70}},
         "Plain Bob"},
        {"Cambridge Surprise Major with bobs",
         test::CalledTouch(8).Rounds(4).Ring("Cambridge Surprise Major", "pbpbbpbppbbpbpb", kSurpriseMajorCalls).Rounds(6),
         {{70, 6, 250}, {333, 1, -260}},
         "Cambridge Surprise"},
        {"Grandsire Triples, two-change calls, a cover",
         test::CalledTouch(8).Rounds(4).Ring("Grandsire Triples", "psbbsppppbpppbsp", kGrandsireCalls).Rounds(6),
         {{30, 2, 250}, {150, 4, -240}},
         "Grandsire"},
        {"Stedman Triples, calls placed freely",
         test::CalledTouch(8).Rounds(4).Ring("Stedman Triples", "sppsppspppspbspppsppbbpb", kStedmanCalls).Rounds(6),
         {{25, 3, 240}, {101, 1, 250}},
         "Stedman"},
        {"as long as the tables: 6,500 rows of Cambridge Surprise Major",
         test::CalledTouch(8).Rounds(4).Ring("Cambridge Surprise Major", kLongCalling, kSurpriseMajorCalls),
         {{1000, 3, 250}, {6400, 5, -240}},
         "Cambridge Surprise"},
        {"a change of method",
         test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppbpsb", kMajorCalls).Ring("Cambridge Surprise Major", "ppbpb", kSurpriseMajorCalls),
         {{12, 4, 240}},
         "Plain Bob & Cambridge Surprise"},
    };
    for (const Filter& filter : kFilters) {
        for (const Touch& c : touches) {
            SCOPED_TRACE(std::string(filter.name) + ", " + c.name);
            Rig rig(filter);
            rig.Open(c.touch, c.slips);
            mnuDetectMethod_Click(rig.p());
            ASSERT_EQ(rig.p().MethodName, c.method);
            ASSERT_GE(test::CallsFound(rig.p()).size(), 4u);
            rig.ExpectTheWholeFits(false);
        }
    }
}

// Calls made by hand, one after another, each checked against the whole
// fit: at lead ends, a call undone by a plain lead, a call before the
// rows fitted so far end, and calls after the ringing or the settings of
// the fit changed behind the refit's back.
TEST(RefitAfterCalls, EachCallLeavesTheWholeFitsFigures)
{
    const test::CalledTouch touch = test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppsbbbppsbpppsbpppbsbbpsspbpb", kMajorCalls).Rounds(6);
    for (const Filter& filter : kFilters) {
        SCOPED_TRACE(filter.name);
        Rig rig(filter);
        rig.Open(touch, {{50, 2, 250}, {200, 5, -240}});
        Program& p = rig.p();
        SetMethodDialogForm& d = p.SetMethodDialog;
        p.MethodName = "Plain Bob";
        d.cmbNoOfChBells.SetText("8");
        d.txtStartRow.SetText("5");
        d.ChkStartRounds.SetValue(1);
        cmdDoneMethodChoose_Click(p);
        ASSERT_TRUE(p.MethodKnown);

        struct Step {
            const char* what;
            forms::ComboBox CallDialogForm::*list;
            std::string call;
            int16_t row;
            std::function<void(Program&)> before = {};
        };
        const Step steps[] = {
            {"a bob", &CallDialogForm::cmbBob, "14", 21},
            {"a single two leads on", &CallDialogForm::cmbSingle, "1234", 53},
            {"a bob at the last lead end", &CallDialogForm::cmbBob, "14", 309},
            {"a bob before the calls made", &CallDialogForm::cmbBob, "14", 37},
            {"a plain lead where the bob was", &CallDialogForm::cmbNormal, "12", 37},
            {"a blow struck later since the last fit", &CallDialogForm::cmbBob, "14", 69,
             [](Program& q) { q.RingingData(120, 3).time += 30; }},
            {"a narrower statistics range", &CallDialogForm::cmbBob, "14", 101,
             [](Program& q) {
                 q.StatsDialog.txtStatsTo.SetText("200");
                 q.StatsEndRow = 200;
             }},
            {"the range back to the end", &CallDialogForm::cmbSingle, "1234", 117,
             [](Program& q) { q.StatsDialog.txtStatsTo.SetText("End"); }},
            {"new settings of the filter", &CallDialogForm::cmbBob, "14", 133, [](Program& q) { q.Alpha = 0.3f; }},
            {"a bob at the second row", &CallDialogForm::cmbBob, "14", 2},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            if (s.before) s.before(p);
            (p.CallDialog.*s.list).SetText(s.call);
            ImplementCall(p, s.call, "", s.row);
            ASSERT_TRUE(rig.t.platform.messages.empty()) << rig.t.platform.messages.front().text;
            rig.ExpectTheWholeFits(false);
        }
    }
}

}  // namespace
}  // namespace tanvo
