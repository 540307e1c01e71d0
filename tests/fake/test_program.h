#pragma once
// A fresh Program on a FakePlatform, with its own program folder.
#include <filesystem>
#include <memory>
#include <string>

#include "fake/fake_platform.h"
#include "program/program.h"

namespace tanvo::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct TestProgram {
    TestProgram();
    TempFolder folder;
    FakePlatform platform;
    std::unique_ptr<Program> program;
    Program& p() { return *program; }
    FakeSerialPort& serial() { return *static_cast<FakeSerialPort*>(program->MSComm1.get()); }
};

// Row r of the method rows, a '.' for each place that holds no bell.
inline std::string MethodRow(const Program& p, long r)
{
    std::string s;
    for (int q = 1; q <= p.NoOfBells; ++q) s += p.MethodRows(r, q) ? p.MethodRows(r, q) : '.';
    return s;
}

}  // namespace tanvo::test
