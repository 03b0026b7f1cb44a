// The quick 64-bit hash of bytes: its word reads and folded products.

#include "base/utils/fast_hash.hpp"

#include <bit>
#include <cstring>

namespace zantibrel {

namespace {

constexpr std::uint64_t kPrime0 = 0xa0761d6478bd642fULL;
constexpr std::uint64_t kPrime1 = 0xe7037ed1a0b428dbULL;
constexpr std::uint64_t kPrime2 = 0x8ebc6af09c88c6e3ULL;

// The high and low halves of the 128-bit product, folded together.
std::uint64_t folded_product(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// `count` (4 or 8) bytes at `p` as a little-endian number, whatever the
// machine's byte order, so that a value is the same everywhere.
std::uint64_t read_word(const char* p, std::size_t count) {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, p, count);
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (std::size_t i = count; i-- > 0;) word = (word << 8) | bytes[i];
    }
    return word;
}

}  // namespace

std::uint64_t fast_hash(std::string_view bytes, std::uint64_t seed) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    std::uint64_t state = seed ^ folded_product(seed ^ kPrime0, bytes.size() ^ kPrime1);
    while (left > 16) {
        state = folded_product(read_word(p, 8) ^ kPrime1, read_word(p + 8, 8) ^ state);
        p += 16;
        left -= 16;
    }
    // The last 1 to 16 bytes (none for an empty text), read as two words
    // that may overlap.
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (left >= 8) {
        first = read_word(p, 8);
        last = read_word(p + left - 8, 8);
    } else if (left >= 4) {
        first = read_word(p, 4);
        last = read_word(p + left - 4, 4);
    } else if (left > 0) {
        const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
        first = (byte(0) << 16) | (byte(left >> 1) << 8) | byte(left - 1);
    }
    return folded_product(kPrime1 ^ bytes.size(), folded_product(first ^ kPrime1, last ^ state) ^ kPrime2);
}

}  // namespace zantibrel
