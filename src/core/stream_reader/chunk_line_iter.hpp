#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zantibrel {

struct ChunkLine {
    std::string_view text;  // without line feed and without one final carriage return
    bool ends_with_line_feed = false;
};

// The lines of one chunk as the parallel road reads them: a line ends at each
// line feed only, and one carriage return is dropped from the end of every
// line, also from a last line that has no line feed. A text ending with a
// line feed gives no empty last line.
class ChunkLineIter {
public:
    explicit ChunkLineIter(std::string_view text) : text_(text) {}

    std::optional<ChunkLine> next();

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace zantibrel
