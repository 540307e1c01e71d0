// The input as a file opened with mnuOpenT_Click.
#include "files/tanvo_file.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return tanvo::fuzz::FuzzOpen(data, size, "touch.tnv", tanvo::mnuOpenT_Click);
}
