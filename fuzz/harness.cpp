/*
 * Sets up a program holding a known touch, drives its open, judge, save and read-back commands
 * over the fuzz input, and aborts when a check fails. The outcome of a command is read from the
 * messages it leaves on the fake platform: endings tell success, and the message count tells
 * whether a loss was announced. File dialogs are answered from a queue, so an answer is pushed
 * before the command that needs it. Living sessions are chained through current, which lets a
 * failed check report the messages of each.
 */
#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "analysis/striking_judgments.h"
#include "files/tanvo_file.h"

namespace tanvo::fuzz {

namespace {

// The session of the input being run, whose messages a finding shows.
const Session* current = nullptr;

// Six bells, twelve rows of rounds: what the program held before the open.
void LoadTouch(Program& p, const std::string& name)
{
    p.NoOfBells = 6;
    p.BlowCount = 0;
    for (int r = 1; r <= 12; ++r)
        for (int q = 1; q <= 6; ++q) {
            // Blows are 220 ms apart, with 220 ms more before each even row: row 1 ends at 2320
            // and row 2 begins at 2760.
            p.RingingData(r, q) = BlowRecord{static_cast<char>('0' + q), 1000 + ((r - 1) * 6 + q) * 220 + (r / 2) * 220};
            ++p.BlowCount;
        }
    p.NoOfRows = 12;
    p.DataFileName = name;
    p.Form1.SetCaption(std::string("Tanvo4_6       ") + name);
}

// Matches the end of the text only, so the row count in front may be any number. Messages before
// index from belong to earlier commands and are skipped.
bool Shown(const test::FakePlatform& platform, size_t from, const std::string& ending)
{
    for (size_t i = from; i < platform.messages.size(); ++i) {
        const std::string& text = platform.messages[i].text;
        if (text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0) return true;
    }
    return false;
}

}  // namespace

// Sessions must end in the reverse order of their making, as nested locals do, or current would
// point at a dead one.
Session::~Session()
{
    current = previous_;
}

Session::Session()
{
    Program& prog = p();
    // The values the settings dialog's OK copies from its defaults.
    prog.Alpha = 0.4f;
    prog.Beta = 0.1f;
    prog.FaultThreshold = 50;
    prog.TimeOutMs = 2000;
    LoadTouch(prog, t.folder.File("before.tnv"));
    previous_ = current;
    current = this;
    // The range dialog of Striking judgments is left with OK: rows 1 to the end.
    platform().onModal["StatsDialog"] = [&prog](forms::Form&) { prog.StatsDialog.OKButton.Press(); };
}

std::string Session::WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = t.folder.File(name);
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before a command opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::string Session::WriteTouchFile(const std::string& name)
{
    // A second session supplies the starting touch, whatever this one's table holds by now; the
    // file still goes into this session's folder.
    Session fresh;
    std::vector<BlowRecord> records;
    for (int r = 1; r <= fresh.p().NoOfRows; ++r)
        for (int q = 1; q <= fresh.p().NoOfBells; ++q) records.push_back(fresh.p().RingingData(r, q));
    const std::vector<uint8_t> bytes = EncodeRecords(fresh.p().NoOfBells, records);
    return WriteFile(name, bytes.data(), bytes.size());
}

int32_t CountBlows(const Program& p)
{
    int32_t n = 0;
    for (long r = 1; r <= p.RingingData.UsedRows(); ++r) {
        const BlowRecord* row = p.RingingData.Row(r);
        // Goes over all kMaxPlaces places, not NoOfBells, so a blow beyond the bell count still
        // counts.
        for (int q = 0; q < kMaxPlaces; ++q) n += !row[q].Empty();
    }
    return n;
}

void Require(bool check, const std::string& what)
{
    if (check) return;
    std::fprintf(stderr, "\n*** finding: %s\n", what.c_str());
    for (const Session* s = current; s; s = s->previous_) {
        std::fprintf(stderr, "  messages of %s:\n", s->previous_ ? "the read-back" : "the session");
        for (const auto& m : s->t.platform.messages) std::fprintf(stderr, "    %s\n", m.text.c_str());
    }
    // The oldest session holds the touch under test, so its table is the one printed.
    const Session* first = current;
    while (first && first->previous_) first = first->previous_;
    if (first) {
        const Program& p = *first->t.program;
        std::fprintf(stderr, "  %d bells, %d rows; the rows (. for an empty place):\n", p.NoOfBells, p.NoOfRows);
        for (long r = 1; r <= std::min(40L, p.RingingData.UsedRows()); ++r) {
            std::string row;
            for (int q = 1; q <= kMaxPlaces; ++q) {
                const char c = p.RingingData(r, q).bell;
                // Zero prints as a dot; a space, control character or byte above 126 prints as a
                // question mark.
                row += c == 0 ? '.' : c > ' ' && c < 127 ? c : '?';
            }
            std::fprintf(stderr, "    %4ld %s\n", r, row.c_str());
        }
    }
    // The abort is what makes the fuzzer record the input as a crash.
    std::abort();
}

void ExpectNoBlowLost(Session& s, const std::string& what, const std::function<void()>& command)
{
    const int32_t before = CountBlows(s.p());
    const size_t messages = s.platform().messages.size();
    command();
    const int32_t after = CountBlows(s.p());
    // With 72 blows before and 70 after, one new message of any wording is enough to pass.
    Require(after >= before || s.platform().messages.size() > messages,
            what + " took " + std::to_string(before - after) + " of " + std::to_string(before) + " blows without a message");
}

int FuzzOpen(const uint8_t* data, size_t size, const std::string& name, void (*open)(Program&))
{
    Session s;
    Program& p = s.p();
    const std::string path = s.WriteFile(name, data, size);

    const core::Table2<BlowRecord> held = p.RingingData;
    const std::string heldName = p.DataFileName;
    const std::string heldCaption = p.Form1.Caption();
    s.platform().fileAnswers.push_back(path);
    open(p);
    // The commands return nothing, so without this message the open counts as failed and the old
    // touch must be intact.
    if (!Shown(s.platform(), 0, " rows of data read from disk")) {
        Require(p.RingingData == held, "a failed open changed the rows held before it");
        Require(p.DataFileName == heldName && p.Form1.Caption() == heldCaption,
                "a failed open left the name of the file it failed on: " + p.DataFileName);
        return 0;
    }

    ExpectNoBlowLost(s, "Striking judgments", [&] { mnuSJ_Click(p); });

    // Counted after judging, which may drop blows if it says so; saving answers only for what is
    // left.
    const int32_t held2 = CountBlows(p);
    const std::string saved = s.t.folder.File("saved.tnv");
    const size_t messages = s.platform().messages.size();
    s.platform().fileAnswers.push_back(saved);
    mnuSave_Click(p);
    // A save that does not report success ends the run without a finding.
    if (!Shown(s.platform(), messages, " rows of data saved to disk")) return 0;
    // A bell count that the file cannot hold (the rows of a three-bell CSV
    // file) is refused on reading back, as the fit refuses it.
    if (p.NoOfBells < 4 || p.NoOfBells > 12) return 0;
    // The first session stays alive here, since the saved file lies in its folder.
    Session again;
    again.platform().fileAnswers.push_back(saved);
    mnuOpenT_Click(again.p());
    Require(Shown(again.platform(), 0, " rows of data read from disk"), "the file that Save as wrote cannot be read back");
    // Equality is needed here: blows gained on the way through the file fail as well as blows
    // lost.
    Require(CountBlows(again.p()) == held2, "Save as wrote " + std::to_string(CountBlows(again.p())) + " of the " +
                                               std::to_string(held2) + " blows held");
    return 0;
}

}  // namespace tanvo::fuzz
