// Line tests several tools' recognisers share: keyed lines, status-code rows, path listings.

#include "plugins/vcs/shared/recognition/listing_lines.hpp"

#include "plugins/vcs/shared/recognition/looks_like_path.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

namespace {

// Answers yes or no about a tool's output by testing its lines. A status row needs a code, tested
// here, as its first word and a path by looks_like_path as its second. has_status_code_line looks
// for one such row, while is_path_list_output asks every non-blank line to be a row or a bare
// path.
bool is_status_code(std::string_view word) {
    constexpr std::string_view kCodes = "?ACDMRTUX";
    if (word.empty() || word.size() > 2) return false;
    for (const char c : word) {
        if (kCodes.find(c) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

bool has_key_lines(std::string_view text, std::initializer_list<std::string_view> keys, std::size_t n) {
    // One line is found by searching for the keys, without cutting the text.
    if (n == 1) return any_trimmed_line_starting_with(text, keys);
    std::size_t matched = 0;
    return any_line(text, [&](std::string_view line) {
        const std::string_view trimmed = trim_unicode_space(line);
        for (const std::string_view key : keys) {
            // Returning here leaves the key loop, so a line that fits several keys counts once.
            // The result is true only when the count reaches n, which ends the walk.
            if (trimmed.starts_with(key)) return ++matched >= n;
        }
        return false;
    });
}

bool is_status_code_path_line(std::string_view trimmed_line) {
    // Reading stops after two words, so text after the path does not affect the answer.
    const LeadingWords<2> words = leading_words<2>(trimmed_line);
    return words.count == 2 && is_status_code(words.words[0]) && looks_like_path(words.words[1]);
}

bool has_status_code_line(std::string_view text) { return any_trimmed_line(text, is_status_code_path_line); }

bool is_path_list_output(std::string_view text) {
    return every_nonblank_line(
        text, [](std::string_view trimmed) { return is_status_code_path_line(trimmed) || looks_like_path(trimmed); });
}

}  // namespace zantibrel
