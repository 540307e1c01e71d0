// Writes the seed corpora: the bundled example and small touches, saved and
// exported by the program's own commands, with a few hand-made variants.
// Run once from the fuzz build (fuzz_make_seeds SOURCE_FOLDER); the files
// are kept in the repository under fuzz/corpus/.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/striking_judgments.h"
#include "app/settings.h"
#include "data/ringing_data.h"
#include "files/csv_files.h"
#include "files/lowndes_abel.h"
#include "files/tanvo_file.h"
#include "harness.h"
#include "minor_library.h"
#include "unit/tnv_test_util.h"

namespace {

namespace fs = std::filesystem;
using tanvo::BlowRecord;
using tanvo::Program;
using tanvo::test::FileText;

void Put(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Plain rounds on n bells: rows of blows 220 ms apart, a gap before each handstroke.
void Rounds(Program& p, int bells, int rows, int32_t start)
{
    p.NoOfBells = static_cast<uint8_t>(bells);
    p.BlowCount = 0;
    int32_t t = start;
    for (int r = 1; r <= rows; ++r) {
        if (r % 2 == 1 && r > 1) t += 220;
        for (int q = 1; q <= bells; ++q, t += 220) {
            p.RingingData(r, q) = BlowRecord{tanvo::BellSymbol(p, q), t};
            ++p.BlowCount;
        }
    }
    p.NoOfRows = static_cast<int16_t>(rows);
}

// The touch held, as each format's writer writes it, into corpus/<target>/<name>.
void Export(tanvo::fuzz::Session& s, const fs::path& corpus, const std::string& name)
{
    Program& p = s.p();
    p.DataFileName = s.t.folder.File(name + ".tnv");
    s.platform().fileAnswers.push_back(p.DataFileName);
    tanvo::mnuSave_Click(p);
    Put(corpus / "tnv" / (name + ".tnv"), FileText(p.DataFileName));
    tanvo::mnuExpLowndes_Click(p);
    Put(corpus / "lowndes" / (name + ".txt"), FileText(p.DataFileName));
    tanvo::mnuExpCSV_Click(p);
    Put(corpus / "csv_rows" / (name + ".csv"), FileText(p.DataFileName));
    tanvo::mnuExpCSVLin_Click(p);
    Put(corpus / "csv_blows" / (name + ".csv"), FileText(p.DataFileName));
    // Abel "1014": seven lines a blow, the bell on the first and the time on the third.
    std::string abel = "1014\r\n";
    for (int r = 1; r <= p.NoOfRows; ++r)
        for (int q = 1; q <= p.NoOfBells; ++q) {
            const BlowRecord& b = p.RingingData(r, q);
            abel += std::to_string(tanvo::BellNumber(b.bell)) + "\r\n" + (r % 2 ? "H" : "B") + "\r\n" +
                    std::to_string(b.time) + "\r\n0\r\n0\r\n0\r\n0\r\n";
        }
    Put(corpus / "abel" / (name + ".stk"), abel);
}

// A serial stream's first bytes (serial_stream.h): the play, the busy
// window and where it comes.
std::string SerialHeader(int play, int hold, int where)
{
    return {static_cast<char>(play), static_cast<char>(hold), static_cast<char>(where & 0xFF), static_cast<char>(where >> 8)};
}

// A clean touch of `blows` blows, each gapMs after the one before.
std::string CleanTouch(int blows, int gapMs, bool nearTheWrap = false)
{
    std::string touch(1, static_cast<char>(nearTheWrap ? 0x10 : 0));
    touch.append(static_cast<size_t>(blows), static_cast<char>((gapMs - 20) / 4));
    return touch;
}

// Rounds on n bells as the bytes the interface sends, a blow every 200 ms
// (the own box's bytes of a message together, its counter running with the
// clock), with 0xFF written as the stream writes it.
std::string RawRounds(int bells, int blows, bool ownBox)
{
    std::string stream;
    const auto put = [&](uint8_t b) {
        stream += static_cast<char>(b);
        if (b == 0xFF) stream += static_cast<char>(0xFF);
    };
    for (int k = 0; k < blows; ++k) {
        const auto bell = static_cast<uint8_t>("1234567890ET"[k % bells]);
        if (!ownBox) {
            put(bell);
            continue;
        }
        const int32_t counter = 70000 + k * 200;
        for (uint8_t b : {bell, static_cast<uint8_t>(counter >> 16), static_cast<uint8_t>(counter >> 8), static_cast<uint8_t>(counter)})
            put(b);
        stream += "\xFF\x04";  // 200 ms
    }
    return stream;
}

// Streams of both interfaces with the window held up: clean touches (held
// mid-touch, held as the port goes, across the box's counter wrap, on a
// port that does not stamp), rounds as bytes, and the other commands.
void SerialSeeds(const fs::path& corpus)
{
    constexpr int kStamps = 0x80, kVanish = 0x10, kContinuous = 0x20, kTestBell = 0x40, kClean = 0x80;
    for (const bool ownBox : {false, true}) {
        const fs::path dir = corpus / (ownBox ? "serial_box" : "serial_mbi");
        Put(dir / "clean_held_1s", SerialHeader(kStamps | 2, kClean | 20, 90) + CleanTouch(180, 220));
        Put(dir / "clean_held_2s", SerialHeader(kStamps | 2, kClean | 40, 90) + CleanTouch(180, 220));
        Put(dir / "clean_held_as_the_port_goes", SerialHeader(kStamps | kVanish | 1, kClean | 20, 97) + CleanTouch(100, 200));
        Put(dir / "clean_wrap_held", SerialHeader(kStamps | 4, kClean | 30, 60) + CleanTouch(120, 220, true));
        Put(dir / "clean_unstamped_held", SerialHeader(2, kClean | 20, 50) + CleanTouch(96, 180));
        // Spacing 10 × 20 ms for the Multi Bell Interface; the own box's
        // messages are spaced by their pauses.
        const int spacing = ownBox ? 0 : 10;
        Put(dir / "rounds_held_1s", SerialHeader(kStamps | spacing, 20, ownBox ? 90 * 4 : 90) + RawRounds(6, 120, ownBox));
        Put(dir / "rounds_continuous_held", SerialHeader(kStamps | kContinuous | spacing, 30, 40) + RawRounds(4, 60, ownBox));
        Put(dir / "rounds_test_bell_held", SerialHeader(kStamps | kTestBell | kVanish | spacing, 20, 10) + RawRounds(1, 20, ownBox));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path corpus = fs::path(argc > 1 ? argv[1] : ".") / "fuzz" / "corpus";
    {
        tanvo::fuzz::Session s;
        s.platform().fileAnswers.push_back((fs::path(argc > 1 ? argv[1] : ".") / "examples" / "example.tnv").string());
        tanvo::mnuOpenT_Click(s.p());
        tanvo::mnuSJ_Click(s.p());  // row-sorted, with its partial rows at the end
        Export(s, corpus, "example");
    }
    const struct {
        int bells, rows;
        int32_t start;
        const char* name;
    } touches[] = {{4, 20, 0, "four"}, {6, 16, 5000, "six"}, {8, 18, 65000, "eight_wrap"}, {12, 20, 100, "twelve"}};
    for (const auto& t : touches) {
        tanvo::fuzz::Session s;
        Rounds(s.p(), t.bells, t.rows, t.start);
        Export(s, corpus, t.name);
    }
    {
        // A last row cut short, and a blow missed in the middle.
        tanvo::fuzz::Session s;
        Rounds(s.p(), 6, 16, 0);
        Program& p = s.p();
        for (int q = 4; q <= 6; ++q) p.RingingData(16, q) = BlowRecord{};
        p.RingingData(7, 3) = BlowRecord{};
        Export(s, corpus, "gaps");
    }
    // Hand-made variants the writers do not make.
    Put(corpus / "tnv" / "header_only.tnv", std::string("\0\6\0\0\0", 5));
    Put(corpus / "lowndes" / "header_and_lower_case.txt",
        "Lowndes touch\r\nh 1 0x7f00\r\nh 2 0x7f80\r\nh 3 0X8100\r\nh 4 0XFFF0\r\nb 1 0x0010\r\nb 2 0x0100\r\nb 3 0x0200\r\n"
        "b 4 0x0300\r\nH 1 0x0400\r\nH 2 0x0500\r\nH 3 0x0600\r\nH 4 0x0700\r\nB 2 0x0800\r\nB 1 0x0900\r\nB 4 0x0A00\r\n"
        "B 3 0x0B00\r\n\r\n");
    Put(corpus / "abel" / "short_records.stk",
        "1013\r\n3\r\nH\r\n100\r\n1\r\nH\r\n300\r\n2\r\nH\r\n500\r\n3\r\nH\r\n700\r\n4\r\nH\r\n900\r\n1\r\nB\r\n1100\r\n2\r\nB\r\n"
        "1300\r\n3\r\nB\r\n1500\r\n4\r\nB\r\n1700\r\n1\r\nH\r\n2100\r\n2\r\nH\r\n2300\r\n3\r\nH\r\n2500\r\n4\r\nH\r\n2700\r\n"
        "1\r\nB\r\n2900\r\n2\r\nB\r\n3100\r\n3\r\nB\r\n3300\r\n4\r\nB\r\n3500\r\n");
    {
        tanvo::fuzz::Session s;
        Program& p = s.p();
        p.SettingsDialog.cmbCOMport.SetText("COM1");
        tanvo::cmdSaveSettings_Click(p);
        Put(corpus / "settings" / "defaults.ini", FileText(p.paths.SettingsFile()));
        p.SettingsDialog.cmbCOMport.SetText("/dev/ttyUSB0");
        p.SettingsDialog.optKF.SetValue(true);
        p.SettingsDialog.chkBold.SetTicked(true);
        p.SettingsDialog.chkSounds.SetTicked(true);
        p.SettingsDialog.chkMBI.SetTicked(true);
        p.SettingsDialog.chkTanvoMBI.SetTicked(true);
        p.SettingsDialog.txtAlpha.SetText("0.25");
        tanvo::cmdSaveSettings_Click(p);
        Put(corpus / "settings" / "hawkear_bold.ini", FileText(p.paths.SettingsFile()));
    }
    {
        // Each file of a small Minor library as the builder writes it, behind
        // the byte that chooses it.
        tanvo::fuzz::Session s;
        const std::string folder = s.t.folder.File("CCCBR_lib");
        tanvo::WriteLibrary(tanvo::fuzz::MinorLibrary(), folder);
        char choice = 0;
        for (const char* file : tanvo::fuzz::kMinorLibraryFiles)
            Put(corpus / "method_library" / file, std::string(1, choice++) + FileText(folder + "/" + file));
    }
    SerialSeeds(corpus);
    return 0;
}
