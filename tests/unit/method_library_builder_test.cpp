// The pieces that rows and the method library are made of, and the library
// builder that turns the published collection into the library files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>

#include "core/errors.h"
#include "core/text.h"
#include "fake/test_program.h"
#include "method_library_fixture.h"
#include "methods/change_token.h"
#include "methods/library_builder.h"
#include "methods/row_change.h"
#include "methods/token_order.h"

namespace tanvo {
namespace {

using Places = std::array<char, 12>;

// The places after the last bell stay zero, and Text relies on that to find where a short row
// ends. The string must be at most twelve symbols long, because the copy does not check the room
// in the array.
Places RowOf(const std::string& bells)
{
    Places r{};
    std::copy(bells.begin(), bells.end(), r.begin());
    return r;
}

// A full row of twelve leaves no zero in the array, so the length is bounded by the array's size
// instead of being left to a terminator.
std::string Text(const Places& r) { return std::string(r.data(), strnlen(r.data(), r.size())); }

TEST(RowChange, SwapsEveryPlaceNotListed)
{
    // With 16 on 123456 the bells in 1st and 6th place stay and the pairs 2-3 and 4-5 cross,
    // giving 132546. A cross on seven bells pairs 1-2, 3-4 and 5-6; the 7th place has no partner
    // and is not written, so the expected text has six bells.
    struct Case {
        std::string row, change, after;
    } cases[] = {
        {"123456", "-", "214365"},
        {"123456", "12", "124365"},
        {"123456", "16", "132546"},
        {"1234567", "-", "214365"},  // the last place is left empty
        {"12345", "36", "21354"},     // a place beyond the bells copies nothing
        {"1234567890ET", "1T", "132547698E0T"},
        {"123456", "1256", "124356"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row + " " + c.change);
        // Starts as zeros, so a place that the change does not write shows up as the end of the
        // text.
        Places next{};
        ApplyChangeToRow(RowOf(c.row).data(), next.data(), static_cast<int>(c.row.size()), c.change);
        EXPECT_EQ(Text(next), c.after);
    }
}

TEST(RowChange, ANonBellSymbolOrASwapPastTwelveIsOutOfRange)
{
    // The symbols x and the comma name no bell. In the third case 1st place stays and the pairs
    // run 2-3 up to 10-11, which leaves the 12th to swap with a 13th place that a row does not
    // have.
    for (auto [row, change] : {std::pair{"123456", "1x"}, {"123456", "1,"}, {"1234567890ET", "1"}}) {
        SCOPED_TRACE(change);
        Places next{};
        // Caught by hand instead of with EXPECT_THROW, because the error's number matters as well
        // as its type.
        try {
            ApplyChangeToRow(RowOf(row).data(), next.data(), static_cast<int>(std::string(row).size()), change);
            ADD_FAILURE() << "no error";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.Number(), core::errSubscript);
        }
    }
}

TEST(RowChange, CoverPlaceIsAddedAsTheRingingNeedsIt)
{
    // Each flag that is set adds the given place once, so 3 with 8 and both flags becomes 388. A
    // cross has no places to add to, so it is replaced: - with 7 becomes 7.
    EXPECT_EQ(WithCoverPlace("3", '6', true, false), "36");
    EXPECT_EQ(WithCoverPlace("-", '7', false, true), "7");
    EXPECT_EQ(WithCoverPlace("12", '7', false, true), "127");
    EXPECT_EQ(WithCoverPlace("3", '8', true, true), "388");
    EXPECT_EQ(WithCoverPlace("14", '8', false, false), "14");
}

TEST(ChangeToken, WritesThePlacesThatStay)
{
    // The token lists places, not bells: from 12e456 to 12E465 the bells 1, 2, E and 4 stay, and E
    // stands in 3rds, so the token is 1234. When no bell stays it is a cross. From 1234567 to
    // 2314567 three bells move, which no swapping of neighbouring pairs can do, and the token is a
    // question mark.
    struct Case {
        std::string before, after;
        bool dropCover;
        std::string token;
    } cases[] = {
        {"123456", "214365", false, "-"},
        {"123456", "124365", false, "12"},
        {"12345678", "21436578", false, "78"},
        {"1234567", "2143657", true, "-"},    // the cover's 7 dropped
        {"1234567", "1243657", true, "12"},
        {"1234567", "1243567", true, "1256"},
        {"1234567", "2314567", true, "?"},    // four bells stay on seven
        {"1234567890", "2143658790", false, "90"},
        {"1234567890ET", "1324576980ET", false, "1450ET"},
        {"12e456", "12E465", false, "1234"},
        {"12e4", "21E4", false, "34"},        // case ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + " -> " + c.after);
        EXPECT_EQ(ChangeToken(RowOf(c.before).data(), RowOf(c.after).data(), static_cast<int>(c.before.size()), c.dropCover),
                  c.token);
    }
}

TEST(TokenOrder, IgnoresCaseAndPutsAShorterStartFirst)
{
    // Tokens compare symbol by symbol, so 14 comes after the longer 125 because 4 follows 2, and
    // digits come before letters. TokensBefore is false for equal lists; std::is_sorted needs that
    // of a comparison, and the index test below passes it one.
    EXPECT_EQ(CompareTokens("1E", "1e"), 0);
    EXPECT_LT(CompareTokens("-", "12"), 0);
    EXPECT_LT(CompareTokens("12", "125"), 0);
    EXPECT_GT(CompareTokens("14", "125"), 0);
    EXPECT_LT(CompareTokens("10", "1E"), 0);
    EXPECT_TRUE(TokensBefore({"-", "12"}, {"-", "14"}));
    EXPECT_TRUE(TokensBefore({"-", "12"}, {"-", "12", "-"}));
    EXPECT_FALSE(TokensBefore({"-", "12"}, {"-", "12"}));
}

TEST(ExpandNotation, RingsHalvesBothWaysAndAddsExternalPlaces)
{
    // Each part around the comma is rung forwards and then back from its last change, which is not
    // repeated. In the first case the six changes - 16 - 16 - 16 are followed by the five - 16 -
    // 16 -, and then 12 alone, twelve in all. An end place is added where a bell would have no
    // partner: 3 on six bells leaves the 6th alone and becomes 36.
    struct Case {
        std::string notation;
        int stage;
        std::string changes;  // joined by blanks
    } cases[] = {
        {"-16-16-16,12", 6, "- 16 - 16 - 16 - 16 - 16 - 12"},
        {"3,1.5.1.5.1", 5, "3 1 5 1 5 1 5 1 5 1"},
        {"x1x4,2", 4, "- 14 - 14 - 14 - 12"},           // 1 and 4 external, 2 with 1
        {"3.1.7.3.1.3,1", 7, "3 1 7 3 1 3 1 3 7 1 3 1"},
        {"-18", 8, "- 18"},                               // no "," : as written
        {"3.1", 6, "36 16"},
        {"12.5", 5, "125 5"},
        {"X30X", 10, "- 30 -"},
        {"1T", 12, "1T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        std::string joined;
        for (const std::string& ch : ExpandNotation(c.notation, c.stage)) joined += (joined.empty() ? "" : " ") + ch;
        EXPECT_EQ(joined, c.changes);
    }
    // In order: a cross on an odd number of bells, nine bells left between 1 and E, a place beyond
    // the stage, a lone 2nd between 1 and 3, an unknown symbol, no notation, nothing after the
    // comma, and the same place twice.
    for (auto [notation, stage] : {std::pair{"-1", 5}, {"1ET", 12}, {"17", 6}, {"13", 6}, {"1a", 6}, {"", 6}, {"1,", 6}, {"11", 6}}) {
        SCOPED_TRACE(notation);
        EXPECT_THROW(ExpandNotation(notation, stage), std::invalid_argument);
    }
}

// Every method of the published sample: one lead of its expanded notation
// gives the lead head the collection states.
TEST(ExpandNotation, EveryLeadOfTheSampleEndsAtItsLeadHead)
{
    const Collection c = ReadCollection(test::SampleCollectionXml());
    // Guards the loop below, which would pass without checking anything if the collection came
    // back empty.
    ASSERT_EQ(c.methods.size(), 7u);
    for (const CollectionMethod& m : c.methods) {
        SCOPED_TRACE(m.title);
        EXPECT_EQ(LeadHeadOf(ExpandNotation(m.notation, m.stage), m.stage), m.leadHead);
    }
    // Checks the fixture's own table as well, since the tests that build a library from it depend
    // on its notation and lead heads agreeing.
    for (const test::ExtraMethod& m : test::RungMethods()) {
        SCOPED_TRACE(m.title);
        EXPECT_EQ(LeadHeadOf(ExpandNotation(m.notation, m.stage), m.stage), m.leadHead);
    }
}

TEST(ReadCollection, TakesTheSetsPropertiesAndDecodesText)
{
    const Collection c = ReadCollection(test::SampleCollectionXml());
    EXPECT_EQ(c.name, "Central Council Collection of Methods");
    EXPECT_EQ(c.date, "2018-12-25");
    EXPECT_EQ(c.methods[0].title, "Badbury Minimus");
    EXPECT_EQ(c.methods[0].stage, 4);
    EXPECT_EQ(c.methods[0].notation, "-,14.34");
    EXPECT_EQ(c.methods[3].classification, "Place");

    // A small document for forms of XML that need special handling: a comment, single quotes, an
    // entity, CDATA and an element closed in its own tag. The set says stage 6 and the method says
    // 8; the method's own value wins.
    const Collection d = ReadCollection(
        "<?xml version=\"1.0\"?><collection><!-- x --><methodSet><properties><stage>6</stage></properties>"
        "<method id='a'><stage>8</stage><title>Peter &amp; Helen Major</title><notation><![CDATA[-18]]></notation>"
        "<leadHead/></method></methodSet></collection>");
    ASSERT_EQ(d.methods.size(), 1u);
    EXPECT_EQ(d.methods[0].stage, 8);
    EXPECT_EQ(d.methods[0].title, "Peter & Helen Major");
    EXPECT_EQ(d.methods[0].notation, "-18");
    EXPECT_EQ(d.methods[0].id, "a");
}

TEST(ReadCollection, MalformedXmlNamesTheLine)
{
    // Two closing tags that do not match what is open, an entity that XML does not define, and a
    // document that ends inside a tag. Just the word "line" is looked for, so the number itself is
    // not pinned down.
    for (const char* xml : {"<collection>\n<methodSet>\n</collection>", "<collection>\n<title>a &bogus; b</title></collection>",
                            "<collection>\n<method id=\"1\"", "<collection>\n<a></b>"}) {
        SCOPED_TRACE(xml);
        try {
            ReadCollection(xml);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line"), std::string::npos) << e.what();
        }
    }
}

// Every line must end in CR LF, the last one too, and the end of the text adds no empty line. A
// missing ending is reported with EXPECT because ASSERT cannot be used in a function that returns
// a value; the break then leaves the loop.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line not ended by CR LF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep)) parts.push_back(part);
    // getline gives nothing for an empty field after the last separator, so it is added here: "a"
    // and a TAB become two fields, the second empty. An empty string still gives no fields at all.
    if (!s.empty() && s.back() == sep) parts.push_back("");
    return parts;
}

struct BuiltLibrary : ::testing::Test {
    test::TempFolder folder;
    std::string File(const std::string& name) { return test::FileText(folder.File(name)); }
};

TEST_F(BuiltLibrary, PlaceNotationLinesHoldTitleLeadHeadAndOneChangePerField)
{
    test::WriteTestLibrary(folder.Path());
    const std::vector<std::string> lines = Lines(File("CCCBR7.txt"));
    ASSERT_GT(lines.size(), 5u);
    // The loop skips lines with other titles, so without this flag a library lacking the method
    // would pass.
    bool found = false;
    for (size_t i = 5; i < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i], '\t');
        // Ten fields come before the changes, with the title in field 1 and the lead head in field
        // 9, so a usable line has at least eleven.
        ASSERT_GE(f.size(), 11u);
        if (f[1] != "Grandsire Triples") continue;
        found = true;
        EXPECT_EQ(f[9], "1253746");
        const std::vector<std::string> changes(f.begin() + 10, f.end());
        // One for 3, then seven changes forwards and six back: fourteen in all. Here the places
        // are written without the cover's, so 3 is not 38 as it would be in the index files.
        EXPECT_EQ(changes, (std::vector<std::string>{"3", "1", "7", "1", "7", "1", "7", "1", "7", "1", "7", "1", "7", "1"}));
    }
    EXPECT_TRUE(found);
    // Titles in the order of the search: alphabetical, case ignored.
    const std::vector<std::string> titles = Lines(File("MethodNames8.txt"));
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(), [](const std::string& a, const std::string& b) {
        return core::UCase(a) < core::UCase(b);
    }));
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Albion Little Treble Bob Major"), titles.end());
}

TEST_F(BuiltLibrary, IndexTokensCarryTheCoverOnOddStagesAndAreInTheSearchOrder)
{
    test::WriteTestLibrary(folder.Path());
    // Gives the tokens in front of the colon on the line with that title. The text for a missing
    // title equals no expected value, so the failure message shows what went wrong.
    auto lineOf = [&](const std::string& file, const std::string& title) {
        for (const std::string& l : Lines(File(file)))
            if (l.substr(l.find(':') + 1) == title) return l.substr(0, l.find(':'));
        return std::string("(missing)");
    };
    // Even stages are written as rung, while on odd stages the cover's place joins each change: 5
    // in Doubles becomes 56. Badbury Minimus is a cross, then 14.34 rung there and back as 14 34
    // 14.
    EXPECT_EQ(lineOf("z6.tvm", "Plain Bob Minor"), "- 16 - 16 - 16 - 16 - 16 - 12");
    EXPECT_EQ(lineOf("z5.tvm", "Grandsire Doubles"), "36 16 56 16 56 16 56 16 56 16");
    EXPECT_EQ(lineOf("z7.tvm", "Stedman Triples"), "38 18 78 38 18 38 18 38 78 18 38 18");
    EXPECT_EQ(lineOf("z4.tvm", "Badbury Minimus"), "- 14 34 14");
    // The order matters because SearchMethodLibrary stops at the first line that sorts after the
    // observed changes; a method out of order could be passed over.
    for (int s = 4; s <= 12; ++s) {
        SCOPED_TRACE(s);
        std::vector<std::vector<std::string>> index;
        for (const std::string& l : Lines(File("z" + std::to_string(s) + ".tvm"))) index.push_back(Split(l.substr(0, l.find(':')), ' '));
        EXPECT_TRUE(std::is_sorted(index.begin(), index.end(), TokensBefore));
    }
    const std::vector<std::string> header = Lines(File("CCCBR12.txt"));
    EXPECT_EQ(header.size(), 5u);  // the header alone: no Maximus in the sample
}

TEST_F(BuiltLibrary, MethodsItCannotUseAreCountedByReason)
{
    // One entry per reason, except that two have bad notation: a cross on five bells, and 13,
    // which leaves the 2nd without a partner. The replacement turns 201 crosses into a lead of 201
    // changes with 16 as the second. The entry with the wrong head has Plain Bob's notation, which
    // ends at 135264. The last entry is sound and is the one kept.
    const std::vector<test::ExtraMethod> bad = {
        {"Hop Jump Minor", 6, "-16-(36)-16,12", ""},
        {"Odd Cross Doubles", 5, "-1-1,1", ""},
        {"Crooked Minor", 6, "13-16", ""},
        {"Long Minor", 6, std::string(201, '-').replace(1, 1, "16"), ""},
        {"Wrong Head Minor", 6, "-16-16-16,12", "123456"},
        {"Stageless", 6, "-16", ""},
        {"Plain Bob Minor", 6, "-16-16-16,12", "135264"},
    };
    const MethodLibraryFiles lib = BuildLibrary(ReadCollection(test::CollectionWith(bad)));
    EXPECT_EQ(lib.skipped.jump, 1);
    EXPECT_EQ(lib.skipped.badNotation, 2);
    EXPECT_EQ(lib.skipped.longLead, 1);
    EXPECT_EQ(lib.skipped.leadHeadDiffers, 1);
    EXPECT_EQ(lib.skipped.badTitle, 1);
    EXPECT_EQ(lib.stages[6].titles, (std::vector<std::string>{"Plain Bob Minor"}));
}

TEST(WriteLibrary, AFolderThatCannotBeMadeIsNamed)
{
    // A plain file stands where the parent folder would have to be, so no folder can be made below
    // it. The inner block closes the stream, so the file is on disk before the library is written.
    test::TempFolder folder;
    { std::ofstream(folder.File("file")) << "x"; }
    try {
        WriteLibrary(MethodLibraryFiles{}, folder.File("file") + "/lib");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(folder.File("file")), std::string::npos);
    }
}

}  // namespace
}  // namespace tanvo
