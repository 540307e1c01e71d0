// The input as the byte stream of the own interface box (four bytes a blow:
// the bell symbol and the box's 24-bit counter), recorded through the fake
// port.
#include "serial_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return tanvo::fuzz::FuzzSerialStream(data, size, tanvo::fuzz::Interface::OwnBox);
}
