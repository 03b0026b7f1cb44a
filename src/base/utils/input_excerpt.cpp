// The short excerpt of a bad input that an error message quotes.

#include "base/utils/input_excerpt.hpp"

#include "base/utils/utf8.hpp"

namespace zantibrel {

std::string input_excerpt(std::string_view text) {
    if (text.size() <= kQuotedInputBytes) return std::string(text);
    return std::string(truncate_utf8(text, kQuotedInputBytes)) + "...";
}

std::string single_line_excerpt(std::string_view text) {
    std::string out;
    for (const char c : input_excerpt(text)) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace zantibrel
