// The input as a file opened with mnuOpenCSV_Click.
#include "files/csv_files.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return tanvo::fuzz::FuzzOpen(data, size, "touch.csv", tanvo::mnuOpenCSV_Click);
}
