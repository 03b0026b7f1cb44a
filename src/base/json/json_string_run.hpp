// Sixteen bytes of a JSON string at a time: where a run of plain bytes ends.
#pragma once

#include <bit>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {

#if defined(__SSE2__)
// Sixteen bytes of a JSON string at a time.
namespace json_string_blocks {

inline constexpr std::size_t kBlock = 16;

// One bit per byte of the block that ends a run: a quote, a backslash, or a
// byte below 0x20 (a signed compare, with the high-bit bytes of UTF-8
// lifted out of its way by the xor).
inline unsigned block_enders(__m128i bytes) {
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i below_space = _mm_set1_epi8(static_cast<char>(0x20 ^ 0x80));
    const __m128i enders = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                        _mm_cmplt_epi8(_mm_xor_si128(bytes, flip), below_space));
    return static_cast<unsigned>(_mm_movemask_epi8(enders));
}

inline __m128i load_block(std::string_view text, std::size_t pos) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
}

}  // namespace json_string_blocks
#endif

// plain_string_run_end past a first block that holds no byte ending the run.
std::size_t plain_string_run_end_after_block(std::string_view text, std::size_t pos);

// The end of the run of bytes from `pos` on that stand for themselves inside
// a JSON string: all but the quote, the backslash and control characters.
// Sixteen (or eight) bytes are checked at a time; the first block inline,
// since most strings of a result (keys, references) end inside it.
inline std::size_t plain_string_run_end(std::string_view text, std::size_t pos) {
#if defined(__SSE2__)
    using namespace json_string_blocks;
    if (pos + kBlock <= text.size()) {
        if (const unsigned mask = block_enders(load_block(text, pos))) {
            return pos + static_cast<std::size_t>(std::countr_zero(mask));
        }
        return plain_string_run_end_after_block(text, pos + kBlock);
    }
#endif
    return plain_string_run_end_after_block(text, pos);
}

// What the byte after a backslash stands for, for every escape but \\u
// (zero for the others, none of which stands for a zero byte).
struct SimpleEscapes {
    char byte[256] = {};
    constexpr SimpleEscapes() {
        constexpr std::pair<unsigned char, char> kEscapes[] = {
            {'"', '"'}, {'\\', '\\'}, {'/', '/'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
        };
        for (const auto& [escape, stands_for] : kEscapes) byte[escape] = stands_for;
    }
};
inline constexpr SimpleEscapes kSimpleEscapes;

// Unescapes a string's content from `pos` on into `room` at `length`, in
// one pass: plain bytes (stored sixty-four at a time while they are scanned)
// and the escapes of kSimpleEscapes. Stops at the first byte it leaves to
// the caller, whose position it returns: a quote, a control character, a
// backslash that starts any other escape, or the end of the text. `room`
// grows as it fills and always keeps `spare` bytes past `length`, which
// moves past what was written.
std::size_t unescape_simple_run(std::string_view text, std::size_t pos, std::string& room, std::size_t& length,
                                std::size_t spare);

}  // namespace zantibrel
