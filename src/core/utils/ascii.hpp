#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// Lower-cases A to Z only; every other byte, UTF-8 included, is kept.
inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Upper-cases a to z only; every other byte, UTF-8 included, is kept.
inline std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace zantibrel
