/*
 * Searches text byte by byte for a needle, either ignoring the case of ASCII letters or counting
 * exact matches.
 */
#include "core/utils/text_search.hpp"

namespace zantibrel {

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads text[i] unchecked, so the text must be at least as long as the needle. An upper-case ASCII
// letter in the needle never matches, as only the text is lowered.
bool equal_ignoring_ascii_case(std::string_view text, std::string_view lower_needle) {
    for (std::size_t i = 0; i < lower_needle.size(); ++i) {
        if (lower_ascii(text[i]) != lower_needle[i]) return false;
    }
    return true;
}

}  // namespace

bool contains_ignoring_ascii_case(std::string_view text, std::string_view lower_needle) {
    if (lower_needle.empty()) return true;
    if (text.size() < lower_needle.size()) return false;
    const std::size_t last = text.size() - lower_needle.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (equal_ignoring_ascii_case(text.substr(i), lower_needle)) return true;
    }
    return false;
}

std::size_t count_occurrences(std::string_view text, std::string_view needle) {
    if (needle.empty()) return 0;
    std::size_t count = 0;
    // Resuming after the whole match counts without overlap: "aa" occurs once in "aaa".
    for (std::size_t pos = text.find(needle); pos != std::string_view::npos; pos = text.find(needle, pos + needle.size())) {
        ++count;
    }
    return count;
}

}  // namespace zantibrel
