// The input as a file opened with mnuOpenL_Click.
#include "files/lowndes_abel.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return tanvo::fuzz::FuzzOpen(data, size, "touch.txt", tanvo::mnuOpenL_Click);
}
