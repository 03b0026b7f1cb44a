// The short excerpt of a bad input that an error message quotes.

#include "base/utils/input_excerpt.hpp"

#include "base/utils/utf8.hpp"

namespace zantibrel {

std::string input_excerpt(std::string_view text) {
    if (text.size() <= kQuotedInputBytes) return std::string(text);
    return std::string(truncate_utf8(text, kQuotedInputBytes)) + "...";
}

}  // namespace zantibrel
