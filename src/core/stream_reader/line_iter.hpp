// LineIter: the lines of a source as the sequential road reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/stream_reader/input_source.hpp"
#include "base/utils/maybe_owned_text.hpp"

namespace zantibrel {

// One line of a source, without its line ending.
struct InputLine {
    MaybeOwnedText content;  // borrowed from the source unless it needed repair
    std::uint64_t byte_offset = 0;
    std::uint64_t line_number = 0;  // 1 for the first line
    const SourceDescriptor* source = nullptr;

    std::string_view text() const { return content.text(); }
};

// The lines of a source as the sequential road reads them: a line ends at
// each line feed, one carriage return just before it being dropped; after
// the last line feed of the text, a lone carriage return ends a line too
// (progress output that redraws itself). A final line ending gives no empty
// last line.
// Whether each line is checked for valid UTF-8 (and repaired) as it is
// read, or the whole text was checked before: a chunk the splitter made is,
// and a second look at each of its lines would only read it again.
enum class LineUtf8Check : bool { each_line, done_before };

class LineIter {
public:
    explicit LineIter(const InputSource& source, LineUtf8Check check = LineUtf8Check::each_line);

    std::optional<InputLine> next();

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::uint64_t next_line_number_ = 1;
    const SourceDescriptor* source_;
    LineUtf8Check check_;
    // Found once: searching the rest of the text for a line feed after every
    // carriage-return line would be quadratic.
    std::size_t last_line_feed_;
};

LineIter iter_lines(const InputSource& source, LineUtf8Check check = LineUtf8Check::each_line);

}  // namespace zantibrel
