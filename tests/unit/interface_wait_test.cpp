// The sensor wait: both protocols, the time-out, bad bytes, port failures
// and the bell sounds it starts.
#include <gtest/gtest.h>

#include "data/ringing_data.h"
#include "playback/bell_sounds.h"
#include "recording/interface.h"
#include "recording_support.h"

namespace tanvo::test {
namespace {

const char* const kReadProblem = "Problem reading input from COM port\nPlease consult documentation re USB/RS232 adaptors";

struct WaitRig : InterfaceRig {
    // The state of a recording under way before its first blow; with BlowSeen false the wait has
    // no time-out.
    WaitRig()
    {
        p().Running = true;
        p().Recording = true;
        p().BlowSeen = false;
    }
};

TEST(WaitSensorMbi, StampsEachBellWithTheClockWhenTaken)
{
    WaitRig rig;
    uint32_t t0 = rig.Now();
    rig.port->MbiBlow(t0 + 100, '3');
    rig.port->MbiBlow(t0 + 300, 'e');
    EXPECT_EQ(WaitSensor(rig.p()), 3);
    EXPECT_GE(rig.p().BlowTime, static_cast<int32_t>(t0 + 100));
    EXPECT_LT(rig.p().BlowTime, static_cast<int32_t>(t0 + 110));
    EXPECT_TRUE(rig.p().BlowSeen);
    EXPECT_EQ(WaitSensor(rig.p()), 11);
}

TEST(WaitSensorMbi, UsesThePortsArrivalStampWhenItHasOne)
{
    WaitRig rig;
    rig.port->stamps = true;
    uint32_t t0 = rig.Now();
    rig.port->MbiBlow(t0 + 10, '1');
    rig.port->MbiBlow(t0 + 12, '2');
    // Both bytes are already waiting at 500 ms. Stamped by the clock they would come out near 500;
    // by arrival they keep their 10 and 12.
    rig.platform().now = t0 + 500;  // the program was busy while both came
    EXPECT_EQ(WaitSensor(rig.p()), 1);
    EXPECT_EQ(rig.p().BlowTime, static_cast<int32_t>(t0 + 10));
    EXPECT_EQ(WaitSensor(rig.p()), 2);
    EXPECT_EQ(rig.p().BlowTime, static_cast<int32_t>(t0 + 12));
}

TEST(WaitSensorMbi, DropsBytesThatAreNoBell)
{
    WaitRig rig;
    // The call passes over all five bytes before '7' and returns only for the bell, so junk is not
    // reported as the 0 that ends a wait.
    rig.port->At(rig.Now() + 5, {0x00, 'A', 0xFF, 0xFD, '\r', '7'});
    EXPECT_EQ(WaitSensor(rig.p()), 7);
    EXPECT_TRUE(rig.port->input.empty());
    EXPECT_TRUE(rig.platform().messages.empty());
}

TEST(WaitSensorMbi, ManyWaitingBytesAreTakenOneByOne)
{
    WaitRig rig;
    // One call takes one byte however many wait; the single 6 at the end would come early or not
    // at all if bytes were skipped or lost.
    std::vector<uint8_t> flood(300, '5');
    flood.push_back('6');
    rig.port->At(rig.Now(), flood);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(WaitSensor(rig.p()), 5) << i;
    EXPECT_EQ(WaitSensor(rig.p()), 6);
    EXPECT_TRUE(rig.platform().messages.empty());
}

TEST(WaitSensorOwnBox, TimeComesFromTheMessage)
{
    WaitRig rig;
    rig.p().TanvoIFB = true;
    // The three bytes after the bell are a counter, high byte first, and BlowTime is that counter
    // rather than this machine's clock.
    rig.port->BoxBlow(rig.Now() + 20, 'T', 0xABCDEF);
    EXPECT_EQ(WaitSensor(rig.p()), 12);
    EXPECT_EQ(rig.p().BlowTime, 0xABCDEF);
}

// 1 to 5 bytes waiting: a message is taken only once it is whole, and bytes
// beyond it wait for the next call.
TEST(WaitSensorOwnBox, MessagesArriveInPieces)
{
    for (int first = 1; first <= 5; ++first) {
        SCOPED_TRACE(first);
        WaitRig rig;
        rig.p().TanvoIFB = true;
        // Two messages, with counters 0x010203 and 0x010300. The second is 253 later than the
        // first, so it continues it.
        const std::vector<uint8_t> stream = {'2', 0x01, 0x02, 0x03, '4', 0x01, 0x03, 0x00};
        uint32_t t0 = rig.Now();
        rig.port->At(t0 + 10, {stream.begin(), stream.begin() + first});
        rig.port->At(t0 + 40, {stream.begin() + first, stream.end()});
        EXPECT_EQ(WaitSensor(rig.p()), 2);
        EXPECT_EQ(rig.p().BlowTime, 0x010203);
        if (first < 4) {
            EXPECT_GE(rig.Now(), t0 + 40);
        }
        EXPECT_EQ(WaitSensor(rig.p()), 4);
        EXPECT_EQ(rig.p().BlowTime, 0x010300);
    }
}

// Bytes before a message that make none are dropped one by one until a
// message starts: the one whose counter the next continues, or at the end of
// what came, the last whole one.
TEST(WaitSensorOwnBox, BytesThatMakeNoMessageAreDroppedUntilOneStarts)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        std::vector<int32_t> times;
    };
    // In the first case '1', '2' and '3' could each start four bytes too, with counters such as
    // 0x323338, but nothing continues them; the last whole message, '8' with 0, 0, 9, is taken. In
    // the second, '5' would give 0x310001, which no message continues; '1' gives 256 and '2'
    // follows with 256 + 200 = 456.
    const Case cases[] = {
        {"a garbled message", {'X', '1', '2', '3', '8', 0, 0, 9}, {9}},
        {"a stray bell symbol", {'5', '1', 0, 1, 0, '2', 0, 1, 200}, {256, 456}},
        {"the tail of a message", {0x02, 0x03, '1', 0, 1, 0, '2', 0, 1, 200}, {256, 456}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaitRig rig;
        rig.p().TanvoIFB = true;
        rig.port->At(rig.Now() + 5, c.stream);
        std::vector<int32_t> times;
        for (size_t i = 0; i < c.times.size(); ++i) {
            // A wait that ended without a bell would leave the old BlowTime to be counted twice.
            ASSERT_NE(WaitSensor(rig.p()), 0);
            times.push_back(rig.p().BlowTime);
        }
        EXPECT_EQ(times, c.times);
        // Each message is four bytes and the rest must be dropped: 8 - 4 = 4, 9 - 8 = 1 and 10 - 8
        // = 2.
        EXPECT_EQ(rig.p().BoxStream.dropped, static_cast<int32_t>(c.stream.size() - 4 * c.times.size()));
    }
}

TEST(WaitSensorOwnBox, PartialMessageThatNeverCompletesIsDropped)
{
    WaitRig rig;
    rig.p().TanvoIFB = true;
    uint32_t t0 = rig.Now();
    // If these two bytes were kept, the next message's first two would complete them as bell 1
    // with counter 0x003500, and bell 5 would be lost. The 3 s gap causes no time-out, as no blow
    // has been seen.
    rig.port->At(t0 + 5, {'1', 0x00});
    rig.port->BoxBlow(t0 + 3000, '5', 77);
    EXPECT_EQ(WaitSensor(rig.p()), 5);
    EXPECT_EQ(rig.p().BlowTime, 77);
    EXPECT_FALSE(rig.ranAway);
}

TEST(WaitSensorOwnBox, EscapeEndsTheWaitForTheRestOfAMessage)
{
    WaitRig rig;
    rig.p().TanvoIFB = true;
    rig.port->At(rig.Now() + 5, {'1', 0x00});
    rig.escapeAt = rig.Now() + 200;
    EXPECT_EQ(WaitSensor(rig.p()), 0);
    EXPECT_LT(rig.Now(), rig.startTime + 1000);
}

TEST(WaitSensorTimeOut, EndsTheTouchOnlyAfterTheFirstBlow)
{
    WaitRig rig;
    // Set by hand in place of a first blow; from then on about 2 s of silence ends the touch by
    // clearing Recording.
    rig.p().BlowSeen = true;
    uint32_t start = rig.Now();
    EXPECT_EQ(WaitSensor(rig.p()), 0);
    EXPECT_FALSE(rig.p().Recording);
    EXPECT_GT(rig.Now() - start, 2000u);
    EXPECT_LT(rig.Now() - start, 2100u);

    WaitRig before;
    // Ten times the time-out passes with no blow, so it is the escape that ends this wait.
    before.escapeAt = before.Now() + 20000;
    EXPECT_EQ(WaitSensor(before.p()), 0);
    EXPECT_TRUE(before.p().Recording) << "no time-out before the first blow";
    EXPECT_GE(before.Now(), *before.escapeAt);
}

TEST(WaitSensorFailures, ClosedPortAndReadErrorReportAndStopThePolling)
{
    {
        WaitRig rig;
        rig.port->open = false;
        EXPECT_EQ(WaitSensor(rig.p()), 0);
        EXPECT_EQ(rig.platform().MessageTexts(),
                  (std::vector<std::string>{"No COM port open for bell interface.\nUse Settings menu to choose one."}));
        // WaitSensor also returns 0 on a time-out or escape, so this flag is what tells a failed
        // port from them.
        EXPECT_TRUE(rig.p().SensorWaitFailed);
    }
    {
        WaitRig rig;
        rig.port->failAt = rig.Now() + 50;
        EXPECT_EQ(WaitSensor(rig.p()), 0);
        EXPECT_EQ(rig.platform().MessageTexts(), (std::vector<std::string>{kReadProblem}));
        EXPECT_EQ(rig.platform().messages[0].title, "");
        EXPECT_TRUE(rig.p().Recording) << "a read error leaves Recording as it was";
        EXPECT_TRUE(rig.p().SensorWaitFailed);
    }
}

// --- Bell sounds -------------------------------------------------------------

struct SoundRig : WaitRig {
    SoundRig()
    {
        LoadSoundSet(p(), "dong");
        p().SettingsDialog.chkSounds.SetTicked(true);
        p().SettingsDialog.txtBellsInTower.SetText("8");
    }
    FakeSoundControl& sound() { return *platform().soundControl; }
    // The sound file that index i plays.
    std::string Played(size_t i) { return sound().sounds.at(static_cast<size_t>(sound().played.at(i) - 1)); }
    int32_t Hand(int s) { return p().HandSounds(s); }
    int32_t Back(int s) { return p().BackSounds(s); }
};

TEST(WaitSensorSounds, BellTakesSoundByTowerSizeAlternatingCopies)
{
    SoundRig rig;
    uint32_t t0 = rig.Now();
    for (int i = 0; i < 3; ++i) rig.port->MbiBlow(t0 + 10 + i, '1');
    rig.port->MbiBlow(t0 + 20, '8');
    for (int i = 0; i < 4; ++i) WaitSensor(rig.p());
    // Bell b in a tower of eight takes sound b + 12 - 8, so bell 1 gets 5 and bell 8 gets 12.
    // Repeats of bell 1 alternate back, hand, back; bell 8 still starts on back, so the
    // alternation is not shared between them.
    EXPECT_EQ(rig.sound().played, (std::vector<int32_t>{rig.Back(5), rig.Hand(5), rig.Back(5), rig.Back(12)}));
    EXPECT_EQ(rig.Played(0), rig.p().paths.In("dong5.wav"));
    EXPECT_EQ(rig.Played(3), rig.p().paths.In("dong12.wav"));
}

TEST(WaitSensorSounds, DelayedSoundComesFromTheBellsTimer)
{
    SoundRig rig;
    // With the delay, WaitSensor starts the timer numbered like the bell and plays nothing itself.
    // The timer plays the sound once and is then switched off.
    rig.p().SettingsDialog.chkDelay.SetTicked(true);
    rig.port->MbiBlow(rig.Now() + 10, '3');
    EXPECT_EQ(WaitSensor(rig.p()), 3);
    EXPECT_TRUE(rig.sound().played.empty());
    ASSERT_TRUE(rig.p().Form1.Timer1(3).Enabled());
    EXPECT_EQ(rig.p().Form1.Timer1(3).Interval(), 391);
    rig.p().Form1.Timer1(3).Fire();
    EXPECT_EQ(rig.sound().played, (std::vector<int32_t>{rig.Back(7)}));
    EXPECT_FALSE(rig.p().Form1.Timer1(3).Enabled());
}

TEST(WaitSensorSounds, CommaAndBellsBeyondTheTowerAreErrorsOnlyWithSounds)
{
    {
        WaitRig quiet;
        quiet.port->MbiBlow(quiet.Now() + 5, ',');
        EXPECT_EQ(WaitSensor(quiet.p()), 100);
        EXPECT_TRUE(quiet.platform().messages.empty());
    }
    // The comma gives 100, and the 9 would need sound 9 + 4 = 13; neither has one. The bell is
    // still returned, but the error clears Recording without marking the wait as failed.
    for (char bell : {',', '9'}) {
        SoundRig rig;
        rig.port->MbiBlow(rig.Now() + 5, bell);
        EXPECT_EQ(WaitSensor(rig.p()), BellNumber(bell));
        EXPECT_EQ(rig.platform().MessageTexts(),
                  (std::vector<std::string>{"Error in WaitSensor routine: Subscript out of range"}));
        EXPECT_FALSE(rig.p().Recording);
        EXPECT_FALSE(rig.p().SensorWaitFailed) << "the next blow may be good";
        EXPECT_TRUE(rig.sound().played.empty());
    }
}

TEST(BellTimer, SoundOutsideTheSetIsReportedAndStopsTheTimer)
{
    SoundRig rig;
    // Bell 9 lies outside a tower of eight. The timer has to be off even after the error, or it
    // would fire again and repeat the message.
    rig.p().Form1.Timer1(9).SetEnabled(true);
    rig.p().Form1.Timer1(9).Fire();
    EXPECT_EQ(rig.platform().messages.size(), 1u);
    EXPECT_FALSE(rig.p().Form1.Timer1(9).Enabled());
}

}  // namespace
}  // namespace tanvo::test
