// Rows from place notation: one lead split into changes with the method's
// calls, the rows before the start, generation lead by lead to rounds or
// back to the start, and clearing.
#include <gtest/gtest.h>

#include "fake/test_program.h"
#include "methods/row_generation.h"
#include "program/program.h"

namespace tanvo {
namespace {

struct Generation : ::testing::Test {
    test::TestProgram t;
    Program& p() { return t.p(); }
    std::string MethodRow(long r) { return test::MethodRow(p(), r); }
    void Rounds(long row)
    {
        for (int q = 1; q <= p().NoOfBells; ++q) p().MethodRows(row, q) = "1234567890ET"[q - 1];
    }
    // The method of a library line, set up as Done does from row `start`.
    void Prepare(const std::string& notation, int stage, int bells, const std::string& name = "Test")
    {
        p().PlaceNotation = notation;
        p().Stage = static_cast<uint8_t>(stage);
        p().NoOfBells = static_cast<uint8_t>(bells);
        PrepGenerateRows(p(), name, stage % 2 == 1);
    }
    std::vector<std::string> Items(const forms::ComboBox& c) { return c.Items(); }
};

constexpr const char* kPlainBobMinor = "-\t16\t-\t16\t-\t16\t-\t16\t-\t16\t-\t12";
constexpr const char* kPlainBobMajor = "-\t18\t-\t18\t-\t18\t-\t18\t-\t18\t-\t18\t-\t18\t-\t12";
constexpr const char* kGrandsireTriples = "3\t1\t7\t1\t7\t1\t7\t1\t7\t1\t7\t1\t7\t1";
constexpr const char* kStedmanTriples = "3\t1\t7\t3\t1\t3\t1\t3\t7\t1\t3\t1";
constexpr const char* kGrandsireDoubles = "3\t1\t5\t1\t5\t1\t5\t1\t5\t1";

TEST_F(Generation, PrepGenerateRowsSplitsOneLeadAndAddsTheCover)
{
    Prepare(kGrandsireDoubles, 5, 6);
    EXPECT_EQ(p().LeadLength, 10);
    EXPECT_EQ(p().ChangeList(1), "36");
    EXPECT_EQ(p().ChangeList(9), "56");
    EXPECT_EQ(p().ChangeList(10), "");
    EXPECT_EQ(p().LeadEndChange, "16");
    EXPECT_EQ(Items(p().CallDialog.cmbNormal), std::vector<std::string>{"5,1"});  // the 6 left off on six bells

    // A Minor method on seven with the 7th covering: the cover lies still.
    p().AddCoverPlace = true;
    Prepare("-\t12\t-\t12", 6, 7);
    EXPECT_EQ(p().ChangeList(1), "7");
    EXPECT_EQ(p().ChangeList(2), "127");
    EXPECT_EQ(p().LeadEndChange, "127");
    p().AddCoverPlace = false;

    Prepare("-\t16\t-\t", 6, 6);  // a TAB last: an empty lead-end change
    EXPECT_EQ(p().LeadLength, 4);
    EXPECT_EQ(p().LeadEndChange, "");
}

TEST_F(Generation, SymmetryIsOfTheLeadWithoutItsLeadEnd)
{
    Prepare(kPlainBobMinor, 6, 6);
    EXPECT_TRUE(p().MethodSymmetric);
    Prepare(kGrandsireTriples, 7, 8);
    EXPECT_FALSE(p().MethodSymmetric);
    Prepare("-\t12", 6, 6);  // one change besides the lead end
    EXPECT_TRUE(p().MethodSymmetric);
}

TEST_F(Generation, CallListsSuitTheMethod)
{
    struct Case {
        const char* notation;
        int stage, bells;
        const char* name;
        std::vector<std::string> bob, single, plain;
        bool bobEnabled = true;
    } cases[] = {
        {kPlainBobMajor, 8, 8, "Plain Bob", {"14", "18"}, {"1234"}, {"12"}},
        {"-\t14\t-\t36\t-\t58\t-\t18\t-\t18\t-\t58\t-\t36\t-\t14\t-\t18", 8, 8, "Double Norwich Court Bob", {"16"}, {"1678"}, {"18"}},
        {"34\t-\t16\t12", 6, 6, "Crooked", {"36,16"}, {"36,1236"}, {"56,16"}},
        {kStedmanTriples, 7, 8, "Stedman", {"5"}, {"567"}, {"7"}},
        {"3\t1\t5\t3\t1\t3\t1\t3\t5\t1\t3\t1", 5, 6, "stedman", {}, {"145", "345"}, {"1", "3"}, false},
        {"3\t1\t5\t3", 5, 5, "Bastow Little Bob", {}, {"145", "345"}, {"1", "3"}, true},
        {"7\t1", 7, 8, "Original", {"147"}, {"12347"}, {"1"}},
        {"5\t1", 5, 6, "ORIGINAL", {"3"}, {"345"}, {"1"}},
        {"7\t1\t7\t1\t7\t1\t7\t1\t7\t1\t7\t1\t7\t127", 7, 8, "Plain Bob", {"147"}, {"12347"}, {"127"}},
        {"5\t1\t5\t1\t5\t1\t5\t1\t5\t125", 5, 6, "Plain Bob", {"145"}, {}, {"125"}},
        {kGrandsireTriples, 7, 8, "Grandsire", {"3,1"}, {"3,123"}, {"7,1"}},
        {kPlainBobMinor, 6, 6, "Plain Hunt", {}, {}, {"12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.notation, c.stage, c.bells, c.name);
        const CallDialogForm& d = p().CallDialog;
        EXPECT_EQ(Items(d.cmbBob), c.bob);
        EXPECT_EQ(Items(d.cmbSingle), c.single);
        EXPECT_EQ(Items(d.cmbNormal), c.plain);
        EXPECT_EQ(d.cmbBob.Enabled(), c.bobEnabled);
        EXPECT_TRUE(d.cmbSingle.Enabled() && d.cmbNormal.Enabled() && d.cmbOther.Enabled());
    }
}

TEST_F(Generation, ALeadTooLongForTheTableIsReported)
{
    std::string notation = "-";
    for (int i = 0; i < 200; ++i) notation += "\t16";
    Prepare(notation, 6, 6);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"PrepGenerateRows Error: Subscript out of range"});
    EXPECT_EQ(p().ChangeList(200), "16");  // kept as far as it came
}

TEST_F(Generation, GenerateRowsRingsToRoundsAndMarksTheLeads)
{
    p().NoOfRows = 80;
    p().MethodStartRow = 3;
    Prepare(kPlainBobMinor, 6, 6);
    FillRounds(p(), 1, 2);
    EXPECT_EQ(p().CurrentRow, 3);
    GenerateRows(p(), 3, "M");
    EXPECT_EQ(MethodRow(3), "214365");
    EXPECT_EQ(MethodRow(14), "135264");       // the first lead head
    EXPECT_EQ(p().PNList(2), "-M");
    EXPECT_EQ(p().PNList(13), "12L");
    EXPECT_EQ(p().PNList(1), "R");
    EXPECT_TRUE(p().CameRound);
    EXPECT_EQ(p().RoundsRow, 62);             // five leads from row 2
    EXPECT_EQ(MethodRow(62), "123456");
    EXPECT_EQ(p().PNList(61), "12L");
    EXPECT_EQ(p().PNList(62), "R");
    EXPECT_EQ(MethodRow(80), "123456");
    EXPECT_EQ(p().PNList(79), "R");
    EXPECT_EQ(p().PNList(80), "");            // the last row of the data gets no mark
    EXPECT_EQ(MethodRow(81), "......");
}

TEST_F(Generation, RoundsInTheMiddleOfALeadEndIt)
{
    // Plain hunt on four: rounds after eight changes, in the middle of a
    // lead of twelve.
    p().NoOfRows = 30;
    p().MethodStartRow = 3;
    Prepare("-\t14\t-\t14\t-\t14\t-\t14\t-\t14\t-\t14", 4, 4);
    FillRounds(p(), 1, 2);
    GenerateRows(p(), 3, "M");
    EXPECT_EQ(MethodRow(10), "1234");
    EXPECT_EQ(p().PNList(9), "14R");
    EXPECT_EQ(p().RoundsRow, 10);
    EXPECT_EQ(p().PNList(10), "R");
}

TEST_F(Generation, RoundsWithinThreeRowsOfTheStartDoNotCount)
{
    // 12, -, 12, - on four bells is rounds again after four changes.
    for (int start : {3, 2}) {
        SCOPED_TRACE(start);
        test::TestProgram fresh;
        Program& q = fresh.p();
        q.NoOfRows = 40;
        q.NoOfBells = 4;
        q.Stage = 4;
        q.MethodStartRow = static_cast<int16_t>(start);
        q.PlaceNotation = "12\t-\t12\t-\t34\t34\t12";
        PrepGenerateRows(q, "Test", false);
        FillRounds(q, 1, 2);
        GenerateRows(q, 3, "M");
        if (start == 3) {  // rounds at the third row after the start row: on to the next rounds
            EXPECT_EQ(q.PNList(5), "-");
            EXPECT_EQ(q.PNList(7), "34R");
            EXPECT_EQ(q.RoundsRow, 8);
        } else {           // the fourth: the end
            EXPECT_EQ(q.PNList(5), "-R");
            EXPECT_EQ(q.RoundsRow, 6);
        }
    }
}

TEST_F(Generation, FromAStartChangeThatNeverComesRoundItStopsAtTheSecondReturn)
{
    p().NoOfRows = 100;
    p().MethodStartRow = 3;
    p().NoOfBells = 6;
    p().SetMethodDialog.ChkStartRounds.SetValue(0);
    p().SetMethodDialog.TxtStartChange.SetText("123465");
    FillRounds(p(), 1, 2);
    EXPECT_EQ(p().PNList(1), "C");
    EXPECT_EQ(p().CurrentRow, 3);
    // Plain Bob Minor from a row outside its plain course: five leads
    // bring it back, and five more bring it back a second time.
    Prepare(kPlainBobMinor, 6, 6);
    GenerateRows(p(), 3, "M");
    EXPECT_FALSE(p().CameRound);
    EXPECT_EQ(p().PNList(2), "-M");
    EXPECT_EQ(MethodRow(62), "123465");         // back at the fifth lead end
    EXPECT_EQ(MethodRow(122), "123465");        // the second time: stops
    EXPECT_EQ(MethodRow(123), "......");
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(Generation, EndsAtTheTablesLastRowWithoutAnError)
{
    // A plain course begun near the table's end, as after a call late in a
    // long touch: every row up to the last is made.
    p().NoOfRows = 6500;
    p().MethodStartRow = 3;
    Prepare(kPlainBobMajor, 8, 8);
    Rounds(2);
    GenerateRows(p(), 3, "M");
    const std::string course23 = MethodRow(2 + 23);
    Rounds(6479);
    GenerateRows(p(), 6480, "");
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(MethodRow(6479 + 23), course23);
    EXPECT_FALSE(p().CameRound);

    // A Minor method on seven bells without the cover's place loses the 7th
    // from its rows, which then never come round: the table fills, marked.
    test::TestProgram fresh;
    Program& q = fresh.p();
    q.NoOfRows = 100;
    q.MethodStartRow = 3;
    q.PlaceNotation = kPlainBobMinor;
    q.Stage = 6;
    q.NoOfBells = 7;
    PrepGenerateRows(q, "Test", false);
    FillRounds(q, 1, 2);
    GenerateRows(q, 3, "M");
    EXPECT_TRUE(fresh.platform.messages.empty());
    EXPECT_EQ(q.PNList(2), "-M");
    EXPECT_NE(q.MethodRows(6502, 1), '\0');
}

TEST_F(Generation, FillRoundsAndClearing)
{
    p().NoOfBells = 6;
    p().NoOfRows = 10;
    p().PNList(4) = "12L";
    FillRounds(p(), 5, 3);
    EXPECT_EQ(p().PNList(4), "12L");
    EXPECT_EQ(MethodRow(7), "123456");
    EXPECT_EQ(p().CurrentRow, 8);
    p().PNList(7) = "16";
    FillRounds(p(), 8, 100);                    // bounded by the data
    EXPECT_EQ(p().PNList(7), "R");
    EXPECT_EQ(p().PNList(9), "R");
    EXPECT_EQ(p().PNList(10), "");
    EXPECT_EQ(p().CurrentRow, 11);

    p().SetMethodDialog.ChkStartRounds.SetValue(0);
    p().SetMethodDialog.TxtStartChange.SetText("12345");
    p().CurrentRow = 42;
    FillRounds(p(), 1, 2);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Given change is incorrect length"});
    EXPECT_EQ(p().CurrentRow, 42);

    ClearRAfrom(p(), 6);
    EXPECT_EQ(MethodRow(5), "123456");
    EXPECT_EQ(MethodRow(6), "......");
    EXPECT_EQ(MethodRow(10), "......");
    Rounds(20);
    ClearRAfrom(p(), 20);                       // the next row already empty: one row
    EXPECT_EQ(MethodRow(20), "......");

    p().MethodKnown = true;
    p().HaveTouchInfo = true;
    Rounds(0);
    SetSettings(p());
    EXPECT_FALSE(p().MethodKnown || p().HaveTouchInfo);
    EXPECT_EQ(MethodRow(5), "......");
    EXPECT_EQ(MethodRow(0), "123456");          // row 0 is not touched
}

}  // namespace
}  // namespace tanvo
