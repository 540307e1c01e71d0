#pragma once
// The pure parts of the two build tools: the example touch (rows from place
// notation, human-like strike times, the .tnv records) and the synthesised
// bell sounds (partials, WAV bytes). Kept here so that tests can run them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tanvo_tools {

// ---------------------------------------------------------------------------
// Rows and place notation

// Bells by place, numbered from 1.
using Row = std::vector<int>;

inline Row Rounds(int bells)
{
    Row r(bells);
    for (int i = 0; i < bells; ++i) r[i] = i + 1;
    return r;
}

// The bell symbol of the data file: '1'..'9', '0' for 10, 'E', 'T'.
inline char BellSymbol(int bell)
{
    static constexpr char kSymbols[] = "1234567890ET";
    if (bell < 1 || bell > 12) throw std::out_of_range("bell number");
    return kSymbols[bell - 1];
}

// Place number of a symbol in notation, 0 when it is not one.
inline int PlaceOfSymbol(char c)
{
    if (c >= '1' && c <= '9') return c - '0';
    if (c == '0') return 10;
    if (c == 'E' || c == 'e') return 11;
    if (c == 'T' || c == 't') return 12;
    return 0;
}

// One change: the places that stay ("" for a cross change); every other
// pair of adjacent bells swaps, from the front.
inline Row ApplyChange(const Row& row, std::string_view places)
{
    const int n = static_cast<int>(row.size());
    std::vector<bool> stays(n + 2, false);
    for (char c : places) {
        int p = PlaceOfSymbol(c);
        if (p < 1 || p > n) throw std::invalid_argument("place out of range");
        stays[p] = true;
    }
    Row out = row;
    for (int p = 1; p <= n;) {
        if (stays[p]) {
            ++p;
            continue;
        }
        if (p == n || stays[p + 1]) throw std::invalid_argument("change leaves a bell unpaired");
        std::swap(out[p - 1], out[p]);
        p += 2;
    }
    return out;
}

// "x18x18.12" -> {"", "18", "", "18", "12"}; 'x' or '-' is a cross change,
// '.' separates two changes of places.
inline std::vector<std::string> ParsePlaceNotation(std::string_view notation)
{
    std::vector<std::string> changes;
    std::string places;
    bool inPlaces = false;
    auto flush = [&] {
        if (inPlaces) changes.push_back(places);
        places.clear();
        inPlaces = false;
    };
    for (char c : notation) {
        if (c == 'x' || c == 'X' || c == '-') {
            flush();
            changes.emplace_back();
        } else if (c == '.' || c == ' ') {
            flush();
        } else if (PlaceOfSymbol(c) != 0) {
            places += c;
            inPlaces = true;
        } else {
            throw std::invalid_argument("bad place notation");
        }
    }
    flush();
    return changes;
}

// A touch of a method from rounds: leadNotation is one plain lead; a 'b' in
// calling replaces that lead's last change by bobLeadEnd, a '-' leaves it
// plain. The rows are the changes after rounds; a true touch ends in rounds.
inline std::vector<Row> TouchRows(int bells, std::string_view leadNotation, std::string_view bobLeadEnd,
                                  std::string_view calling)
{
    const std::vector<std::string> lead = ParsePlaceNotation(leadNotation);
    std::vector<Row> rows;
    Row row = Rounds(bells);
    for (char call : calling) {
        for (size_t i = 0; i < lead.size(); ++i) {
            bool leadEnd = i + 1 == lead.size();
            row = ApplyChange(row, leadEnd && call == 'b' ? bobLeadEnd : lead[i]);
            rows.push_back(row);
        }
    }
    return rows;
}

// The bundled example: 224 Plain Bob Major, bobs at the 6th, 7th, 13th and
// 14th lead ends (Wrong, Home, Wrong, Home), between rounds.
constexpr int kExampleBells = 8;
constexpr std::string_view kPlainBobMajorLead = "x18x18x18x18x18x18x18x12";
constexpr std::string_view kPlainBobBob = "14";
constexpr std::string_view kExampleCalling = "-----bb-----bb";
constexpr int kRoundsBefore = 4;  // even, so that the method starts at a handstroke
constexpr int kRoundsAfter = 2;

inline std::vector<Row> ExampleRows()
{
    std::vector<Row> rows(kRoundsBefore, Rounds(kExampleBells));
    for (Row& r : TouchRows(kExampleBells, kPlainBobMajorLead, kPlainBobBob, kExampleCalling))
        rows.push_back(std::move(r));
    for (int i = 0; i < kRoundsAfter; ++i) rows.push_back(Rounds(kExampleBells));
    return rows;
}

// ---------------------------------------------------------------------------
// Strike times

struct Blow {
    int bell = 0;
    int32_t time = 0;  // ms
};

// Portable random numbers: the library's distributions differ between
// implementations, the engine does not.
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    double Uniform() { return (engine_() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
    double Gaussian()
    {
        double u = 1.0 - Uniform();  // (0, 1]
        double v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::mt19937 engine_;
};

struct StrikingModel {
    int32_t startTime = 1'000'000;  // an arbitrary clock value
    double interval = 216.0;        // ms between blows, mean
    double driftDepth = 7.0;        // ms, the band's slow change of speed
    double driftRows = 150.0;       // rows per cycle of that change
    double noise = 13.0;            // ms, standard deviation of every blow
    double noiseLimit = 40.0;
    double faultChance = 0.015;     // of a blow 50-90 ms out
    int lateBell = 3;
    double lateBy = 22.0;
    int clippingBell = 6;           // strikes too close to the bell in front
    double clipBy = 18.0;
    uint32_t seed = 4006;
};

// The blows of each row in order of striking. Each row is rung at the
// band's current speed; a handstroke row (odd, counted from 1) follows an
// extra interval, the open handstroke gap.
inline std::vector<std::vector<Blow>> StrikeRows(const std::vector<Row>& rows,
                                                 const StrikingModel& m = {})
{
    Random rnd(m.seed);
    std::vector<std::vector<Blow>> out;
    double ideal = m.startTime;
    for (size_t r = 0; r < rows.size(); ++r) {
        const double interval =
            m.interval + m.driftDepth * std::sin(6.283185307179586 * r / m.driftRows + 0.7);
        const bool handstroke = r % 2 == 0;
        if (r > 0) ideal += handstroke ? 2 * interval : interval;
        std::vector<Blow> row;
        for (size_t place = 0; place < rows[r].size(); ++place) {
            const int bell = rows[r][place];
            double err = std::clamp(m.noise * rnd.Gaussian(), -m.noiseLimit, m.noiseLimit);
            if (bell == m.lateBell) err += m.lateBy;
            if (bell == m.clippingBell && place > 0) err -= m.clipBy;
            if (rnd.Uniform() < m.faultChance) {
                double size = 50.0 + 40.0 * rnd.Uniform();
                err += rnd.Uniform() < 0.5 ? -size : size;
            }
            const double t = ideal + place * interval + err;
            row.push_back({bell, static_cast<int32_t>(std::lround(t))});
        }
        ideal += (rows[r].size() - 1) * interval;
        std::stable_sort(row.begin(), row.end(), [](const Blow& a, const Blow& b) { return a.time < b.time; });
        out.push_back(std::move(row));
    }
    return out;
}

// ---------------------------------------------------------------------------
// The ringing-data file: 5-byte records {bell symbol, 32-bit little-endian
// ms}; record 1 is {NUL, number of bells}, then the blows row by row.

inline void PutRecord(std::vector<uint8_t>& bytes, uint8_t bell, int32_t time)
{
    const auto t = static_cast<uint32_t>(time);
    bytes.push_back(bell);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t >> (8 * i)));
}

inline std::vector<uint8_t> EncodeTnv(int bells, const std::vector<std::vector<Blow>>& rows)
{
    std::vector<uint8_t> bytes;
    PutRecord(bytes, 0, bells);
    for (const auto& row : rows)
        for (const Blow& b : row) PutRecord(bytes, static_cast<uint8_t>(BellSymbol(b.bell)), b.time);
    return bytes;
}

// ---------------------------------------------------------------------------
// Bell sounds

constexpr int kSampleRate = 44100;
constexpr int kSounds = 12;

enum class SoundSet { Handbell, Tower, Xylophone };

inline std::string SoundFileName(SoundSet set, int sound)
{
    const char* stem = set == SoundSet::Handbell ? "ding" : set == SoundSet::Tower ? "dong" : "xylo";
    return stem + std::to_string(sound) + ".wav";
}

// Sound 12 is the tonic; sounds 11 to 1 climb its major scale.
inline double ScaleFrequency(double tonic, int sound)
{
    static constexpr int kSemitones[kSounds] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19};
    if (sound < 1 || sound > kSounds) throw std::out_of_range("sound number");
    return tonic * std::pow(2.0, kSemitones[kSounds - sound] / 12.0);
}

// The pitch a listener names: a tower bell's nominal (its prime an octave
// below is the strike note's partner), the fundamental of the others.
inline double TuningFrequency(SoundSet set, int sound)
{
    switch (set) {
    case SoundSet::Tower: return ScaleFrequency(587.33, sound);  // tenor nominal D5
    case SoundSet::Handbell: return ScaleFrequency(523.25, sound);  // C5
    case SoundSet::Xylophone: return ScaleFrequency(523.25, sound);
    }
    return 0;
}

// Seconds; the heavier the bell, the longer it sounds.
inline double SoundLength(SoundSet set, int sound)
{
    const double weight = (sound - 1) / double(kSounds - 1);  // 0 treble .. 1 tenor
    switch (set) {
    case SoundSet::Tower: return 2.5 + 1.0 * weight;
    case SoundSet::Handbell: return 1.5 + 0.5 * weight;
    case SoundSet::Xylophone: return 0.6 + 0.4 * weight;
    }
    return 0;
}

struct Partial {
    double ratio;      // to the tuning frequency
    double amplitude;
    double decay;      // s, time constant for the heaviest sound
    double beat = 0;   // Hz between the two halves of a split mode
};

// Ideal true-harmonic tuning relative to the nominal: hum two octaves below,
// prime an octave below, minor-third tierce, quint, nominal; then the
// superquint and octave nominal, which die away fast.
inline const std::vector<Partial>& TowerPartials()
{
    static const std::vector<Partial> p = {
        {0.25, 0.50, 1.60, 0.25},    // hum
        {0.50, 0.42, 1.00, 0.40},    // prime
        {0.5 * 1.189207115, 0.48, 0.85, 0.55},  // tierce
        {0.75, 0.16, 0.50, 0.0},     // quint
        {1.00, 1.00, 0.75, 0.70},    // nominal
        {1.50, 0.30, 0.32, 0.0},     // superquint
        {2.00, 0.18, 0.20, 0.0},     // octave nominal
        {2.52, 0.08, 0.12, 0.0},
    };
    return p;
}

inline const std::vector<Partial>& HandbellPartials()
{
    static const std::vector<Partial> p = {
        {1.0, 1.00, 0.60, 0.35},
        {3.0, 0.42, 0.30, 0.60},  // the twelfth that handbells are tuned to
        {5.4, 0.10, 0.12, 0.0},
        {8.6, 0.05, 0.07, 0.0},
    };
    return p;
}

inline const std::vector<Partial>& XylophonePartials()
{
    static const std::vector<Partial> p = {
        {1.0, 1.00, 0.24},
        {4.0, 0.35, 0.07},
        {10.0, 0.12, 0.025},
    };
    return p;
}

// The strike: a burst of noise (clapper or mallet) under a few short
// inharmonic modes; in time constants of seconds.
struct Strike {
    double noise;
    double noiseDecay;
    std::vector<Partial> clang;
};

inline Strike StrikeOf(SoundSet set)
{
    switch (set) {
    case SoundSet::Tower: return {0.20, 0.004, {{3.31, 0.12, 0.025}, {4.17, 0.09, 0.018}, {5.09, 0.06, 0.012}}};
    case SoundSet::Handbell: return {0.06, 0.0015, {{6.9, 0.05, 0.01}}};
    case SoundSet::Xylophone: return {0.30, 0.0012, {}};
    }
    return {};
}

// Adds a decaying sine to out, by a complex phasor turned and shrunk each
// sample (far cheaper than a sine and an exponential per sample).
inline void AddMode(std::vector<double>& out, double freq, double amplitude, double decay)
{
    if (freq <= 0 || freq >= 0.45 * kSampleRate || amplitude == 0) return;
    const double w = 6.283185307179586 * freq / kSampleRate;
    const double shrink = std::exp(-1.0 / (decay * kSampleRate));
    const double stepRe = shrink * std::cos(w), stepIm = shrink * std::sin(w);
    double re = amplitude, im = 0;
    for (double& s : out) {
        s += im;
        const double nr = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nr;
        if (std::fabs(re) + std::fabs(im) < 1e-7) break;
    }
}

constexpr double kPeak = 0.85;  // of full scale

// One sound as 16-bit samples at kSampleRate, mono.
inline std::vector<int16_t> Synthesise(SoundSet set, int sound)
{
    const double f = TuningFrequency(set, sound);
    const double length = SoundLength(set, sound);
    const size_t n = static_cast<size_t>(length * kSampleRate);
    // Lighter sounds ring for less time, in proportion to their length.
    const double scale = length / SoundLength(set, kSounds);
    std::vector<double> out(n, 0.0);

    const std::vector<Partial>& partials = set == SoundSet::Tower      ? TowerPartials()
                                           : set == SoundSet::Handbell ? HandbellPartials()
                                                                       : XylophonePartials();
    for (const Partial& p : partials) {
        const double freq = f * p.ratio;
        if (p.beat > 0) {
            // A slightly uneven casting splits a mode in two; they beat slowly.
            AddMode(out, freq - p.beat / 2, p.amplitude * 0.55, p.decay * scale);
            AddMode(out, freq + p.beat / 2, p.amplitude * 0.45, p.decay * scale);
        } else {
            AddMode(out, freq, p.amplitude, p.decay * scale);
        }
    }
    const Strike strike = StrikeOf(set);
    for (const Partial& p : strike.clang) AddMode(out, f * p.ratio, p.amplitude, p.decay);

    Random rnd(static_cast<uint32_t>(1000 * static_cast<int>(set) + sound));
    double low = 0;  // one-pole low-pass: a soft, not a hissing, knock
    const double smooth = std::exp(-6.283185307179586 * std::min(4.0 * f, 12000.0) / kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        const double env = strike.noise * std::exp(-t / strike.noiseDecay);
        if (env < 1e-6) break;
        low = smooth * low + (1 - smooth) * (2 * rnd.Uniform() - 1);
        out[i] += env * low * 4;
    }

    // A quick rise so the first sample does not click, and a fade to silence.
    const size_t rise = kSampleRate / 1000;
    for (size_t i = 0; i < rise && i < n; ++i) out[i] *= double(i) / rise;
    const size_t fade = static_cast<size_t>(std::min(0.4, 0.3 * length) * kSampleRate);
    for (size_t i = 0; i < fade; ++i) {
        const double x = double(i) / fade;  // 0 at the end
        out[n - 1 - i] *= 0.5 - 0.5 * std::cos(3.141592653589793 * x);
    }

    double peak = 0;
    for (double s : out) peak = std::max(peak, std::fabs(s));
    const double gain = peak > 0 ? kPeak * 32767.0 / peak : 0;
    std::vector<int16_t> samples(n);
    for (size_t i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(std::lround(out[i] * gain));
    return samples;
}

// A RIFF/WAVE file: PCM, 16-bit, mono, kSampleRate.
inline std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> b;
    b.reserve(44 + samples.size() * 2);
    auto text = [&](const char* s) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i])); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    text("RIFF");
    u32(36 + dataSize);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);  // bytes per second
    u16(2);                // bytes per frame
    u16(16);
    text("data");
    u32(dataSize);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return b;
}

}  // namespace tanvo_tools
