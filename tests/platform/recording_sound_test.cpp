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

#include "platform/sound/mixer_sound_control.h"
#include "playback/bell_sounds.h"
#include "recording/interface.h"
#include "unit/recording_support.h"

namespace fs = std::filesystem;

namespace tanvo::test {
namespace {

class PulseServer {
public:
    PulseServer()
    {
        char pattern[] = "/tmp/tanvo-bells-pulse-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        dir_ = pattern;
        socket_ = dir_ + "/native";
        pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm",
                      "--load=module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1",
                      "--load=module-null-sink sink_name=tanvo_bells rate=48000"},
                     "/dev/null");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (pid_ > 0 && !fs::exists(socket_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ready_ = pid_ > 0 && fs::exists(socket_);
    }
    ~PulseServer()
    {
        Stop(pid_);
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    bool Ready() const { return ready_; }
    std::string Server() const { return "unix:" + socket_; }
    const std::string& Dir() const { return dir_; }

    pid_t Spawn(const std::vector<std::string>& args, const std::string& output) const
    {
        std::vector<std::string> env = {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_, "PULSE_RUNTIME_PATH=" + dir_,
                                        "PULSE_SERVER=unix:" + socket_};
        if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static void Stop(pid_t pid)
    {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

private:
    std::string dir_, socket_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// A short decaying tone as a 16-bit mono WAV file.
void WriteBellWav(const std::string& path, double hz)
{
    const int rate = 48000, n = rate / 3;
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(16000 * std::exp(-6.0 * i / rate) * std::sin(2 * M_PI * hz * i / rate));
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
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
    PulseServer pulse;
    if (!pulse.Ready()) GTEST_SKIP() << "PulseAudio cannot be started here";
    ::setenv("PULSE_SERVER", pulse.Server().c_str(), 1);
    int argc = 1;
    char name[] = "tanvo_platform_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    const std::string recording = pulse.Dir() + "/monitor.raw";
    const pid_t parec = pulse.Spawn({"parec", "-d", "tanvo_bells.monitor", "--raw", "--format=s16le", "--rate=48000",
                                     "--channels=1", "--latency-msec=10"},
                                    recording);
    auto recorded = [&] {
        std::error_code ec;
        const auto size = fs::file_size(recording, ec);
        return ec ? size_t{0} : static_cast<size_t>(size);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (recorded() < 4800 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (recorded() < 4800) {
        PulseServer::Stop(parec);
        ::unsetenv("PULSE_SERVER");
        GTEST_SKIP() << "the null sink's monitor records nothing here";
    }

    InterfaceRig rig;
    Program& p = rig.p();
    for (int i = 1; i <= 12; ++i) WriteBellWav(rig.t.folder.File("dong" + std::to_string(i) + ".wav"), 300.0 + 40 * i);
    p.ESound1 = platform::MakeSoundControl();
    try {
        p.ESound1->InitializeSound();
    } catch (const core::RuntimeError& e) {
        PulseServer::Stop(parec);
        ::unsetenv("PULSE_SERVER");
        GTEST_SKIP() << "Qt does not see the PulseAudio server: " << e.Description();
    }
    LoadSoundSet(p, "dong");
    p.SettingsDialog.chkSounds.SetTicked(true);
    p.SettingsDialog.txtBellsInTower.SetText("8");
    p.Running = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const size_t before = recorded() / 2;
    rig.port->MbiBlow(rig.Now() + 5, '1');
    rig.port->MbiBlow(rig.Now() + 10, '8');
    EXPECT_EQ(WaitSensor(p), 1);
    EXPECT_EQ(WaitSensor(p), 8);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    PulseServer::Stop(parec);
    p.ESound1.reset();
    ::unsetenv("PULSE_SERVER");

    std::ifstream in(recording, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), 2)) samples.push_back(s);
    int loud = 0;
    for (size_t i = before; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 2000) ++loud;
    EXPECT_GT(loud, 4800) << "at least a tenth of a second of the bells reached the sink";
}

}  // namespace
}  // namespace tanvo::test
