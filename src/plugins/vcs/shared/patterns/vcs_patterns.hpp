// The fixed patterns of the version-control plugin, each compiled once per process.
#pragma once

#include "base/utils/regex.hpp"

namespace zantibrel {

// The fixed patterns of the version-control family. Each is compiled once
// per process, on first use, and shared by every thread.

// Patterns of the line pass and the block recognisers, applied to one line
// at a time; each names the path it finds `path`.

// A long-form status line: "modified:   src/lib.rs".
const Regex& vcs_status_path_pattern();
// A short status line: a one- or two-letter code, then the path.
const Regex& vcs_status_code_pattern();
// A depot line of Perforce: "... //depot/path".
const Regex& vcs_depot_path_pattern();
// A path-like token anywhere in a line.
const Regex& vcs_path_token_pattern();

// Patterns of the AI-compaction passes.

// A depot-style path anywhere in a text: "//depot/main/a.c".
const Regex& vcs_depot_style_path_pattern();
// A date and a time of day, seconds optional: groups `y`, `m`, `d`, `h`, `mi`,
// and `fraction`, the seconds with their fraction (":45.123") when the time
// has one.
const Regex& vcs_date_time_pattern();
// A size member of a JSON object, `"fileSize": 2048`: groups `key`, `sep`,
// `num`. RE2 knows only ASCII word boundaries, so the boundary after the
// count is its users' to test.
const Regex& vcs_json_size_field_pattern();
// A size field of text, `size=1100`: groups `key`, `sep`, `num`; the
// boundaries before the key and after the count are its users' to test.
const Regex& vcs_text_size_field_pattern();
// A byte count, `2048 bytes` or `2048 b`: group `num`; to be found between
// word boundaries (Regex::find_whole_word). A "b" written against the digits
// ("123456b") ends a hexadecimal id, never a size.
const Regex& vcs_byte_count_pattern();
// Two or more blanks or tabs: the gap between table columns.
const Regex& vcs_column_gap_pattern();

}  // namespace zantibrel
