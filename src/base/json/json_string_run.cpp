// Reading a JSON string's run of plain bytes, eight at a time, up to its next quote, backslash or control byte.

#include "base/json/json_string_run.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/utils/byte_search.hpp"

namespace zantibrel {

namespace {

bool ends_plain_run(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\'; }

// Marks every byte of `word` below 0x20, and every quote and backslash (see
// marks_of_bytes_below: the lowest mark is exact).
std::uint64_t run_enders(std::uint64_t word) {
    return marks_of_bytes_below(word, 0x20) | marks_of_byte(word, '"') | marks_of_byte(word, '\\');
}

// What the escape at `at` stands for when it is one of kSimpleEscapes,
// else zero (also where `at` holds no backslash). A byte must follow `at`.
char simple_escape_followed(const char* at) {
    if (*at != '\\') return '\0';
    return kSimpleEscapes.byte[static_cast<unsigned char>(at[1])];
}

// simple_escape_followed at `pos`, which may be the text's last byte.
char simple_escape_at(std::string_view text, std::size_t pos) {
    return pos + 1 == text.size() ? '\0' : simple_escape_followed(text.data() + pos);
}

#if defined(__SSE2__)
// Sixty-four bytes, four blocks, at a time where a run is unescaped: a text
// with an escape every few bytes then leaves its loop once per chunk, not
// once per block and again after its escapes.
constexpr std::size_t kChunk = 64;

// json_string_blocks::block_enders of the chunk at `bytes`, one bit per byte.
std::uint64_t chunk_enders(const char* bytes) {
    using json_string_blocks::kBlock;
    std::uint64_t enders = 0;
    for (std::size_t block = 0; block < kChunk / kBlock; ++block) {
        const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + block * kBlock));
        enders |= std::uint64_t{json_string_blocks::block_enders(loaded)} << (block * kBlock);
    }
    return enders;
}
#endif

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
    // A chunk's copies read up to a chunk past any of its bytes.
    while (pos + 2 * kChunk <= text.size()) {
        // Each copy stores a whole chunk from where the chunk's output has
        // come to: the stores end at most two chunks past where it begins.
        make_room_for(2 * kChunk);
        const char* in = text.data() + pos;
        std::uint64_t enders = chunk_enders(in);
        // The escapes of the chunk are taken from its mask one after
        // another; before each, the bytes from the last one on are copied
        // with a whole chunk's stores, which cost less than a copy of
        // their exact length. A text dense with escaped quotes holds one
        // every few bytes.
        std::size_t from = 0;  // where, in the chunk, the bytes not yet written start
        while (enders != 0) {
            const auto ender = static_cast<std::size_t>(std::countr_zero(enders));
            std::memcpy(out + written, in + from, kChunk);
            written += ender - from;
            const char escape = simple_escape_followed(in + ender);
            if (escape == '\0') {
                length = written;
                return pos + ender;
            }
            out[written++] = escape;
            from = ender + 2;
            // The escape's letter is no ender of its own.
            enders &= ~(std::uint64_t{3} << ender);
        }
        // An escape in the chunk's last byte has its letter in the next one.
        if (from < kChunk) {
            std::memcpy(out + written, in + from, kChunk);
            written += kChunk - from;
            from = kChunk;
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
