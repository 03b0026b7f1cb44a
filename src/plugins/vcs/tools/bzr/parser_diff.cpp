// The bzr diff command parser: modified-file headers and hunk lines.
#include <algorithm>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/tools/bzr/parser_lines.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel::vcs_bzr {

namespace {

constexpr std::string_view kModifiedFile = "=== modified file '";

// Paths longer than this are no path lines: such a line is more likely text
// that happens to hold a slash.
constexpr std::size_t kMaxPathLineBytes = 219;

bool is_rule(std::string_view line) {
    return line.size() > 2 && std::all_of(line.begin(), line.end(), [](char c) { return c == '-' || c == '='; });
}

// The path of a "=== modified file 'a.c'" header, when it reads as one.
std::optional<std::string_view> modified_file_path(std::string_view line) {
    if (line.size() <= kModifiedFile.size() || !line.starts_with(kModifiedFile) || !line.ends_with('\'')) {
        return std::nullopt;
    }
    const std::string_view path = line.substr(kModifiedFile.size(), line.size() - kModifiedFile.size() - 1);
    if (!looks_like_vcs_path(path)) return std::nullopt;
    return path;
}

// A hunk line: the raw line opens with its marker (a blank, "+" or "-") and
// is no file header.
bool is_hunk_body_line(std::string_view raw, std::string_view trimmed) {
    const char marker = raw.front();
    return (marker == ' ' || marker == '+' || marker == '-') && !trimmed.starts_with("+++") &&
           !trimmed.starts_with("---");
}

}  // namespace

std::optional<VcsDocument> BzrDiffParser::parse(std::string_view text) const {
    std::vector<VcsDocLine> lines;
    EchoedCommandLine echoed("bzr diff");
    const auto read = [&](std::string_view raw, std::string_view line) {
        if (is_rule(line)) return;
        if (const auto path = modified_file_path(line)) {
            lines.emplace_back(VcsDocLine::Raw{"DIFF://" + std::string(*path)});
            return;
        }
        // The echoed command, with whatever arguments it was given.
        if (echoed.takes(line)) return;
        if (starts_with_any(line, {"index ", "--- ", "+++ "})) {
            lines.emplace_back(VcsDocLine::Raw{std::string(line)});
        } else if (line.starts_with("@@")) {
            lines.emplace_back(VcsDocLine::DiffLine{std::string(line)});
        } else if (is_hunk_body_line(raw, line)) {
            lines.emplace_back(VcsDocLine::Text{std::string(raw)});
        } else if (is_vcs_path_line(line, kMaxPathLineBytes)) {
            lines.emplace_back(VcsDocLine::StatusPath{"", std::string(line)});
        } else {
            lines.emplace_back(VcsDocLine::Raw{std::string(line)});
        }
    };
    for_each_output_or_hunk_line(
        text, read, [&](std::string_view body) { lines.emplace_back(VcsDocLine::Text{std::string(body)}); });
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_bzr
