// The sensor tests: a bell, oddness, and the wait for pulses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "file_size_limit.h"
#include "recording/sensor_tests.h"
#include "recording_support.h"

namespace tanvo::test {
namespace {

using forms::MsgResult;

// The rig for the tests below. It ticks chkMBI before anything else runs; a test then queues blows
// on the port at set clock times, chooses a moment for Escape or hooks into eachYield, and calls
// the menu handler, which comes back only when the facility has ended.
struct SensorRig : InterfaceRig {
    SensorRig() { p().SettingsDialog.chkMBI.SetTicked(true); }
    const std::string& Text() { return p().Textboxholder.Text1.Text(); }
    // True only when the picture, both scroll bars, the shading box and all four menus are usable
    // again. The facilities hide or disable such controls while they run, so each way out of them
    // has to pass this check.
    bool ViewRestored()
    {
        MainForm& f = p().Form1;
        return f.Picture1.Visible() && f.VScroll.Visible() && f.HScroll.Visible() && f.chkShading.Visible() &&
               f.mnuFile.Enabled() && f.mnuTools.Enabled() && f.mnuSettings.Enabled() && f.mnuEdit.Enabled();
    }
};

// Binary mode keeps "\r\n" as it stands in the file, so listings can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two blows 500 ms apart are followed through the caption of lblBig. The hook has to be in place
// before the menu is chosen, because the choice returns only after Escape.
TEST(TestABell, ShowsEachBellAndClearsItAfterTheTimer)
{
    SensorRig rig;
    Program& p = rig.p();
    p.SettingsDialog.chkDelay.SetTicked(true);
    uint32_t t0 = rig.Now() + 100;
    rig.port->MbiBlow(t0, '4');
    rig.port->MbiBlow(t0 + 500, '0');
    std::vector<std::string> shown;
    rig.eachYield = [&] {
        // Adds a caption only when it differs from the last one kept, so the many yields while one
        // bell is showing leave a single entry, and blank captions leave none.
        if (!p.Form1.lblBig.Caption().empty() && (shown.empty() || shown.back() != p.Form1.lblBig.Caption()))
            shown.push_back(p.Form1.lblBig.Caption());
        // The timer is fired by hand, and only in the gap between the two blows, so that the first
        // bell's time is up before the second one strikes.
        if (p.Form1.tmrTestABell.Enabled() && rig.Now() > t0 + 300 && rig.Now() < t0 + 500) p.Form1.tmrTestABell.Fire();
        EXPECT_FALSE(p.Form1.Picture1.Visible());
        EXPECT_FALSE(p.Form1.mnuTools.Enabled());
    };
    // Escape comes 500 ms after the second blow, which leaves time for it to be shown.
    rig.escapeAt = t0 + 1000;
    p.Form1.mnuTestB.Choose();
    EXPECT_EQ(rig.platform().messages[0].text, "This facility tests the sensor on a bell.\nPress the Escape key when done.");
    EXPECT_EQ(rig.platform().messages[0].title, "Test a bell");
    // The interface's symbol '0' stands for bell 10, in the caption and in the choice of
    // Timer1(10) below.
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "10"}));
    EXPECT_TRUE(p.Form1.Timer1(4).Enabled());
    EXPECT_TRUE(p.Form1.Timer1(10).Enabled());
    EXPECT_EQ(p.Form1.lblBig.GetFont().size, 200);
    EXPECT_FALSE(p.Form1.lblBig.Visible());
    EXPECT_TRUE(rig.ViewRestored());
    EXPECT_FALSE(p.Recording) << "no end-of-ringing time-out in the tests";
}

// With the port closed the facility cannot start, yet it must still undo what it did to the view.
// Two messages are expected, and the big label must not stay on the screen.
TEST(TestABell, FailedCheckRestoresTheView)
{
    SensorRig rig;
    rig.port->open = false;
    mnuTestB_Click(rig.p());
    EXPECT_EQ(rig.platform().messages.size(), 2u);
    EXPECT_TRUE(rig.ViewRestored());
    EXPECT_FALSE(rig.p().Form1.lblBig.Visible());
}

// Four blows of a bell make one line: a is the time from the first to the second, b from the third
// to the fourth, and the time between the pairs is not used. Average is the mean of a and b,
// oddness is a - b.
TEST(TestOddness, OneLinePerGroupOfFourBlows)
{
    SensorRig rig;
    rig.port->stamps = true;
    uint32_t t0 = rig.Now() + 1000;
    // Intervals a, b of each group: 1400/1450, 401/450 (425.5 -> 426), 401/452 (426.5 -> 426).
    const std::vector<std::vector<uint32_t>> groups = {
        {0, 1400, 2500, 3950}, {5000, 5401, 6000, 6450}, {7000, 7401, 8000, 8452}, {9000, 9500}};
    // The last group has only two blows, so it must add no line to the text.
    for (const auto& g : groups)
        for (uint32_t at : g) rig.port->MbiBlow(t0 + at, '3');
    rig.escapeAt = t0 + 12000;
    mnuTestOddness_Click(rig.p());
    EXPECT_EQ(rig.platform().messages[0].title, "Test for oddness");
    // Group one gives (1400 + 1450) / 2 = 1425 and 1400 - 1450 = -50. The next two have means of
    // 425.5 and 426.5, and both become 426 because a half is rounded to the even number.
    EXPECT_EQ(rig.Text(),
              "3 Average = 1425 Oddness = -50\r\n3 Average = 426 Oddness = -49\r\n3 Average = 426 Oddness = -51\r\n");
    EXPECT_FALSE(rig.p().Textboxholder.Visible());
    EXPECT_TRUE(rig.ViewRestored());
}

// The first interval is 40000 ms, more than the 32767 a signed 16-bit number can hold. The
// overflow has to end in a message, with the view put back, and not in a wrapped figure.
TEST(TestOddness, IntervalBeyond16BitsIsReported)
{
    SensorRig rig;
    rig.port->stamps = true;
    uint32_t t0 = rig.Now() + 1000;
    for (uint32_t at : {0u, 40000u, 40100u, 40200u}) rig.port->MbiBlow(t0 + at, '1');
    rig.escapeAt = t0 + 50000;
    mnuTestOddness_Click(rig.p());
    EXPECT_EQ(rig.platform().messages.back().text, "Error: Overflow");
    EXPECT_TRUE(rig.ViewRestored());
}

// Cancel at the introduction must stop the test before anything is sent to the port or the text
// box is shown.
TEST(TestOddness, CancelEndsAtOnce)
{
    SensorRig rig;
    rig.platform().msgAnswers = {MsgResult::Cancel};
    mnuTestOddness_Click(rig.p());
    EXPECT_TRUE(rig.port->output.empty());
    EXPECT_FALSE(rig.p().Textboxholder.Visible());
}

// The wait ends with a line made of a bell and BlowTime even when no pulse came, hence "0 0". The
// offer to save depends on what BlowTime holds, as the second rig shows.
TEST(WaitForPulses, EscapeBeforeAnyPulseOffersNothing)
{
    SensorRig rig;
    rig.escapeAt = rig.Now() + 1000;
    mnuWait_Click(rig.p());
    EXPECT_EQ(rig.platform().MessageTexts(),
              (std::vector<std::string>{"Use this facility to wait for and display \nbell and timing information from the sensors.\n"}));
    EXPECT_EQ(rig.Text(), "0 0\r\n");
    EXPECT_TRUE(rig.ViewRestored());

    // BlowTime still holds 1234 from before, so the same Escape lists "0 1234" and the offer to
    // save does appear. That is why a second answer, No, is supplied.
    SensorRig earlier;
    earlier.p().BlowTime = 1234;
    earlier.escapeAt = earlier.Now() + 1000;
    earlier.platform().msgAnswers = {MsgResult::OK, MsgResult::No};
    mnuWait_Click(earlier.p());
    EXPECT_EQ(earlier.Text(), "0 1234\r\n");
    EXPECT_EQ(earlier.platform().messages.back().text,
              "Do you wish to record this data to disc?\n(Saves to " + earlier.t.folder.File("pulses.txt") + ")");
}

// No Escape is set, so the wait has to stop by itself. Ten pulses more than the limit are queued,
// which shows that the count ends it and not a lack of input.
TEST(WaitForPulses, StopsItselfAfter2000PulsesAndSavesThem)
{
    SensorRig rig;
    rig.port->stamps = true;
    uint32_t t0 = rig.Now() + 1000;
    // Bells 1 and 2 take turns every 20 ms: i = 0 is bell 1 at t0, i = 1 is bell 2 at t0 + 20.
    for (int i = 0; i < 2010; ++i) rig.port->MbiBlow(t0 + static_cast<uint32_t>(i) * 20, "12"[i % 2]);
    rig.platform().msgAnswers = {MsgResult::OK, MsgResult::Yes};
    mnuWait_Click(rig.p());
    EXPECT_FALSE(rig.ranAway);
    const std::string& text = rig.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2000);
    const std::string start = "1 " + std::to_string(t0) + "\r\n2 " + std::to_string(t0 + 20) + "\r\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    // Stopping at the limit must not add the line with bell 0 that an Escape leaves behind.
    EXPECT_EQ(text.find("\n0 "), std::string::npos);
    const std::string path = rig.t.folder.File("pulses.txt");
    EXPECT_EQ(rig.p().DataFileName, path);
    // The file holds the text and one more line end, added when it is saved.
    EXPECT_EQ(ReadFile(path), text + "\r\n");
}

// The port fails 200 ms after the only blow, and no Escape is set, so the failure itself must end
// the wait. It must be reported once and not again at each further read.
TEST(WaitForPulses, VanishedPortEndsTheWaitWithOneReport)
{
    SensorRig rig;
    uint32_t t0 = rig.Now() + 1000;
    rig.port->MbiBlow(t0, '5');
    rig.port->failAt = t0 + 200;
    rig.platform().msgAnswers = {MsgResult::OK, MsgResult::OK, MsgResult::No};
    mnuWait_Click(rig.p());
    EXPECT_FALSE(rig.ranAway);
    EXPECT_EQ(rig.platform().messages.size(), 3u);  // the introduction, the read problem, the offer
    EXPECT_EQ(rig.platform().messages[1].text.substr(0, 35), "Problem reading input from COM port");
    // One line is for the pulse, the other is written as the wait ends.
    EXPECT_EQ(std::count(rig.Text().begin(), rig.Text().end(), '\n'), 2);
}

// The button is pressed from the yield hook, since the wait holds control until it ends. The press
// is held back until the box is visible and 500 ms have gone by.
TEST(WaitForPulses, CloseButtonStopsTheWait)
{
    SensorRig rig;
    rig.eachYield = [&] {
        if (rig.Now() > rig.startTime + 500 && rig.p().Textboxholder.Visible()) rig.p().Textboxholder.cmdClose.Click();
    };
    mnuWait_Click(rig.p());
    EXPECT_FALSE(rig.ranAway);
    EXPECT_EQ(rig.Text(), "0 0\r\n");
    EXPECT_TRUE(rig.ViewRestored());
}

// The old text is longer than the new, so any bytes left over from it would show. Of the two line
// ends expected, one is the text's own and one comes from saving.
TEST(SavePulses, ReplacesTheListing)
{
    SensorRig rig;
    const std::string path = rig.t.folder.File("pulses.txt");
    std::ofstream(path) << "an older and much longer listing\r\n";
    rig.p().Textboxholder.Text1.SetText("3 100\r\n");
    SavePulses(rig.p());
    EXPECT_EQ(ReadFile(path), "3 100\r\n\r\n");
}

// A write that fails says so and leaves the listing there as it was.
TEST(SavePulses, AFailedWriteKeepsTheOldListingAndSaysSo)
{
    // 4000 characters are well over the limit of 1000 bytes set below, so the write cannot be
    // completed.
    const std::string listing(4000, '7');
    struct Case {
        const char* name;
        bool sizeLimit;  // else the listing's name is taken by a folder
    };
    for (const Case& c : {Case{"a file-size limit", true}, Case{"a folder in the way", false}}) {
        SCOPED_TRACE(c.name);
        SensorRig rig;
        const std::string path = rig.t.folder.File("pulses.txt");
        if (c.sizeLimit) std::ofstream(path) << "an older listing\r\n";
        else std::filesystem::create_directory(path);
        rig.p().Textboxholder.Text1.SetText(listing);
        {
            // The optional lets one case run under the limit and the other without it. The inner
            // block lifts the limit again before the results are looked at.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit) limit.emplace(1000);
            SavePulses(rig.p());
        }
        if (c.sizeLimit) EXPECT_EQ(ReadFile(path), "an older listing\r\n");
        else EXPECT_TRUE(std::filesystem::is_directory(path));
        ASSERT_EQ(rig.platform().messages.size(), 1u);
        // rfind with start position 0 can match only at the very front, so this tests the prefix
        // and leaves the system's reason after it open.
        EXPECT_EQ(rig.platform().messages[0].text.rfind("Pulse listing not saved: ", 0), 0u) << rig.platform().messages[0].text;
        EXPECT_EQ(rig.p().DataFileName, path);
        int files = 0;
        // Temporary files are recognised here by a leading dot. The iterator itself skips "." and
        // "..", so a clean folder counts 0.
        for (const auto& e : std::filesystem::directory_iterator(rig.t.folder.Path())) files += e.path().filename().string()[0] == '.';
        EXPECT_EQ(files, 0) << "a temporary file is left";
    }
}

}  // namespace
}  // namespace tanvo::test
