#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// The replacement a restore writes for one line it recognises (without the
// line ending), or none to copy the line.
using LineRestore = std::function<std::optional<std::string>(std::string_view line)>;

// Every line of the text, replaced where `rewrite` gives a replacement, each
// followed by one line feed: the carriage return before a line feed (and at
// the end of a last line) is dropped, and a last line gains a line feed.
std::string rewrite_each_line(std::string_view text, const LineRestore& rewrite);

// The restore of a plugin that rewrites the whole text line by line and ends
// every line, rewritten or not, with one line feed, dropping the carriage
// return before it (and at the end of a last line). Empty ("unchanged"),
// found before anything is copied, when the text holds no `marker`, no
// carriage return and ends with a line feed (or is empty): then nothing
// could change. Throws RestoreBoundExceeded rather than build more than the
// restore bound.
std::optional<std::string> restore_lines_ending_with_lf(std::string_view text, std::string_view marker,
                                                        const LineRestore& restore);

}  // namespace zantibrel
