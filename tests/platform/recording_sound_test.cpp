// Bells sounded by the sensor wait reach a real audio device: a PulseAudio
// server of the test's own with a null sink, whose monitor is recorded.
// Skips when PulseAudio cannot be started here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/pulse_server.h"
#include "platform/sound/mixer_sound_control.h"
#include "playback/bell_sounds.h"
#include "recording/interface.h"
#include "unit/recording_support.h"

namespace fs = std::filesystem;

namespace tanvo::test {
namespace {

// A short decaying tone as a 16-bit mono WAV file.
void WriteBellWav(const std::string& path, double hz)
{
    // A third of a second: n is 16000, and over it the envelope falls from 16000 to 16000 * e^-2,
    // about 2165.
    const int rate = 48000, n = rate / 3;
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(16000 * std::exp(-6.0 * i / rate) * std::sin(2 * M_PI * hz * i / rate));
    // Both helpers write a value as it lies in memory, which gives the low-byte-first order of WAV
    // only on a little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // Everything after these first eight bytes: 4 for WAVE, 24 for the format chunk, 8 for the
    // data header, then 32000 of samples, 32036 in all.
    u32(o, 36 + 2 * static_cast<uint32_t>(n));
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, 2 * static_cast<uint32_t>(n));
    o.write(reinterpret_cast<const char*>(samples.data()), 2 * n);
}

TEST(RecordingSound, BlowsReadFromTheSensorsSoundOnTheDevice)
{
    if (!platform::MakeSoundControl()) GTEST_SKIP() << "no sound control on this build";
    PulseServer pulse("tanvo_bells");
    if (!pulse.Ready()) GTEST_SKIP() << "PulseAudio cannot be started here";
    ::setenv("PULSE_SERVER", pulse.Server().c_str(), 1);
    int argc = 1;
    char name[] = "tanvo_platform_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    // Qt keeps references to argc and argv, so they are declared before the application and
    // outlive it.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    MonitorRecording monitor(pulse, "tanvo_bells");
    if (!monitor.Started()) {
        monitor.Stop();
        ::unsetenv("PULSE_SERVER");
        GTEST_SKIP() << "the null sink's monitor records nothing here";
    }

    InterfaceRig rig;
    Program& p = rig.p();
    // Twelve files, dong1.wav at 340 Hz up to dong12.wav at 780 Hz, must be in place before
    // LoadSoundSet reads the set.
    for (int i = 1; i <= 12; ++i) WriteBellWav(rig.t.folder.File("dong" + std::to_string(i) + ".wav"), 300.0 + 40 * i);
    p.ESound1 = platform::MakeSoundControl();
    try {
        // PULSE_SERVER has to be set by now, or the sound would go to some other server than the
        // one recorded.
        p.ESound1->InitializeSound();
    } catch (const core::RuntimeError& e) {
        monitor.Stop();
        ::unsetenv("PULSE_SERVER");
        GTEST_SKIP() << "Qt does not see the PulseAudio server: " << e.Description();
    }
    LoadSoundSet(p, "dong");
    p.SettingsDialog.chkSounds.SetTicked(true);
    p.SettingsDialog.txtBellsInTower.SetText("8");
    p.Running = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // Only samples recorded after this mark are counted, so noise from starting up cannot pass for
    // a bell.
    const size_t before = monitor.SampleCount();
    // The blows are stamped 5 and 10 ms ahead and differ in bell, so the two waits below also
    // prove their order.
    rig.port->MbiBlow(rig.Now() + 5, '1');
    rig.port->MbiBlow(rig.Now() + 10, '8');
    EXPECT_EQ(WaitSensor(p), 1);
    EXPECT_EQ(WaitSensor(p), 8);
    // A bell lasts about 333 ms; the rest of the wait covers the delay through the server before
    // recording stops.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    monitor.Stop();
    p.ESound1.reset();
    ::unsetenv("PULSE_SERVER");

    const std::vector<int16_t> samples = monitor.Samples();
    // Counts samples above an eighth of the 16000 peak, in either direction.
    int loud = 0;
    for (size_t i = before; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 2000) ++loud;
    EXPECT_GT(loud, 4800) << "at least a tenth of a second of the bells reached the sink";
}

}  // namespace
}  // namespace tanvo::test
