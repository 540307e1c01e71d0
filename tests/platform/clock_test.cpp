// The program's millisecond clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/clock.h"

namespace {

// Seconds since this process started, from the system's own records.
double ProcessAgeSeconds()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 (start time in clock ticks after boot) counts from after the
    // command's closing parenthesis, which is field 2.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - started;
}

// It counts from the program's start, not the machine's boot, so that its
// signed reading passes 2^31 only after the program itself has run 24.8 days.
TEST(ProgramClock, CountsFromTheProgramsStart)
{
    const uint32_t now = tanvo::platform::MonotonicMilliseconds();
    EXPECT_LE(now, ProcessAgeSeconds() * 1000 + 1000);
    const uint32_t later = tanvo::platform::MonotonicMilliseconds();
    EXPECT_GE(later, now);
}

}  // namespace
