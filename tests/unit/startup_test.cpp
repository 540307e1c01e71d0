// Start-up: the automatic-save name, the command line, the help text and the
// failure handling.
#include <gtest/gtest.h>

#include "analysis/striking_judgments.h"
#include "app/startup.h"
#include "files/tanvo_file.h"
#include "fake/test_program.h"
#include "tnv_test_util.h"

namespace tanvo::test {
namespace {

// Without a settings file start-up searches the COM ports, and the fake
// platform lists none: that search's one message is not what these tests check.
void Load(TestProgram& t, const std::string& commandLine)
{
    Form_Load(t.p(), commandLine);
    auto& m = t.platform.messages;
    if (!m.empty() && m.front().text == "No COM ports found.") m.erase(m.begin());
}

std::string Save(const TestProgram& t, int n) { return t.folder.File("Tanvo_26_12_27_" + std::to_string(n) + ".tnv"); }

TEST(Startup, AutoSaveNameIsTheFirstFreeNumberOfTheDay)
{
    struct Case {
        std::vector<int> present;
        int expected;
    };
    for (const Case& c : {Case{{}, 1}, Case{{1, 2, 3}, 4}, Case{{1, 3}, 2}, Case{{2}, 1}}) {
        TestProgram t;
        for (int n : c.present) WriteBytes(Save(t, n), {});
        Load(t, "");
        EXPECT_EQ(t.p().DataFileName, Save(t, c.expected));
        EXPECT_EQ(t.p().FileSeq, c.expected - 1);
    }
}

TEST(Startup, BuildsTheMainWindow)
{
    TestProgram t;
    Load(t, "");
    Program& p = t.p();
    EXPECT_EQ(p.Form1.Caption(), "Tanvo4_6");
    EXPECT_TRUE(p.Form1.Visible());
    EXPECT_TRUE(p.Form1.Picture1.Visible());
    EXPECT_EQ(p.Form1.Picture1.ScaleWidth(), 4000);
    EXPECT_EQ(p.Form1.Top(), 1);
    EXPECT_EQ(p.Form1.Height(), t.platform.screenHeightTwips - 500);
    EXPECT_EQ(p.Form1.Picture1.Height(), p.Form1.Height() - 1400);
    EXPECT_EQ(p.RowHeight, 18);  // the fake platform's text height at 12 points
    EXPECT_EQ(p.RowsOnScreen, static_cast<int>(p.Form1.Picture1.Height() / 15.0 + 0.5) / 18 - 1);
    EXPECT_EQ(p.Form1.VScroll.LargeChange(), 20);
    EXPECT_EQ(p.SetMethodDialog.cmbNoOfChBells.Items(),
              (std::vector<std::string>{"4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(t.platform.timerPeriod, 1);
    EXPECT_TRUE(t.platform.soundControl->initialized);
    ASSERT_EQ(t.platform.soundControl->sounds.size(), 24u);
    EXPECT_EQ(t.platform.soundControl->sounds[0], t.folder.File("dong1.wav"));
    EXPECT_EQ(p.HandSounds(12), 23);
    EXPECT_EQ(p.BackSounds(12), 24);
    // No printer is installed: that step is skipped and start-up goes on.
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST(Startup, HelpText)
{
    EXPECT_EQ(HelpText(),
              "Mouse clicks -\r\nClk: toggle line\r\nDbl-Clk: toggle all\r\nSh-Clk: corrected\r\nR-Clk: Ring!\r\n"
              "Sh-R-Clk: Edit\r\nCtrl-Clk: Insert call\r\n\r\nKeyboard -\r\n#bell: toggle line\r\nA: toggle All lines\r\n"
              "S: Shading\r\nAlt-#bell: bell stats\r\nCtrl-S: touch Stats\r\nCtrl-M: find Method");
}

TEST(Startup, CommandLineFileIsOpenedWithOrWithoutQuotes)
{
    for (bool quoted : {false, true}) {
        TestProgram t;
        const std::string path = t.folder.File("my touch.tnv");
        WriteBytes(path, TnvBytes(6, Rounds(6, 4)));
        Load(t, quoted ? "\"" + path + "\"" : path);
        ASSERT_FALSE(t.platform.messages.empty());
        EXPECT_EQ(t.platform.messages[0].text, "4 rows of data read from disk");
        EXPECT_EQ(t.p().Form1.Caption(), "Tanvo4_6       " + path);
        EXPECT_FALSE(t.p().CommandLineOpen);
        EXPECT_TRUE(t.platform.fileRequests.empty());
    }
}

TEST(Startup, QuoteAtOneEndOnlyIsUsedUnchanged)
{
    TestProgram t;
    const std::string text = "\"" + t.folder.File("a.tnv");
    WriteBytes(t.folder.File("a.tnv"), TnvBytes(6, Rounds(6, 4)));
    Load(t, text);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Cannot find " + text);
}

// The desktop starts the program with the folder it was registered from
// before the file; anything else is the command line as it stands.
TEST(Startup, ProgramArgumentsMayNameTheFolderFirst)
{
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> folder;
        std::string commandLine;
    };
    for (const Case& c : {Case{{}, std::nullopt, ""}, Case{{"/t/a touch.tnv"}, std::nullopt, "/t/a touch.tnv"},
                          Case{{"my", "touch.tnv"}, std::nullopt, "my touch.tnv"},
                          Case{{"--program-folder", "/r/my Tanvo", "/t/x.tnv"}, "/r/my Tanvo", "/t/x.tnv"},
                          Case{{"--program-folder", "/r/Tanvo"}, "/r/Tanvo", ""},
                          // Not the option: no folder after it, or not first.
                          Case{{"--program-folder"}, std::nullopt, "--program-folder"},
                          Case{{"x.tnv", "--program-folder", "/r"}, std::nullopt, "x.tnv --program-folder /r"},
                          Case{{"--program-folder", "", "x.tnv"}, std::nullopt, "x.tnv"}}) {
        const ProgramArguments read = ReadProgramArguments(c.args);
        EXPECT_EQ(read.folder, c.folder) << c.commandLine;
        EXPECT_EQ(read.commandLine, c.commandLine);
    }
}

TEST(Startup, NoSoundDeviceUnticksBellSounds)
{
    TestProgram t;
    static_cast<FakeSoundControl*>(t.p().ESound1.get())->noDevice = true;
    t.p().SettingsDialog.chkSounds.SetValue(1);
    Load(t, "");
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Cannot play sounds on this device.");
    EXPECT_EQ(t.platform.messages[0].title, "");
    EXPECT_EQ(t.p().SettingsDialog.chkSounds.Value(), 0);
    EXPECT_FALSE(t.p().SettingsDialog.chkSounds.Enabled());
}

// A first start without sensors: no settings file and no port found, or one
// that does not open, or a damaged settings file. The dialog's values are in
// force all the same, the COM box shows no control's name, and the bundled
// example is fitted and judged without an error.
TEST(Startup, SettingsInForceAreTheDialogsWhateverStartUpMeets)
{
    struct Case {
        const char* name;
        std::vector<std::string> ports;  // the ports listed; none of them opens
        const char* settingsFile;        // nullptr: none
    };
    for (const Case& c : {Case{"no port", {}, nullptr}, Case{"a port that does not open", {"/dev/ttyS0"}, nullptr},
                          Case{"damaged settings file", {}, "COM1 0.4"}}) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        Program& p = t.p();
        t.platform.serialPortNames = c.ports;
        t.serial().openable = {"none"};
        if (c.settingsFile) WriteBytes(p.paths.SettingsFile(), std::vector<uint8_t>(c.settingsFile, c.settingsFile + 8));
        Form_Load(p, "");
        EXPECT_EQ(p.Alpha, 0.4f);
        EXPECT_EQ(p.Beta, 0.1f);
        EXPECT_EQ(p.FaultThreshold, 50);
        EXPECT_EQ(p.TimeOutMs, 2000);
        EXPECT_EQ(p.SettingsDialog.cmbCOMport.Text(), "");

        t.platform.messages.clear();
        p.DataFileName = std::string(TANVO_EXAMPLES) + "/example.tnv";
        p.CommandLineOpen = true;
        mnuOpenT_Click(p);
        t.platform.onModal["StatsDialog"] = [&p](forms::Form&) { p.StatsDialog.OKButton.Press(); };
        mnuSJ_Click(p);
        ASSERT_EQ(t.platform.messages.size(), 1u) << t.platform.MessageTexts().back();
        EXPECT_TRUE(p.FormStats.Visible());
    }
}

// The Hawkear filter chosen after start-up met a damaged settings file fits
// as it does after a sound start.
TEST(Startup, TheHawkearFilterFitsAfterADamagedSettingsFile)
{
    std::vector<FittedPosition> fits[2];
    for (int damaged = 0; damaged < 2; ++damaged) {
        TestProgram t;
        Program& p = t.p();
        if (damaged) WriteBytes(p.paths.SettingsFile(), {'C', 'O', 'M', '1', ' ', '0', '.', '4'});
        Load(t, "");
        if (damaged) {
            ASSERT_EQ(t.platform.messages.size(), 1u);
            EXPECT_EQ(t.platform.messages[0].text.rfind("Error on loading: ", 0), 0u);
        }
        p.SettingsDialog.optKF.SetValue(true);
        p.DataFileName = std::string(TANVO_EXAMPLES) + "/example.tnv";
        p.CommandLineOpen = true;
        mnuOpenT_Click(p);
        ASSERT_GT(p.NoOfRows, 200);
        for (long r = 1; r <= p.NoOfRows; ++r)
            for (int q = 1; q <= p.NoOfBells; ++q) fits[damaged].push_back(p.FittedPositions(r, q));
    }
    ASSERT_EQ(fits[1].size(), fits[0].size());
    for (size_t i = 0; i < fits[0].size(); ++i) ASSERT_EQ(fits[1][i], fits[0][i]) << "blow " << i;
}

TEST(Startup, UnloadClosesThePortAndEnds)
{
    TestProgram t;
    Load(t, "");
    t.serial().SetPortName("COM1");
    t.serial().Open();
    t.p().Form1.UserClose();
    EXPECT_FALSE(t.serial().IsOpen());
    EXPECT_TRUE(t.platform.quitCalled);
    EXPECT_EQ(t.platform.timerPeriod, 0);
}

}  // namespace
}  // namespace tanvo::test
