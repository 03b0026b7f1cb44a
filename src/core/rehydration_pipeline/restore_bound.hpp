// The restore bound a plugin's restore step keeps, and the footprint of a restored text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/dictionary_engine/placeholder_expander.hpp"

namespace zantibrel {

// A plugin's restore step that would build more text than the restore bound
// allows throws this; the rehydration pipeline turns it into its
// OutputTooLarge error naming that plugin, so decompress fails as a whole
// instead of answering with a half-restored text. It is the expansion's own
// failure, so one catch serves both.
using RestoreBoundExceeded = RestoreLimitExceeded;

// For a restore step that grows its output piece by piece: throws
// RestoreBoundExceeded once `bytes` passes the bound. A step calls it with
// the size it is about to reach before it takes the memory for it.
inline void ensure_within_restore_bound(std::size_t bytes) {
    if (bytes > kMaxRestoredBytes) throw RestoreBoundExceeded();
}

// What a restored text costs as UTF-8 and as the Python string it becomes,
// which takes 1, 2 or 4 bytes for each of its characters as its widest
// character needs: one character past U+FFFF makes every character take
// four. The restore bound holds for both.
struct TextFootprint {
    std::uint64_t bytes = 0;
    std::uint64_t chars = 0;
    std::uint8_t char_width = 1;
    // Every byte below 0x80: the Python string holds the bytes as they are.
    bool ascii = true;

    // The footprint of a UTF-8 text, read once.
    static TextFootprint of(std::string_view text);

    TextFootprint& operator+=(const TextFootprint& more);
    // `count` copies of the text; sizes saturate instead of wrapping.
    TextFootprint times(std::uint64_t count) const;

    std::uint64_t python_bytes() const;
    bool within_restore_bound() const { return bytes <= kMaxRestoredBytes && python_bytes() <= kMaxRestoredBytes; }
};

// A restored text with what it takes as the Python string it becomes,
// measured once by the final bound check.
struct RestoredText {
    std::string text;
    TextFootprint footprint;
};

}  // namespace zantibrel
