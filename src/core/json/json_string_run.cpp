#include "core/json/json_string_run.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zantibrel {

namespace {

bool ends_plain_run(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\'; }

// Marks (high bit of the byte) every byte of `word` below 0x20, and every
// quote and backslash. Borrows may mark a byte after a marked one, never
// before, so the lowest mark is exact.
std::uint64_t run_enders(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const auto zero_bytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    const std::uint64_t control = (word - kOnes * 0x20) & ~word & kHigh;
    return control | zero_bytes(word ^ (kOnes * '"')) | zero_bytes(word ^ (kOnes * '\\'));
}

}  // namespace

std::size_t plain_string_run_end(std::string_view text, std::size_t pos) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; pos + sizeof(std::uint64_t) <= text.size(); pos += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + pos, sizeof(word));
            if (const std::uint64_t marks = run_enders(word)) {
                return pos + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            }
        }
    }
    while (pos < text.size() && !ends_plain_run(text[pos])) ++pos;
    return pos;
}

}  // namespace zantibrel
