#pragma once
// What every fuzz target shares: a fresh program on the fake platform for
// each input, the input written as a user's file, and the checks that no
// blow in the table goes without a message.
//
// A new target is one file, <name>_fuzz.cpp, beside this one:
//
//     #include "harness.h"
//     extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
//     {
//         return tanvo::fuzz::FuzzOpen(data, size, "touch.txt", tanvo::mnuOpenL_Click);
//     }
//
// with its seeds in corpus/<name>/ (and words in <name>.dict if it helps).
// For an input that is no file (a serial stream), build a Session and use
// ExpectNoBlowLost around the commands it drives.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "fake/test_program.h"

namespace tanvo::fuzz {

// A fresh program with the settings in force that a first start gives, and
// a small touch already loaded, so that a failed open can be seen to keep it.
struct Session {
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    test::TestProgram t;
    Program& p() { return t.p(); }
    test::FakePlatform& platform() { return t.platform; }
    // Writes the input into the program folder; gives its path.
    std::string WriteFile(const std::string& name, const uint8_t* data, size_t size);
    // Writes the touch held at the start as a ringing-data file; gives its path.
    std::string WriteTouchFile(const std::string& name);

private:
    friend void Require(bool, const std::string&);
    const Session* previous_ = nullptr;
};

// Blows held in the ringing table (places that hold a bell, rows 1 on).
int32_t CountBlows(const Program& p);

// Ends the run with a report (a finding) when check is false.
void Require(bool check, const std::string& what);

// Runs a command; a blow that it takes out of the table without showing any
// message is a finding.
void ExpectNoBlowLost(Session& s, const std::string& what, const std::function<void()>& command);

// The road of a user's file: the bytes written as `name`, opened through
// `open` (a File menu command, answered by its file dialog), then judged
// over the whole touch (which sorts it by time and by rows again), saved
// and read back. A failed open must leave the touch held before as it was,
// with its name; every later step must keep every blow.
int FuzzOpen(const uint8_t* data, size_t size, const std::string& name, void (*open)(Program&));

}  // namespace tanvo::fuzz
