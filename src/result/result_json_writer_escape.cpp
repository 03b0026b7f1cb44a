// Measuring and writing the escaped body of a JSON string literal, sixteen bytes at a time.

#include "result/result_json_writer_escape.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {

namespace {

// The letter after the backslash of a byte's two-byte escape; 0 for a byte
// that stands raw or is written as \u00xx.
constexpr std::array<char, 256> kShortEscapeLetters = [] {
    std::array<char, 256> letters{};
    letters['"'] = '"';
    letters['\\'] = '\\';
    letters['\b'] = 'b';
    letters['\t'] = 't';
    letters['\n'] = 'n';
    letters['\f'] = 'f';
    letters['\r'] = 'r';
    return letters;
}();

// What escaping a byte adds to the size: 0 for a byte that stands raw, 1
// for a two-byte escape, 5 for \u00xx.
constexpr std::array<std::uint8_t, 256> kEscapeGrowth = [] {
    std::array<std::uint8_t, 256> growth{};
    for (std::size_t byte = 0; byte < 0x20; ++byte) growth[byte] = kShortEscapeLetters[byte] != 0 ? 1 : 5;
    growth['"'] = 1;
    growth['\\'] = 1;
    return growth;
}();

char short_escape_letter(char c) { return kShortEscapeLetters[static_cast<unsigned char>(c)]; }

std::size_t escape_growth(char c) { return kEscapeGrowth[static_cast<unsigned char>(c)]; }

bool stands_raw(char c) { return escape_growth(c) == 0; }

char* write_escape(char c, char* out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out[0] = '\\';
    if (const char letter = short_escape_letter(c)) {
        out[1] = letter;
        return out + 2;
    }
    const auto byte = static_cast<unsigned char>(c);
    std::memcpy(out + 1, "u00", 3);
    out[4] = kHex[byte >> 4];
    out[5] = kHex[byte & 0xF];
    return out + 6;
}

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

__m128i load_block(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// One bit for each byte of the block that cannot stand raw: a quote, a
// backslash, or a byte below 0x20 (a signed compare, with the high-bit bytes
// of UTF-8 lifted out of its way by the xor).
unsigned raw_enders(__m128i bytes) {
    const __m128i enders = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
        _mm_cmplt_epi8(_mm_xor_si128(bytes, _mm_set1_epi8(static_cast<char>(0x80))),
                       _mm_set1_epi8(static_cast<char>(0x20 ^ 0x80))));
    return static_cast<unsigned>(_mm_movemask_epi8(enders));
}
#endif

}  // namespace

EscapedSize measure_escaped_json_string(std::string_view text) {
    EscapedSize shape{text.size(), true};
    std::size_t pos = 0;
#if defined(__SSE2__)
    // Whole blocks in one pass: their high bits gathered, the bytes to
    // escape counted from each block's mask; the last bytes are read as the
    // text's last block, without the bits of bytes already counted.
    if (text.size() >= kBlock) {
        unsigned high = 0;
        const auto count = [&](std::size_t block, unsigned keep) {
            const __m128i bytes = load_block(text.data() + block);
            high |= static_cast<unsigned>(_mm_movemask_epi8(bytes)) & keep;
            for (unsigned enders = raw_enders(bytes) & keep; enders != 0; enders &= enders - 1) {
                shape.size += escape_growth(text[block + static_cast<std::size_t>(std::countr_zero(enders))]);
            }
        };
        for (; pos + kBlock <= text.size(); pos += kBlock) count(pos, 0xFFFF);
        const std::size_t last = text.size() - kBlock;
        if (pos < text.size()) count(last, 0xFFFFu << (pos - last) & 0xFFFF);
        shape.ascii = high == 0;
        return shape;
    }
#endif
    // Short texts (most references and dictionary entries) byte by byte,
    // without a branch per byte.
    unsigned seen = 0;
    for (; pos < text.size(); ++pos) {
        seen |= static_cast<unsigned char>(text[pos]);
        shape.size += escape_growth(text[pos]);
    }
    shape.ascii = seen < 0x80;
    return shape;
}

char* write_escaped_json_string(std::string_view text, char* out) {
    std::size_t pos = 0;
#if defined(__SSE2__)
    // Each block is stored whole, and the output moves on only past its
    // bytes up to the first to escape; what was stored beyond is written
    // again. The escaped rest of a text is never shorter than its rest, so
    // the store stays inside the room of this body.
    while (pos + kBlock <= text.size()) {
        const __m128i bytes = load_block(text.data() + pos);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        const unsigned enders = raw_enders(bytes);
        if (enders == 0) {
            pos += kBlock;
            out += kBlock;
            continue;
        }
        const auto raw = static_cast<std::size_t>(std::countr_zero(enders));
        out = write_escape(text[pos + raw], out + raw);
        pos += raw + 1;
    }
#endif
    for (; pos < text.size(); ++pos) {
        if (stands_raw(text[pos])) {
            *out++ = text[pos];
        } else {
            out = write_escape(text[pos], out);
        }
    }
    return out;
}

void append_escaped_json_string(std::string& out, std::string_view text) {
    // One pass: the raw runs between the bytes to escape are appended as
    // they end, so the text is neither measured first nor its room zeroed.
    std::size_t run = 0;
    const auto end_run_at = [&](std::size_t at) {
        out.append(text.data() + run, at - run);
        char escape[6];
        out.append(escape, static_cast<std::size_t>(write_escape(text[at], escape) - escape));
        run = at + 1;
    };
    std::size_t pos = 0;
#if defined(__SSE2__)
    while (pos + kBlock <= text.size()) {
        const unsigned enders = raw_enders(load_block(text.data() + pos));
        if (enders == 0) {
            pos += kBlock;
            continue;
        }
        end_run_at(pos + static_cast<std::size_t>(std::countr_zero(enders)));
        pos = run;
    }
#endif
    for (; pos < text.size(); ++pos) {
        if (!stands_raw(text[pos])) end_run_at(pos);
    }
    out.append(text.data() + run, text.size() - run);
}

}  // namespace zantibrel
