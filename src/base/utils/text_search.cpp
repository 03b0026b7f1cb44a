// Finding a lower-case needle in a text ignoring ASCII case, anchored on its rarest letter.

#include "base/utils/text_search.hpp"

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

bool equal_ignoring_ascii_case(std::string_view text, std::string_view lower_needle) {
    for (std::size_t i = 0; i < lower_needle.size(); ++i) {
        if (to_ascii_lower(text[i]) != lower_needle[i]) return false;
    }
    return true;
}

// How common each lower-case letter is in English text, rarest first, so that
// a letter anchor gives memchr few false candidates.
constexpr std::string_view kLettersRarestFirst = "zqxjkvbpygfwmucldrhsnioate";

std::size_t letter_rarity(char c) { return kLettersRarestFirst.find(c); }

// The needle's first byte that is neither a letter nor a blank, else its
// rarest letter, else its first byte.
std::size_t anchor_index(std::string_view needle) {
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (!is_ascii_lower(needle[i]) && needle[i] != ' ') return i;
    }
    std::size_t best = 0;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (is_ascii_lower(needle[i]) &&
            (!is_ascii_lower(needle[best]) || letter_rarity(needle[i]) < letter_rarity(needle[best]))) {
            best = i;
        }
    }
    return best;
}

// Whether the needle starts at some position p of the text whose byte
// p + anchor is `byte`.
bool any_candidate_matches(std::string_view text, std::string_view lower_needle, std::size_t anchor, char byte) {
    const std::string_view anchors = text.substr(anchor, text.size() - lower_needle.size() + 1);
    for (std::size_t pos = anchors.find(byte); pos != std::string_view::npos; pos = anchors.find(byte, pos + 1)) {
        if (equal_ignoring_ascii_case(text.substr(pos), lower_needle)) return true;
    }
    return false;
}

}  // namespace

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_ascii_lower(a[i]) != to_ascii_lower(b[i])) return false;
    }
    return true;
}

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view lower_prefix) {
    return text.size() >= lower_prefix.size() && equal_ignoring_ascii_case(text, lower_prefix);
}

bool contains_ignoring_ascii_case(std::string_view text, std::string_view lower_needle) {
    if (lower_needle.empty()) return true;
    if (text.size() < lower_needle.size()) return false;
    // Candidates are found with memchr on one byte of the needle: a
    // punctuation mark where there is one (its case never varies), else a
    // letter, looked for in both cases.
    const std::size_t anchor = anchor_index(lower_needle);
    const char lower = lower_needle[anchor];
    const char upper = to_ascii_upper(lower);
    return any_candidate_matches(text, lower_needle, anchor, lower) ||
           (upper != lower && any_candidate_matches(text, lower_needle, anchor, upper));
}

std::size_t count_occurrences(std::string_view text, std::string_view needle) {
    if (needle.empty()) return 0;
    std::size_t count = 0;
    for (std::size_t pos = text.find(needle); pos != std::string_view::npos;
         pos = text.find(needle, pos + needle.size())) {
        ++count;
    }
    return count;
}

bool contains_any_ignoring_ascii_case(std::string_view text, std::span<const std::string_view> lower_needles) {
    for (const std::string_view needle : lower_needles) {
        if (contains_ignoring_ascii_case(text, needle)) return true;
    }
    return false;
}

}  // namespace zantibrel
