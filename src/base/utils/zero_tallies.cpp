// Tallies of no failures, found at each "0" that stands beside a blank.
#include "base/utils/zero_tallies.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {

namespace {

constexpr std::array<std::string_view, 7> kZeroTallies = {
    "failures: 0", "failure: 0", "errors: 0", "failed: 0", "0 failed", "0 failures", "0 errors",
};

// Every tally holds one "0", at its start before a blank ("0 failed") or at
// its end after one ("errors: 0"): the line is compared only where such a
// "0" stands, a line of timestamps read without a search per byte.
constexpr bool every_tally_opens_or_ends_with_a_lone_zero() {
    for (const std::string_view tally : kZeroTallies) {
        if (!tally.starts_with("0 ") && !tally.ends_with(" 0")) return false;
    }
    return true;
}
static_assert(every_tally_opens_or_ends_with_a_lone_zero());

// Where a tally stands in a line.
struct TallyPlace {
    std::size_t begin;
    std::size_t end;
};

// A tally's number stands alone: no digit goes on before or after it. A
// word after a "0" that is a key of its own ("unreachable=0 failed=1")
// counts something else.
bool stands_alone(std::string_view line, const TallyPlace& place) {
    const bool keyed = place.end < line.size() && (line[place.end] == '=' || line[place.end] == ':');
    return (place.begin == 0 || !is_ascii_digit(line[place.begin - 1])) &&
           (place.end == line.size() || !is_ascii_digit(line[place.end])) && !(line[place.begin] == '0' && keyed);
}

// Calls `take` with every tally of the line, in any ASCII case, while it
// returns true.
template <typename Take>
void for_each_zero_tally(std::string_view line, Take&& take) {
    for (std::size_t zero = line.find('0'); zero != std::string_view::npos; zero = line.find('0', zero + 1)) {
        const bool blank_before = zero > 0 && line[zero - 1] == ' ';
        const bool blank_after = zero + 1 < line.size() && line[zero + 1] == ' ';
        if (!blank_before && !blank_after) continue;
        for (const std::string_view tally : kZeroTallies) {
            const bool opens = tally.front() == '0';
            if (opens ? !blank_after : (!blank_before || zero + 1 < tally.size())) continue;
            const std::size_t begin = opens ? zero : zero + 1 - tally.size();
            const TallyPlace place{begin, begin + tally.size()};
            if (starts_with_ignoring_ascii_case(line.substr(begin), tally) && stands_alone(line, place) &&
                !take(place)) {
                return;
            }
        }
    }
}

}  // namespace

bool holds_zero_tally(std::string_view line) {
    bool found = false;
    for_each_zero_tally(line, [&](const TallyPlace&) { return !(found = true); });
    return found;
}

std::string without_zero_tallies(std::string_view line) {
    std::string kept(line);
    for_each_zero_tally(line, [&](const TallyPlace& match) {
        std::fill_n(kept.begin() + static_cast<std::ptrdiff_t>(match.begin), match.end - match.begin, ' ');
        return true;
    });
    return kept;
}

}  // namespace zantibrel
