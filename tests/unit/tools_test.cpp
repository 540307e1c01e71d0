// The build tools' generators: true rows of the example touch, its strike
// times and file, and the synthesised sounds' WAV data and tuning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>

#include "../../tools/tool_core.h"

namespace {

using namespace tanvo_tools;

std::string Text(const Row& row)
{
    std::string s;
    for (int b : row) s += BellSymbol(b);
    return s;
}

// Published lead heads of Plain Bob Major from rounds.
TEST(ToolsPlaceNotation, PlainBobMajorLeadHeads)
{
    // One character of the calling stands for one lead, '-' plain and 'b' bobbed, so "---" must
    // give 48 rows. The last row of the last lead is the lead head compared.
    struct Case {
        std::string_view calling;
        const char* leadHead;
    };
    for (const Case& c : {Case{"-", "13527486"}, Case{"b", "12357486"}, Case{"--", "15738264"},
                          Case{"---", "17856342"}}) {
        auto rows = TouchRows(8, kPlainBobMajorLead, kPlainBobBob, c.calling);
        ASSERT_EQ(rows.size(), 16 * c.calling.size());
        EXPECT_EQ(Text(rows.back()), c.leadHead) << c.calling;
    }
}

TEST(ToolsPlaceNotation, PlainCourseIsTrueAndComesRound)
{
    auto rows = TouchRows(8, kPlainBobMajorLead, kPlainBobBob, "-------");
    // Seven plain leads of 16 rows. The starting rounds is not among the returned rows: rows[0] is
    // already the first change, and rounds appears once, at the end. That is why the set can be as
    // large as the list.
    ASSERT_EQ(rows.size(), 112u);
    std::set<Row> distinct(rows.begin(), rows.end());
    EXPECT_EQ(distinct.size(), rows.size());
    EXPECT_EQ(rows.back(), Rounds(8));
    EXPECT_EQ(Text(rows[0]), "21436587");
    // The second change keeps places 1 and 8 and swaps the pairs between: 2(14)(36)(58)7 becomes
    // 24163857.
    EXPECT_EQ(Text(rows[1]), "24163857");
}

TEST(ToolsPlaceNotation, RejectsChangesThatLeaveABellUnpaired)
{
    EXPECT_THROW(ApplyChange(Rounds(8), "1"), std::invalid_argument);  // 8 left alone
    EXPECT_THROW(ApplyChange(Rounds(8), "13"), std::invalid_argument);  // 2 left alone
    // There is no place 7 on six bells, and with 1 standing still the pairs 2-3 and 4-5 leave 6
    // alone.
    EXPECT_THROW(ApplyChange(Rounds(6), "17"), std::invalid_argument);
    EXPECT_THROW(ParsePlaceNotation("x1q"), std::invalid_argument);
}

TEST(ToolsExample, TouchIsTrueBetweenRounds)
{
    const auto rows = ExampleRows();
    const Row rounds = Rounds(kExampleBells);
    for (int r = 0; r < kRoundsBefore; ++r) EXPECT_EQ(rows[r], rounds) << r;
    // The method starts at a handstroke (odd row counted from 1).
    EXPECT_NE(rows[kRoundsBefore], rounds);
    EXPECT_EQ(kRoundsBefore % 2, 0);

    // Both stretches of rounds are cut off, but the row in which the touch comes round stays in.
    // Left in, the surrounding rounds would count as repeated rows in the set check below.
    const std::vector<Row> method(rows.begin() + kRoundsBefore, rows.end() - kRoundsAfter);
    EXPECT_EQ(method.back(), rounds);
    EXPECT_EQ(std::set<Row>(method.begin(), method.end()).size(), method.size()) << "a row repeats";
    for (size_t i = 1; i < rows.size(); ++i) {
        // Each bell moves at most one place from row to row.
        for (int bell = 1; bell <= kExampleBells; ++bell) {
            // The difference of two iterators is signed, so the subtraction below may go negative
            // before abs is taken.
            auto at = [&](const Row& r) { return std::find(r.begin(), r.end(), bell) - r.begin(); };
            EXPECT_LE(std::abs(at(rows[i]) - at(rows[i - 1])), 1) << "row " << i + 1;
        }
    }
    EXPECT_EQ(rows.back(), rounds);
    EXPECT_GE(rows.size(), 150u);
    EXPECT_LE(rows.size(), 250u);
}

TEST(ToolsExample, StrikingHasAnOpenHandstrokeAndHumanErrors)
{
    const auto rows = ExampleRows();
    const auto blows = StrikeRows(rows);
    ASSERT_EQ(blows.size(), rows.size());
    double within = 0, handGap = 0, backGap = 0;
    int nWithin = 0, nHand = 0, nBack = 0, wild = 0;
    for (size_t r = 0; r < blows.size(); ++r) {
        for (size_t p = 0; p < blows[r].size(); ++p) {
            // Errors never reorder a row: the rows struck are the method's.
            EXPECT_EQ(blows[r][p].bell, rows[r][p]) << "row " << r + 1;
            if (p > 0) {
                int gap = blows[r][p].time - blows[r][p - 1].time;
                EXPECT_GT(gap, 0);
                within += gap;
                ++nWithin;
                // Counts gaps more than 60 away from 216, that is below 156 or above 276. These
                // are the deliberate large errors, which must exist and yet stay under a tenth of
                // the gaps.
                wild += std::abs(gap - 216) > 60;
            }
        }
        // The gap from the last blow of one row to the first of the next. Indexes count from 0, so
        // an even r is a handstroke row and its lead gap goes into handGap. Row 0 has no row
        // before it.
        if (r > 0) {
            int gap = blows[r][0].time - blows[r - 1].back().time;
            (r % 2 == 0 ? handGap : backGap) += gap;
            ++(r % 2 == 0 ? nHand : nBack);
        }
    }
    const double interval = within / nWithin;
    EXPECT_GT(interval, 200);
    EXPECT_LT(interval, 230);
    // A backstroke follows on at the ordinary spacing, while a handstroke lead waits one extra
    // blow: with an interval near 216 the two averages should lie near 216 and 432.
    EXPECT_NEAR(backGap / nBack, interval, 15);
    EXPECT_NEAR(handGap / nHand, 2 * interval, 30);
    EXPECT_GT(wild, 5) << "no blows far out";
    EXPECT_LT(wild, nWithin / 10);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes from index at without a bounds check, so the caller must know that at + 3 is
// inside the vector.
int32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is widened to unsigned first, because a byte of 0x80 or more shifted by 24
    // would not fit in an int. The lower three fit after the usual promotion.
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}

TEST(ToolsExample, CommittedFileReadsBackAndIsUpToDate)
{
    const auto path = std::filesystem::path(TANVO_EXAMPLES) / "example.tnv";
    const auto bytes = ReadFile(path);
    ASSERT_FALSE(bytes.empty()) << path;
    // The header is five bytes long like a record, so the whole file divides by five and record 0
    // is the header.
    ASSERT_EQ(bytes.size() % 5, 0u);

    EXPECT_EQ(bytes[0], 0);
    const int bells = Le32(bytes, 1);
    ASSERT_GE(bells, 4);
    ASSERT_LE(bells, 12);
    const size_t records = bytes.size() / 5;
    // Without the header, the records must fill whole rows.
    ASSERT_EQ((records - 1) % bells, 0u);
    const auto rows = ExampleRows();
    EXPECT_EQ(records, 1 + rows.size() * bells);

    for (size_t k = 1; k < records; ++k) {
        // Record 1 is the first blow. With eight bells, record 10 gives row 1 and place 1, the
        // second blow of the second row.
        const size_t row = (k - 1) / bells, place = (k - 1) % bells;
        EXPECT_EQ(bytes[5 * k], BellSymbol(rows[row][place])) << "record " << k + 1;
        if (k > 1) {
            // 5 * k - 4 is 5 * (k - 1) + 1, the time of the record before. Record 1 is left out
            // because the number before it is the bell count, not a time.
            const int step = Le32(bytes, 5 * k + 1) - Le32(bytes, 5 * k - 4);
            EXPECT_GT(step, 0) << "record " << k + 1;
            EXPECT_LT(step, 700) << "record " << k + 1;
        }
    }
    // Regenerate with make_example after changing the generator.
    EXPECT_EQ(bytes, EncodeTnv(kExampleBells, StrikeRows(rows)));
}

TEST(ToolsTnv, RecordsAreSymbolAndLittleEndianTime)
{
    // The first time has four different bytes, so a wrong byte order shows, and the second is
    // negative. Bells 10, 11 and 12 cover the symbols that are not their own digit.
    const auto bytes = EncodeTnv(12, {{{10, 0x01020304}, {11, -2}, {12, 7}}});
    const std::vector<uint8_t> expected = {0, 12, 0, 0, 0,  '0', 4, 3, 2, 1,
                                           'E', 0xFE, 0xFF, 0xFF, 0xFF, 'T', 7, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
}

// ---------------------------------------------------------------------------

constexpr SoundSet kSets[] = {SoundSet::Handbell, SoundSet::Tower, SoundSet::Xylophone};

TEST(ToolsSounds, WavFilesArePcmMonoWithinFullScaleAndFadeOut)
{
    for (SoundSet set : kSets) {
        for (int sound : {1, 12}) {
            SCOPED_TRACE(SoundFileName(set, sound));
            const auto samples = Synthesise(set, sound);
            const auto b = WavBytes(samples);
            // The header fields below are read by fixed offsets up to byte 43, so a shorter result
            // has to stop the test here.
            ASSERT_GE(b.size(), 44u);
            auto tag = [&](size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); };
            auto u16 = [&](size_t at) { return b[at] | b[at + 1] << 8; };
            EXPECT_EQ(tag(0), "RIFF");
            // The RIFF size leaves out the tag and the size field itself, eight bytes; the data
            // size at 40 leaves out the whole 44-byte header.
            EXPECT_EQ(uint32_t(Le32(b, 4)), b.size() - 8);
            EXPECT_EQ(tag(8), "WAVE");
            EXPECT_EQ(tag(12), "fmt ");
            EXPECT_EQ(Le32(b, 16), 16);
            EXPECT_EQ(u16(20), 1);  // PCM
            EXPECT_EQ(u16(22), 1);  // mono
            EXPECT_EQ(Le32(b, 24), 44100);
            EXPECT_EQ(Le32(b, 28), 44100 * 2);
            EXPECT_EQ(u16(32), 2);
            EXPECT_EQ(u16(34), 16);
            EXPECT_EQ(tag(36), "data");
            EXPECT_EQ(uint32_t(Le32(b, 40)), b.size() - 44);
            EXPECT_EQ(b.size() - 44, samples.size() * 2);

            int peak = 0;
            // Widened to int before abs, so that -32768 has a positive counterpart.
            for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
            EXPECT_LT(peak, 32767);
            EXPECT_GT(peak, 32767 / 2);
            // Starting and ending on zero avoids a click at either end of the sound.
            EXPECT_EQ(samples.front(), 0);
            EXPECT_EQ(samples.back(), 0);
            EXPECT_NEAR(samples.size() / 44100.0, SoundLength(set, sound), 0.01);
        }
    }
    // Heavier sounds last longer, within each set's range.
    EXPECT_NEAR(SoundLength(SoundSet::Tower, 12), 3.5, 1e-9);
    EXPECT_NEAR(SoundLength(SoundSet::Tower, 1), 2.5, 1e-9);
    EXPECT_LE(SoundLength(SoundSet::Handbell, 12), 2.0);
    EXPECT_GE(SoundLength(SoundSet::Xylophone, 1), 0.6);
}

// Power of one frequency in the first part of a sound.
double Goertzel(const std::vector<int16_t>& s, double freq, size_t n)
{
    // The Goertzel recurrence: a and b hold the last two filter states, and the power comes from
    // them at the end without a full transform. It is not divided by n, so only results over the
    // same number of samples compare.
    const double c = 2 * std::cos(2 * std::numbers::pi * freq / kSampleRate);
    double a = 0, b = 0;
    for (size_t i = 0; i < n && i < s.size(); ++i) {
        const double x = s[i] + c * a - b;
        b = a;
        a = x;
    }
    return a * a + b * b - c * a * b;
}

// Measured, not computed: of the twelve notes of the scale, each sound is
// loudest at its own, and the notes fall by the steps of a major scale.
TEST(ToolsSounds, SoundsStepDownAMajorScale)
{
    // The steps add up to 19 semitones. With sound 12 at 587.33 Hz, sound 1 of that set lies near
    // 1760 Hz.
    const int steps[] = {2, 1, 2, 2, 1, 2, 2, 2, 1, 2, 2};  // semitones from sound 1 down to 12
    for (SoundSet set : kSets) {
        for (int i = 1; i < kSounds; ++i) {
            const double semis = 12 * std::log2(TuningFrequency(set, i) / TuningFrequency(set, i + 1));
            EXPECT_NEAR(semis, steps[i - 1], 1e-6) << SoundFileName(set, i);
        }
        for (int sound = 1; sound <= kSounds; ++sound) {
            const auto samples = Synthesise(set, sound);
            int loudest = 0;
            double best = -1;
            for (int note = 1; note <= kSounds; ++note) {
                // A quarter of a second separates frequencies about 4 Hz apart, much finer than
                // the semitone of some 35 Hz at 587 Hz.
                double power = Goertzel(samples, TuningFrequency(set, note), kSampleRate / 4);
                if (power > best) best = power, loudest = note;
            }
            EXPECT_EQ(loudest, sound) << SoundFileName(set, sound);
        }
    }
    EXPECT_NEAR(TuningFrequency(SoundSet::Tower, 12), 587.33, 0.01);
}

TEST(ToolsSounds, TowerBellHasHumPrimeAndTierceBelowTheNominal)
{
    const auto samples = Synthesise(SoundSet::Tower, 12);
    const double nominal = TuningFrequency(SoundSet::Tower, 12);
    const size_t n = kSampleRate;  // 1 s: 1 Hz resolution
    const double floor = Goertzel(samples, nominal * 0.41, n);  // between partials
    // With the nominal at 587.33 Hz these are about 147, 294, 349 and 440 Hz: two octaves below,
    // one octave below, a minor third above that, and a fifth above it.
    for (double ratio : {0.25, 0.5, 0.5 * std::pow(2.0, 3 / 12.0), 0.75})
        EXPECT_GT(Goertzel(samples, nominal * ratio, n), 100 * floor) << ratio;
}

}  // namespace
