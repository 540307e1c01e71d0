#pragma once
// A PulseAudio server of a test's own, on a socket in a temporary folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace tanvo::test {

// A PulseAudio server of the test's own, with a null sink whose monitor
// shows what was played. Skips when PulseAudio cannot be started here.
class PulseServer {
public:
    explicit PulseServer(const std::string& sinkName)
    {
        char pattern[] = "/tmp/tanvo-pulse-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        dir_ = pattern;
        socket_ = dir_ + "/native";
        // Should the test die before it stops them, the recorder ends by its
        // time limit and the server once it has no clients.
        pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=10", "--use-pid-file=no",
                      "--disable-shm", "--load=module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1",
                      "--load=module-null-sink sink_name=" + sinkName + " rate=48000"},
                     "/dev/null");
        if (pid_ <= 0) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline && !std::filesystem::exists(socket_)) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ready_ = std::filesystem::exists(socket_);
    }
    ~PulseServer()
    {
        Stop(pid_);
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    bool Ready() const { return ready_; }
    std::string Server() const { return "unix:" + socket_; }
    const std::string& Dir() const { return dir_; }

    // Runs a program against this server, its output into a file.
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

// What reaches a null sink, recorded from its monitor into a file by parec as
// 16-bit mono samples at 48 kHz; a time limit ends parec should the test die
// first.
class MonitorRecording {
public:
    MonitorRecording(const PulseServer& pulse, const std::string& sinkName)
        : path_(pulse.Dir() + "/monitor.raw"),
          pid_(pulse.Spawn({"timeout", "30", "parec", "-d", sinkName + ".monitor", "--raw", "--format=s16le", "--rate=48000",
                            "--channels=1", "--latency-msec=10"},
                           path_))
    {
    }
    ~MonitorRecording() { Stop(); }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Whether the monitor records within a few seconds: an idle null sink
    // only starts to run, in small steps, once something listens to it.
    bool Started() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (SampleCount() < 2400 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return SampleCount() >= 2400;
    }
    size_t SampleCount() const
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path_, ec);
        return ec ? 0 : static_cast<size_t>(size) / 2;
    }
    void Stop()
    {
        PulseServer::Stop(pid_);
        pid_ = -1;
    }
    std::vector<int16_t> Samples() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::vector<int16_t> samples;
        int16_t s;
        while (in.read(reinterpret_cast<char*>(&s), 2)) samples.push_back(s);
        return samples;
    }

private:
    std::string path_;
    pid_t pid_;
};

}  // namespace tanvo::test
