#pragma once
// While it lives, no file may grow beyond a size, as on a full disk: a
// write past it fails (File too large) in place of raising SIGXFSZ.
#include <sys/resource.h>

#include <csignal>

namespace tanvo::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        inForce_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        inForce_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0 && inForce_;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool InForce() const { return inForce_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool inForce_ = false;
};

}  // namespace tanvo::test
