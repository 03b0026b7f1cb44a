// Tallies of no failures, found by one case-blind search.
#include "base/utils/zero_tallies.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

constexpr std::array<std::string_view, 7> kZeroTallies = {
    "failures: 0", "failure: 0", "errors: 0", "failed: 0", "0 failed", "0 failures", "0 errors",
};

const AhoCorasick& zero_tally_search() {
    static const AhoCorasick search(kZeroTallies, AhoCorasick::CaseMode::AsciiInsensitive);
    return search;
}

// A tally's number stands alone: no digit goes on before or after it.
bool stands_alone(std::string_view line, const AhoCorasick::Match& match) {
    return (match.begin == 0 || !is_ascii_digit(line[match.begin - 1])) &&
           (match.end == line.size() || !is_ascii_digit(line[match.end]));
}

// Calls `take` with every tally of the line, in order, while it returns true.
template <typename Take>
void for_each_zero_tally(std::string_view line, Take&& take) {
    // Every tally holds its "0": a line without one is passed over at once.
    if (line.find('0') == std::string_view::npos) return;
    zero_tally_search().for_each_match(
        line, [&](const AhoCorasick::Match& match) { return !stands_alone(line, match) || take(match); });
}

}  // namespace

bool holds_zero_tally(std::string_view line) {
    bool found = false;
    for_each_zero_tally(line, [&](const AhoCorasick::Match&) { return !(found = true); });
    return found;
}

std::string without_zero_tallies(std::string_view line) {
    std::string kept(line);
    for_each_zero_tally(line, [&](const AhoCorasick::Match& match) {
        std::fill_n(kept.begin() + static_cast<std::ptrdiff_t>(match.begin), match.end - match.begin, ' ');
        return true;
    });
    return kept;
}

}  // namespace zantibrel
