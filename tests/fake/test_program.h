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

}  // namespace tanvo::test
