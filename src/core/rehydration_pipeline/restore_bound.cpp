#include "core/rehydration_pipeline/restore_bound.hpp"

#include <algorithm>

#include "base/utils/saturating_sum.hpp"

namespace zantibrel {

namespace {

// The bytes per character of a Python string whose UTF-8 holds no byte above
// `highest`: lead bytes up to 0xC3 start characters below U+0100, lead bytes
// below 0xF0 characters below U+10000.
std::uint8_t char_width_of_highest_byte(unsigned char highest) {
    if (highest <= 0xC3) return 1;
    return highest < 0xF0 ? 2 : 4;
}

}  // namespace

TextFootprint TextFootprint::of(std::string_view text) {
    // Plain loops the compiler turns into vector code. Counting a block of
    // at most 255 bytes in one byte, which cannot overflow, lets it count in
    // byte lanes: a gigabyte is read at the speed of memory.
    constexpr std::size_t kBlock = 255;
    std::uint64_t continuation_bytes = 0;
    unsigned char highest = 0;
    for (std::size_t begin = 0; begin < text.size(); begin += kBlock) {
        const std::string_view block = text.substr(begin, kBlock);
        std::uint8_t block_continuations = 0;
        unsigned char block_highest = 0;
        for (const char c : block) {
            const auto byte = static_cast<unsigned char>(c);
            block_continuations += (byte & 0xC0) == 0x80 ? 1 : 0;
            block_highest = std::max(block_highest, byte);
        }
        continuation_bytes += block_continuations;
        highest = std::max(highest, block_highest);
    }
    return {text.size(), text.size() - continuation_bytes, char_width_of_highest_byte(highest), highest < 0x80};
}

TextFootprint& TextFootprint::operator+=(const TextFootprint& more) {
    bytes = saturating_sum(bytes, more.bytes);
    chars = saturating_sum(chars, more.chars);
    char_width = std::max(char_width, more.char_width);
    ascii = ascii && more.ascii;
    return *this;
}

TextFootprint TextFootprint::times(std::uint64_t count) const {
    if (count == 0) return {};
    return {saturating_product(bytes, count), saturating_product(chars, count), char_width, ascii};
}

std::uint64_t TextFootprint::python_bytes() const { return saturating_product(chars, char_width); }

}  // namespace zantibrel
