// ASCII-only case changes and space removal that leave every other byte as it is.
#pragma once

#include <string>
#include <string_view>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

// Lower-cases A to Z only; every other byte, UTF-8 included, is kept.
inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = to_ascii_lower(c);
    return out;
}

// Upper-cases a to z only; every other byte, UTF-8 included, is kept.
inline std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = to_ascii_upper(c);
    return out;
}

// The text without its ASCII white space: two texts that differ only in
// spacing come out equal.
inline std::string without_ascii_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!is_ascii_space(c)) out += c;
    }
    return out;
}

}  // namespace zantibrel
