#include "serial_stream.h"

#include <memory>
#include <string>

#include "harness.h"
#include "recording/recording.h"
#include "recording/sensor_tests.h"
#include "unit/recording_support.h"

namespace tanvo::fuzz {

namespace {

// Lays the input's bytes out on the clock from `start`; gives the time of
// the last.
uint32_t Script(test::ScriptedPort& port, const uint8_t* data, size_t size, uint32_t start, uint32_t spacing)
{
    uint32_t at = start;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        if (byte == 0xFF && i + 1 < size) {
            const uint8_t next = data[++i];
            if (next != 0xFF) {
                at += 50u * next;
                continue;
            }
        }
        port.At(at, {byte});
        at += spacing;
    }
    return at;
}

}  // namespace

int FuzzSerialStream(const uint8_t* data, size_t size, Interface device)
{
    if (size == 0) return 0;
    const uint8_t play = data[0];
    Session s;
    Program& p = s.p();
    test::FakePlatform& platform = s.platform();

    auto owned = std::make_unique<test::ScriptedPort>(platform);
    test::ScriptedPort& port = *owned;
    p.MSComm1 = std::move(owned);
    port.name = "COM3";
    port.open = true;
    port.device = device == Interface::OwnBox ? test::Device::OwnBox : test::Device::Mbi;
    port.stamps = (play & 0x80) != 0;
    p.TanvoIFB = device == Interface::OwnBox;
    p.SettingsDialog.chkMBI.SetTicked(true);

    // The clock moves on at every reading and every yield, so waits end.
    platform.tick = 1;
    const uint32_t start = platform.now + 100;  // after the interface check's probe
    const uint32_t last = Script(port, data + 1, size - 1, start, 20u * (play & 0x0F));
    if (play & 0x10) port.failAt = last + 1;
    // Escape once every byte has come and been taken, and twice the
    // time-out has passed since: a wait for blows that never come
    // (continuous recording, the tests) ends there, a touch ends at its
    // time-out first. The clock runs 4 ms a yield: a poll every 4 ms, as a
    // busy window.
    uint32_t lastBusy = start;
    platform.onDoEvents = [&] {
        platform.now += 4;
        if (!port.Idle()) lastBusy = platform.now;
        else if (platform.now - lastBusy > 4000) p.Running = false;
    };
    // Questions ("renumber the bells?", "save this touch?") are answered Yes.
    platform.msgAnswers.assign(64, forms::MsgResult::Yes);

    const size_t messages = platform.messages.size();
    const int command = (play >> 5) & 3;
    switch (command) {
    case 0: mnuRecB_Click(p); break;
    case 1: mnuRecC_Click(p); break;
    case 2: mnuTestB_Click(p); break;
    case 3: mnuWait_Click(p); break;
    }
    Require(!p.RecTouch && !p.RecContinuous, "the recording did not end");
    Require(p.Form1.mnuFile.Enabled() && p.Form1.mnuTools.Enabled(), "the menus stayed locked");
    // Every blow the recording kept is in the rows, or a message says where
    // (of a touch long enough for its bell count to be taken). A recording
    // stopped before its first blow keeps nothing, by design: the rows it
    // cleared came from a file.
    const bool recorded = !p.DingArray(1).Empty() || command == 1;
    if (command < 2 && recorded && p.BlowCount >= 16)
        Require(CountBlows(p) >= p.BlowCount || platform.messages.size() > messages,
                std::to_string(p.BlowCount) + " blows recorded, " + std::to_string(CountBlows(p)) +
                    " in the rows, without a message");
    return 0;
}

}  // namespace tanvo::fuzz
