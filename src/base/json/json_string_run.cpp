#include "base/json/json_string_run.hpp"

#include <algorithm>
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

// What the escape at `pos` stands for when it is one of kSimpleEscapes,
// else zero (also where `pos` holds no backslash).
char simple_escape_at(std::string_view text, std::size_t pos) {
    if (text[pos] != '\\' || pos + 1 == text.size()) return '\0';
    return kSimpleEscapes.byte[static_cast<unsigned char>(text[pos + 1])];
}

// Room for `needed` bytes, doubling so that a long run is not moved often.
void make_room(std::string& room, std::size_t needed) {
    if (room.size() < needed) room.resize(std::max(needed, room.size() * 2));
}

}  // namespace

std::size_t plain_string_run_end_after_block(std::string_view text, std::size_t pos) {
#if defined(__SSE2__)
    using namespace json_string_blocks;
    for (; pos + kBlock <= text.size(); pos += kBlock) {
        if (const unsigned mask = block_enders(load_block(text, pos))) {
            return pos + static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
#endif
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

std::size_t unescape_simple_run(std::string_view text, std::size_t pos, std::string& room, std::size_t& length,
                                std::size_t spare) {
#if defined(__SSE2__)
    using namespace json_string_blocks;
#endif
    // Kept in locals, not behind the references, so the loop's state stays
    // in registers: the room's bytes could alias them otherwise.
    std::size_t written = length;
    char* out = room.data();
    const auto make_room_for = [&](std::size_t bytes) {
        if (room.size() >= written + bytes + spare) return;
        make_room(room, written + bytes + spare);
        out = room.data();
    };
#if defined(__SSE2__)
    while (pos + kBlock <= text.size()) {
        // The block and the rest of it after each escape are stored whole:
        // the stores end at most two blocks past where the block's output begins.
        make_room_for(2 * kBlock);
        const __m128i bytes = load_block(text, pos);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), bytes);
        unsigned mask = block_enders(bytes);
        if (mask == 0) {
            pos += kBlock;
            written += kBlock;
            continue;
        }
        // The escapes of the block are taken from its mask one after another,
        // without scanning the rest of the block again after each: a text
        // dense with escaped quotes holds one every few bytes.
        std::size_t from = 0;  // where, in the block, the bytes not yet counted start
        for (;;) {
            const auto ender = static_cast<std::size_t>(std::countr_zero(mask));
            written += ender - from;
            const char escape = simple_escape_at(text, pos + ender);
            if (escape == '\0') {
                length = written;
                return pos + ender;
            }
            out[written++] = escape;
            from = ender + 2;
            // The rest of the block is read again from past the escape, where
            // the text holds a whole block there (else the bytes-at-a-time
            // loop below takes it).
            if (from >= kBlock || pos + from + kBlock > text.size()) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), load_block(text, pos + from));
            // The escape's letter is no ender of its own.
            mask &= ~((2u << (ender + 1)) - 1u);
            if (mask == 0) {
                written += kBlock - from;
                from = kBlock;
                break;
            }
        }
        pos += from;
    }
#endif
    // The last bytes of the text, a byte at a time.
    make_room_for(text.size() - pos);
    while (pos < text.size()) {
        if (!ends_plain_run(text[pos])) {
            out[written++] = text[pos++];
            continue;
        }
        const char escape = simple_escape_at(text, pos);
        if (escape == '\0') break;
        out[written++] = escape;
        pos += 2;
    }
    length = written;
    return pos;
}

}  // namespace zantibrel
