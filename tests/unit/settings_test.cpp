/*
 * Tests the settings file and the settings dialog: what is saved, how a file is read back, and
 * what the OK, Cancel, menu and tick-box handlers do with good and bad values. Each test builds
 * its own TestProgram, whose p() holds the forms, paths and applied values, while its platform
 * records message boxes and shown forms. An onModal callback plays the user while a dialog is
 * open. Reading a good file fills the controls, runs the tick handlers and then applies the values
 * as OK does, so a test can check controls, Program values and the serial port after one call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/startup.h"
#include "core/errors.h"
#include "fake/test_program.h"
#include "file_size_limit.h"

namespace tanvo {
namespace {

using test::TestProgram;
namespace fs = std::filesystem;

// The 25 tokens of a settings file saved with untouched controls and port COM1. Tests change a
// token by its 0-based index: 0 is the port, 1 to 5 the numeric fields, 6 the AB or KF choice, 7
// to 12 the tick boxes, 13 to 24 the bell delays. The order must match what the save writes, since
// the first test compares the whole line.
std::vector<std::string> DefaultTokens()
{
    std::vector<std::string> tokens = {"COM1", "0.4",   "0.1", "50",  "2",   "10",   "AB",
                                       "HIDEGRAPHICS", "NORM", "QUIET", "IMMED", "NON", "OTHER"};
    // Bell i has its delay at index 12 + i, so bell 3, the one with 391, is at index 15 and bell
    // 12 at index 24.
    for (int i = 1; i <= 12; ++i) tokens.push_back(i == 3 ? "391" : "346");
    return tokens;
}

std::string Line(const std::vector<std::string>& tokens)
{
    std::string line;
    // The last token gets its blank as well; the reader takes a line without that blank as
    // incomplete.
    for (const auto& token : tokens) line += token + " ";
    return line + "\r\n";
}

// Binary mode keeps "\r\n" as the two bytes given on every platform. The unnamed stream is closed
// at the end of the statement, so the content is on disk before the caller reads it.
void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Returns the bytes unchanged, line end included. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The order of a directory_iterator is unspecified, so a comparison with a list is only dependable
// for a folder of one entry, as in the tests here.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// ------------------------------------------------------------ the file

TEST(SettingsFile, SaveWritesTheDefaultsTokenByToken)
{
    TestProgram t;
    Program& p = t.p();
    // The port box starts empty, unlike the other controls, so it needs a text for the line to
    // equal the default tokens.
    p.SettingsDialog.cmbCOMport.SetText("COM1");
    cmdSaveSettings_Click(p);
    EXPECT_EQ(ReadFile(p.paths.SettingsFile()), Line(DefaultTokens()));
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Tanvo settings have been saved");
    EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
    // The settings file must be the only entry: a temporary file left by the save would show up
    // here.
    EXPECT_EQ(FolderEntries(p.paths.folder), std::vector<std::string>{"Tanvo.ini"});
}

TEST(SettingsFile, SavedSettingsReadBackIntoTheControls)
{
    // Values other than the defaults are saved from one program and read into a second one, so
    // whatever the second shows can only have come through the file.
    TestProgram a;
    auto& d = a.p().SettingsDialog;
    d.cmbCOMport.SetText("/dev/ttyUSB0");
    d.txtAlpha.SetText("0.25");
    d.txtBeta.SetText("0.05");
    d.txtErrorThresh.SetText("35");
    d.txtTimeOut.SetText("3.5");
    d.txtBellsInTower.SetText("8");
    d.optKF.SetValue(true);
    d.chkMBI.SetTicked(true);
    for (forms::CheckBox* box : {&d.chkShowGraphics, &d.chkBold, &d.chkSounds, &d.chkDelay, &d.chkTanvoMBI})
        box->SetTicked(true);
    // A different interval for each bell, 100 to 1200, makes a swapped or shifted delay visible.
    for (int i = 1; i <= 12; ++i) a.p().Form1.Timer1(i).SetInterval(100 * i);
    cmdSaveSettings_Click(a.p());

    TestProgram b;
    Program& p = b.p();
    // Without options copy_file raises an error if the target exists, so this relies on the second
    // program starting without a settings file.
    fs::copy_file(a.p().paths.SettingsFile(), p.paths.SettingsFile());
    ReadSettingsFile(p);
    auto& e = p.SettingsDialog;
    EXPECT_EQ(e.cmbCOMport.Text(), "/dev/ttyUSB0");
    EXPECT_EQ(e.txtAlpha.Text(), "0.25");
    EXPECT_EQ(e.txtBeta.Text(), "0.05");
    EXPECT_EQ(e.txtErrorThresh.Text(), "35");
    EXPECT_EQ(e.txtTimeOut.Text(), "3.5");
    EXPECT_EQ(e.txtBellsInTower.Text(), "8");
    EXPECT_FALSE(e.optAB.Value());
    EXPECT_TRUE(e.optKF.Value());
    for (forms::CheckBox* box : {&e.chkShowGraphics, &e.chkBold, &e.chkSounds, &e.chkDelay, &e.chkMBI, &e.chkTanvoMBI})
        EXPECT_TRUE(box->Ticked()) << box->Name();
    // This box is enabled only through the handler of chkMBI, so the check shows that reading ran
    // that handler and did not just set the ticks.
    EXPECT_TRUE(e.chkTanvoMBI.Enabled());
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(p.Form1.Timer1(i).Interval(), 100 * i);

    // The ticked boxes ran their handlers, and OK applied the settings.
    EXPECT_EQ(p.Form1.Picture1.DrawWidth(), 2);
    EXPECT_NE(std::find(b.platform.formsShown.begin(), b.platform.formsShown.end(), "SoundDialog"),
              b.platform.formsShown.end());
    // From here on the values are those the program works with, not the control texts. The
    // time-out is typed in seconds and kept in milliseconds: "3.5" becomes 3500.
    EXPECT_FLOAT_EQ(p.Alpha, 0.25f);
    EXPECT_FLOAT_EQ(p.Beta, 0.05f);
    EXPECT_EQ(p.FaultThreshold, 35);
    EXPECT_EQ(p.TimeOutMs, 3500);
    EXPECT_TRUE(b.serial().IsOpen());
    EXPECT_EQ(b.serial().PortName(), "/dev/ttyUSB0");
    EXPECT_TRUE(b.platform.messages.empty());
}

struct TokenCase {
    const char* name;
    size_t index;  // 0-based token
    const char* token;
    bool selected;  // optAB selected, or chkBold ticked
};

class SettingsFileTokens : public ::testing::TestWithParam<TokenCase> {};

// Puts one changed token into an otherwise default line. The whole token has to match: "ab"
// selects AB, but "Ab1" does not and leaves KF selected, just as "BOLDX" leaves the bold box
// unticked.
TEST_P(SettingsFileTokens, AreComparedIgnoringCase)
{
    const TokenCase& c = GetParam();
    TestProgram t;
    Program& p = t.p();
    auto tokens = DefaultTokens();
    tokens[c.index] = c.token;
    if (c.index == 6) p.SettingsDialog.optKF.SetValue(!c.selected);  // start from the other option
    WriteFile(p.paths.SettingsFile(), Line(tokens));
    ReadSettingsFile(p);
    if (c.index == 6) {
        EXPECT_EQ(p.SettingsDialog.optAB.Value(), c.selected);
        EXPECT_EQ(p.SettingsDialog.optKF.Value(), !c.selected);
    } else {
        EXPECT_EQ(p.SettingsDialog.chkBold.Ticked(), c.selected);
        // The line width is set by the bold box's handler, so it must follow the tick: 2 when
        // bold, otherwise 1.
        EXPECT_EQ(p.Form1.Picture1.DrawWidth(), c.selected ? 2 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileTokens,
                         ::testing::Values(TokenCase{"ab", 6, "ab", true}, TokenCase{"Ab1", 6, "Ab1", false},
                                           TokenCase{"KA", 6, "KA", false}, TokenCase{"bold", 8, "bold", true},
                                           TokenCase{"BOLDX", 8, "BOLDX", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Text after the number is dropped and text without a number counts as 0. "300.5ms" gives 300 and
// not 301, which fits a half going to the even neighbour; the untouched bell 3 keeps 391.
TEST(SettingsFile, DelaysAreReadByTheirLeadingNumberRounded)
{
    TestProgram t;
    Program& p = t.p();
    auto tokens = DefaultTokens();
    tokens[13] = "300.5ms";
    tokens[14] = "x";
    WriteFile(p.paths.SettingsFile(), Line(tokens));
    ReadSettingsFile(p);
    EXPECT_EQ(p.Form1.Timer1(1).Interval(), 300);
    EXPECT_EQ(p.Form1.Timer1(2).Interval(), 0);
    EXPECT_EQ(p.Form1.Timer1(3).Interval(), 391);
}

// One faulty file and the error it must raise. The description holds only the end of the text,
// because the path before it differs from one test program to the next.
struct BadFileCase {
    const char* name;
    std::string content;
    int32_t number;
    std::string description;  // after the path
};

// A default line with one token replaced, so that the token is the only possible cause of an
// error. Index 16, for example, is the delay of bell 4.
std::string WithToken(size_t index, const std::string& token)
{
    auto tokens = DefaultTokens();
    tokens[index] = token;
    return Line(tokens);
}

class SettingsFileBad : public ::testing::TestWithParam<BadFileCase> {};

// A file is checked to its end before a control changes. A bad delay for bell 12, the very last
// token, must still leave the port text empty, although the line begins with a valid "COM1".
TEST_P(SettingsFileBad, RaisesBeforeTouchingAnyControl)
{
    const BadFileCase& c = GetParam();
    TestProgram t;
    Program& p = t.p();
    const std::string path = p.paths.SettingsFile();
    WriteFile(path, c.content);
    try {
        ReadSettingsFile(p);
        // FAIL leaves the test at once, so the control checks below run only after the expected
        // error was caught.
        FAIL() << "no error raised";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), c.number);
        EXPECT_EQ(e.Description(), "Settings file " + path + c.description);
    }
    auto& d = p.SettingsDialog;
    EXPECT_EQ(d.cmbCOMport.Text(), "");
    EXPECT_EQ(d.txtAlpha.Text(), "0.4");
    EXPECT_FALSE(d.chkBold.Ticked());
    EXPECT_FALSE(d.chkSounds.Ticked());
    EXPECT_EQ(p.Form1.Timer1(1).Interval(), 346);
    // A closed port and no shown forms mean that neither the OK step nor a tick handler ran before
    // the error.
    EXPECT_FALSE(t.serial().IsOpen());
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_TRUE(t.platform.formsShown.empty());
}

// The case without the final blank needs both the text and its length, hence a named string.
// Cutting 3 characters removes " \r\n", and adding "\r\n" again leaves the last "346" directly
// before the line end.
const std::string kDefaultLine = Line(DefaultTokens());

// Only a file of no bytes counts as empty; a lone line feed is already incomplete. Delays are
// named by bell, not by token: index 24 is reported as bell 12. "1e999" is beyond the range of a
// double and must be refused like any other impossible delay, with its text quoted as it stands in
// the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileBad,
    ::testing::Values(
        BadFileCase{"empty", "", core::errInputPastEnd, " is empty"},
        BadFileCase{"one_character", "\n", core::errInputPastEnd, " is incomplete"},
        BadFileCase{"short", "COM1 0.4 0.1 50 2 10 AB SOUND \r\n", core::errInputPastEnd, " is incomplete"},
        BadFileCase{"last_token_without_blank", kDefaultLine.substr(0, kDefaultLine.size() - 3) + "\r\n",
                    core::errInputPastEnd, " is incomplete"},
        BadFileCase{"not_settings", "<html>\n<body>hello</body>\n</html>\n", core::errInputPastEnd, " is incomplete"},
        BadFileCase{"delay_too_long", WithToken(16, "70000"), core::errInvalidProperty,
                    " has an impossible delay for bell 4: \"70000\""},
        BadFileCase{"delay_negative", WithToken(24, "-5"), core::errInvalidProperty,
                    " has an impossible delay for bell 12: \"-5\""},
        BadFileCase{"delay_beyond_any_number", WithToken(13, "1e999"), core::errInvalidProperty,
                    " has an impossible delay for bell 1: \"1e999\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Form_Load turns the error raised by the reader into a message with its number and text instead
// of letting it escape. The picture stays hidden because start-up ends there.
TEST(SettingsFile, ShortFileEndsStartUpWithItsMessage)
{
    TestProgram t;
    Program& p = t.p();
    WriteFile(p.paths.SettingsFile(), "COM1 0.4 \r\n");
    Form_Load(p, "");
    // The last message is the one checked, so the list must not be empty before back() is called.
    ASSERT_FALSE(t.platform.messages.empty());
    EXPECT_EQ(t.platform.messages.back().text,
              "Error on loading: 62: Settings file " + p.paths.SettingsFile() + " is incomplete");
    EXPECT_EQ(t.platform.messages.back().title, "");
    EXPECT_FALSE(p.Form1.Picture1.Visible());
}

TEST(SettingsFile, UnreadableFileRaises)
{
    TestProgram t;
    Program& p = t.p();
    // A folder with the settings file's name exists but cannot be read as a file, which forces a
    // read error without depending on access rights.
    fs::create_directory(p.paths.SettingsFile());
    EXPECT_THROW(ReadSettingsFile(p), core::RuntimeError);
    EXPECT_EQ(p.SettingsDialog.txtAlpha.Text(), "0.4");
}

// A write that fails part-way (the file-size limit stops it) leaves the old
// settings file whole, and no temporary file behind.
TEST(SettingsFile, FailedSaveKeepsTheOldFile)
{
    TestProgram t;
    Program& p = t.p();
    const std::string old = Line(DefaultTokens());
    WriteFile(p.paths.SettingsFile(), old);
    // The new line has to differ from the old one; otherwise the comparison with the old content
    // would also pass if the file had been replaced.
    p.SettingsDialog.cmbCOMport.SetText("COM2");

    {
        // The first six tokens with their blanks already take 21 bytes, so a limit of 20 stops the
        // write part-way. The inner block ends the limit's lifetime before the checks.
        test::FileSizeLimit limit(20);
        // If the limit did not hold, the save would succeed and the checks below would fail for a
        // misleading reason.
        ASSERT_TRUE(limit.InForce());
        cmdSaveSettings_Click(p);
    }

    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text,
              "Problem saving settings: Path/File access error: " + p.paths.SettingsFile() + " (File too large)");
    EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
    EXPECT_EQ(ReadFile(p.paths.SettingsFile()), old);
    EXPECT_EQ(FolderEntries(p.paths.folder), std::vector<std::string>{"Tanvo.ini"});
}

TEST(SettingsFile, SaveIntoAMissingFolderEndsInItsMessage)
{
    TestProgram t;
    Program& p = t.p();
    // SettingsFile() follows the folder set here, so both the save and the expected message use a
    // path whose folder was never created.
    p.paths.folder = t.folder.File("missing");
    cmdSaveSettings_Click(p);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Problem saving settings: Path not found: " + p.paths.SettingsFile());
}

// ------------------------------------------------------------ the dialog

TEST(SettingsDialog, OkCopiesTheFourValues)
{
    struct Case {
        const char *alpha, *beta, *threshold, *timeOut;
        float a, b;
        int faultThreshold, timeOutMs;
    };
    for (const Case& c : {Case{"0.25abc", "0.1", "50.5", "2.5", 0.25f, 0.1f, 50, 2500},
                          Case{"x", ".5", "51.5", "0.5", 0.0f, 0.5f, 52, 500}}) {
        TestProgram t;
        Program& p = t.p();
        auto& d = p.SettingsDialog;
        d.cmbCOMport.SetText("COM1");
        d.txtAlpha.SetText(c.alpha);
        d.txtBeta.SetText(c.beta);
        d.txtErrorThresh.SetText(c.threshold);
        d.txtTimeOut.SetText(c.timeOut);
        // Calling the handler directly passes by the field validators. That is why a time-out of
        // "0.5", below the 1 that its validator's message asks for, arrives here as 500 ms.
        OKButton_Click(p);
        EXPECT_FLOAT_EQ(p.Alpha, c.a);
        EXPECT_FLOAT_EQ(p.Beta, c.b);
        EXPECT_EQ(p.FaultThreshold, c.faultThreshold);
        EXPECT_EQ(p.TimeOutMs, c.timeOutMs);
    }
}

// Two OK clicks count two opens, the second on the new port. "COM12" checks that the port is taken
// from the whole text and not from a single digit.
TEST(SettingsDialog, OkReopensThePortByItsText)
{
    TestProgram t;
    Program& p = t.p();
    p.SettingsDialog.cmbCOMport.SetText("COM1");
    OKButton_Click(p);
    ASSERT_TRUE(t.serial().IsOpen());
    p.SettingsDialog.cmbCOMport.SetText("COM12");
    OKButton_Click(p);
    EXPECT_TRUE(t.serial().IsOpen());
    EXPECT_EQ(t.serial().PortName(), "COM12");
    EXPECT_EQ(t.serial().opens, 2);
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST(SettingsDialog, OkWithoutAPortSaysSoAndLeavesItClosed)
{
    TestProgram t;
    Program& p = t.p();
    // The port is opened first, so that the closed port at the end proves that OK with an empty
    // text closes one already in use.
    p.SettingsDialog.cmbCOMport.SetText("COM1");
    OKButton_Click(p);
    p.SettingsDialog.cmbCOMport.SetText("");
    p.SettingsDialog.txtAlpha.SetText("0.3");
    // Starts as true so that the later false can only come from the callback, which presses OK
    // while the dialog is open.
    bool shownAfter = true;
    t.platform.onModal["SettingsDialog"] = [&](forms::Form& f) {
        p.SettingsDialog.OKButton.Press();
        shownAfter = f.Visible();
    };
    p.SettingsDialog.Show(true);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Tanvo requires a COM port to detect bells striking");
    EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
    EXPECT_FALSE(t.serial().IsOpen());
    EXPECT_FALSE(shownAfter);
    // A missing port does not stop the rest: alpha is still applied and the dialog closes.
    EXPECT_FLOAT_EQ(p.Alpha, 0.3f);
}

// An error in the OK handler becomes one message and leaves the dialog open for another try. The
// port is dealt with before the numbers: a bad port name leaves the port closed, whereas a bad
// number leaves COM1 open.
TEST(SettingsDialog, OkErrorsEndInItsMessageAndTheDialogStays)
{
    struct Case {
        const char *port, *threshold, *message;
        bool portOpenAfter;
        // The defaults let a case name only the field that it spoils.
        const char* timeOut = "2";
        const char* alpha = "0.4";
    };
    // The numbers fail at different limits: 1e39 is too large for a float, 1e30 seconds for a
    // whole number of milliseconds, and 1e999 for a double.
    for (const Case& c : {Case{"COM7", "50", "Problem with Settings Dialog: Invalid port number", false},
                          Case{"COMx", "50", "Problem with Settings Dialog: Invalid port number", false},
                          Case{"COM1", "300", "Problem with Settings Dialog: Error Threshold \"300\" is out of range", true},
                          Case{"COM1", "50", "Problem with Settings Dialog: Time-out \"1e30\" is out of range", true, "1e30"},
                          Case{"COM1", "50", "Problem with Settings Dialog: Alpha \"1e39\" is out of range", true, "2", "1e39"},
                          Case{"COM1", "50", "Problem with Settings Dialog: Time-out \"1e999\" is out of range", true, "1e999"}}) {
        TestProgram t;
        Program& p = t.p();
        // Only COM1 can be opened, so "COM7" fails although its name is well formed, and with the
        // same message as "COMx".
        t.serial().openable = {"COM1"};
        p.SettingsDialog.cmbCOMport.SetText("COM1");
        OKButton_Click(p);
        ASSERT_TRUE(t.serial().IsOpen());

        p.SettingsDialog.cmbCOMport.SetText(c.port);
        p.SettingsDialog.txtErrorThresh.SetText(c.threshold);
        p.SettingsDialog.txtTimeOut.SetText(c.timeOut);
        p.SettingsDialog.txtAlpha.SetText(c.alpha);
        bool shownAfter = false;
        t.platform.onModal["SettingsDialog"] = [&](forms::Form& f) {
            p.SettingsDialog.OKButton.Press();
            shownAfter = f.Visible();
        };
        p.SettingsDialog.Show(true);
        ASSERT_EQ(t.platform.messages.size(), 1u) << c.port;
        EXPECT_EQ(t.platform.messages[0].text, c.message);
        EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
        EXPECT_TRUE(shownAfter) << c.port;
        EXPECT_EQ(t.serial().IsOpen(), c.portOpenAfter) << c.port;
    }
}

// The pointer to member lets one test body serve each text box; it is bound to a fresh dialog
// inside the test. Message and title are compared only when the value is refused.
struct ValidatorCase {
    const char* name;
    forms::TextBox SettingsDialogForm::*field;
    const char* text;
    bool accepted;
    const char* message;
    const char* title;
};

class SettingsValidators : public ::testing::TestWithParam<ValidatorCase> {};

TEST_P(SettingsValidators, RefuseOutOfRangeValuesAndKeepTheFocus)
{
    const ValidatorCase& c = GetParam();
    TestProgram t;
    Program& p = t.p();
    forms::TextBox& field = p.SettingsDialog.*c.field;
    field.SetText(c.text);
    EXPECT_EQ(field.RunValidate(), c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(t.platform.messages.empty());
    } else {
        ASSERT_EQ(t.platform.messages.size(), 1u);
        EXPECT_EQ(t.platform.messages[0].text, c.message);
        EXPECT_EQ(t.platform.messages[0].title, c.title);
        // A refused text stays as typed, so the user can correct it.
        EXPECT_EQ(field.Text(), c.text);
    }
}

constexpr const char* kAlphaMsg = "Please enter a value for alpha between 0 and 1";
constexpr const char* kBetaMsg = "Please enter a value for beta between 0 and 1";
constexpr const char* kThreshMsg = "Error Threshold should be set between 20 and 100ms";
constexpr const char* kTimeOutMsg = "Please enter a value for Time-out between 1 and 30";

// Both ends of a range are accepted: 20 and 100 pass for the threshold, 19 and 101 do not. Text
// without a number counts as 0, so "abc" passes for alpha, whose range includes 0, while an empty
// threshold is refused. "1e999" must give the ordinary range message and not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsValidators,
    ::testing::Values(
        ValidatorCase{"alpha_1", &SettingsDialogForm::txtAlpha, "1", true, kAlphaMsg, "Alpha problem"},
        ValidatorCase{"alpha_text_is_0", &SettingsDialogForm::txtAlpha, "abc", true, kAlphaMsg, "Alpha problem"},
        ValidatorCase{"alpha_1_01", &SettingsDialogForm::txtAlpha, "1.01", false, kAlphaMsg, "Alpha problem"},
        ValidatorCase{"alpha_negative", &SettingsDialogForm::txtAlpha, "-0.1", false, kAlphaMsg, "Alpha problem"},
        ValidatorCase{"beta_2", &SettingsDialogForm::txtBeta, "2", false, kBetaMsg, "Beta problem"},
        ValidatorCase{"beta_0", &SettingsDialogForm::txtBeta, "0", true, kBetaMsg, "Beta problem"},
        ValidatorCase{"threshold_20", &SettingsDialogForm::txtErrorThresh, "20", true, kThreshMsg,
                      "Error Threshold Problem"},
        ValidatorCase{"threshold_100", &SettingsDialogForm::txtErrorThresh, "100", true, kThreshMsg,
                      "Error Threshold Problem"},
        ValidatorCase{"threshold_19", &SettingsDialogForm::txtErrorThresh, "19", false, kThreshMsg,
                      "Error Threshold Problem"},
        ValidatorCase{"threshold_101", &SettingsDialogForm::txtErrorThresh, "101", false, kThreshMsg,
                      "Error Threshold Problem"},
        ValidatorCase{"threshold_empty", &SettingsDialogForm::txtErrorThresh, "", false, kThreshMsg,
                      "Error Threshold Problem"},
        ValidatorCase{"timeout_30", &SettingsDialogForm::txtTimeOut, "30", true, kTimeOutMsg, "Time-out problem"},
        ValidatorCase{"timeout_1", &SettingsDialogForm::txtTimeOut, "1", true, kTimeOutMsg, "Time-out problem"},
        ValidatorCase{"timeout_31", &SettingsDialogForm::txtTimeOut, "31", false, kTimeOutMsg, "Time-out problem"},
        ValidatorCase{"timeout_beyond_any_number", &SettingsDialogForm::txtTimeOut, "1e999", false, kTimeOutMsg,
                      "Time-out problem"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsDialog, RefusedFieldKeepsOkFromActing)
{
    TestProgram t;
    Program& p = t.p();
    auto& d = p.SettingsDialog;
    d.cmbCOMport.SetText("COM1");
    d.txtAlpha.SetText("5");
    // The field needs the focus, because pressing OK validates the field being left. The refusal
    // then stops the click, so neither alpha nor the port changes.
    d.txtAlpha.SetFocus();
    d.OKButton.Press();
    ASSERT_EQ(t.platform.MessageTexts(), std::vector<std::string>{kAlphaMsg});
    EXPECT_FLOAT_EQ(p.Alpha, 0.0f);
    EXPECT_FALSE(t.serial().IsOpen());
}

// Cancel does not restore the controls: the typed alpha stays in its box but is not applied, which
// takes OK. The bold box acts the moment it is ticked, so its line width of 2 outlasts Cancel.
TEST(SettingsDialog, CancelHidesAndKeepsWhatWasChanged)
{
    TestProgram t;
    Program& p = t.p();
    auto& d = p.SettingsDialog;
    t.platform.onModal["SettingsDialog"] = [&](forms::Form&) {
        d.txtAlpha.SetText("0.7");
        d.chkBold.SetTicked(true);
        d.CancelButton.Press();
    };
    mnuSettings_Click(p);
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(d.txtAlpha.Text(), "0.7");
    EXPECT_FLOAT_EQ(p.Alpha, 0.0f);
    EXPECT_EQ(p.Form1.Picture1.DrawWidth(), 2);
}

// Ticking chkMBI enables the other box and leaves its tick alone; unticking it both disables and
// clears that box.
TEST(SettingsDialog, MultiBellInterfaceBoxGovernsTheOwnBoxCheck)
{
    TestProgram t;
    Program& p = t.p();
    auto& d = p.SettingsDialog;
    d.chkTanvoMBI.SetTicked(true);
    d.chkMBI.SetTicked(true);
    EXPECT_TRUE(d.chkTanvoMBI.Enabled());
    EXPECT_TRUE(d.chkTanvoMBI.Ticked());
    d.chkMBI.SetTicked(false);
    EXPECT_FALSE(d.chkTanvoMBI.Enabled());
    EXPECT_FALSE(d.chkTanvoMBI.Ticked());
    d.chkMBI.SetTicked(true);
    EXPECT_TRUE(d.chkTanvoMBI.Enabled());
}

// With chkMBI unticked, the other box is ticked from code, a state the dialog must not show.
// Opening the dialog from the menu has to clear and disable it first, so the state is checked
// inside the callback, while the dialog is open.
TEST(SettingsDialog, SettingsMenuShowsTheDialogModally)
{
    struct Case {
        bool mbi;
        bool ownBoxAfter, ownBoxEnabled;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, true, true}}) {
        TestProgram t;
        Program& p = t.p();
        auto& d = p.SettingsDialog;
        d.chkMBI.SetTicked(c.mbi);
        d.chkTanvoMBI.SetTicked(true);
        bool shownModally = false;
        t.platform.onModal["SettingsDialog"] = [&](forms::Form& f) {
            shownModally = f.Modal();
            EXPECT_EQ(d.chkTanvoMBI.Ticked(), c.ownBoxAfter);
            EXPECT_EQ(d.chkTanvoMBI.Enabled(), c.ownBoxEnabled);
        };
        mnuSettings_Click(p);
        // Also proves that the callback ran; otherwise its own checks would have been skipped
        // unnoticed.
        EXPECT_TRUE(shownModally);
    }
}

TEST(SettingsDialog, TickingSoundsShowsTheSoundChoice)
{
    TestProgram t;
    Program& p = t.p();
    bool modal = false;
    t.platform.onModal["SoundDialog"] = [&](forms::Form&) { modal = true; };
    p.SettingsDialog.chkSounds.SetTicked(true);
    EXPECT_TRUE(modal);
    // Reset so that the second half can tell whether unticking opens the sound dialog again; the
    // list of shown forms must hold it just once.
    modal = false;
    p.SettingsDialog.chkSounds.SetTicked(false);
    EXPECT_FALSE(modal);
    EXPECT_EQ(t.platform.formsShown, std::vector<std::string>{"SoundDialog"});
}

// The box works at once in both directions, without OK being pressed.
TEST(SettingsDialog, BoldBoxSetsTheLineWidth)
{
    TestProgram t;
    Program& p = t.p();
    p.SettingsDialog.chkBold.SetTicked(true);
    EXPECT_EQ(p.Form1.Picture1.DrawWidth(), 2);
    p.SettingsDialog.chkBold.SetTicked(false);
    EXPECT_EQ(p.Form1.Picture1.DrawWidth(), 1);
}

}  // namespace
}  // namespace tanvo
