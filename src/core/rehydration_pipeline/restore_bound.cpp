#include "core/rehydration_pipeline/restore_bound.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

constexpr std::size_t kWordBytes = sizeof(std::uint64_t);
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each byte of the word that continues a character
// (0b10xxxxxx): shifting the word by one sets a byte's high bit from its own
// second bit, whatever the byte order.
std::uint64_t continuation_bits(std::uint64_t word) { return word & ~(word << 1) & kHighBits; }

unsigned char highest_byte(std::string_view bytes) {
    unsigned char highest = 0;
    for (const char c : bytes) highest = std::max(highest, static_cast<unsigned char>(c));
    return highest;
}

}  // namespace

TextFootprint TextFootprint::of(std::string_view text) {
    // Eight bytes at a time: a word of ASCII, most words of most texts, costs
    // one test, so a gigabyte is read at the speed of memory.
    std::uint64_t continuation_bytes = 0;
    unsigned char highest = 0;
    const auto count_word = [&](std::uint64_t word, std::string_view bytes) {
        if ((word & kHighBits) == 0) return;
        continuation_bytes += static_cast<std::uint64_t>(std::popcount(continuation_bits(word)));
        highest = std::max(highest, highest_byte(bytes));
    };
    std::size_t pos = 0;
    for (; pos + kWordBytes <= text.size(); pos += kWordBytes) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + pos, kWordBytes);
        count_word(word, text.substr(pos, kWordBytes));
    }
    // The last bytes are read as a word padded with zeros, which are ASCII.
    std::array<char, kWordBytes> last{};
    std::ranges::copy(text.substr(pos), last.begin());
    std::uint64_t word = 0;
    std::memcpy(&word, last.data(), kWordBytes);
    count_word(word, text.substr(pos));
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
