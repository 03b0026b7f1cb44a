// Line-by-line restores: lines rewritten or copied, written back with line-feed endings.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/restore_description.hpp"
#include "core/restore_memo/restore_memo.hpp"

namespace zantibrel {

// The replacement a restore writes for one line it recognises (without the
// line ending), or none to copy the line.
using LineRestore = std::function<std::optional<std::string>(std::string_view line)>;

// Appends the text with every line ending in one line feed: the carriage
// return before a line feed (and, unless kept, at the end of a last line) is
// dropped, and a last line gains a line feed. The untouched stretches
// between carriage returns are copied in one piece each. Throws
// RestoreBoundExceeded, before copying, when the result could pass the bound.
void append_with_lf_endings(std::string& out, std::string_view text,
                            FinalCarriageReturn final_cr = FinalCarriageReturn::dropped);
// The same through the writer of a restore's result.
void append_with_lf_endings(ListedTextWriter& out, std::string_view text,
                            FinalCarriageReturn final_cr = FinalCarriageReturn::dropped);

// Where the next line at or after `from` begins with `prefix` (found by a
// plain byte search), or npos.
std::size_t find_line_starting_with(std::string_view text, std::string_view prefix, std::size_t from);

// Every line of the text, replaced where `rewrite` gives a replacement, each
// followed by one line feed: the carriage return before a line feed (and at
// the end of a last line) is dropped, and a last line gains a line feed.
std::string rewrite_each_line(std::string_view text, const LineRestore& rewrite);

// The same for a restore's `rewrite` that replaces only lines beginning with
// `prefix`: only those lines are handed to it, the rest are copied a stretch
// at a time. What it makes of a line must depend on the line alone: lines
// the text repeats are rewritten once and written as often.
std::string rewrite_lines_starting_with(std::string_view text, std::string_view prefix, const LineRestore& rewrite);

// The restore of a plugin that rewrites a text holding its marker line by
// line: every line, rewritten or not, ends with one line feed, the carriage
// return before it (and at the end of a last line) dropped. `restore` must
// rewrite no line that does not begin with the marker: only those lines are
// handed to it. A text without
// the marker, found by a plain byte search before anything is copied, is
// "unchanged" (empty) whatever its line endings: a text that never met the
// plugin comes back byte for byte. Throws RestoreBoundExceeded rather than
// build more than the restore bound.
std::optional<std::string> restore_lines_ending_with_lf(std::string_view text, std::string_view marker,
                                                        const LineRestore& restore);

}  // namespace zantibrel
