// The line readers that darcs and fossil command parsers share: records, status listings, diffs.
#include "plugins/vcs/shared/block_support/record_parsers.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel {
namespace {

// A line longer than this is prose or a listing, never one path.
constexpr std::size_t kMaxPathLineBytes = 219;

// An underline or rule: three or more of "-" and "=" and nothing else.
bool is_separator_line(std::string_view line) {
    return line.size() >= 3 && line.find_first_not_of("-=") == std::string_view::npos;
}

// A line that stands for one path alone becomes that path without a status
// letter; any other line stays as it was written.
VcsDocLine path_or_raw_line(std::string_view line) {
    if (is_vcs_path_line(line, kMaxPathLineBytes)) return VcsDocLine::StatusPath{"", std::string(line)};
    return VcsDocLine::Raw{std::string(line)};
}

bool is_status_token(std::string_view token) {
    static constexpr std::string_view kStatusChars = "!?ACDIMR~";
    return !token.empty() && token.size() <= 2 && std::all_of(token.begin(), token.end(), [](char c) {
        return kStatusChars.find(c) != std::string_view::npos;
    });
}

bool opens_message_line(std::string_view raw) { return raw.starts_with("    ") || raw.starts_with('\t'); }

// Author, date and message lines of a record; none for any other line.
std::optional<VcsDocLine> read_record_field(std::string_view raw, std::string_view line) {
    if (starts_with_ignoring_ascii_case(line, "author:") || starts_with_ignoring_ascii_case(line, "committer:") ||
        starts_with_ignoring_ascii_case(line, "user:")) {
        return VcsDocLine::Author{std::string(line)};
    }
    if (starts_with_ignoring_ascii_case(line, "date:") || starts_with_ignoring_ascii_case(line, "timestamp:")) {
        return VcsDocLine::Date{std::string(trim_unicode_space(line.substr(line.find(':') + 1)))};
    }
    if (opens_message_line(raw)) return VcsDocLine::Message{std::string(line)};
    return std::nullopt;
}

// The unified-diff lines every tool prints alike: "index ", "--- " and "+++ "
// lines as written, "@@" hunk headers, and body lines opening with a blank,
// "+" or "-" kept untrimmed.
std::optional<VcsDocLine> read_diff_body_line(std::string_view raw, std::string_view line) {
    if (starts_with_any(line, {"index ", "--- ", "+++ "})) return VcsDocLine::Raw{std::string(line)};
    if (line.starts_with("@@")) return VcsDocLine::DiffLine{std::string(line)};
    const bool body_opener = raw.starts_with(' ') || raw.starts_with('+') || raw.starts_with('-');
    if (body_opener && !starts_with_any(line, {"+++", "---"})) return VcsDocLine::Text{std::string(raw)};
    return std::nullopt;
}

// The echoed command: the first line a reader reads, when it opens with one
// of the tool's commands; a later such line is output, and stays.
class EchoedAmong {
public:
    explicit EchoedAmong(std::span<const std::string_view> commands) : commands_(commands) {}

    bool takes(std::string_view line) {
        return std::exchange(first_, false) && starts_with_any_ignoring_ascii_case(line, commands_);
    }

private:
    std::span<const std::string_view> commands_;
    bool first_ = true;
};

}  // namespace

std::pair<std::string_view, std::string_view> split_first_token(std::string_view text) {
    const std::size_t space = find_unicode_space(text);
    if (space == std::string_view::npos) return {text, {}};
    return {text.substr(0, space), text.substr(space)};
}

std::optional<VcsDocLine> parse_simple_status_path(std::string_view line) {
    const auto [token, after] = split_first_token(line);
    const std::string_view path = trim_start_unicode_space(after);
    if (!opens_like_vcs_path(path) || !is_status_token(token)) return std::nullopt;
    return VcsDocLine::StatusPath{std::string(token.substr(0, 1)), std::string(path)};
}

std::optional<VcsDocLine> parse_status_word_and_path(std::string_view line) {
    struct StatusWordLetter {
        std::string_view word;
        std::string_view letter;
    };
    static constexpr std::array<StatusWordLetter, 5> kWords{{
        {"modified:", "M"},
        {"added:", "A"},
        {"removed:", "D"},
        {"deleted:", "D"},
        {"renamed:", "R"},
    }};
    for (const StatusWordLetter& entry : kWords) {
        if (!starts_with_ignoring_ascii_case(line, entry.word)) continue;
        const std::string_view path = trim_unicode_space(line.substr(entry.word.size()));
        if (!path.empty()) return VcsDocLine::StatusPath{std::string(entry.letter), std::string(path)};
    }
    return std::nullopt;
}

std::optional<VcsDocument> parse_patch_records(std::string_view text, std::span<const std::string_view> skip_literals) {
    std::vector<VcsDocLine> lines;
    EchoedAmong echoed(skip_literals);
    for_each_output_line(text, [&](std::string_view raw, std::string_view line) {
        if (echoed.takes(line) || is_separator_line(line)) return;
        std::optional<VcsDocLine> field = read_record_field(raw, line);
        lines.push_back(field ? std::move(*field) : path_or_raw_line(line));
    });
    return to_doc_if_any(std::move(lines));
}

std::optional<VcsDocument> parse_status_records(std::string_view text, std::span<const std::string_view> skip_literals,
                                                ToolLineReader tool_reader) {
    std::vector<VcsDocLine> lines;
    EchoedAmong echoed(skip_literals);
    for_each_output_line(text, [&](std::string_view, std::string_view line) {
        if (echoed.takes(line)) return;
        std::optional<VcsDocLine> status = parse_simple_status_path(line);
        if (!status) status = parse_status_word_and_path(line);
        if (!status && tool_reader) status = tool_reader(line);
        lines.push_back(status ? std::move(*status) : path_or_raw_line(line));
    });
    return to_doc_if_any(std::move(lines));
}

std::optional<VcsDocument> parse_diff_records(std::string_view text, std::span<const std::string_view> skip_literals,
                                              ToolLineReader read_index_header, ToolLineReader tool_reader) {
    std::vector<VcsDocLine> lines;
    EchoedAmong echoed(skip_literals);
    for_each_output_or_hunk_line(
        text,
        [&](std::string_view raw, std::string_view line) {
            if (echoed.takes(line) || is_separator_line(line)) return;
            std::optional<VcsDocLine> read = read_index_header(line);
            if (!read) read = read_diff_body_line(raw, line);
            if (!read && tool_reader) read = tool_reader(line);
            lines.push_back(read ? std::move(*read) : path_or_raw_line(line));
        },
        [&](std::string_view body) { lines.push_back(VcsDocLine::Text{std::string(body)}); });
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel
