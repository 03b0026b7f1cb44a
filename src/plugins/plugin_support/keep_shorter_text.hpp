// The length guard: a compaction kept only when it is shorter than its input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantibrel {

// The length of the text without its trailing line feeds and then the
// carriage returns before them: what the length guards compare.
std::size_t length_without_trailing_line_breaks(std::string_view text);

// The last step of a plugin's compaction: the compacted text, unless it is
// longer than the source, in which case a copy of the source. It is kept only
// when it is not longer both without its trailing line feeds and carriage
// returns and in full.
std::string keep_shorter_text(std::string_view source, std::string compacted);

}  // namespace zantibrel
