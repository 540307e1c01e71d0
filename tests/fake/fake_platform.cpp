/*
 * Stands in for the real platform in tests: each call notes what was asked, then answers from a
 * queue or setting the test filled beforehand, or with a fixed default. Hooks run in the middle of
 * a call, so a test can react while the program under test is still waiting for its answer. Time
 * moves only through TimeGetTime and SleepUntil here, unless the test sets the clock itself. The
 * serial ports and sound controls belong to the caller, while the platform owns its printers and
 * keeps each one under its name.
 */
#include "fake/fake_platform.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"

namespace tanvo::test {

void FakeSerialPort::Open()
{
    // Checked before the name, so a port already open reports that even if its name is not in
    // openable.
    if (open) core::Raise(core::errPortAlreadyOpen);
    std::string path = forms::SerialDevicePath(name);
    if (!openable.empty() && std::find(openable.begin(), openable.end(), name) == openable.end())
        core::Raise(8002, "Invalid port number");
    open = true;
    ++opens;
}

std::vector<uint8_t> FakeSerialPort::Input()
{
    if (!open) core::Raise(core::errPortNotOpen);
    std::vector<uint8_t> bytes;
    // A length of 0 takes everything queued. With inputLen 1 and three bytes waiting, one is
    // returned and two stay for the next call.
    size_t n = inputLen == 0 ? input.size() : std::min<size_t>(static_cast<size_t>(inputLen), input.size());
    for (size_t i = 0; i < n; ++i) {
        bytes.push_back(input.front());
        input.pop_front();
    }
    return bytes;
}

void FakeSerialPort::Output(uint8_t byte)
{
    if (!open) core::Raise(core::errPortNotOpen);
    output.push_back(byte);
    // Runs after the byte is recorded and gets the port itself, so a reply pushed into input is
    // there for the next Input.
    if (onOutput) onOutput(*this, byte);
}

int32_t FakeSoundControl::InitializeSound()
{
    if (noDevice) core::Raise(core::errSoundDevice);
    initialized = true;
    return 0;
}

int32_t FakeSoundControl::CreateStaticSound(const std::string& path)
{
    if (noDevice) core::Raise(core::errSoundDevice);
    sounds.push_back(path);
    // The new size is the number of the sound just added, so numbers start at 1.
    return static_cast<int32_t>(sounds.size());
}

int32_t FakeSoundControl::DuplicateStaticSound(int32_t index)
{
    // 0 is free to mean failure because no sound has that number.
    if (index < 1 || index > static_cast<int32_t>(sounds.size())) return 0;
    sounds.push_back(sounds[static_cast<size_t>(index - 1)]);
    return static_cast<int32_t>(sounds.size());
}

int32_t FakeSoundControl::PlayStaticSound(int32_t index, int32_t)
{
    played.push_back(index);
    return 0;
}

FakePlatform::FakePlatform() = default;

namespace {
forms::MsgResult DefaultAnswer(const forms::MsgBoxRequest& r)
{
    using forms::MsgButtons;
    using forms::MsgResult;
    static const std::map<MsgButtons, std::vector<MsgResult>> buttons = {
        {MsgButtons::OK, {MsgResult::OK}},
        {MsgButtons::OKCancel, {MsgResult::OK, MsgResult::Cancel}},
        {MsgButtons::AbortRetryIgnore, {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore}},
        {MsgButtons::YesNoCancel, {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}},
        {MsgButtons::YesNo, {MsgResult::Yes, MsgResult::No}},
        {MsgButtons::RetryCancel, {MsgResult::Retry, MsgResult::Cancel}},
    };
    const auto& list = buttons.at(r.buttons);
    // Default buttons count from 1. For YesNo, 2 gives No; an out-of-range 0 is clamped to Yes and
    // 5 to No.
    size_t i = static_cast<size_t>(std::clamp(r.defaultButton, 1, static_cast<int>(list.size())) - 1);
    return list[i];
}
}  // namespace

forms::MsgResult FakePlatform::MessageBox(const forms::MsgBoxRequest& request)
{
    messages.push_back(request);
    // Comes before the queue is read, so the hook can still supply the answer to this very box.
    if (onMessage) onMessage(request);
    if (!msgAnswers.empty()) {
        forms::MsgResult r = msgAnswers.front();
        msgAnswers.pop_front();
        return r;
    }
    return DefaultAnswer(request);
}

std::string FakePlatform::InputBox(const std::string& prompt, const std::string&, const std::string& defaultText)
{
    inputPrompts.push_back(prompt);
    if (!inputAnswers.empty()) {
        std::string r = inputAnswers.front();
        inputAnswers.pop_front();
        return r;
    }
    return defaultText;
}

forms::FileTypeResult FakePlatform::RegisterFileType(const forms::FileTypeRegistration& registration)
{
    fileTypes.push_back(registration);
    // The registration is already noted, so a test can inspect it even when the error is raised.
    if (fileTypeError) core::Raise(*fileTypeError);
    return fileTypeResult;
}

std::optional<std::string> FakePlatform::FileDialog(const forms::FileDialogRequest& request)
{
    fileRequests.push_back(request);
    if (fileAnswers.empty()) return std::nullopt;
    auto r = fileAnswers.front();
    fileAnswers.pop_front();
    return r;
}

void FakePlatform::ShowForm(forms::Form& form, bool modal)
{
    formsShown.push_back(form.Name());
    if (!modal) return;
    // The handler plays the user and is found by form name; a form without one is closed at once.
    if (auto it = onModal.find(form.Name()); it != onModal.end()) it->second(form);
    if (form.Visible()) form.Hide();
}

void FakePlatform::HideForm(forms::Form&) {}

void FakePlatform::DoEvents()
{
    ++doEventsCount;
    if (onDoEvents) onDoEvents();
}

uint32_t FakePlatform::TimeGetTime()
{
    ++clockReadings;
    // The tick is added before the reading: from 1000 with a tick of 5, the first call returns
    // 1005.
    now += tick;
    return now;
}

void FakePlatform::SleepUntil(uint32_t due)
{
    sleptUntil.push_back(due);
    // The signed difference keeps the order across the wrap: from 0xFFFFFFF0 to 0x10 is 32 ahead,
    // so the clock moves. A time already past leaves it alone.
    if (static_cast<int32_t>(due - now) > 0) now = due;
}

bool FakePlatform::SerialPortExists(const std::string& portText)
{
    return std::find(existingPorts.begin(), existingPorts.end(), portText) != existingPorts.end();
}

std::unique_ptr<forms::SerialPort> FakePlatform::CreateSerialPort()
{
    auto port = std::make_unique<FakeSerialPort>();
    // Ownership goes to the caller, so this pointer is valid only while the caller keeps the port.
    lastSerialPort = port.get();
    serialPorts.push_back(port.get());
    return port;
}

std::unique_ptr<forms::SoundControl> FakePlatform::CreateSoundControl()
{
    auto sound = std::make_unique<FakeSoundControl>();
    // Copied once: changing soundNoDevice later does not reach a control already created.
    sound->noDevice = soundNoDevice;
    soundControl = sound.get();
    return sound;
}

forms::TextExtent FakePlatform::MeasureText(const forms::Font& font, const std::string& text) const
{
    // Fixed metrics: a pixel per 0.75 point, characters 0.6 of the height wide.
    double px = font.size / 0.75;
    // At 12 points, px is 16, the height 18 and each byte of text 10 wide, so "abcd" measures 40
    // by 18.
    double height = std::round(px * 1.15);
    return {std::round(px * 0.6) * static_cast<double>(text.size()), height};
}

FakePrinter::FakePrinter(const forms::TextMeasurer& measurer, std::string name_) : forms::Printer(measurer), name(std::move(name_))
{
    SetDefaultScale(pixelWidth * forms::kTwipsPerPixel, pixelHeight * forms::kTwipsPerPixel);
}

void FakePrinter::NewPage()
{
    // An error raised here leaves the sheet unstored and the drawing in place.
    if (onNewPage) onNewPage();
    sheets.push_back(Ops());
    Cls();
}

void FakePrinter::EndDoc()
{
    if (!Ops().empty()) sheets.push_back(Ops());
    Cls();
    ++documents;
}

FakePrinter* FakePlatform::Printer(const std::string& name)
{
    // A name no longer listed gives null even if its printer was created earlier.
    if (std::find(printerNames.begin(), printerNames.end(), name) == printerNames.end()) return nullptr;
    auto& printer = printers_[name];
    if (!printer) printer = std::make_unique<FakePrinter>(*this, name);
    return printer.get();
}

forms::Printer* FakePlatform::CurrentPrinter()
{
    if (printerNames.empty()) return nullptr;
    if (FakePrinter* printer = Printer(currentPrinter_)) return printer;
    return Printer(printerNames.front());
}

void FakePlatform::SelectPrinter(const std::string& name)
{
    // Noted even for an unknown name, which leaves the current printer unchanged.
    printerSelections.push_back(name);
    if (Printer(name)) currentPrinter_ = name;
}

std::vector<std::string> FakePlatform::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(m.text);
    return texts;
}

bool FakePlatform::Shown(const std::string& text) const
{
    for (const auto& m : messages)
        if (m.text == text) return true;
    return false;
}

}  // namespace tanvo::test
