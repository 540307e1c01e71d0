// The input as a file opened with mnuOpenAbel_Click.
#include "files/lowndes_abel.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return tanvo::fuzz::FuzzOpen(data, size, "touch.stk", tanvo::mnuOpenAbel_Click);
}
