/*
 * Looks a stage up in a table whose first word belongs to 4, so 6 gives "Minor".
 */
#include "methods/stage_name.h"

namespace tanvo {

std::string StageName(int stage)
{
    static const char* const kNames[] = {"Minimus", "Doubles", "Minor", "Triples", "Major",
                                         "Caters",  "Royal",   "Cinques", "Maximus"};
    if (stage < 4 || stage > 12) return "";
    return kNames[stage - 4];
}

}  // namespace tanvo
