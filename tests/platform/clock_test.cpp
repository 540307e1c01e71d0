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

// A sleep ends once the count reads the time given, never before; one
// given a time already past returns at once, also across the wrap (a
// reading half the count behind is in the past).
TEST(ProgramClock, SleepsUntilTheCountReadsTheTimeGiven)
{
    using tanvo::platform::MonotonicMilliseconds;
    using tanvo::platform::SleepUntilMilliseconds;
    for (uint32_t ahead : {0u, 1u, 5u, 20u}) {
        const uint32_t due = MonotonicMilliseconds() + ahead;
        SleepUntilMilliseconds(due);
        EXPECT_GE(static_cast<int32_t>(MonotonicMilliseconds() - due), 0) << ahead;
    }
    SleepUntilMilliseconds(MonotonicMilliseconds() - 0x7fff0000u);
    SleepUntilMilliseconds(MonotonicMilliseconds() - 1000u);
}

}  // namespace
