// The finishing steps of a version-control compaction: echoed command kept, dates shortened, length guard.
#include "plugins/vcs/plugin/finishing_steps.hpp"

#include <vector>

#include "base/utils/ascii.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/shared/patterns/vcs_patterns.hpp"

namespace zantibrel {

namespace {

bool same_first_two_words(std::string_view a, std::string_view b) {
    const std::vector<std::string_view> a_words = split_unicode_space(a);
    const std::vector<std::string_view> b_words = split_unicode_space(b);
    return a_words.size() >= 2 && b_words.size() >= 2 && a_words[0] == b_words[0] && a_words[1] == b_words[1];
}

// The first non-blank line of the result, as the echoed command would stand.
std::string_view first_result_line(std::string_view result) {
    const auto line = first_non_blank_line_lead_trimmed(result);
    if (!line) return {};
    return without_trailing_carriage_returns(*line);
}

// The line with its first date-time written short. A line of a tool's own
// framing holds one date field at most: a date after it belongs to the text
// the line quotes (a message, a line of code) and stays as written. A time
// with a fraction keeps its seconds: the fraction belongs to them.
void append_with_first_date_short(std::string& out, std::string_view line) {
    const Regex& pattern = vcs_date_time_pattern();
    const std::optional<RegexMatch> match = pattern.find(line);
    if (!match) {
        out.append(line);
        return;
    }
    out.append(line.substr(0, match->begin_in(line)));
    out.append(pattern.expand_template(*match, "${y}${m}${d} ${h}:${mi}${fraction}"));
    out.append(line.substr(match->end_in(line)));
}

}  // namespace

std::string normalize_words(std::string_view text) {
    std::string out;
    for_each_unicode_word(text, [&](std::string_view word) {
        if (!out.empty()) out.push_back(' ');
        out.append(ascii_lower(word));
    });
    return out;
}

bool same_words_ignoring_case(std::string_view a, std::string_view b) {
    return normalize_words(a) == normalize_words(b);
}

std::string keep_echoed_command_line(std::string_view input, std::string result) {
    const auto command = echoed_vcs_command_line(input);
    if (!command) return result;
    const std::string_view line = first_result_line(result);
    if (!line.empty() && (same_words_ignoring_case(line, *command) || same_first_two_words(line, *command))) {
        return result;
    }
    if (is_blank(result)) return std::string(*command);
    const std::size_t body = result.find_first_not_of("\r\n");
    std::string out(*command);
    out.push_back('\n');
    if (body != std::string::npos) out.append(result, body);
    return out;
}

std::string compact_vcs_timestamps(std::string text) {
    if (text.empty()) return text;
    return rewrite_outside_hunks(std::move(text), [](const std::string& framing) {
        std::string out;
        out.reserve(framing.size());
        for_each_line_piece(framing, [&](const LinePiece& piece) {
            append_with_first_date_short(out, piece.content);
            out.append(piece.raw.substr(piece.content.size()));
        });
        return out;
    });
}

std::string keep_input_if_result_longer(std::string_view input, std::string compacted) {
    if (length_without_trailing_line_breaks(compacted) <= length_without_trailing_line_breaks(input)) return compacted;
    return std::string(input);
}

std::string match_trailing_newline(std::string_view input, std::string result) {
    if (!input.empty() && input.back() == '\n') {
        if (result.empty() || result.back() != '\n') result.push_back('\n');
        return result;
    }
    while (!result.empty() && result.back() == '\n') result.pop_back();
    if (!result.empty() && result.back() == '\r') result.pop_back();
    return result;
}

}  // namespace zantibrel
