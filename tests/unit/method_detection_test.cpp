// Auto-detect method on touches rung as a band rings them, against a library
// built from the published sample plus the methods rung; and the cases where
// it refuses or names the method otherwise.
#include <gtest/gtest.h>

#include "fake/test_program.h"
#include "method_library_fixture.h"
#include "methods/method_detection.h"
#include "methods/methods.h"
#include "program/program.h"
#include "rung_touch_fixture.h"

namespace tanvo {
namespace {

// The library is written before a touch is opened, since detection reads it from the test's own
// folder. Tests with a table of cases make a fresh TestProgram for each one and repeat these
// steps, so that a method found in one case cannot linger into the next.
struct Detection : ::testing::Test {
    test::TestProgram t;
    Program& p() { return t.p(); }
    void SetUp() override { test::WriteTestLibrary(t.folder.File("CCCBR_lib")); }
    void Ring(const test::TouchPlan& plan, const std::vector<test::Slip>& slips = {})
    {
        test::OpenTouch(t, plan.bells, test::Strike(test::TouchRows(plan), slips));
        t.platform.messages.clear();
    }
    // The bells as struck, slips included, while MethodRow gives the bells the set method calls
    // for; comparing the two tells a striking error from a wrong method.
    std::string Row(long r)
    {
        std::string s;
        for (int q = 1; q <= p().NoOfBells; ++q) s += p().RingingData(r, q).bell;
        return s;
    }
    std::string MethodRow(long r) { return test::MethodRow(p(), r); }
};

const std::vector<std::string> kMajorBob = {"14"};
const std::vector<std::string> kGrandsireBob = {"3", "1"};
const std::vector<std::string> kGrandsireSingle = {"3", "123"};

// plan says what was rung and slips how it was mis-struck; method and stage are the answers
// expected. The method is named without its stage word, and stage leaves out a cover: Grandsire
// Triples on 8 bells expects "Grandsire" and 7.
struct RungCase {
    const char* name;
    test::TouchPlan plan;
    std::vector<test::Slip> slips;
    std::string method;
    uint8_t stage;
};

TEST_F(Detection, FindsTheMethodItsStartAndStageInTouchesRungByABand)
{
    // A slip gives row and place counted from 0, then a shift in time, positive for late: {9, 3,
    // 330} delays the bell in 4ths of row 10.
    const RungCase cases[] = {
        {"Plain Bob Minor, a plain course", {"Plain Bob Minor", 6, "ppppp"}, {}, "Plain Bob", 6},
        {"Plain Bob Major, bobs and slips", {"Plain Bob Major", 8, "ppbbbppbbb", kMajorBob},
         {{9, 3, 330}, {40, 5, -330}}, "Plain Bob", 8},
        {"Grandsire Triples with a cover", {"Grandsire Triples", 8, "ppppbbbp", kGrandsireBob, kGrandsireSingle},
         {{20, 2, 330}}, "Grandsire", 7},
        {"Grandsire Doubles on five", {"Grandsire Doubles", 5, "pppppp"}, {}, "Grandsire", 5},
        {"Grandsire Doubles on six with a cover", {"Grandsire Doubles", 6, "pppppp"}, {{7, 1, 330}}, "Grandsire", 5},
        {"Stedman Triples with a cover", {"Stedman Triples", 8, "ppppppp"}, {{30, 4, -330}}, "Stedman", 7},
        {"Cambridge Surprise Minor", {"Cambridge Surprise Minor", 6, "ppppp"}, {{15, 2, 330}}, "Cambridge Surprise", 6},
        {"Cambridge Surprise Major", {"Cambridge Surprise Major", 8, "ppppppp"}, {{12, 6, 330}}, "Cambridge Surprise", 8},
        {"Yorkshire Surprise Major", {"Yorkshire Surprise Major", 8, "ppppppp"}, {}, "Yorkshire Surprise", 8},
        {"Kent Treble Bob Major", {"Kent Treble Bob Major", 8, "ppppppp"}, {{50, 0, 330}}, "Kent Treble Bob", 8},
        {"Double Norwich Court Bob Major", {"Double Norwich Court Bob Major", 8, "ppppppp"}, {}, "Double Norwich Court Bob", 8},
        {"Plain Bob Minor with the 7th covering", {"Plain Bob Minor", 7, "ppppp"}, {{25, 3, 330}}, "Plain Bob", 6},
        {"Erin Triples with a cover", {"Erin Triples", 8, "pppppppppp"}, {}, "Erin", 7},
    };
    for (const RungCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram fresh;
        test::WriteTestLibrary(fresh.folder.File("CCCBR_lib"));
        test::OpenTouch(fresh, c.plan.bells, test::Strike(test::TouchRows(c.plan), c.slips));
        fresh.platform.messages.clear();
        Program& q = fresh.p();
        // Each slip puts its bell out of place in the rows as struck.
        for (const test::Slip& s : c.slips) {
            std::string struck;
            for (int place = 1; place <= q.NoOfBells; ++place) struck += q.RingingData(static_cast<long>(s.row + 1), place).bell;
            EXPECT_NE(struck, test::TouchRows(c.plan)[s.row]) << "slip in row " << s.row + 1;
        }
        // The answer has to be queued before the click, because the question is asked while the
        // click is still being handled.
        fresh.platform.msgAnswers = {forms::MsgResult::No};  // touch discovery follows: "Save touch?"
        mnuDetectMethod_Click(q);
        EXPECT_EQ(fresh.platform.MessageTexts(), std::vector<std::string>{"Save touch?"});
        EXPECT_EQ(q.MethodName, c.method);
        // The start row is the first changed row, not the last of the rounds: after 4 rounds it is
        // 5.
        EXPECT_EQ(q.MethodStartRow, c.plan.roundsBefore + 1);
        EXPECT_EQ(q.Stage, c.stage);
        EXPECT_EQ(q.SetMethodDialog.cmbNoOfChBells.Text(), std::to_string(c.stage));
        EXPECT_TRUE(q.MethodKnown);
        EXPECT_EQ(q.Form1.lblSorted.Caption(), c.method);
        // The method's rows up to the first call are the rows rung.
        const std::vector<std::string> rows = test::TouchRows(c.plan);
        // plain counts the uncalled leads at the start. With no call, rows are compared up to the
        // closing rounds. Otherwise the comparison stops two rows short of the end of those leads:
        // "ppbbbppbbb" of Plain Bob Major has 2 leads of 16, so after 4 rounds it covers 4 + 32 -
        // 2 = 34 rows. Beyond a call the rung rows may part from the method's.
        const size_t plain = c.plan.calling.find_first_not_of('p');
        const size_t upTo = plain == std::string::npos ? rows.size() - c.plan.roundsAfter
                                                       : c.plan.roundsBefore + plain * static_cast<size_t>(q.LeadLength) - 2;
        for (size_t r = 0; r < upTo; ++r) {
            std::string m;
            for (int place = 1; place <= q.NoOfBells; ++place) m += q.MethodRows(static_cast<long>(r + 1), place);
            ASSERT_EQ(m, rows[r]) << "row " << r + 1;
        }
    }
}

// A ragged start: the band's rounds are out of order at first, then settle.
TEST_F(Detection, RaggedRoundsBeforeTheMethodAreNotTakenForChanges)
{
    test::TouchPlan plan{"Cambridge Surprise Major", 8, "ppppppp"};
    plan.roundsBefore = 6;
    // The slips fall in rows 1 to 3, so rows 4 to 6 are true rounds and the first change makes row
    // 7. The check on row 1 makes sure that the slips did put bells out of order.
    Ring(plan, {{0, 1, 240}, {0, 4, -230}, {1, 6, 250}, {2, 2, 245}});
    EXPECT_NE(Row(1), "12345678");
    mnuDetectMethod_Click(p());
    EXPECT_EQ(p().MethodName, "Cambridge Surprise");
    EXPECT_EQ(p().MethodStartRow, 7);
    EXPECT_EQ(MethodRow(6), "12345678");
    // PNList holds a change under the row it is made from, so the first change stands at 6, one
    // before the start row, with M added as its mark.
    EXPECT_EQ(p().PNList(6), "-M");
}

struct NamedCase {
    const char* name;
    test::TouchPlan plan;
    std::vector<std::string> without;  // methods left out of the library
    std::string method;
};

TEST_F(Detection, NamesFoundUnderAnotherMethodAreReplaced)
{
    const NamedCase cases[] = {
        {"St Hilda's Place is set as Plain Bob", {"St Hilda's Place Doubles", 5, "pppp"}, {}, "Plain Bob"},
        {"bobbed Grandsire looks like Single Surrey Bob", {"Grandsire Triples", 8, "bbbbb", kGrandsireBob}, {}, "Grandsire"},
        {"Union found whole keeps its name", {"Union Triples", 8, "ppp"}, {}, "Union"},
        {"Holy Orders Bob on the first changes is Plain Bob",
         {"Plain Bob Triples", 8, "bbbbbb", {"147"}}, {}, "Plain Bob"},
        {"Union on the first changes is Grandsire",
         {"Grandsire Triples", 8, "sssss", {}, kGrandsireSingle}, {"Single Surrey Bob Triples"}, "Grandsire"},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram fresh;
        std::vector<test::ExtraMethod> methods;
        // Titles are compared in full, stage word included. Just the last case leaves one out, so
        // that singled Grandsire is not found as Single Surrey Bob Triples there.
        for (const test::ExtraMethod& m : test::RungMethods())
            if (std::find(c.without.begin(), c.without.end(), m.title) == c.without.end()) methods.push_back(m);
        test::WriteTestLibrary(fresh.folder.File("CCCBR_lib"), methods);
        test::OpenTouch(fresh, c.plan.bells, test::Strike(test::TouchRows(c.plan)));
        fresh.platform.messages.clear();
        fresh.platform.msgAnswers = {forms::MsgResult::No};
        mnuDetectMethod_Click(fresh.p());
        EXPECT_EQ(fresh.platform.MessageTexts(), std::vector<std::string>{"Save touch?"});
        EXPECT_EQ(fresh.p().MethodName, c.method);
        EXPECT_TRUE(fresh.p().MethodKnown);
    }
}

TEST_F(Detection, RefusesWithTheMessageOfEachCase)
{
    // The first two cases stand on either side of the limit: nine rows are refused for their
    // number, ten get as far as the search and fail there. The rounds make 20 rows, so their
    // refusal has to come from the missing start.
    struct Case {
        const char* name;
        test::TouchPlan plan;
        int keepRows;  // 0: all
        std::string message;
    } cases[] = {
        {"nine rows", {"Plain Bob Minor", 6, "p", {}, {}, 2, 0}, 9, "Not enough rows"},
        {"ten rows are enough to start", {"Plain Bob Minor", 6, "p", {}, {}, 2, 0}, 10,
         "Cannot find PN match to any method in {library}/z6.tvm"},
        {"rounds only", {"Plain Bob Minor", 6, "", {}, {}, 10, 10}, 0, "Could not find start row of method"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram fresh;
        test::WriteTestLibrary(fresh.folder.File("CCCBR_lib"));
        std::vector<std::string> rows = test::TouchRows(c.plan);
        if (c.keepRows) rows.resize(static_cast<size_t>(c.keepRows));
        test::OpenTouch(fresh, c.plan.bells, test::Strike(rows));
        fresh.platform.messages.clear();
        mnuDetectMethod_Click(fresh.p());
        std::string message = c.message;
        if (size_t at = message.find("{library}"); at != std::string::npos) message.replace(at, 9, fresh.folder.File("CCCBR_lib"));
        EXPECT_EQ(fresh.platform.MessageTexts(), std::vector<std::string>{message});
        EXPECT_FALSE(fresh.p().MethodKnown);
        EXPECT_EQ(fresh.p().MethodName, "");
    }
}

TEST_F(Detection, ACoverLeavingThreeBellsEndsAsNoMethodFound)
{
    // Reverse Elvaston Alliance Minimus: the 4th lies behind in six of the
    // eight rows after the start, as a cover would.
    std::vector<std::string> rows(4, "1234");
    for (int lead = 0; lead < 3; ++lead)
        for (const std::string& change : test::NotationChanges("34.34.34.14-34,12"))
            rows.push_back(test::Changed(rows.back(), change, 4));
    rows.insert(rows.end(), 4, "1234");
    test::OpenTouch(t, 4, test::Strike(rows));
    t.platform.messages.clear();
    mnuDetectMethod_Click(p());
    // Taking the 4th for a cover leaves three changing bells, so the search goes to z3.tvm
    // although four bells were rung, and it must end in the ordinary refusal.
    EXPECT_EQ(t.platform.MessageTexts(),
              std::vector<std::string>{"Cannot find PN match to any method in " + t.folder.File("CCCBR_lib/z3.tvm")});
    EXPECT_FALSE(p().MethodKnown);
    EXPECT_EQ(p().MethodName, "");
}

TEST_F(Detection, TheTrebleMustLeadBeforeTheChangesStart)
{
    // The band starts from a row with the 2 leading.
    std::vector<std::string> rows = test::TouchRows({"Plain Bob Minor", 6, "ppppp"});
    for (int r = 0; r < 4; ++r) rows[static_cast<size_t>(r)] = "213456";
    // Swapping 1 and 2 throughout keeps the changes those of Plain Bob from the new start: rounds
    // become 213456, and the first changed row 214365 becomes 124365. The touch is thus well
    // formed except that the 2 leads before the changes.
    for (size_t r = 4; r < rows.size(); ++r) std::swap(rows[r][rows[r].find('1')], rows[r][rows[r].find('2')]);
    test::OpenTouch(t, 6, test::Strike(rows));
    t.platform.messages.clear();
    mnuDetectMethod_Click(p());
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Could not find start row of method"});
}

TEST_F(Detection, AnImpossibleChangeSpoilsOnlyItsLead)
{
    // Plain Bob Minor with the 7th covering: in row 8 three bells have
    // changed places among themselves, which no change does.
    std::vector<std::string> rows = test::TouchRows({"Plain Bob Minor", 7, "ppppp"});
    const std::string trueRow = rows[7];
    std::string& r = rows[7];
    // 4625137 becomes 6245137. The row before is 4261537, so the 4 goes from lead to 3rds at once,
    // where a change moves a bell one place at most.
    std::rotate(r.begin(), r.begin() + 1, r.begin() + 3);
    test::OpenTouch(t, 7, test::Strike(rows));
    t.platform.messages.clear();
    t.platform.msgAnswers = {forms::MsgResult::No};
    mnuDetectMethod_Click(p());
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Save touch?"});
    EXPECT_EQ(p().MethodName, "Plain Bob");
    EXPECT_EQ(p().MethodStartRow, 5);
    EXPECT_TRUE(p().AddCoverPlace);
    EXPECT_NE(Row(8), trueRow);
    // The spoilt row breaks the change after it as well: the 2 is in 2nds in row 8 and in 4ths in
    // row 9, so no notation fits and "?" is given.
    EXPECT_EQ(GetChangeNotation(p(), 9), "?");
    // The method's row follows from the method's notation and not from the striking, so it comes
    // out true even here.
    EXPECT_EQ(MethodRow(8), trueRow);
}

TEST_F(Detection, WhileRecordingTheRefusalsAreSilent)
{
    // The same rounds are refused with a message in the table of refusals above, so the silence is
    // RecTouch's doing. With the flag off again, the refusal for having no rows is heard.
    test::OpenTouch(t, 6, test::Strike(test::TouchRows({"Plain Bob Minor", 6, "", {}, {}, 10, 10})));
    t.platform.messages.clear();
    p().RecTouch = true;
    mnuDetectMethod_Click(p());
    EXPECT_TRUE(t.platform.messages.empty());
    p().RecTouch = false;
    p().NoOfRows = 0;
    mnuDetectMethod_Click(p());
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"No data loaded"});
}

TEST_F(Detection, DiagramsModeRefuses)
{
    // The same touch is detected in the table of rung touches, so this refusal comes from
    // DiagramMode.
    Ring({"Plain Bob Minor", 6, "ppppp"});
    p().DiagramMode = true;
    mnuDetectMethod_Click(p());
    EXPECT_EQ(t.platform.MessageTexts(),
              std::vector<std::string>{"Can't do method and touch discovery in Diagrams mode.\r\nTry 'Work out touch' facility instead."});
}

}  // namespace
}  // namespace tanvo
