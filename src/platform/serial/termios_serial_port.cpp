#include "platform/serial/termios_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <utility>

#include "core/errors.h"
#include "platform/clock.h"
#include "platform/realtime.h"

namespace tanvo::platform {

namespace {

std::string ErrnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

// Closes a descriptor on every way out of Open until it is handed over.
struct FdGuard {
    int fd;
    ~FdGuard()
    {
        if (fd >= 0) ::close(fd);
    }
    // Leaves -1 behind, so the destructor then closes nothing.
    int Release() { return std::exchange(fd, -1); }
};

// Reads at most this many chunks before letting the poller in again, so a
// flood of input cannot hold the queue's lock for long.
constexpr int kChunksPerWake = 16;

}  // namespace

TermiosSerialPort::~TermiosSerialPort() { Close(); }

void TermiosSerialPort::SetPortName(const std::string& text)
{
    // The name is fixed while the port is open; a change takes effect at the next Open.
    if (IsOpen()) core::Raise(core::errPortAlreadyOpen);
    portText_ = text;
}

void TermiosSerialPort::Open()
{
    if (IsOpen()) core::Raise(core::errPortAlreadyOpen);
    const std::string path = forms::SerialDevicePath(portText_);

    // Non-blocking, so that a port waiting for carrier cannot hang the open.
    FdGuard fd{::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (fd.fd < 0) {
        const int e = errno;
        core::Raise(e == EBUSY ? core::errPortAlreadyOpen : core::errInvalidPortNumber, path + ": " + ErrnoText(e));
    }
    if (!::isatty(fd.fd)) core::Raise(core::errInvalidPortNumber, path + ": Not a serial port");
    // Another program (or another port of this one) holding the device is
    // refused here; TIOCEXCL also keeps out programs that do not lock.
    if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        core::Raise(core::errPortAlreadyOpen,
                    path + ": " + ErrnoText(e == EWOULDBLOCK ? EBUSY : e));
    }
    ::ioctl(fd.fd, TIOCEXCL);

    termios tio{};
    if (::tcgetattr(fd.fd, &tio) != 0) core::Raise(core::errInvalidPortNumber, path + ": " + ErrnoText(errno));
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B2400) != 0 || ::cfsetospeed(&tio, B2400) != 0 ||
        ::tcsetattr(fd.fd, TCSANOW, &tio) != 0)
        core::Raise(core::errInvalidPortNumber, path + ": " + ErrnoText(errno));

    FdGuard wake{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    if (wake.fd < 0) core::Raise(core::errInvalidPortNumber, path + ": " + ErrnoText(errno));

    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        pendingOutput_.clear();
        overrun_ = 0;
        lost_ = false;
        lostReason_.clear();
        stopping_ = false;
    }
    devicePath_ = path;
    lastInput_.clear();
    fd_ = fd.Release();
    wakeFd_ = wake.Release();
    reader_ = std::thread([this] { ReaderLoop(); });
}

void TermiosSerialPort::Close()
{
    if (!IsOpen()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The reader may be in poll with no time limit, so the flag alone would not be noticed. It
    // must be joined before the descriptors it uses are closed.
    Wake();
    reader_.join();
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    ::close(wakeFd_);
    fd_ = -1;
    wakeFd_ = -1;
    std::lock_guard lock(mutex_);
    // Output still pending is dropped unsent. overrun_ is kept, so TakeOverrun still works until
    // the next Open.
    queue_.clear();
    pendingOutput_.clear();
}

void TermiosSerialPort::RequireOpen() const
{
    if (!IsOpen()) core::Raise(core::errPortNotOpen);
}

// Needs mutex_ held, as it reads lostReason_.
void TermiosSerialPort::RaiseLost() const
{
    core::Raise(core::errSerialRead,
                core::DefaultDescription(core::errSerialRead) + ": " + devicePath_ + ": " + lostReason_);
}

int TermiosSerialPort::InBufferCount()
{
    RequireOpen();
    std::lock_guard lock(mutex_);
    // Bytes that came before the loss are still counted; the error waits until the queue is empty.
    if (queue_.empty() && lost_) RaiseLost();
    return static_cast<int>(std::min<size_t>(queue_.size(), INT_MAX));
}

void TermiosSerialPort::ClearInput()
{
    RequireOpen();
    std::lock_guard lock(mutex_);
    // The reader holds the lock while it reads, so nothing read before the
    // flush can reach the queue after it.
    ::tcflush(fd_, TCIFLUSH);
    queue_.clear();
}

int64_t TermiosSerialPort::TakeOverrun()
{
    std::lock_guard lock(mutex_);
    // Reading the count resets it, so each dropped byte is reported once.
    return std::exchange(overrun_, 0);
}

void TermiosSerialPort::SetInputLen(int n)
{
    if (n < 0) core::Raise(core::errInvalidProperty);
    inputLen_ = n;
}

std::vector<uint8_t> TermiosSerialPort::Input()
{
    RequireOpen();
    std::lock_guard lock(mutex_);
    lastInput_.clear();
    if (queue_.empty()) {
        if (lost_) RaiseLost();
        return {};
    }
    size_t n = queue_.size();
    if (inputLen_ > 0) n = std::min(n, static_cast<size_t>(inputLen_));
    std::vector<uint8_t> bytes;
    bytes.reserve(n);
    lastInput_.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    for (const Arrival& a : lastInput_) bytes.push_back(a.byte);
    return bytes;
}

std::optional<uint32_t> TermiosSerialPort::LastInputArrival() const
{
    if (lastInput_.empty()) return std::nullopt;
    return lastInput_.front().stampMs;
}

std::vector<uint32_t> TermiosSerialPort::LastInputArrivals() const
{
    std::vector<uint32_t> stamps;
    stamps.reserve(lastInput_.size());
    for (const Arrival& a : lastInput_) stamps.push_back(a.stampMs);
    return stamps;
}

std::optional<uint64_t> TermiosSerialPort::LastInputArrivalMicros() const
{
    if (lastInput_.empty()) return std::nullopt;
    return uint64_t{lastInput_.front().stampMs} * 1000u + lastInput_.front().micros;
}

void TermiosSerialPort::Output(uint8_t byte)
{
    RequireOpen();
    std::lock_guard lock(mutex_);
    // A lost device is reported by the next read.
    if (lost_) return;
    // Writes directly only when nothing is waiting; otherwise this byte would overtake earlier
    // ones.
    if (pendingOutput_.empty()) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return;
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            MarkLost(ErrnoText(errno));
            return;
        }
    }
    pendingOutput_.push_back(byte);
    Wake();
}

void TermiosSerialPort::Wake()
{
    const uint64_t one = 1;
    // The result can be ignored: a full counter refuses the write but is already readable, so the
    // reader wakes anyway.
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void TermiosSerialPort::MarkLost(const std::string& reason)
{
    // The first reason stands. Needs mutex_ held, and the callback runs so that a waiting owner
    // learns of the loss as it would of input.
    if (lost_) return;
    lost_ = true;
    lostReason_ = reason;
    pendingOutput_.clear();
    if (wakeOnInput_) wakeOnInput_();
}

// The callback runs under mutex_, so it must not call methods that take that lock. Once this
// returns, the former callback is no longer running and will not be called again.
void TermiosSerialPort::WakeOnInput(std::function<void()> wake)
{
    std::lock_guard lock(mutex_);
    wakeOnInput_ = std::move(wake);
}

void TermiosSerialPort::ReaderLoop()
{
    // A blow's time is the moment this thread sees its byte: busy cores must
    // not make it late.
    RequestRealTimePriority(kSerialReaderPriority);
    for (;;) {
        bool wantWrite;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            wantWrite = !pendingOutput_.empty();
        }
        pollfd fds[2] = {{fd_, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            std::lock_guard lock(mutex_);
            MarkLost(ErrnoText(errno));
            return;
        }
        if (fds[1].revents & POLLIN) {
            uint64_t count;
            [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
        }
        // A stop is seen at the top of the loop; the descriptor stays open
        // until this thread has ended, so reading first does no harm.
        const short ev = fds[0].revents;
        if (ev & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            if (!ReadAvailable()) return;
            // Hung up with nothing left to read: the device has gone.
            if ((ev & (POLLHUP | POLLERR | POLLNVAL)) && !(ev & POLLIN)) {
                std::lock_guard lock(mutex_);
                MarkLost(ErrnoText(ENODEV));
                return;
            }
        }
        if (ev & POLLOUT) {
            std::lock_guard lock(mutex_);
            if (!WritePending()) return;
        }
    }
}

bool TermiosSerialPort::ReadAvailable()
{
    uint8_t buffer[4096];
    for (int chunk = 0; chunk < kChunksPerWake; ++chunk) {
        // Read and stamp before taking the queue's lock: the program's thread
        // may hold it and be off its core, which must not make a blow late.
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        const int e = errno;
        const uint64_t now = MonotonicMicroseconds();
        std::lock_guard lock(mutex_);
        if (n > 0) {
            const uint32_t stamp = MillisecondsOf(now);
            const auto micros = static_cast<uint16_t>(now % 1000u);
            const size_t room = kMaxQueued - std::min(queue_.size(), kMaxQueued);
            const size_t kept = std::min(room, static_cast<size_t>(n));
            for (size_t i = 0; i < kept; ++i) queue_.push_back({stamp, micros, buffer[i]});
            overrun_ += n - static_cast<ssize_t>(kept);
            if (kept > 0 && wakeOnInput_) wakeOnInput_();
            continue;
        }
        if (n < 0 && e == EINTR) continue;
        if (n < 0 && e == EAGAIN) return true;
        // End of file on a terminal is a hang-up.
        MarkLost(n == 0 ? ErrnoText(ENODEV) : ErrnoText(e));
        return false;
    }
    return true;
}

bool TermiosSerialPort::WritePending()
{
    while (!pendingOutput_.empty()) {
        const uint8_t byte = pendingOutput_.front();
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) {
            // A byte leaves the queue only once written, so a full device or an interrupted call
            // loses nothing and the next POLLOUT tries it again.
            pendingOutput_.pop_front();
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        MarkLost(ErrnoText(n < 0 ? errno : EIO));
        return false;
    }
    return true;
}

}  // namespace tanvo::platform
