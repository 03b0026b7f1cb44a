// Line helpers shared by the infrastructure tool plugins: failure and error lines, first lines, joins.

#include "plugins/infra_tools_common/infra_tools_common.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "base/utils/keyword_presence.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/command_word.hpp"
#include "base/utils/error_words.hpp"

namespace zantibrel {

namespace {

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// The trimmed lines of a text, to ask whether it holds a line as it stands.
std::unordered_set<std::string_view> trimmed_line_set(std::string_view text) {
    std::unordered_set<std::string_view> lines;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) lines.insert(trim_unicode_space(line));
    return lines;
}

// An input line the compacted text may still hold inside one of its lines,
// as it stands or with its space runs collapsed.
struct ErrorLineCandidate {
    std::string_view line;
    std::string collapsed;
};

// The candidates that occur nowhere in the text: one pass over it for all.
// The forms are whole lines, built into a search per call: one that keeps
// only their own edges, not a row of every byte class per state.
std::vector<std::string_view> absent_from(const std::vector<ErrorLineCandidate>& candidates, std::string_view text) {
    std::vector<std::string_view> forms;
    forms.reserve(candidates.size() * 2);
    for (const ErrorLineCandidate& candidate : candidates) {
        forms.push_back(candidate.line);
        forms.push_back(candidate.collapsed);
    }
    const std::vector<bool> occurring = KeywordPresence(forms).occurring_in(text);
    std::vector<std::string_view> absent;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!occurring[2 * i] && !occurring[2 * i + 1]) absent.push_back(candidates[i].line);
    }
    return absent;
}

template <class Test>
std::optional<std::string_view> first_line_where(std::string_view text, Test&& test) {
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        if (test(cut->line)) return cut->line;
    }
    return std::nullopt;
}

// The heading line is written once more than the compactor that read the
// first line meant to: the copies past the input's own count of it, earliest
// first, are that repeat; a line the input holds twice comes back twice.
void leave_out_heading_repeats(OutputLines& lines, std::string_view input) {
    const std::string& heading = lines.front();
    const auto in_output = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), heading));
    // A heading written once is no repeat, however often the input holds it.
    if (in_output < 2) return;
    std::size_t in_input = 0;
    for (const std::string_view line : split_lines_crlf_or_lf(input)) {
        if (trim_unicode_space(line) == heading) ++in_input;
    }
    std::size_t extra = in_output - std::min(in_output, std::max<std::size_t>(in_input, 1));
    for (auto line = lines.begin() + 1; extra > 0 && line != lines.end();) {
        if (*line == heading) {
            line = lines.erase(line);
            --extra;
        } else {
            ++line;
        }
    }
}

}  // namespace

void push_first_nonempty_line(OutputLines& lines, std::string_view text) {
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.empty()) continue;
        lines.emplace_back(trimmed);
        return;
    }
}

bool some_line_opens_with(std::string_view text, std::string_view lower_word) {
    return any_line_content(text, [&](std::string_view line) {
        std::string_view content = trim_start_unicode_space(line);
        const std::string_view command = command_word(content);
        if (!command.empty()) content = content.substr(static_cast<std::size_t>(command.data() - content.data()));
        return starts_with_ignoring_ascii_case(content, lower_word) ||
               (content.starts_with("INFO: ") &&
                starts_with_ignoring_ascii_case(trim_start_unicode_space(content.substr(6)), lower_word));
    });
}

namespace {

// A stack rolled back failed, though its lines name no error.
bool tells_of_a_rollback(std::string_view line) { return contains_ignoring_ascii_case(line, "rollback"); }

}  // namespace

bool is_failure_line(std::string_view line) { return names_trouble(line) || tells_of_a_rollback(line); }

bool says_failure_in_words(std::string_view line) { return says_trouble_in_words(line) || tells_of_a_rollback(line); }

std::string collapse_space_runs(std::string_view text) {
    const std::string_view trimmed = trim_unicode_space(text);
    std::string out;
    out.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size();) {
        std::size_t run = i;
        while (run < trimmed.size() && is_blank_or_tab(trimmed[run])) ++run;
        if (run - i >= 2) {
            out.push_back(' ');
            i = run;
        } else {
            out.push_back(trimmed[i]);
            ++i;
        }
    }
    return out;
}

std::string retain_first_error_line(std::string_view input, std::string compacted) {
    if (names_trouble(compacted)) return compacted;
    const std::optional<std::string_view> first = first_line_where(input, names_trouble);
    if (!first) return compacted;
    const std::string_view line = trim_unicode_space(*first);
    // Kept with its space runs collapsed (pytest's "E   " becomes "E "), the
    // line may no longer read as trouble, yet it stands in the text already.
    if (absent_from({{line, collapse_space_runs(line)}}, compacted).empty()) return compacted;
    compacted.push_back('\n');
    compacted.append(line);
    return compacted;
}

std::string keep_unowned_error_lines(std::string_view input, std::string compacted, OwnedLineTest owned) {
    const std::unordered_set<std::string_view> kept = trimmed_line_set(compacted);
    std::unordered_set<std::string_view> listed;
    std::vector<ErrorLineCandidate> candidates;
    for (const std::string_view line : split_lines_crlf_or_lf(input)) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.empty() || !names_trouble(trimmed)) continue;
        if (owned(trimmed) || kept.contains(trimmed)) continue;
        if (!listed.insert(trimmed).second) continue;
        std::string collapsed = collapse_space_runs(trimmed);
        if (!kept.contains(collapsed)) candidates.push_back({trimmed, std::move(collapsed)});
    }
    if (candidates.empty()) return compacted;
    for (const std::string_view line : absent_from(candidates, compacted)) {
        if (!compacted.empty() && compacted.back() != '\n') compacted.push_back('\n');
        compacted.append(line);
    }
    return compacted;
}

void append_lines(OutputLines& lines, OutputLines more) {
    lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::optional<std::string_view> first_line_starting_with(std::string_view text, std::string_view prefix) {
    return first_line_where(text, [&](std::string_view line) { return line.starts_with(prefix); });
}

std::optional<std::string_view> first_line_containing(std::string_view text, std::string_view word) {
    return first_line_where(text, [&](std::string_view line) { return line.find(word) != std::string_view::npos; });
}

std::optional<std::string> as_line(std::optional<std::string_view> line) {
    if (!line) return std::nullopt;
    return std::string(*line);
}

std::optional<std::string> collapsed_line(std::optional<std::string_view> line) {
    if (!line) return std::nullopt;
    return collapse_space_runs(*line);
}

std::string join_lines_or_original(OutputLines lines, std::string_view input) {
    if (!lines.empty()) leave_out_heading_repeats(lines, input);
    if (lines.size() < 2) return std::string(input);
    return join_lines(lines);
}

}  // namespace zantibrel
