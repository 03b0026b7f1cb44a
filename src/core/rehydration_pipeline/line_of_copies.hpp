// One line of many copies of a text, and what a restore that settles on long lines makes of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// A line that holds copies of a text without line breaks between a head
// and a tail: the tail ends with the line's line break, or with the text
// the line ends.
struct CopiesLine {
    std::string text;
    std::uint64_t copies = 1;
    std::string head = {};
    std::string tail = {};

    // The line with `count` copies.
    std::string with_copies(std::uint64_t count) const;
    std::string written() const { return with_copies(copies); }
};

// What a restore that settles on long lines makes of `line`, told by what
// it made of the line with `copies_to_settle(line.text)` copies (`settled`)
// and with one more (`one_more`): where the two agree, that text, as a line
// of one copy; where it made of both a head, copies of one text without
// line breaks and a tail, one copy more adding one copy, those, with as
// many copies as the line holds less those the head took; none where it
// made anything else.
std::optional<CopiesLine> settled_line(const CopiesLine& line, const std::string& settled, const std::string& one_more);

}  // namespace zantibrel
