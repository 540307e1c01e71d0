// Once a method is set: the fit judges rows whose bells are out of place
// against the method, and the diagram and the printed report mark where the
// method starts, its lead ends and (in diagrams mode) the lead-end places.
#include <gtest/gtest.h>

#include <set>

#include "core/numbers.h"
#include "fake/test_program.h"
#include "method_library_fixture.h"
#include "methods/methods.h"
#include "print/print.h"
#include "program/program.h"
#include "rung_touch_fixture.h"

namespace tanvo {
namespace {

using forms::DrawOp;

struct MethodSet : ::testing::Test {
    test::TestProgram t;
    Program& p() { return t.p(); }
    void SetUp() override
    {
        test::WriteTestLibrary(t.folder.File("CCCBR_lib"));
        p().SettingsDialog.optAB.SetValue(true);
        // Plain Bob Minor from row 5; in row 10 the bell at 3rds strikes a
        // quarter of a second late, behind the bell at 4ths.
        test::OpenTouch(t, 6, test::Strike(test::TouchRows({"Plain Bob Minor", 6, "ppppp"}), {{9, 2, 330}}));
        mnuDetectMethod_Click(p());
        ASSERT_TRUE(p().MethodKnown);
        t.platform.messages.clear();
    }
    bool OffMethod(long r)
    {
        for (int q = 1; q <= 6; ++q)
            if (p().RingingData(r, q).bell != p().MethodRows(r, q)) return true;
        return false;
    }
    std::vector<DrawOp> Ops(DrawOp::Kind kind)
    {
        std::vector<DrawOp> out;
        for (const DrawOp& op : p().Form1.Picture1.Ops())
            if (op.kind == kind) out.push_back(op);
        return out;
    }
};

TEST_F(MethodSet, ARowWithBellsOutOfPlaceIsJudgedAgainstTheMethod)
{
    ASSERT_TRUE(OffMethod(10));
    for (long r = 2; r <= p().NoOfRows; ++r) {
        if (r != 10) {
            ASSERT_FALSE(OffMethod(r)) << r;
        }
    }
    for (int place = 1; place <= 6; ++place) {
        SCOPED_TRACE(place);
        EXPECT_EQ(p().CorrectedData(10, place).bell, p().MethodRows(10, place));
        const char struck = p().RingingData(10, place).bell;
        int due = 1;
        while (p().MethodRows(10, due) != struck) ++due;
        EXPECT_EQ(p().FittedPositions(10, place).ideal, kLeftMargin + core::CLng((due - 1) * static_cast<double>(p().AvGap)));
    }
    // The late bell shows late: struck right of where the method puts it.
    const char late = p().RingingData(10, 4).bell;
    EXPECT_EQ(late, p().MethodRows(10, 3));
    EXPECT_GT(p().FittedPositions(10, 4).actual - p().FittedPositions(10, 4).ideal, 150);
    // A row rung right keeps its own fit.
    EXPECT_EQ(p().CorrectedData(11, 1).bell, p().RingingData(11, 1).bell);
}

TEST_F(MethodSet, TheDiagramMarksTheStartAndEveryLeadEnd)
{
    // The method starts with the change made at row 4; the lead ends are
    // made at rows 15, 27, 39, so rows 16, 28, 40 are lead heads.
    std::vector<std::string> labels;
    for (const DrawOp& op : Ops(DrawOp::Kind::Text))
        if (op.x1 == 0) labels.push_back(op.text);
    ASSERT_GT(labels.size(), 30u);
    EXPECT_EQ(labels[4], "5M");
    EXPECT_EQ(labels[15], "16L");
    EXPECT_EQ(labels[27], "28L");
    EXPECT_EQ(labels[5], "6 ");
    std::set<long> yellowRows;
    const double band = p().RowHeight;
    for (const DrawOp& op : Ops(DrawOp::Kind::FilledBox))
        if (op.color == forms::RGB(255, 255, 0)) yellowRows.insert(static_cast<long>(op.y1 / band) + p().Form1.VScroll.Value());
    EXPECT_EQ(yellowRows, (std::set<long>{4, 16, 28, 40}));
}

TEST_F(MethodSet, TheReportMarksTheStartAndLeadEnds)
{
    t.platform.printerNames = {"Office laser"};
    p().PrintDialog.chkPrintStats.SetTicked(false);
    TanvoPrint(p(), 1, 30, 72, 72);
    ASSERT_FALSE(t.platform.Printer("Office laser")->sheets.empty());
    const std::vector<DrawOp>& sheet = t.platform.Printer("Office laser")->sheets.front();
    std::vector<std::string> marks;
    for (const DrawOp& op : sheet)
        if (op.kind == DrawOp::Kind::Text && op.font.size == 6 && op.text.size() == 1) marks.push_back(op.text);
    // Rows 1 to 4 are rounds ("R"), the method starts at 5, leads end at 16 and 28.
    EXPECT_EQ(marks, (std::vector<std::string>{"R", "R", "R", "R", "M", "L", "L"}));
}

TEST(DiagramsMode, LeadEndPlacesOfTheTenorAtEveryLeadHead)
{
    test::TestProgram t;
    Program& p = t.p();
    test::WriteTestLibrary(t.folder.File("CCCBR_lib"));
    mnuDiagrams_Click(p);
    p.SetMethodDialog.cmbNoOfChBells.SetText("6");
    p.MethodName = "Plain Bob";
    cmdDoneMethodChoose_Click(p);
    ASSERT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(p.LeadHead, "135264");  // the treble leads: the tenor is the marker
    std::vector<std::string> places;
    for (const DrawOp& op : p.Form1.Picture1.Ops())
        if (op.kind == DrawOp::Kind::Text && op.color == forms::RGB(0, 0, 255)) places.push_back(op.text);
    // Row 0's marker, then the 6's place at the lead heads on screen
    // (135264, 156342, 164523).
    ASSERT_GE(places.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(places.begin(), places.begin() + 4), (std::vector<std::string>{"6", "5", "3", "2"}));
}

}  // namespace
}  // namespace tanvo
