// utf8_counts: how the bytes of a UTF-8 text count as characters.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// Of a UTF-8 text: how many of its bytes continue a character (its
// characters are its bytes less these), and its highest byte, which tells
// the widest character's width in a Python string.
struct Utf8Counts {
    std::uint64_t continuation_bytes = 0;
    unsigned char highest = 0;

    // The bytes each character takes in a Python string: 1, 2 or 4.
    std::uint8_t char_width() const;
};

// Reads the text once, on the calling core.
Utf8Counts count_utf8(std::string_view text);

}  // namespace zantibrel
