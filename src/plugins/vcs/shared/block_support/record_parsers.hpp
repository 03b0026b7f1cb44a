// The line readers that darcs and fossil command parsers share: records, status listings, diffs.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/document.hpp"

// The line readers that darcs and fossil command parsers share: both tools
// print patch or check-in records, status listings and unified diffs in the
// same shapes, so one loop reads each shape for both, told only which echoed
// command lines to skip.
namespace zantibrel {

// The text up to its first white-space character, and the rest from that
// character on (empty when there is none).
std::pair<std::string_view, std::string_view> split_first_token(std::string_view text);

// "M path", "?? path" and the like: a status token of one or two of the
// characters "!?ACDIMR~" and a path after it that opens as a path may
// (`opens_like_vcs_path`); the first character is the letter.
std::optional<VcsDocLine> parse_simple_status_path(std::string_view line);

// "modified: path" and its kin, any letter case, a path after the word.
std::optional<VcsDocLine> parse_status_word_and_path(std::string_view line);

// Patch or check-in records (darcs record, amend and obliterate; fossil
// timeline, undo, stash, merge and sync): authors, dates, indented message
// lines, paths, and every other line as written; rules skipped, and the
// echoed command: the first line, when it opens with one of the
// `skip_literals`.
std::optional<VcsDocument> parse_patch_records(std::string_view text, std::span<const std::string_view> skip_literals);

// A tool's own reading of a trimmed line, or none.
using ToolLineReader = std::optional<VcsDocLine> (*)(std::string_view line);

// Status listings: simple status paths, status words, then the tool's own
// reader (when it has one), then a path or the line as written.
std::optional<VcsDocument> parse_status_records(std::string_view text, std::span<const std::string_view> skip_literals,
                                                ToolLineReader tool_reader);

// Unified diffs: rules and echoed commands skipped, the tool's reading of
// its "Index: " header, the shared hunk and body lines, then the tool's own
// reader (when it has one), then a path or the line as written.
std::optional<VcsDocument> parse_diff_records(std::string_view text, std::span<const std::string_view> skip_literals,
                                              ToolLineReader read_index_header, ToolLineReader tool_reader);

}  // namespace zantibrel
