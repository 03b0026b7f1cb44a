// Whether a text has a written digit shape, such as a date's "DDDD-DD-DD".
#pragma once

#include <string_view>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

// Whether the text has exactly the shape written: 'D' stands for one ASCII
// digit, '-' for a "-" or a "/" (dates are written with either), and every
// other byte for itself ("DDDD-DD-DD DD:DD:DD").
inline bool matches_digit_shape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = text[i];
        const bool fits = shape[i] == 'D'   ? is_ascii_digit(c)
                          : shape[i] == '-' ? (c == '-' || c == '/')
                                            : c == shape[i];
        if (!fits) return false;
    }
    return true;
}

}  // namespace zantibrel
