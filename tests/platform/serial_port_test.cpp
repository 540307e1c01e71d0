#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "core/errors.h"
#include "platform/clock.h"
#include "platform/serial/qt_serial_port.h"
#include "platform/serial/termios_serial_port.h"
#include "platform/pty_pair.h"

namespace tanvo::test {
namespace {

using platform::MonotonicMilliseconds;

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = platform::MakeSerialPort();
        ASSERT_NE(port, nullptr);
        port->SetPortName(pty.SlavePath());
    }

    void OpenPort()
    {
        port->Open();
        ASSERT_TRUE(port->IsOpen());
    }

    bool WaitForCount(int n, int timeoutMs = 2000)
    {
        return WaitFor([&] { return port->InBufferCount() >= n; }, timeoutMs);
    }

    PtyPair pty;
    std::unique_ptr<forms::SerialPort> port;
};

// Control characters a cooked terminal would eat or change (XON, XOFF,
// CR, LF, ^C, ^D, ^Z, DEL) must come through untouched, with 0x00 and 0xFF.
const std::vector<uint8_t> kBinary = {0x00, 0xFF, 0x31, 0x11, 0x13, 0x0D, 0x0A, 0x03, 0x04, 0x1A, 0x7F, 0x80, 0xFD};

TEST_F(SerialPortTest, InputTakesAtMostInputLenOfTheWaitingBytesUnchanged)
{
    OpenPort();
    EXPECT_EQ(port->InBufferCount(), 0);
    EXPECT_TRUE(port->Input().empty());

    pty.Write(kBinary);
    ASSERT_TRUE(WaitForCount(static_cast<int>(kBinary.size())));
    EXPECT_EQ(port->InBufferCount(), static_cast<int>(kBinary.size()));

    port->SetInputLen(1);
    EXPECT_EQ(port->Input(), std::vector<uint8_t>({0x00}));
    port->SetInputLen(4);
    EXPECT_EQ(port->Input(), std::vector<uint8_t>(kBinary.begin() + 1, kBinary.begin() + 5));
    EXPECT_EQ(port->InBufferCount(), static_cast<int>(kBinary.size()) - 5);
    port->SetInputLen(0);
    EXPECT_EQ(port->Input(), std::vector<uint8_t>(kBinary.begin() + 5, kBinary.end()));
    EXPECT_EQ(port->InBufferCount(), 0);
    EXPECT_TRUE(port->Input().empty());
    EXPECT_FALSE(port->LastInputArrival().has_value());
}

// A device that runs away: the queue stops at its bound, the excess is
// counted once, and the bytes that came first are the ones kept.
TEST_F(SerialPortTest, InputQueueIsBoundedAndCountsWhatItDrops)
{
    OpenPort();
    const size_t bound = platform::TermiosSerialPort::kMaxQueued;
    const size_t sent = bound * 3 + 123;
    std::vector<uint8_t> flood(sent);
    for (size_t i = 0; i < sent; ++i) flood[i] = static_cast<uint8_t>(i % 251);
    std::thread writer([&] { pty.Write(flood); });
    int64_t dropped = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            dropped += port->TakeOverrun();
            return dropped == static_cast<int64_t>(sent - bound);
        },
        10000))
        << dropped;
    writer.join();
    EXPECT_EQ(port->InBufferCount(), static_cast<int>(bound));
    EXPECT_EQ(port->TakeOverrun(), 0) << "said once";
    port->SetInputLen(0);
    const std::vector<uint8_t> kept = port->Input();
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), flood.begin()));
    // Room again once the program has taken what waited.
    pty.Write(kBinary);
    ASSERT_TRUE(WaitForCount(static_cast<int>(kBinary.size())));
    EXPECT_EQ(port->TakeOverrun(), 0);
}

TEST_F(SerialPortTest, OutputSendsEachByteUnchanged)
{
    OpenPort();
    for (uint8_t b : kBinary) port->Output(b);
    EXPECT_EQ(pty.Read(kBinary.size()), kBinary);
}

// With nobody reading the device its buffer fills; Output still returns at
// once and what it could not hand over follows, in order, once it drains.
TEST_F(SerialPortTest, OutputNeverWaitsForTheDevice)
{
    OpenPort();
    std::vector<uint8_t> sent;
    for (int i = 0; i < 200000; ++i) sent.push_back(static_cast<uint8_t>(i * 7));
    // More than the pty holds: a blocking write would hang here.
    for (uint8_t b : sent) port->Output(b);
    const std::vector<uint8_t> got = pty.Read(sent.size(), 10000);
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
}

TEST_F(SerialPortTest, LineIsSetTo2400Baud8N1Raw)
{
    OpenPort();
    // A second open of a port held exclusively works only for root.
    const int fd = ::open(pty.SlavePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno == EBUSY) GTEST_SKIP() << "needs root to look at a port held exclusively";
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B2400));
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B2400));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST_F(SerialPortTest, ClearInputDiscardsWhatWaits)
{
    OpenPort();
    pty.Write({1, 2, 3});
    ASSERT_TRUE(WaitForCount(3));
    port->ClearInput();
    EXPECT_EQ(port->InBufferCount(), 0);
    pty.Write({4});
    ASSERT_TRUE(WaitForCount(1));
    EXPECT_EQ(port->Input(), std::vector<uint8_t>({4}));
}

// The stamp is the time the byte came, not the time of a late poll.
TEST_F(SerialPortTest, BytesAreStampedOnArrival)
{
    OpenPort();
    port->SetInputLen(1);
    const uint32_t t0 = MonotonicMilliseconds();
    pty.Write({'1'});
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const uint32_t t1 = MonotonicMilliseconds();
    pty.Write({'2'});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const uint32_t polled = MonotonicMilliseconds();

    ASSERT_EQ(port->Input(), std::vector<uint8_t>({'1'}));
    ASSERT_TRUE(port->LastInputArrival().has_value());
    const uint32_t first = *port->LastInputArrival();
    ASSERT_EQ(port->Input(), std::vector<uint8_t>({'2'}));
    const uint32_t second = *port->LastInputArrival();

    EXPECT_LT(first - t0, 60u);
    EXPECT_GE(second, t1);
    EXPECT_LT(second - t1, 60u);
    EXPECT_GT(polled - second, 100u);
}

// Bytes taken in one read keep the times they came, not the first one's.
TEST_F(SerialPortTest, EachByteOfAReadKeepsItsArrival)
{
    OpenPort();
    port->SetInputLen(4);
    pty.Write({'1'});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pty.Write({0x00, 0x10, 0x20});
    ASSERT_TRUE(WaitForCount(4));
    const uint32_t before = MonotonicMilliseconds();
    ASSERT_EQ(port->Input().size(), 4u);
    EXPECT_GE(before - *port->LastInputArrival(), 90u);
    const std::vector<uint32_t> arrivals = port->LastInputArrivals();
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_EQ(arrivals[0], *port->LastInputArrival());
    EXPECT_GE(arrivals[1] - arrivals[0], 90u);
    EXPECT_LE(arrivals[3] - arrivals[1], 50u) << "written together";
    EXPECT_EQ(port->Input(), std::vector<uint8_t>{});
    EXPECT_TRUE(port->LastInputArrivals().empty());
}

// A long touch from the own box (4 bytes a blow) sent as fast as the pty
// carries it, with nobody polling: every byte must be there, in order.
TEST_F(SerialPortTest, LongTouchSentFlatOutArrivesWhole)
{
    OpenPort();
    constexpr size_t kBlows = 72012;
    std::vector<uint8_t> touch;
    touch.reserve(kBlows * 4);
    for (size_t i = 0; i < kBlows; ++i) {
        touch.push_back(static_cast<uint8_t>('1' + i % 8));
        touch.push_back(static_cast<uint8_t>(i >> 16));
        touch.push_back(static_cast<uint8_t>(i >> 8));
        touch.push_back(static_cast<uint8_t>(i));
    }
    // Non-blocking writes with a deadline, so a reader that stalls fails the
    // test instead of hanging it.
    const int master = pty.Master();
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    auto writer = std::async(std::launch::async, [&] {
        size_t done = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (done < touch.size() && std::chrono::steady_clock::now() < deadline) {
            const ssize_t n = ::write(master, touch.data() + done, touch.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else {
                pollfd p{master, POLLOUT, 0};
                ::poll(&p, 1, 100);
            }
        }
        return done;
    });
    ASSERT_EQ(writer.get(), touch.size());
    ASSERT_TRUE(WaitForCount(static_cast<int>(touch.size()), 20000));
    EXPECT_EQ(port->InBufferCount(), static_cast<int>(touch.size()));
    port->SetInputLen(4);
    EXPECT_EQ(port->Input(), std::vector<uint8_t>(touch.begin(), touch.begin() + 4));
    port->SetInputLen(0);
    std::vector<uint8_t> rest = port->Input();
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), touch.begin() + 4, touch.end()));
    EXPECT_EQ(rest.size(), touch.size() - 4);
}

struct OpenFailure {
    const char* name;
    const char* portText;
    const char* device;
    int32_t number;
    const char* reason;
};

void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.portText; }

class SerialPortOpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(SerialPortOpenFailureTest, RaisesWithTheDeviceInTheDescription)
{
    const OpenFailure& c = GetParam();
    // A machine that has the "missing" device keeps it: it is not opened.
    std::error_code ec;
    if (std::string(c.reason) == "No such file or directory" && std::filesystem::exists(c.device, ec))
        GTEST_SKIP() << c.device << " exists here";
    auto port = platform::MakeSerialPort();
    port->SetPortName(c.portText);
    try {
        port->Open();
        FAIL() << "opened " << c.portText;
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), c.number);
        EXPECT_EQ(e.Description(), std::string(c.device) + ": " + c.reason);
    }
    EXPECT_FALSE(port->IsOpen());
    port->Close();
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SerialPortOpenFailureTest,
    ::testing::Values(
        OpenFailure{"Missing", "/dev/tanvo-no-such-port", "/dev/tanvo-no-such-port", core::errInvalidPortNumber,
                    "No such file or directory"},
        OpenFailure{"MissingComPort", "COM200", "/dev/ttyS199", core::errInvalidPortNumber,
                    "No such file or directory"},
        OpenFailure{"MissingFolder", "/no/such/dir/ttyUSB0", "/no/such/dir/ttyUSB0", core::errInvalidPortNumber,
                    "No such file or directory"},
        OpenFailure{"NotATerminal", "/dev/null", "/dev/null", core::errInvalidPortNumber, "Not a serial port"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialPortTest, PortHeldByAnotherIsBusy)
{
    OpenPort();
    auto other = platform::MakeSerialPort();
    other->SetPortName(pty.SlavePath());
    try {
        other->Open();
        FAIL();
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), core::errPortAlreadyOpen);
        EXPECT_EQ(e.Description(), pty.SlavePath() + ": Device or resource busy");
    }
    EXPECT_FALSE(other->IsOpen());

    // Once closed, the device is free again and works.
    port->Close();
    other->Open();
    pty.Write({0x42});
    ASSERT_TRUE(WaitFor([&] { return other->InBufferCount() == 1; }));
    EXPECT_EQ(other->Input(), std::vector<uint8_t>({0x42}));
}

TEST_F(SerialPortTest, MisuseGivesTheControlsErrors)
{
    auto number = [](auto&& f) {
        try {
            f();
        } catch (const core::RuntimeError& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { port->Input(); }), core::errPortNotOpen);
    EXPECT_EQ(number([&] { port->Output(1); }), core::errPortNotOpen);
    EXPECT_EQ(number([&] { port->InBufferCount(); }), core::errPortNotOpen);
    EXPECT_EQ(number([&] { port->SetInputLen(-1); }), core::errInvalidProperty);
    OpenPort();
    EXPECT_EQ(number([&] { port->Open(); }), core::errPortAlreadyOpen);
    EXPECT_EQ(number([&] { port->SetPortName("COM1"); }), core::errPortAlreadyOpen);
    EXPECT_EQ(port->PortName(), pty.SlavePath());
    port->Close();
    port->Close();
    EXPECT_FALSE(port->IsOpen());
}

// A vanishing device (pty master closed, USB adapter pulled): what came
// before is still handed out, then reads fail with the read error, at once
// and without a hang; closing afterwards is safe.
TEST_F(SerialPortTest, VanishedPortGivesTheReadErrorAfterWhatCameBefore)
{
    OpenPort();
    pty.Write({'1', '2'});
    ASSERT_TRUE(WaitForCount(2));
    pty.CloseMaster();

    port->SetInputLen(1);
    EXPECT_EQ(port->Input(), std::vector<uint8_t>({'1'}));
    EXPECT_EQ(port->InBufferCount(), 1);
    EXPECT_EQ(port->Input(), std::vector<uint8_t>({'2'}));

    int32_t number = 0;
    std::string description;
    EXPECT_TRUE(WaitFor([&] {
        try {
            port->Input();
        } catch (const core::RuntimeError& e) {
            number = e.Number();
            description = e.Description();
            return true;
        }
        return false;
    }));
    EXPECT_EQ(number, core::errSerialRead);
    EXPECT_NE(description.find(pty.SlavePath()), std::string::npos) << description;
    EXPECT_THROW(port->InBufferCount(), core::RuntimeError);
    EXPECT_THROW(port->Input(), core::RuntimeError);
    port->Output(0xFD);  // nowhere to go; the reads report it
    port->ClearInput();
    port->Close();
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(SerialPortTest, VanishedPortWithNothingWaitingFailsTheNextPoll)
{
    OpenPort();
    pty.CloseMaster();
    EXPECT_TRUE(WaitFor([&] {
        try {
            port->InBufferCount();
        } catch (const core::RuntimeError& e) {
            return e.Number() == core::errSerialRead;
        }
        return false;
    }));
}

TEST(SerialPortList, PortTextsOfDevices)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/ttyS0", "COM1"},       {"/dev/ttyS15", "COM16"},      {"/dev/ttyS16", "COM17"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"/dev/ttyS", "/dev/ttyS"}, {"/dev/ttyS1a", "/dev/ttyS1a"},
        {"/dev/ttySAC0", "/dev/ttySAC0"}, {"/dev/pts/3", "/dev/pts/3"},
    };
    for (const auto& [device, text] : cases) {
        EXPECT_EQ(platform::PortTextOfDevice(device), text) << device;
        EXPECT_EQ(forms::SerialDevicePath(text), device) << text;
    }
}

TEST(SerialPortList, ListedPortsArePresent)
{
    for (const std::string& text : platform::ListSerialPorts()) EXPECT_TRUE(platform::SerialPortPresent(text)) << text;
}

// A file that exists but is no terminal, removed when the test ends.
struct TempFile {
    TempFile() : path((std::filesystem::temp_directory_path() / ("tanvo-not-a-port-" + std::to_string(::getpid()))).string())
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f) std::fclose(f);
    }
    ~TempFile() { std::filesystem::remove(path); }
    std::string path;
};

TEST(SerialPortList, PresenceOfDevices)
{
    PtyPair pty;
    EXPECT_TRUE(platform::SerialPortPresent(pty.SlavePath()));
    EXPECT_FALSE(platform::SerialPortPresent("/dev/tanvo-no-such-port"));
    EXPECT_FALSE(platform::SerialPortPresent("COM200"));
    EXPECT_FALSE(platform::SerialPortPresent("COM"));
    EXPECT_FALSE(platform::SerialPortPresent(TempFile().path));
}

// A device gone. Another process may be given the same /dev/pts number the
// moment it is free: a look counts only when the path was gone both before
// and after it, and a pair taken over meanwhile is tried again with another.
TEST(SerialPortList, AClosedPseudoTerminalIsGone)
{
    bool looked = false;
    for (int attempt = 0; attempt < 100 && !looked; ++attempt) {
        PtyPair pty;
        const std::string slave = pty.SlavePath();
        pty.CloseMaster();
        const bool goneBefore = !std::filesystem::exists(slave);
        const bool present = platform::SerialPortPresent(slave);
        if (!goneBefore || std::filesystem::exists(slave)) continue;
        EXPECT_FALSE(present) << slave;
        looked = true;
    }
    EXPECT_TRUE(looked) << "every closed pseudo-terminal was taken over at once";
}

}  // namespace
}  // namespace tanvo::test
