// The length guard: a compaction kept only when it is shorter than its input.
#include "plugins/plugin_support/keep_shorter_text.hpp"

namespace zantibrel {

std::size_t length_without_trailing_line_breaks(std::string_view text) {
    while (text.ends_with('\n')) text.remove_suffix(1);
    while (text.ends_with('\r')) text.remove_suffix(1);
    return text.size();
}

std::string keep_shorter_text(std::string_view source, std::string compacted) {
    const bool shorter =
        length_without_trailing_line_breaks(compacted) <= length_without_trailing_line_breaks(source) &&
        compacted.size() <= source.size();
    if (shorter) return compacted;
    // The copy goes into the compacted text's room where that room is about
    // the source's size: a large slice is then not held three times over,
    // and the copy kept holds little room to spare.
    if (compacted.capacity() >= source.size() && compacted.capacity() - source.size() <= source.size() / 8) {
        compacted.assign(source);
        return compacted;
    }
    return std::string(source);
}

}  // namespace zantibrel
