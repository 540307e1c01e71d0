/*
 * Turns the XML text of a methods collection into three sorted text files per stage.
 * ReadCollection parses the text into a list of methods; BuildLibrary expands each method's place
 * notation into one lead of changes, plays that lead from rounds and keeps the method only if it
 * passes every check, counting the others by cause; WriteLibrary puts the results on disk. The
 * three share no state beyond the structs handed on, so they run in that order. A faulty XML text
 * or a failed write throws, while a faulty method is merely counted and skipped.
 */
#include "methods/library_builder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <tuple>

#include "core/text.h"
#include "data/ringing_data.h"
#include "methods/change_token.h"
#include "methods/row_change.h"
#include "methods/stage_name.h"
#include "methods/token_order.h"

namespace tanvo {

// ---------------------------------------------------------------------------
// The XML collection: a small reader for the elements it uses.

namespace {

// Reads in one pass, moving pos_ over comments, character data and tags in turn. The text argument
// is only viewed, so it must outlive the reader, while the Collection returned owns its strings.
class XmlReader {
public:
    explicit XmlReader(std::string_view xml) : xml_(xml) {}

    Collection Read()
    {
        Collection c;
        // setProps holds what the current methodSet gives for all its methods, and method is the
        // one being filled; Start copies the first into the second, so shared properties count
        // only for methods that come after them.
        CollectionMethod setProps, method;
        std::vector<std::string> path;
        // Character data since the last tag. Every tag clears it, so an element's value is the
        // text after its last child, or all its text when it has none.
        std::string text;
        while (pos_ < xml_.size()) {
            if (xml_[pos_] != '<') {
                size_t end = xml_.find('<', pos_);
                if (end == std::string_view::npos) end = xml_.size();
                text += Decode(xml_.substr(pos_, end - pos_));
                pos_ = end;
                continue;
            }
            if (Starts("<!--")) {
                Skip("-->");
            } else if (Starts("<![CDATA[")) {
                size_t start = pos_ + 9;
                Skip("]]>");
                // Character data in CDATA is taken as it stands, without Decode. A section at 0
                // that holds ab has start 9 and leaves pos_ at 14, so 14 - 3 - 9 = 2 characters
                // are copied.
                text += std::string(xml_.substr(start, pos_ - 3 - start));
            } else if (Starts("<?") || Starts("<!")) {
                Skip(">");
            } else if (Starts("</")) {
                size_t end = Find('>');
                std::string name = Trim(xml_.substr(pos_ + 2, end - pos_ - 2));
                if (path.empty() || path.back() != name) Fail("</" + name + "> does not close an open element");
                End(c, path, name, text, setProps, method);
                path.pop_back();
                text.clear();
                pos_ = end + 1;
            } else {
                size_t end = TagEnd();
                std::string_view tag = xml_.substr(pos_ + 1, end - pos_ - 1);
                bool empty = !tag.empty() && tag.back() == '/';
                if (empty) tag.remove_suffix(1);
                size_t nameEnd = tag.find_first_of(" \t\r\n");
                std::string name(tag.substr(0, nameEnd));
                if (name.empty()) Fail("an element without a name");
                std::string_view attrs = nameEnd == std::string_view::npos ? std::string_view{} : tag.substr(nameEnd);
                Start(c, name, attrs, setProps, method);
                text.clear();
                pos_ = end + 1;
                // An empty element never gets on the path, so its End is called here with empty
                // text.
                if (empty) End(c, path, name, text, setProps, method);
                else path.push_back(name);
            }
        }
        if (!path.empty()) Fail("the file ends inside <" + path.back() + ">");
        return c;
    }

private:
    // Drops a namespace prefix, so elements are recognised whatever prefix the collection uses:
    // "a:stage" gives "stage".
    static std::string LocalName(const std::string& name)
    {
        size_t colon = name.find(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }

    void Start(Collection& c, const std::string& qname, std::string_view attrs, CollectionMethod& setProps,
               CollectionMethod& method)
    {
        const std::string name = LocalName(qname);
        if (name == "collection") c.date = Attribute(attrs, "date");
        else if (name == "methodSet") setProps = {};
        else if (name == "method") {
            method = setProps;
            method.id = Attribute(attrs, "id");
        }
    }

    void End(Collection& c, const std::vector<std::string>& path, const std::string& qname, const std::string& text,
             CollectionMethod& setProps, CollectionMethod& method)
    {
        const std::string name = LocalName(qname);
        bool inMethod = false, inSet = false;
        for (const std::string& e : path) {
            const std::string n = LocalName(e);
            if (n == "method") inMethod = true;
            if (n == "methodSet") inSet = true;
        }
        // Inside a method its own record wins over the set's, even though the set is open as well;
        // outside both there is nowhere to store a value.
        CollectionMethod* target = inMethod ? &method : inSet ? &setProps : nullptr;
        if (name == "method") {
            c.methods.push_back(method);
        } else if (name == "collectionName" && !inSet) {
            c.name = Trim(text);
        } else if (target) {
            if (name == "stage") target->stage = std::atoi(Trim(text).c_str());
            else if (name == "classification") target->classification = Trim(text);
            else if (inMethod && name == "title") method.title = Trim(text);
            else if (inMethod && name == "name") method.name = Trim(text);
            else if (inMethod && name == "notation") method.notation = Trim(text);
            else if (inMethod && name == "leadHead") method.leadHead = Trim(text);
        }
    }

    // Goes through the name="value" pairs from left to right and gives the decoded value of the
    // first matching key. An absent key, or an unquoted or unclosed value met on the way, gives ""
    // rather than an error.
    std::string Attribute(std::string_view attrs, std::string_view key) const
    {
        size_t i = 0;
        while (i < attrs.size()) {
            while (i < attrs.size() && std::strchr(" \t\r\n", attrs[i])) ++i;
            size_t eq = attrs.find('=', i);
            if (eq == std::string_view::npos) break;
            std::string k = Trim(attrs.substr(i, eq - i));
            size_t q = eq + 1;
            while (q < attrs.size() && std::strchr(" \t\r\n", attrs[q])) ++q;
            if (q >= attrs.size() || (attrs[q] != '"' && attrs[q] != '\'')) break;
            size_t close = attrs.find(attrs[q], q + 1);
            if (close == std::string_view::npos) break;
            if (k == key) return Decode(attrs.substr(q + 1, close - q - 1));
            i = close + 1;
        }
        return "";
    }

    // Replaces the five named XML entities and numeric references, decimal or hexadecimal; others,
    // including those a DTD might define, end the read through Fail.
    std::string Decode(std::string_view s) const
    {
        std::string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '&') {
                out += s[i];
                continue;
            }
            size_t semi = s.find(';', i);
            if (semi == std::string_view::npos) Fail("an entity without ';'");
            std::string_view e = s.substr(i + 1, semi - i - 1);
            if (e == "amp") out += '&';
            else if (e == "lt") out += '<';
            else if (e == "gt") out += '>';
            else if (e == "quot") out += '"';
            else if (e == "apos") out += '\'';
            else if (!e.empty() && e[0] == '#') {
                unsigned long cp = e.size() > 1 && (e[1] == 'x' || e[1] == 'X')
                                       ? std::strtoul(std::string(e.substr(2)).c_str(), nullptr, 16)
                                       : std::strtoul(std::string(e.substr(1)).c_str(), nullptr, 10);
                AppendUtf8(out, cp);
            } else {
                Fail("an unknown entity &" + std::string(e) + ";");
            }
            i = semi;
        }
        return out;
    }

    // The top bits go into a lead byte that tells the length, then six bits into each following
    // byte. For 233 that is 0xC0 | 3 and 0x80 | 41, the bytes C3 A9.
    static void AppendUtf8(std::string& out, unsigned long cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    static std::string Trim(std::string_view s)
    {
        size_t a = s.find_first_not_of(" \t\r\n");
        if (a == std::string_view::npos) return "";
        size_t b = s.find_last_not_of(" \t\r\n");
        return std::string(s.substr(a, b - a + 1));
    }

    bool Starts(std::string_view s) const { return xml_.substr(pos_, s.size()) == s; }
    void Skip(std::string_view until)
    {
        size_t end = xml_.find(until, pos_);
        if (end == std::string_view::npos) Fail("the file ends inside markup");
        pos_ = end + until.size();
    }
    size_t Find(char c) const
    {
        size_t end = xml_.find(c, pos_);
        if (end == std::string_view::npos) Fail("the file ends inside a tag");
        return end;
    }
    // The '>' that ends a start tag, passing over quoted attribute values.
    size_t TagEnd() const
    {
        char quote = 0;
        for (size_t i = pos_ + 1; i < xml_.size(); ++i) {
            char ch = xml_[i];
            if (quote) {
                if (ch == quote) quote = 0;
            } else if (ch == '"' || ch == '\'') {
                quote = ch;
            } else if (ch == '>') {
                return i;
            } else if (ch == '<') {
                break;
            }
        }
        Fail("a tag that is not closed");
    }
    [[noreturn]] void Fail(const std::string& what) const
    {
        // pos_ moves on only after a piece is read, so the line named is the one where the faulty
        // piece starts.
        const size_t line = 1 + static_cast<size_t>(std::count(xml_.begin(), xml_.begin() + std::min(pos_, xml_.size()), '\n'));
        throw std::runtime_error("not a methods collection: " + what + " at line " + std::to_string(line));
    }

    std::string_view xml_;
    size_t pos_ = 0;
};

}  // namespace

Collection ReadCollection(std::string_view xml) { return XmlReader(xml).Read(); }

// ---------------------------------------------------------------------------
// Place notation

namespace {

// The number 1 to 12 of a place symbol, or 0 for any other character, so that callers can test it
// as a condition.
int PlaceOf(char c)
{
    const int n = BellNumber(c);
    return n >= 1 && n <= 12 ? n : 0;
}

// One change of places, with the external places that pair-up implies.
std::string PlacesChange(const std::string& places, int stage)
{
    // Indexed by place from 1. ExpandPart passes at least one place, so the two searches below
    // always stop at a place that is set.
    std::vector<bool> stays(static_cast<size_t>(stage) + 2, false);
    for (char c : places) {
        const int p = PlaceOf(c);
        if (p < 1 || p > stage) throw std::invalid_argument("place " + std::string(1, c) + " beyond the stage");
        if (stays[p]) throw std::invalid_argument("place " + std::string(1, c) + " twice");
        stays[p] = true;
    }
    int lowest = 1;
    while (!stays[lowest]) ++lowest;
    // Bells below the lowest place must move in pairs. On 8, "4" leaves three below, so 1 stays
    // too and the result is "14"; "3" leaves two and needs nothing in front.
    if ((lowest - 1) % 2 == 1) stays[1] = true;
    int highest = stage;
    while (!stays[highest]) --highest;
    // The same at the back: on 8, "3" has five bells above it, so the change becomes "38".
    if ((stage - highest) % 2 == 1) stays[stage] = true;
    std::string change;
    int run = 0;  // bells in a row that move
    for (int p = 1; p <= stage; ++p) {
        if (stays[p]) {
            // Moving bells swap with a neighbour, so an odd run between two places is impossible:
            // "15" on 8 gains an 8, yet 2, 3 and 4 cannot pair.
            if (run % 2) throw std::invalid_argument("change " + places + " leaves a bell unpaired");
            run = 0;
            change += PlaceSymbol(p);
        } else {
            ++run;
        }
    }
    if (run % 2) throw std::invalid_argument("change " + places + " leaves a bell unpaired");
    return change;
}

// Place symbols gather in places until a separator, a cross or the end of the part, where flush
// turns them into one change. "x18.36" on 8 gives "-", "18" and "36".
std::vector<std::string> ExpandPart(std::string_view part, int stage)
{
    std::vector<std::string> changes;
    std::string places;
    auto flush = [&] {
        if (!places.empty()) changes.push_back(PlacesChange(places, stage));
        places.clear();
    };
    for (char c : part) {
        if (c == 'x' || c == 'X' || c == '-') {
            flush();
            if (stage % 2) throw std::invalid_argument("a cross change on an odd stage");
            changes.emplace_back("-");
        } else if (c == '.' || c == ' ') {
            flush();
        } else if (PlaceOf(c)) {
            places += c;
        } else {
            throw std::invalid_argument(std::string("'") + c + "' in place notation");
        }
    }
    flush();
    return changes;
}

}  // namespace

std::vector<std::string> ExpandNotation(std::string_view notation, int stage)
{
    if (stage < 4 || stage > 12) throw std::invalid_argument("stage outside 4 to 12");
    std::vector<std::string> lead;
    const bool halves = notation.find(',') != std::string_view::npos;
    size_t start = 0;
    while (true) {
        size_t comma = notation.find(',', start);
        std::string_view part = notation.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        std::vector<std::string> changes = ExpandPart(part, stage);
        // Besides rejecting input such as a trailing comma, this ensures that rbegin() + 1 below
        // stays within the vector.
        if (changes.empty()) throw std::invalid_argument("an empty part of place notation");
        // On 8, "x18x18,12" gives - 18 - 18 and back - 18 -, seven changes; then 12, whose way
        // back is empty, makes eight.
        lead.insert(lead.end(), changes.begin(), changes.end());
        // A part written with "," is rung forwards and back about its last change.
        if (halves) lead.insert(lead.end(), changes.rbegin() + 1, changes.rend());
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return lead;
}

namespace {

// One lead from rounds on `bells` bells, applying each change with the
// program's own step; the tokens are written as detection writes them.
std::vector<std::string> LeadTokens(const std::vector<std::string>& changes, int bells, std::array<char, 12>& leadHead)
{
    std::array<char, 12> row{};
    for (int p = 1; p <= bells; ++p) row[p - 1] = PlaceSymbol(p);
    std::vector<std::string> tokens;
    tokens.reserve(changes.size());
    for (const std::string& change : changes) {
        std::array<char, 12> next{};
        ApplyChangeToRow(row.data(), next.data(), bells, change);
        tokens.push_back(ChangeToken(row.data(), next.data(), bells, false));
        row = next;
    }
    leadHead = row;
    return tokens;
}

}  // namespace

std::string LeadHeadOf(const std::vector<std::string>& changes, int stage)
{
    std::array<char, 12> head{};
    LeadTokens(changes, stage, head);
    return std::string(head.data(), static_cast<size_t>(stage));
}

MethodLibraryFiles BuildLibrary(const Collection& collection)
{
    MethodLibraryFiles lib;
    lib.source = collection.name.empty() ? "methods collection" : collection.name;
    if (!collection.date.empty()) lib.source += " of " + collection.date;

    struct Entry {
        std::string title, placeLine;
        std::vector<std::string> tokens;
        std::string upperTitle;  // made once, not at every comparison of the sort
    };
    std::array<std::vector<Entry>, 13> entries;
    for (const CollectionMethod& m : collection.methods) {
        // This test comes first because the stage is used below as an index and to choose the
        // stage word. A method is counted under the first test it fails and under no other.
        if (m.stage < 4 || m.stage > 12) {
            ++lib.skipped.badStage;
            continue;
        }
        // ExpandPart would refuse brackets as well; testing here counts such methods as jump and
        // not as bad notation.
        if (m.notation.find_first_of("()[]{}") != std::string::npos) {
            ++lib.skipped.jump;
            continue;
        }
        // The title must end in its stage's word, since the search cuts the last word off to get
        // the name. TAB and ':' are refused because they separate fields in the files, and a line
        // break would split a line.
        const size_t blank = m.title.rfind(' ');
        if (m.title.find_first_of("\t\r\n:") != std::string::npos || blank == std::string::npos ||
            !core::EqualsNoCase(m.title.substr(blank + 1), StageName(m.stage))) {
            ++lib.skipped.badTitle;
            continue;
        }
        std::vector<std::string> changes;
        try {
            changes = ExpandNotation(m.notation, m.stage);
        } catch (const std::invalid_argument&) {
            ++lib.skipped.badNotation;
            continue;
        }
        if (changes.size() > static_cast<size_t>(kMaxLeadChanges)) {
            ++lib.skipped.longLead;
            continue;
        }
        // Odd stages are rung with a cover behind; stage 5 must carry the 6
        // anyway, as detection adds it on five bells.
        const bool odd = m.stage % 2 == 1;
        const int bells = odd ? m.stage + 1 : m.stage;
        // Two versions of the lead are kept: changes, without the cover, goes into the place
        // notation line, and rung, with it, gives the tokens of the index. At stage 7 rung is
        // played on 8 bells.
        std::vector<std::string> rung = changes;
        if (odd)
            for (std::string& c : rung) c = WithCoverPlace(c, PlaceSymbol(bells), true, false);
        std::array<char, 12> head{};
        std::vector<std::string> tokens = LeadTokens(rung, bells, head);
        if (std::find(tokens.begin(), tokens.end(), "?") != tokens.end()) {
            ++lib.skipped.badNotation;
            continue;
        }
        // Checks the expansion against the published lead head when there is one. Only the first
        // stage symbols are compared, which leaves out the cover: on stage 5 the row has 6
        // symbols.
        if (!m.leadHead.empty() && !core::EqualsNoCase(std::string(head.data(), static_cast<size_t>(m.stage)), m.leadHead)) {
            ++lib.skipped.leadHeadDiffers;
            continue;
        }
        // GetPlaceNotation finds fields by counting TABs. The three in a row leave two fields
        // empty, so that the lead head follows the ninth TAB and the first change the tenth.
        std::string line = m.id + '\t' + m.title + '\t' + m.name + '\t' + m.classification + '\t' +
                           std::to_string(m.stage) + '\t' + std::to_string(changes.size()) + '\t' + m.notation +
                           "\t\t\t" + std::string(head.data(), static_cast<size_t>(m.stage));
        for (const std::string& c : changes) line += '\t' + c;
        for (char& ch : line)
            if (ch == '\r' || ch == '\n') ch = ' ';
        entries[m.stage].push_back({m.title, std::move(line), std::move(tokens), core::UCase(m.title)});
    }

    for (int s = 4; s <= 12; ++s) {
        std::vector<Entry>& e = entries[s];
        auto titleLess = [](const Entry& a, const Entry& b) {
            return std::tie(a.upperTitle, a.title) < std::tie(b.upperTitle, b.title);
        };
        std::sort(e.begin(), e.end(), titleLess);
        StageFiles& f = lib.stages[s];
        for (const Entry& x : e) {
            f.titles.push_back(x.title);
            f.placeNotationLines.push_back(x.placeLine);
        }
        std::vector<const Entry*> order;
        // Pointers are taken only after the sort, as sorting moves the entries; e must not change
        // from here on.
        for (const Entry& x : e) order.push_back(&x);
        // SearchMethodLibrary gives up at the first line beyond the observed changes, so this
        // order is essential. The sort is stable, so methods with equal tokens stay in title order
        // and the search meets the first title first.
        std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return TokensBefore(a->tokens, b->tokens); });
        for (const Entry* x : order) {
            std::string line;
            for (size_t i = 0; i < x->tokens.size(); ++i) {
                // Blanks only between tokens: the search takes the lead length as the number of
                // blanks plus one.
                if (i) line += ' ';
                line += x->tokens[i];
            }
            f.indexLines.push_back(line + ':' + x->title);
        }
    }
    return lib;
}

namespace {

// Builds the whole text, writes it beside the target and then renames, so a failed write leaves an
// existing file at path as it was.
void WriteLines(const std::string& path, const std::vector<std::string>& header, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : header) text += l + "\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closed before the test, because buffered data may fail to reach the disk only now, and
        // before the rename.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + temp + ": " + std::strerror(errno));
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) throw std::runtime_error("cannot write " + path + ": " + ec.message());
}

}  // namespace

void WriteLibrary(const MethodLibraryFiles& library, const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot make " + folder + ": " + ec.message());
    for (int s = 4; s <= 12; ++s) {
        const StageFiles& f = library.stages[s];
        const std::string n = std::to_string(s);
        // Five lines exactly, as GetPlaceNotation skips five before it looks for methods.
        const std::vector<std::string> header = {
            "Tanvo method library, " + StageName(s) + " (stage " + n + ")",
            "Made from the " + library.source,
            "Methods: " + std::to_string(f.titles.size()),
            "Fields: id, title, name, classification, stage, lead length, notation as published, -, -, lead head,",
            "then the changes of one lead, one per field, the lead-end change last",
        };
        WriteLines(folder + "/CCCBR" + n + ".txt", header, f.placeNotationLines);
        // No header here or in the index: LoadBuffer takes each line as a title, and the search
        // raises an error on a line without ':'.
        WriteLines(folder + "/MethodNames" + n + ".txt", {}, f.titles);
        WriteLines(folder + "/z" + n + ".tvm", {}, f.indexLines);
    }
}

}  // namespace tanvo
