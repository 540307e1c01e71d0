// The input as the byte stream of a Multi Bell Interface (one bell symbol a
// blow), recorded through the fake port.
#include "serial_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return tanvo::fuzz::FuzzSerialStream(data, size, tanvo::fuzz::Interface::MultiBell);
}
