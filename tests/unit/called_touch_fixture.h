#pragma once
// Touches with calls, made here from place notation without the program's
// row generation: rounds, then pieces of methods whose calls replace the
// last changes of a lead (or of a six), then rounds again. Each call is
// noted with the row of each of its changes and the entry the method rows'
// change list should hold there.
#include <map>
#include <string>
#include <vector>

#include "rung_touch_fixture.h"

namespace tanvo::test {

// Where a method's calls go and what they are.
struct CallPlaces {
    std::vector<int> ends;                   // positions in the lead (from 1) of the last change of each call
    std::vector<std::string> bob, single;    // the changes that replace the lead's last changes there
    bool everyChangeMarked = false;          // a freely placed call marks each of its changes
};

// Bobs and singles at the lead end: the lead's last changes replaced.
inline CallPlaces AtLeadEnd(std::vector<std::string> bob, std::vector<std::string> single, int leadLength)
{
    return {{leadLength}, std::move(bob), std::move(single)};
}

class CalledTouch {
public:
    explicit CalledTouch(int bells) : bells_(bells), rounds_(std::string("1234567890ET").substr(0, static_cast<size_t>(bells))), row_(rounds_) {}

    CalledTouch& Rounds(int rows)
    {
        row_ = rounds_;
        for (int i = 0; i < rows; ++i) rows_.push_back(rounds_);
        return *this;
    }

    // Leads of the method from the current row, a letter for each place a
    // call may go: 'p' plain, 'b' bob, 's' single. Stops when the bells come
    // round.
    CalledTouch& Ring(const std::string& title, const std::string& calling, const CallPlaces& places)
    {
        return Ring(Method(title), calling, places);
    }
    CalledTouch& Ring(const ExtraMethod& m, const std::string& calling, const CallPlaces& places)
    {
        const std::vector<std::string> lead = NotationChanges(m.notation);
        const std::string cover = bells_ > m.stage ? std::string(1, rounds_.back()) : std::string();
        size_t next = 0;
        bool round = false;
        while (!round && next < calling.size()) {
            std::vector<std::string> changes = lead;
            std::map<size_t, char> marks;  // index in the lead -> mark of a call change
            for (int end : places.ends) {
                if (next >= calling.size()) break;
                const char call = calling[next++];
                const std::vector<std::string>& c = call == 'b' ? places.bob : call == 's' ? places.single : std::vector<std::string>{};
                for (size_t k = 0; k < c.size(); ++k) {
                    const size_t at = static_cast<size_t>(end) - c.size() + k;
                    changes[at] = c[k];
                    if (places.everyChangeMarked || k + 1 == c.size()) marks[at] = call == 'b' ? 'B' : 'S';
                    else marks[at] = '\0';
                }
            }
            for (size_t k = 0; k < changes.size(); ++k) {
                const long pnRow = static_cast<long>(rows_.size());
                if (auto it = marks.find(k); it != marks.end())
                    calls_[pnRow] = changes[k] + cover + (it->second ? std::string(1, it->second) : std::string());
                row_ = Changed(row_, changes[k], m.stage);
                rows_.push_back(row_);
                if (row_ == rounds_) {
                    round = true;
                    break;
                }
            }
        }
        return *this;
    }

    int Bells() const { return bells_; }
    const std::vector<std::string>& Rows() const { return rows_; }
    // By the row at which the change is made: the change list's entry there.
    const std::map<long, std::string>& Calls() const { return calls_; }

private:
    int bells_;
    std::string rounds_;
    std::string row_;
    std::vector<std::string> rows_;
    std::map<long, std::string> calls_;
};

// The entries of the change list that carry a call's mark, by row.
inline std::map<long, std::string> CallsFound(const Program& p)
{
    std::map<long, std::string> found;
    for (long r = 0; r <= p.NoOfRows; ++r) {
        const std::string& e = p.PNList(r);
        if (!e.empty() && (e.back() == 'B' || e.back() == 'S')) found[r] = e;
    }
    return found;
}

}  // namespace tanvo::test
