// Touch discovery on touches rung as a band rings them, with calls, late
// blows, a return to rounds and a change of method, started by Auto-detect
// method as the user starts it.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/hawkear.h"
#include "called_touch_fixture.h"
#include "core/text.h"
#include "fake/test_program.h"
#include "files/tanvo_file.h"
#include "method_library_fixture.h"
#include "methods/methods.h"
#include "program/program.h"
#include "touch/calls.h"

namespace tanvo {
namespace {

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
    EXPECT_EQ(test::CallsFound(p), expected);
    for (const auto& [row, entry] : c.touch.Calls()) EXPECT_EQ(p.PNList(row), entry) << "row " << row;
    // And so the method rows are the rows rung.
    const std::vector<std::string>& rows = c.touch.Rows();
    ASSERT_EQ(p.NoOfRows, static_cast<int16_t>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(test::MethodRow(p, static_cast<long>(r + 1)), rows[r]) << "row " << r + 1;
}

// A blow at the call's row out far enough to hide the call, and two bells of
// every row of the lead after it out too.
std::vector<test::Slip> BadlyStruckLead(size_t callRow, size_t from, size_t to)
{
    std::vector<test::Slip> slips{{callRow, 2, 250}};
    for (size_t r = from; r <= to; ++r)
        for (size_t place : {0u, 4u}) slips.push_back({r, place, r % 2 ? 250 : -250});
    return slips;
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
        {"a single misread, in a lead struck too badly to fit under any call: the nearest is made",
         test::CalledTouch(8).Rounds(4).Ring("Grandsire Triples", "psbbsppppbpppbsp", kGrandsireCalls).Rounds(6),
         BadlyStruckLead(30, 31, 45), "Grandsire"},
        {"Plain Bob Major into Cambridge Surprise Major",
         test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppb", kMajorCalls).Ring("Cambridge Surprise Major", "ppbpp", kSurpriseMajorCalls),
         {{12, 4, 240}},
         "Plain Bob & Cambridge Surprise"},
    };
    for (const Rung& c : cases) ExpectFollowed(c);
}

// A touch as long as the ringing tables hold, bobs wherever a seeded draw
// puts them, the band stopping short of rounds at the table's last row:
// followed with either filter and judged over its last rows.
TEST(LongTouch, IsFollowedAndJudgedToTheTablesEndWithoutAnErrorBox)
{
    const test::ExtraMethod maximus{"Plain Bob Maximus", 12, "-1T-1T-1T-1T-1T-1T,12", "13527496E8T0"};
    std::string calling;
    uint32_t seed = 17;
    for (int lead = 0; lead < 271; ++lead) {
        seed = seed * 1103515245 + 12345;
        calling += (seed >> 16) % 3 == 0 ? 'b' : 'p';
    }
    const test::CalledTouch touch = test::CalledTouch(12).Rounds(4).Ring(maximus, calling, test::AtLeadEnd({"14"}, {"1234"}, 24));
    std::vector<std::string> rows = touch.Rows();
    ASSERT_GT(rows.size(), size_t{kMaxRingingRow});  // it does not come round
    rows.resize(kMaxRingingRow);
    std::map<long, std::string> calls;
    for (const auto& [row, entry] : touch.Calls())
        if (row < kMaxRingingRow && (entry.back() == 'B' || entry.back() == 'S')) calls[row] = entry;
    std::vector<test::ExtraMethod> library = test::RungMethods();
    library.push_back(maximus);

    for (bool hawkear : {false, true}) {
        SCOPED_TRACE(hawkear ? "Hawkear" : "alpha-beta");
        test::TestProgram t;
        test::WriteTestLibrary(t.folder.File("CCCBR_lib"), library);
        Program& p = t.p();
        (hawkear ? p.SettingsDialog.optKF : p.SettingsDialog.optAB).SetValue(true);
        FillHawkearGains(p);  // as start-up does
        test::OpenTouch(t, 12, test::Strike(rows));
        t.platform.messages.clear();
        t.platform.msgAnswers = {forms::MsgResult::No};  // "Save touch?"
        mnuDetectMethod_Click(p);
        EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Save touch?"});
        EXPECT_EQ(p.MethodName, "Plain Bob");
        EXPECT_TRUE(p.MethodKnown);
        EXPECT_EQ(test::CallsFound(p), calls);
        for (size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(test::MethodRow(p, static_cast<long>(r + 1)), rows[r]) << "row " << r + 1;

        t.platform.messages.clear();
        t.platform.onModal["StatsDialog"] = [&p](forms::Form&) {
            p.StatsDialog.txtStatsFrom.UserEdit("6499");
            p.StatsDialog.txtStatsTo.UserEdit("End");
            p.StatsDialog.OKButton.Press();
        };
        p.Form1.mnuSJ.Choose();
        EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{});
        EXPECT_EQ(p.Form1.frmstats.frame.Caption(), "Bell statistics for rows 6499 to 6502");
    }
}

struct Discovery : ::testing::Test {
    test::TestProgram t;
    Program& p() { return t.p(); }
    void SetUp() override { test::WriteTestLibrary(t.folder.File("CCCBR_lib")); }
    void Open(const test::CalledTouch& touch, const std::vector<test::Slip>& slips = {})
    {
        test::OpenTouch(t, touch.Bells(), test::Strike(touch.Rows(), slips));
        t.platform.messages.clear();
    }
};

const test::CalledTouch kMajorTouch = test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppsbbbppsbpppsbpppbs", kMajorCalls).Rounds(6);

TEST_F(Discovery, SavingTheTouchWritesTheRingingAndItsTouchInformation)
{
    Open(kMajorTouch);
    p().FileSeq = 4;
    t.platform.msgAnswers = {forms::MsgResult::Yes};
    mnuDetectMethod_Click(p());
    ASSERT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Save touch?"});
    const forms::MsgBoxRequest& question = t.platform.messages[0];
    EXPECT_EQ(question.buttons, forms::MsgButtons::YesNo);
    EXPECT_EQ(question.title, "Autosave to " + t.folder.Path() + " folder");
    EXPECT_EQ(p().FileSeq, 5);
    const std::string saved = t.folder.File("Plain Bob_26_12_27_5");
    EXPECT_TRUE(std::filesystem::exists(saved + ".tnv"));
    EXPECT_TRUE(std::filesystem::exists(saved + ".tvt"));
    EXPECT_EQ(p().DataFileName, saved + ".tvt");
    EXPECT_TRUE(p().HaveTouchInfo);
}

TEST_F(Discovery, WhileRecordingTheTouchIsSavedWithoutAsking)
{
    Open(kMajorTouch);
    p().FileSeq = 4;
    p().RecTouch = true;
    mnuDetectMethod_Click(p());
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(p().FileSeq, 4);
    EXPECT_TRUE(std::filesystem::exists(t.folder.File("Plain Bob_26_12_27_4.tvt")));
}

// The collection's own titles may hold a path separator: the save stays in
// the program folder, and the touch information keeps the method's name.
TEST_F(Discovery, ARecordedTouchOfAMethodWithASlashInItsNameIsSaved)
{
    const test::ExtraMethod acdc{"AC/DC Delight Minor", 6, "-36-14-12-16.34-34.36,12", "142635"};
    std::vector<test::ExtraMethod> methods = test::RungMethods();
    methods.push_back(acdc);
    test::WriteTestLibrary(t.folder.File("CCCBR_lib"), methods);
    Open(test::CalledTouch(6).Rounds(4).Ring(acdc, "ppppp", kMinorCalls).Rounds(6));
    p().FileSeq = 4;
    p().RecTouch = true;
    mnuDetectMethod_Click(p());
    EXPECT_EQ(p().MethodName, "AC/DC Delight");
    EXPECT_TRUE(t.platform.messages.empty()) << t.platform.messages[0].text;
    const std::string saved = t.folder.File("AC-DC Delight_26_12_27_4");
    EXPECT_TRUE(std::filesystem::exists(saved + ".tnv"));
    EXPECT_EQ(test::FileText(saved + ".tvt").rfind("AC/DC Delight\t6 ", 0), 0u);
}

// Rows that no method rings: each a shuffle of the bells.
test::CalledTouch& Scramble(test::CalledTouch& touch, std::vector<std::string>& rows, size_t from, size_t count, int stage)
{
    uint32_t seed = 12345;
    for (size_t r = from; r < from + count && r < rows.size(); ++r)
        for (int i = stage - 1; i > 0; --i) {
            seed = seed * 1103515245 + 12345;
            std::swap(rows[r][static_cast<size_t>(i)], rows[r][(seed >> 16) % static_cast<size_t>(i + 1)]);
        }
    return touch;
}

TEST_F(Discovery, StopsWhereTheTouchCannotBeFollowed)
{
    struct Case {
        const char* name;
        test::CalledTouch touch;
        size_t scrambleFrom;  // rows scrambled from here to the end but the last few
        int stage;
        std::string message;
    } cases[] = {
        {"three leads in a row fit under no call (no other method is looked for with the tenor covering)",
         test::CalledTouch(8).Rounds(4).Ring("Grandsire Triples", "ppppbbbp", kGrandsireCalls).Rounds(6), 32, 7,
         "Cannot follow the touch after row 58"},
        {"no method of the index matches a later lead",
         test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppsbbbppsbpppsbpppbs", kMajorCalls).Rounds(6), 36, 8,
         "Cannot follow the touch after row 325"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram fresh;
        test::WriteTestLibrary(fresh.folder.File("CCCBR_lib"));
        std::vector<std::string> rows = c.touch.Rows();
        test::CalledTouch touch = c.touch;
        Scramble(touch, rows, c.scrambleFrom, rows.size() - c.scrambleFrom - 8, c.stage);
        test::OpenTouch(fresh, 8, test::Strike(rows));
        fresh.platform.messages.clear();
        Program& q = fresh.p();
        mnuDetectMethod_Click(q);
        EXPECT_EQ(fresh.platform.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(q.MethodKnown);
        EXPECT_FALSE(q.HaveTouchInfo);
        EXPECT_TRUE(q.RedrawAllowed);
        // The rows and calls found up to the stop stay.
        EXPECT_EQ(test::MethodRow(q, 20), rows[19]);
        // The method is no longer in force: the label names none, and the
        // fit and Export Corrected hold the rows as struck.
        EXPECT_FALSE(q.Form1.lblSorted.Visible());
        EXPECT_EQ(q.Form1.lblSorted.Caption(), "");
        fresh.platform.fileAnswers.push_back(fresh.folder.File("corrected.tnv"));
        mnuExpCorr_Click(q);
        const std::vector<uint8_t> exported = test::ReadBytes(fresh.folder.File("corrected.tnv"));
        ASSERT_EQ(exported.size(), size_t{5} * (1 + 8 * rows.size()));
        for (size_t r = 0; r < rows.size(); ++r) {
            std::string corrected, struck;
            for (size_t place = 0; place < 8; ++place) {
                corrected += static_cast<char>(exported[5 * (1 + 8 * r + place)]);
                struck += q.RingingData(static_cast<long>(r + 1), static_cast<long>(place + 1)).bell;
            }
            ASSERT_EQ(corrected, struck) << "row " << r + 1;
        }
    }
}

TEST_F(Discovery, ALeadTooFarOutStopsDiscovery)
{
    Open(kMajorTouch);
    // The band stops for half a minute in the second lead.
    for (long r = 25; r <= p().NoOfRows; ++r)
        for (int q = 1; q <= 8; ++q) p().RingingData(r, q).time += 30000;
    p().Alpha = 0.3f;  // the settings' box says 0.4
    mnuDetectMethod_Click(p());
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Calc RMS error at LE 35"});
    EXPECT_FALSE(p().Form1.lblSorted.Visible());
    // The fit is of the rows as struck.
    for (long r = 1; r <= p().NoOfRows; ++r)
        for (int q = 1; q <= 8; ++q) ASSERT_EQ(p().CorrectedData(r, q).bell, p().RingingData(r, q).bell) << "row " << r;
    EXPECT_FALSE(p().MethodKnown);
    EXPECT_FALSE(p().HaveTouchInfo);
    EXPECT_TRUE(p().RedrawAllowed);
    EXPECT_FLOAT_EQ(p().Alpha, 0.4f);
}

TEST_F(Discovery, WorkOutTouchFollowsFromTheRowChosen)
{
    Open(kMajorTouch);
    SetMethodDialogForm& d = p().SetMethodDialog;
    p().MethodName = "Plain Bob";
    d.cmbNoOfChBells.SetText("8");
    d.txtStartRow.SetText("5");
    cmdDoneMethodChoose_Click(p());
    t.platform.messages.clear();
    t.platform.msgAnswers = {forms::MsgResult::No};
    // The progress label, as it stands each time discovery lets the window update.
    std::vector<std::string> progress;
    t.platform.onDoEvents = [&] { progress.push_back(p().Form1.lblSorted.Caption()); };
    // From the lead head after the second lead, before the first call.
    ImplementCall(p(), "", "Work out touch", 36);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Save touch?"});
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress[0], "Plain Bob LE: 35");
    EXPECT_EQ(progress[1], "Plain Bob LE: 51");
    std::map<long, std::string> expected;
    for (const auto& [row, entry] : kMajorTouch.Calls())
        if (entry.back() == 'B' || entry.back() == 'S') expected[row] = entry;
    EXPECT_EQ(test::CallsFound(p()), expected);
    EXPECT_TRUE(p().MethodKnown);
    EXPECT_EQ(p().Form1.lblSorted.Caption(), "Plain Bob");
}

// Hawkear fits even numbers of bells only: a Minor touch with the 7th
// covering cannot be followed with it, and says so once.
TEST_F(Discovery, WithAFilterThatCannotFitTheTouchNothingIsWorkedOut)
{
    FillHawkearGains(p());
    p().SettingsDialog.optKF.SetValue(true);
    Open(test::CalledTouch(7).Rounds(4).Ring("Plain Bob Minor", "pbspbs", kMinorCalls).Rounds(6));
    const std::vector<std::string> once{"Cannot run Hawkear Filter on  7 bells ringing."};
    t.platform.msgAnswers = {forms::MsgResult::Yes};  // "Save touch?", were it asked
    mnuDetectMethod_Click(p());
    EXPECT_EQ(t.platform.MessageTexts(), once);
    EXPECT_EQ(p().MethodName, "Plain Bob");  // named, but its calls not worked out
    EXPECT_FALSE(p().HaveTouchInfo);
    EXPECT_TRUE(test::CallsFound(p()).empty());
    for (const auto& entry : std::filesystem::directory_iterator(t.folder.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind("Plain Bob", 0), std::string::npos) << entry.path();

    t.platform.messages.clear();
    ImplementCall(p(), "", "Work out touch", 16);
    EXPECT_EQ(t.platform.MessageTexts(), once);
    EXPECT_FALSE(p().HaveTouchInfo);
    EXPECT_TRUE(p().RedrawAllowed);
}

TEST_F(Discovery, WorkOutTouchAfterSetMethodAndQuitLooksUpTheChangeOfMethodAtTheStageInForce)
{
    Open(test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppb", kMajorCalls).Ring("Cambridge Surprise Major", "ppbpp", kSurpriseMajorCalls));
    SetMethodDialogForm& d = p().SetMethodDialog;
    p().MethodName = "Plain Bob";
    d.cmbNoOfChBells.SetText("8");
    d.txtStartRow.SetText("5");
    cmdDoneMethodChoose_Click(p());
    // Set method..., then Quit: the stage box is left empty.
    mnuSetMethod_Click(p());
    cmdQuitMethodChoose_Click(p());
    ASSERT_EQ(d.cmbNoOfChBells.Text(), "");
    t.platform.messages.clear();
    t.platform.msgAnswers = {forms::MsgResult::No};
    ImplementCall(p(), "", "Work out touch", 20);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Save touch?"});
    EXPECT_EQ(p().MethodName, "Plain Bob & Cambridge Surprise");
}

TEST_F(Discovery, AFailureInsideIsTheCallersToReport)
{
    const test::CalledTouch touch = test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "pbp", kMajorCalls);
    Open(touch);
    SetMethodDialogForm& d = p().SetMethodDialog;
    p().MethodName = "Plain Bob";
    d.cmbNoOfChBells.SetText("8");
    d.txtStartRow.SetText("5");
    cmdDoneMethodChoose_Click(p());
    // The bob is misread and no trial fits, so the method index is needed.
    std::filesystem::remove(t.folder.File("CCCBR_lib/z8.tvm"));
    for (long r = 36; r <= p().NoOfRows; ++r) std::swap(p().RingingData(r, 2), p().RingingData(r, 7));
    t.platform.messages.clear();
    ImplementCall(p(), "", "Work out touch", 20);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.MessageTexts()[0], "Error in Implement Call routine: File not found: " + t.folder.File("CCCBR_lib/z8.tvm"));
    EXPECT_FALSE(p().RedrawAllowed);
}

}  // namespace
}  // namespace tanvo
