#include "serial_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "recording/recording.h"
#include "recording/sensor_tests.h"
#include "unit/recording_support.h"

namespace tanvo::fuzz {

namespace {

constexpr size_t kHeader = 4;

// Lays the input's bytes out on the clock from `start`; gives the time each
// arrives, and after them the time after the last.
std::vector<uint32_t> ScriptBytes(test::ScriptedPort& port, const uint8_t* data, size_t size, uint32_t start,
                                  uint32_t spacing)
{
    std::vector<uint32_t> times;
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
        times.push_back(at);
        at += spacing;
    }
    times.push_back(at);
    return times;
}

// A clean touch of rounds (see serial_stream.h); gives each blow's time as
// it was rung, and after them the time after the last byte.
std::vector<uint32_t> ScriptTouch(test::ScriptedPort& port, const uint8_t* data, size_t size, uint32_t start, int bells,
                                  bool ownBox)
{
    std::vector<uint32_t> times;
    if (size == 0) return {start};
    constexpr uint32_t kByteMs = 4;  // 2400 baud
    const int32_t counterStart = (data[0] & 0x10) ? InterfaceBoxProtocol::kCounterSpan - 1000 : 1000;
    uint32_t at = start;
    for (size_t i = 1; i < size; ++i) {
        at += 20u + 4u * data[i];
        const auto k = static_cast<int>(times.size());
        const auto bell = static_cast<uint8_t>("1234567890ET"[k % bells]);
        if (ownBox) {
            const int32_t c = (counterStart + static_cast<int32_t>(at - start)) % InterfaceBoxProtocol::kCounterSpan;
            const uint8_t message[4] = {bell, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                        static_cast<uint8_t>(c)};
            for (uint32_t b = 0; b < 4; ++b) port.At(at + b * kByteMs, {message[b]});
        } else {
            port.At(at, {bell});
        }
        times.push_back(at);
    }
    times.push_back(at + 4 * kByteMs);
    return times;
}

// The clean touches of the run, said when it ends.
struct CleanTally {
    long touches = 0;
    long sent = 0;
    long kept = 0;
    ~CleanTally()
    {
        if (touches > 0)
            std::fprintf(stderr, "serial stream: %ld clean touches, %ld blows sent, %ld kept\n", touches, sent, kept);
    }
};
CleanTally tally;

// The blows in the rows, in order of time.
std::vector<int32_t> RowTimes(const Program& p)
{
    std::vector<int32_t> times;
    for (long r = 1; r <= p.RingingData.UsedRows(); ++r) {
        const BlowRecord* row = p.RingingData.Row(r);
        for (int q = 0; q < kMaxPlaces; ++q)
            if (!row[q].Empty()) times.push_back(row[q].time);
    }
    std::sort(times.begin(), times.end());
    return times;
}

}  // namespace

int FuzzSerialStream(const uint8_t* data, size_t size, Interface device)
{
    if (size < kHeader) return 0;
    const uint8_t play = data[0];
    const uint32_t holdMs = 50u * (data[1] & 0x7F);
    const bool clean = (data[1] & 0x80) != 0;
    const size_t where = data[2] | size_t{data[3]} << 8;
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
    const int bells = 4 + (play & 0x0F) % 9;
    const std::vector<uint32_t> times =
        clean ? ScriptTouch(port, data + kHeader, size - kHeader, start, bells, device == Interface::OwnBox)
              : ScriptBytes(port, data + kHeader, size - kHeader, start, 20u * (play & 0x0F));
    const uint32_t last = times.back();
    if (play & 0x10) port.failAt = last + 1;
    const uint32_t holdAt = times[std::min(where, times.size() - 1)];
    bool held = false;
    // Escape once every byte has come and been taken, and twice the
    // time-out has passed since: a wait for blows that never come
    // (continuous recording, the tests) ends there, a touch ends at its
    // time-out first. The clock runs 4 ms a yield: a poll every 4 ms, as a
    // busy window; and once, the window is held up.
    uint32_t lastBusy = start;
    platform.onDoEvents = [&] {
        platform.now += 4;
        if (holdMs > 0 && !held && platform.now >= holdAt) {
            held = true;
            platform.now += holdMs;
            lastBusy = platform.now;
        }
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
    // A clean single touch long enough for its bell count keeps every blow,
    // whether the window was held up or the port went after it. On a port
    // that does not stamp, the own box's bytes take the time they were read:
    // a window held up between the bytes of a message makes them look apart,
    // so only the program's own port, which stamps, is held to it there.
    const auto sent = static_cast<int32_t>(times.size() - 1);
    const bool timed = port.stamps || device == Interface::MultiBell;
    if (clean && timed && command == 0 && sent >= 16 && sent >= 2 * bells) {
        const std::vector<int32_t> kept = RowTimes(p);
        ++tally.touches;
        tally.sent += sent;
        tally.kept += static_cast<long>(kept.size());
        Require(static_cast<int32_t>(kept.size()) == sent,
                std::to_string(sent) + " blows sent in a clean touch, " + std::to_string(kept.size()) + " in the rows");
        if (port.stamps)
            for (size_t i = 1; i < kept.size(); ++i)
                Require(kept[i] - kept[i - 1] == static_cast<int32_t>(times[i] - times[i - 1]),
                        "blow " + std::to_string(i + 1) + " of a clean touch came " +
                            std::to_string(times[i] - times[i - 1]) + " ms after the one before, but is kept " +
                            std::to_string(kept[i] - kept[i - 1]) + " ms after it");
    }
    return 0;
}

}  // namespace tanvo::fuzz
