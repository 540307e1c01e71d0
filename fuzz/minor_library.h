#pragma once
// The small Minor library of the method-library target, shared with the
// seed maker so that the seeds are the files the target's library holds.
#include <array>

#include "methods/library_builder.h"

namespace tanvo::fuzz {

// The library's files, in the order the first byte of an input chooses them.
inline constexpr std::array<const char*, 3> kMinorLibraryFiles = {"MethodNames6.txt", "CCCBR6.txt", "z6.tvm"};

inline MethodLibraryFiles MinorLibrary()
{
    Collection c;
    auto add = [&](const char* title, const char* name, const char* notation) {
        c.methods.push_back({"", title, name, "", notation, "", 6});
    };
    add("Plain Bob Minor", "Plain Bob", "-16-16-16,12");
    add("Plain Bob Minor (Cloisters)", "Plain Bob", "-16-16-16,14");
    add("Cambridge Surprise Minor", "Cambridge Surprise", "-36-14-12-36-14-56,12");
    add("Plain Hunt Minor", "Plain Hunt", "-16-16-16,16");
    return BuildLibrary(c);
}

}  // namespace tanvo::fuzz
