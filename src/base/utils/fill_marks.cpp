// Filling a template's "{}" marks with values, in order.

#include "base/utils/fill_marks.hpp"

namespace zantibrel {

// Walks the template once, copying the text before each mark and then its value; the search reads
// only the template, never the output.
std::string fill_marks(std::string_view text, std::span<const std::string_view> values) {
    constexpr std::string_view kMark = "{}";
    std::string out;
    out.reserve(text.size());
    std::size_t next_value = 0;
    std::size_t pos = 0;
    while (next_value < values.size()) {
        const std::size_t mark = text.find(kMark, pos);
        if (mark == std::string_view::npos) break;
        out.append(text.substr(pos, mark - pos));
        out.append(values[next_value++]);
        pos = mark + kMark.size();
    }
    // With "a{}b{}" and one value "x", pos is 3 here and "b{}" is added; pos never passes
    // text.size(), so substr cannot throw.
    out.append(text.substr(pos));
    return out;
}

}  // namespace zantibrel
