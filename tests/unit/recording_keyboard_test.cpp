// Recording from the keyboard in the text window.
#include <gtest/gtest.h>

#include "recording/recording.h"
#include "fake/test_program.h"

namespace tanvo::test {
namespace {

// Starts a keyboard recording as the menu does, with the number of bells already queued for the
// prompt. The command returns once the window is set up; the keys then arrive one by one through
// the window's KeyPress handler.
struct KeyboardRig {
    KeyboardRig(const std::string& bells)
    {
        t.platform.inputAnswers = {bells};
        // The clock moves on at each reading, so successive keys get different times and can be
        // compared by order.
        t.platform.tick = 7;
        mnuRecK_Click(t.p());
    }
    // The assertion guards against calling a handler that is not set. It leaves this function but
    // not the test that called it. The handler stays set after a recording has ended, so keys can
    // still be sent then.
    void Keys(const std::string& keys)
    {
        for (char c : keys) {
            int16_t k = static_cast<unsigned char>(c);
            ASSERT_TRUE(t.p().Textboxholder.KeyPress);
            t.p().Textboxholder.KeyPress(k);
        }
    }
    // Joins the bells of a row in place order and skips empty places, so a gap within a row does
    // not show in the result.
    std::string Row(int r)
    {
        std::string s;
        for (int q = 1; q <= kMaxPlaces; ++q)
            if (!t.p().RingingData(r, q).Empty()) s += t.p().RingingData(r, q).bell;
        return s;
    }
    const std::string& Text() { return t.p().Textboxholder.Text1.Text(); }
    TestProgram t;
};

TEST(KeyboardRecording, KeysAlternateBetweenTheCurrentRowAndTheNext)
{
    KeyboardRig rig("6");
    Program& p = rig.t.p();
    EXPECT_EQ(rig.t.platform.inputPrompts, (std::vector<std::string>{"Please enter number of bells"}));
    EXPECT_EQ(rig.t.platform.MessageTexts(), (std::vector<std::string>{
                                                 "Use keyboard number keys 1 - 0, plus letters E and T to simulate ringing.\n"
                                                 "Press any other key to quit"}));
    EXPECT_TRUE(p.Textboxholder.Visible());
    EXPECT_FALSE(p.Textboxholder.cmdClose.Enabled());
    EXPECT_TRUE(p.Textboxholder.KeyPreview());
    EXPECT_FALSE(p.Form1.mnuFile.Enabled());
    EXPECT_EQ(p.DataFileName, rig.t.folder.File("keyboard.tnv"));

    // The second 1 is already in row 1 and so opens row 2, while the 3 after it still belongs to
    // row 1. The echo shows row 1 alone and holds the second 1 back until that row is complete.
    rig.Keys("1213");
    EXPECT_EQ(rig.Row(1), "123");
    EXPECT_EQ(rig.Row(2), "1");
    EXPECT_EQ(rig.Text(), "123");
    EXPECT_EQ(p.HeldBackEcho, "1");
    EXPECT_EQ(p.BlowCount, 4);
    EXPECT_LT(p.RingingData(1, 1).time, p.RingingData(2, 1).time);

    rig.Keys("465");  // row 1 complete: its echo line ends and the held-back key follows
    EXPECT_EQ(rig.Row(1), "123465");
    EXPECT_EQ(rig.Text(), "123465\r\n1");
    EXPECT_EQ(p.CurrentRow, 2);
    rig.Keys("e");  // not a bell of six: ends the recording
    EXPECT_EQ(rig.t.platform.messages.back().text, "Recording from keyboard ended");
    EXPECT_EQ(rig.t.platform.messages.back().title, "Non-bell key-press");
    EXPECT_TRUE(p.Textboxholder.cmdClose.Enabled());
    EXPECT_TRUE(p.Form1.mnuFile.Enabled());
    EXPECT_TRUE(p.Form1.mnuSave.Enabled());
    // The unfinished second row counts as a row, although it holds a single blow.
    EXPECT_EQ(p.NoOfRows, 2);
    EXPECT_TRUE(p.DataReady);

    rig.Keys("2345");  // after the end nothing is recorded
    EXPECT_EQ(rig.Row(2), "1");
    // Four keys and then three were bells; neither the e that ended the recording nor the keys
    // after it are counted.
    EXPECT_EQ(p.BlowCount, 7);

    // The recording ended with the e, but KbdRecording is cleared and the diagram shown by the
    // time the window has been closed.
    p.Textboxholder.cmdClose.Click();
    EXPECT_FALSE(p.Textboxholder.Visible());
    EXPECT_FALSE(p.KbdRecording);
    EXPECT_EQ(p.Form1.Caption(), "4_6");
    EXPECT_EQ(p.Form1.HScroll.Value(), 4000);
    EXPECT_TRUE(p.Form1.Picture1.Visible());
}

TEST(KeyboardRecording, TwelveBellsTakeLettersInEitherCase)
{
    KeyboardRig rig("12");
    // Twelve keys fill row 1, with the lower-case letters stored as capitals. The thirteenth finds
    // that row complete, so it starts row 2 and is echoed at once on a new line instead of being
    // held back.
    rig.Keys("1234567890etT");
    EXPECT_EQ(rig.Row(1), "1234567890ET");
    EXPECT_EQ(rig.Row(2), "T");
    EXPECT_EQ(rig.Text(), "1234567890ET\r\nT");
}

TEST(KeyboardRecording, NumberOfBellsIsChecked)
{
    struct Case {
        std::string answer;
        std::string message;  // empty: none
    };
    // An empty answer ends the command silently. 300 fails with an overflow error instead of the
    // range message that 13 and 3 get, so it does not get as far as the range check.
    for (const Case& c : {Case{"13", "invalid number of bells"}, Case{"3", "invalid number of bells"},
                          Case{"3.4", "invalid number of bells"}, Case{"", ""},
                          Case{"300", "Recording from keyboard error: Overflow"}}) {
        SCOPED_TRACE(c.answer);
        TestProgram t;
        // A count set beforehand shows whether a refused answer overwrites the one in use.
        t.p().NoOfBells = 8;
        t.platform.inputAnswers = {c.answer};
        mnuRecK_Click(t.p());
        if (c.message.empty())
            EXPECT_TRUE(t.platform.messages.empty());
        else
            EXPECT_EQ(t.platform.MessageTexts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(t.p().NoOfBells, 8);
        EXPECT_FALSE(t.p().KbdRecording);
        EXPECT_TRUE(t.p().Form1.mnuFile.Enabled() && t.p().Form1.mnuTools.Enabled() && t.p().Form1.mnuEdit.Enabled() &&
                    t.p().Form1.mnuSettings.Enabled());
    }
}

TEST(KeyboardRecording, ClosingTheWindowEndsTheRecordingAndKeepsTheRows)
{
    KeyboardRig rig("4");
    rig.Keys("12341");
    // The window is closed in mid-recording, with no quitting key before it. The fifth key had
    // already started row 2, so two rows are kept.
    rig.t.p().Textboxholder.UserClose();
    Program& p = rig.t.p();
    EXPECT_FALSE(p.KbdRecording);
    EXPECT_TRUE(p.Form1.mnuFile.Enabled() && p.Form1.mnuSettings.Enabled() && p.Form1.mnuEdit.Enabled());
    EXPECT_EQ(p.NoOfRows, 2);
    EXPECT_EQ(rig.Row(1), "1234");
}

TEST(KeyboardRecording, ClockPassingTwoToThe31WithinARecordingKeepsItsIntervals)
{
    TestProgram t;
    t.platform.inputAnswers = {"4"};
    t.platform.now = 0x80000000u - 1000;  // 24.8 days on the clock
    // Readings do not move the clock here; the loop alone does, by 100 ms a key, which makes the
    // expected times exact.
    t.platform.tick = 0;
    mnuRecK_Click(t.p());
    Program& p = t.p();
    // The clock starts 1000 ms short of 2^31, so the key with k = 10 falls exactly on it: row 3,
    // place 3. Its expected time is (2 * 4 + 2) * 100 = 1000, counted from the first key.
    for (int k = 0; k < 40; ++k) {
        int16_t key = static_cast<int16_t>("1234"[k % 4]);
        p.Textboxholder.KeyPress(key);
        t.platform.now += 100;
    }
    int16_t quit = 'x';
    p.Textboxholder.KeyPress(quit);
    p.Textboxholder.cmdClose.Click();
    EXPECT_EQ(t.platform.MessageTexts(), (std::vector<std::string>{
                                              "Use keyboard number keys 1 - 0, plus letters E and T to simulate ringing.\n"
                                              "Press any other key to quit",
                                              "Recording from keyboard ended"}));
    ASSERT_EQ(p.NoOfRows, 10);
    for (int r = 1; r <= 10; ++r)
        for (int q = 1; q <= 4; ++q)
            EXPECT_EQ(p.RingingData(r, q).time, ((r - 1) * 4 + q - 1) * 100) << "row " << r << " place " << q;
}

TEST(KeyboardRecording, LongRecordingEndsAtTheLastRowTheFitHolds)
{
    KeyboardRig rig("4");
    std::string row = "1234";
    // Sends four rows more than the fit can hold and no quitting key, so the recording has to end
    // by itself. The keys left over reach a recording that has ended and are ignored.
    for (int r = 1; r < kMaxFittedRow + 5; ++r) rig.Keys(row);
    Program& p = rig.t.p();
    EXPECT_TRUE(p.KbdEnded);
    EXPECT_LE(p.NoOfRows, kMaxFittedRow);
    // The last row held is a whole one: the recording does not stop with part of a row stored.
    EXPECT_EQ(rig.Row(p.NoOfRows), "1234");
    EXPECT_EQ(rig.t.platform.messages.back().text, "Recording from keyboard ended");
}

}  // namespace
}  // namespace tanvo::test
