// The restore of a tag's compact lines: each found, rewritten, and the other lines copied.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zantibrel {

// How the lines a restore does not rewrite come out.
enum class RestoredLineEndings {
    // Byte for byte as they were, line endings included; a rewritten line
    // keeps the ending it had.
    as_written,
    // Every line, rewritten or not, ends with one line feed and carries no
    // carriage return at its end (one is dropped before the line feed, and
    // from a last line without one).
    lf_without_cr,
    // Lines that carry the tag end with one line feed and no carriage
    // return, as they would once rewritten; every other line is kept byte
    // for byte.
    lf_on_tagged_lines,
};

// The text produced by a restore from one line that carries the tag (without
// its line ending); a line feed inside it makes several lines. It may throw
// RestoreBoundExceeded.
using TaggedLineRewrite = std::function<std::string(std::string_view line)>;

// The restore of a plugin that writes one compact line per item: every line
// that carries `tag` (see carries_tag) becomes rewrite(line). Empty
// ("unchanged") when the text does not hold the tag followed by "|" or a
// line end anywhere, found by plain byte searches before anything is
// copied, and, with as_written or lf_on_tagged_lines, when no line carries
// it. Throws RestoreBoundExceeded rather than build more than
// the restore bound.
std::optional<std::string> restore_tagged_lines(std::string_view text, std::string_view tag,
                                                RestoredLineEndings endings, const TaggedLineRewrite& rewrite);

// The same for a plugin that writes lines under several tags: a line is
// rewritten when it carries any of them.
std::optional<std::string> restore_tagged_lines(std::string_view text, std::span<const std::string_view> tags,
                                                RestoredLineEndings endings, const TaggedLineRewrite& rewrite);

}  // namespace zantibrel
