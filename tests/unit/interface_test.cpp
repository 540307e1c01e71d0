// The interface probes, the COM-port search and the sensor wait.
#include <gtest/gtest.h>

#include "data/ringing_data.h"
#include "recording/interface.h"
#include "recording/protocols.h"
#include "recording_support.h"

namespace tanvo::test {
namespace {

using forms::MsgResult;

constexpr uint8_t kOwnProbe = InterfaceBoxProtocol::kProbe;
constexpr uint8_t kOwnId = InterfaceBoxProtocol::kIdentification;

TEST(InterfaceProtocols, ProbeAndIdentificationBytesAreDistinctNonBells)
{
    // Were the probe and the identification equal, a line that merely echoed the probe would look
    // like the box.
    EXPECT_NE(kOwnProbe, kOwnId);
    EXPECT_NE(kOwnProbe, MbiProtocol::kProbe);
    EXPECT_NE(kOwnId, MbiProtocol::kProbe);
    // BellNumber gives 0 for a byte that is no bell, so none of these can be taken for a blow if
    // one turns up among the blows.
    for (uint8_t b : {kOwnProbe, kOwnId, MbiProtocol::kProbe}) EXPECT_EQ(BellNumber(static_cast<char>(b)), 0);
}

// --- The check before a recording -------------------------------------------

struct CheckCase {
    const char* name;
    bool portOpen;
    bool tanvoIFB;
    bool mbiTicked;
    Device device;
    std::optional<uint8_t> oddReply;
    std::vector<uint8_t> sent;  // probe bytes
    const char* message;        // nullptr: the check passes silently
};

class CheckInterfaceBoxTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckInterfaceBoxTest, PassesOrFailsAsTheInterfaceAnswers)
{
    const CheckCase& c = GetParam();
    InterfaceRig rig;
    Program& p = rig.p();
    rig.port->open = c.portOpen;
    rig.port->device = c.device;
    rig.port->oddReply = c.oddReply;
    rig.port->input = {'1', '2'};  // stale bytes are flushed
    p.TanvoIFB = c.tanvoIFB;
    p.SettingsDialog.chkMBI.SetTicked(c.mbiTicked);
    // Both start opposite to what a failed check must leave, so the failure has to enable the menu
    // and clear Recording itself, and a pass must leave Recording alone.
    p.Form1.mnuSettings.SetEnabled(false);
    p.Recording = true;

    CheckInterfaceBox(p);

    EXPECT_EQ(rig.port->output, c.sent);
    if (c.message) {
        ASSERT_EQ(rig.platform().messages.size(), 1u);
        EXPECT_EQ(rig.platform().messages[0].text, c.message);
        EXPECT_EQ(rig.platform().messages[0].title, "");
        EXPECT_FALSE(p.Recording);
        EXPECT_TRUE(p.Form1.mnuSettings.Enabled());
    } else {
        EXPECT_TRUE(rig.platform().messages.empty());
        EXPECT_TRUE(p.Recording);
        // This holds even for the case that sends no probe, so the flush does not depend on
        // probing.
        if (c.portOpen) {
            EXPECT_TRUE(rig.port->input.empty());
        }
    }
}

// TanvoIFB outranks the MBI tick: with both set, OwnBoxSilent sends only the box's probe. With
// neither, nothing is sent and a silent line passes. The names become test names, so they may hold
// no blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckInterfaceBoxTest,
    ::testing::Values(
        CheckCase{"PortClosed", false, false, true, Device::Mbi, {}, {},
                  "COM port for bell interface not open:\nUse Tools or Settings menu to initialise."},
        CheckCase{"MbiUnticked", true, false, false, Device::Silent, {}, {}, nullptr},
        CheckCase{"MbiAnswers", true, false, true, Device::Mbi, {}, {0xFD}, nullptr},
        CheckCase{"AnyReplyCounts", true, false, true, Device::Mbi, uint8_t{0x41}, {0xFD}, nullptr},
        CheckCase{"MbiSilent", true, false, true, Device::Silent, {}, {0xFD}, "Problem with interface box"},
        CheckCase{"OwnBoxAnswers", true, true, false, Device::OwnBox, {}, {kOwnProbe}, nullptr},
        CheckCase{"OwnBoxSilent", true, true, true, Device::Silent, {}, {kOwnProbe}, "Problem with Tanvo IFB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Probe, WaitsMoreThan50MsWithoutYieldingAndTakesOneByte)
{
    InterfaceRig rig;
    rig.port->replyDelayMs = 45;
    // Bytes are there at 48 ms but Probe returns only after more than 50, so the wait does not end
    // at the first byte.
    rig.port->At(rig.Now() + 48, {0x31, 0x32});
    // An unchanged count shows that the wait never let other events be handled between sending the
    // probe and reading its reply.
    int yields = rig.platform().doEventsCount;
    uint32_t sent = rig.Now();
    EXPECT_EQ(Probe(rig.p(), MbiProtocol::kProbe), 0x31);
    EXPECT_GT(rig.Now() - sent, 50u);
    EXPECT_EQ(rig.platform().doEventsCount, yields);
    EXPECT_EQ(rig.port->input.size(), 2u);  // the second byte and the late reply wait
}

TEST(Probe, ReplyAfterTheWaitCountsAsNone)
{
    InterfaceRig rig;
    // 80 ms is past Probe's wait. The result is empty rather than 0, so a silent port differs from
    // one that sent a zero byte.
    rig.port->replyDelayMs = 80;
    EXPECT_EQ(Probe(rig.p(), MbiProtocol::kProbe), std::nullopt);
}

// --- The COM-port search -----------------------------------------------------

struct SearchRig : InterfaceRig {
    // The first argument is what the system lists, the second which device sits at which port;
    // they are separate so that a port can be listed without a device or the reverse. The port
    // starts closed because the search opens each one itself.
    SearchRig(std::vector<std::string> names, std::vector<std::pair<std::string, Device>> on)
    {
        port->open = false;
        port->devices = std::move(on);
        platform().serialPortNames = std::move(names);
        // The base handler is saved and called after each byte is recorded; without that call the
        // device would never answer a probe. An entry is the port and the byte in decimal, so 0xFD
        // to COM2 reads COM2:253. The lambda holds this, so the rig must stay where it was built.
        port->onOutput = [this, base = port->onOutput](FakeSerialPort& s, uint8_t b) {
            probed.push_back(s.name + ":" + std::to_string(b));
            base(s, b);
        };
    }
    std::vector<std::string> probed;
};

TEST(CheckCOMPorts, FindsTheOnePortThatAnswers)
{
    SearchRig rig({"COM1", "COM2", "/dev/ttyUSB0"}, {{"COM1", Device::Silent}, {"COM2", Device::Mbi}, {"/dev/ttyUSB0", Device::Silent}});
    Program& p = rig.p();
    // The old entry and the flag set below must both be gone afterwards: the list is rebuilt, and
    // TanvoIFB is cleared as no box was found.
    p.SettingsDialog.cmbCOMport.AddItem("old");
    p.TanvoIFB = true;

    CheckCOMPorts(p);

    // The search goes on after COM2 has answered, so that a second answer can be noticed.
    EXPECT_EQ(rig.probed, (std::vector<std::string>{"COM1:253", "COM2:253", "/dev/ttyUSB0:253"}));
    EXPECT_EQ(rig.platform().MessageTexts(),
              (std::vector<std::string>{"Interface found on COM2", "Remember to check and save any new Settings"}));
    EXPECT_EQ(rig.platform().messages[0].title, "");
    EXPECT_EQ(rig.platform().messages[1].title, "Tanvo4_6");
    EXPECT_EQ(p.SettingsDialog.cmbCOMport.Items(), (std::vector<std::string>{"COM1", "COM2", "/dev/ttyUSB0"}));
    EXPECT_FALSE(p.TanvoIFB);
    EXPECT_EQ(p.Form1.lblWaiting.Caption(), "Checking COM ports...");
    // The settings' OK runs last and takes the port found from the list's text.
    EXPECT_EQ(p.SettingsDialog.cmbCOMport.Text(), "COM2");
}

TEST(CheckCOMPorts, NamesADevicePathAsItsTextShowsIt)
{
    SearchRig rig({"/dev/ttyUSB0"}, {{"/dev/ttyUSB0", Device::OwnBox}});
    // With the tick, a port that answers the MBI probe is probed again for the box; the box
    // answers both, hence two messages for one port.
    rig.p().SettingsDialog.chkTanvoMBI.SetTicked(true);
    CheckCOMPorts(rig.p());
    EXPECT_EQ(rig.platform().MessageTexts(),
              (std::vector<std::string>{"Interface found on /dev/ttyUSB0", "Tanvo interface box found on /dev/ttyUSB0",
                                        "Remember to check and save any new Settings"}));
    EXPECT_TRUE(rig.p().TanvoIFB);
    EXPECT_EQ(rig.p().SettingsDialog.cmbCOMport.Text(), "/dev/ttyUSB0");
}

TEST(CheckCOMPorts, SecondAnsweringPortIsDoubtedButStillProbedForTheBox)
{
    SearchRig rig({"COM1", "COM2"}, {{"COM1", Device::Mbi}, {"COM2", Device::OwnBox}});
    rig.p().SettingsDialog.chkTanvoMBI.SetTicked(true);
    CheckCOMPorts(rig.p());
    // COM2 also answers, so it gets the doubt message in place of "Interface found" and the first
    // port keeps the setting. The box probe still goes to both.
    EXPECT_EQ(rig.platform().MessageTexts(),
              (std::vector<std::string>{"Interface found on COM1", "Tanvo interface box NOT found on COM1",
                                        "Possible error in detecting real COM ports\nUse Windows Device Manager to check",
                                        "Tanvo interface box found on COM2", "Remember to check and save any new Settings"}));
    EXPECT_EQ(rig.p().SettingsDialog.cmbCOMport.Text(), "COM1");
    EXPECT_TRUE(rig.p().TanvoIFB);
}

TEST(CheckCOMPorts, PortAbove16IsListedButNotProbed)
{
    // COM17 is listed first, so COM16 being probed shows that the search passes over a port and
    // goes on, and that 16 itself is allowed.
    SearchRig rig({"COM17", "COM16"}, {{"COM16", Device::Mbi}});
    CheckCOMPorts(rig.p());
    EXPECT_EQ(rig.probed, (std::vector<std::string>{"COM16:253"}));
    EXPECT_EQ(rig.platform().MessageTexts()[0],
              "A COM port with value greater than COM16 has been found.\nTanvo cannot work with such devices.");
    EXPECT_EQ(rig.p().SettingsDialog.cmbCOMport.ListCount(), 2);
}

TEST(CheckCOMPorts, WrongReplyClosesThePortBeforeTheNext)
{
    SearchRig rig({"COM1", "COM2"}, {{"COM1", Device::Mbi}, {"COM2", Device::Mbi}});
    // Unlike the check before a recording, the search accepts only the reply it expects: 0x41
    // finds nothing, and the closing reminder is the first message.
    rig.port->oddReply = 0x41;
    CheckCOMPorts(rig.p());
    // Each probe opened its port afresh: an open left over would refuse the next.
    EXPECT_EQ(rig.probed, (std::vector<std::string>{"COM1:253", "COM2:253"}));
    EXPECT_FALSE(rig.port->open);
    EXPECT_EQ(rig.p().SettingsDialog.cmbCOMport.Text(), "");
    EXPECT_EQ(rig.platform().MessageTexts()[0], "Remember to check and save any new Settings");
}

TEST(CheckCOMPorts, ErrorsEndTheSearchAtOnce)
{
    {
        SearchRig rig({}, {});
        CheckCOMPorts(rig.p());
        EXPECT_EQ(rig.platform().MessageTexts(), (std::vector<std::string>{"No COM ports found."}));
    }
    {
        SearchRig rig({"COM1", "COM2"}, {{"COM2", Device::Mbi}});
        // COM1 cannot be opened. COM2 would answer, but the error ends the search before it is
        // tried, leaving one message.
        rig.port->openable = {"COM2"};
        CheckCOMPorts(rig.p());
        ASSERT_EQ(rig.platform().messages.size(), 1u);
        EXPECT_EQ(rig.platform().messages[0].text, "Problem with COM ports: Invalid port number");
        EXPECT_EQ(rig.platform().messages[0].title, "");
    }
    {
        SearchRig rig({"COM1"}, {{"COM1", Device::Mbi}});
        rig.port->failAt = rig.Now();
        CheckCOMPorts(rig.p());
        EXPECT_EQ(rig.platform().MessageTexts(), (std::vector<std::string>{
                                                     "Problem reading input from COM port\nPlease consult documentation re USB/RS232 adaptors"}));
    }
}

TEST(CheckComPortsCommand, ClosesThePortFirstAndEndsWithAnEmptyEntry)
{
    SearchRig rig({"COM2"}, {{"COM2", Device::Mbi}});
    // The command has to close this port before the search can open COM2 itself.
    rig.port->open = true;
    rig.p().Form1.mnuTestIface.Choose();
    EXPECT_EQ(rig.probed, (std::vector<std::string>{"COM2:253"}));
    // CheckCOMPorts alone leaves no empty entry; the command adds it.
    EXPECT_EQ(rig.p().SettingsDialog.cmbCOMport.Items(), (std::vector<std::string>{"COM2", ""}));
    EXPECT_TRUE(rig.p().Form1.Picture1.Visible());
    EXPECT_FALSE(rig.p().Form1.lblWaiting.Visible());
}

// --- The hidden box scan and the start-up probe ------------------------------

TEST(InitialiseInterfaceBox, ScanStopsAtTheBoxWithItsPortOpen)
{
    // The system's list is empty here: this scan goes by the ports that exist, and sends only the
    // box's probe. COM3 holds a box too but is never reached, since the scan stops at COM2 and
    // leaves that port open.
    SearchRig rig({}, {{"COM1", Device::Mbi}, {"COM2", Device::OwnBox}, {"COM3", Device::OwnBox}});
    rig.platform().existingPorts = {"COM1", "COM2", "COM3"};
    rig.p().Form1.mnuTestIFB.Choose();
    EXPECT_EQ(rig.probed, (std::vector<std::string>{"COM1:254", "COM2:254"}));
    EXPECT_EQ(rig.platform().MessageTexts(), (std::vector<std::string>{"COM port 1 found.", "COM port 2 found.",
                                                                        "Tanvo interface box found on COM2"}));
    EXPECT_TRUE(rig.port->open);
    EXPECT_EQ(rig.port->name, "COM2");
    EXPECT_TRUE(rig.p().TanvoIFB);
}

TEST(InitialiseInterfaceBox, OpenPortIsProbedInPlace)
{
    SearchRig rig({}, {{"COM3", Device::Mbi}});
    // An open port is probed where it is, without a scan, so COM3 needs no entry among the
    // existing ports.
    rig.port->open = true;
    rig.p().TanvoIFB = true;
    mnuTestIFB_Click(rig.p());
    EXPECT_EQ(rig.platform().MessageTexts(), (std::vector<std::string>{"Tanvo interface box not found"}));
    EXPECT_TRUE(rig.p().TanvoIFB) << "a probe without the identification changes nothing";
}

TEST(StartupProbe, ProbesTheMbiAlwaysAndTheBoxWhenTicked)
{
    {
        InterfaceRig rig;
        rig.port->open = false;
        StartupProbe(rig.p());
        EXPECT_EQ(rig.platform().MessageTexts(), (std::vector<std::string>{"COM port to bell interface not open"}));
    }
    {
        InterfaceRig rig;
        rig.port->device = Device::Mbi;
        // Here a failed box probe clears the flag, unlike the menu command's probe above, which
        // leaves it set.
        rig.p().TanvoIFB = true;
        rig.p().SettingsDialog.chkTanvoMBI.SetTicked(true);
        StartupProbe(rig.p());
        EXPECT_EQ(rig.port->output, (std::vector<uint8_t>{0xFD, kOwnProbe}));
        EXPECT_EQ(rig.platform().MessageTexts(),
                  (std::vector<std::string>{"Interface found on COM3", "Tanvo interface box NOT found on COM3"}));
        EXPECT_EQ(rig.platform().messages[0].title, "");
        EXPECT_EQ(rig.platform().messages[1].title, "Tanvo4_6");
        EXPECT_FALSE(rig.p().TanvoIFB);
    }
    {
        InterfaceRig rig;
        // A silent interface is passed over without a message at start-up, whereas a closed port
        // is reported.
        rig.port->device = Device::Silent;
        StartupProbe(rig.p());
        EXPECT_EQ(rig.port->output, (std::vector<uint8_t>{0xFD}));
        EXPECT_TRUE(rig.platform().messages.empty());
    }
}

}  // namespace
}  // namespace tanvo::test
