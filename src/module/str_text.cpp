// The UTF-8 text of a str argument, encoded on all cores when it is large.

#include "module/str_text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <oneapi/tbb/parallel_for.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {
namespace {

// The interpreter encodes a str that is not all ASCII on one core and keeps
// the UTF-8 form with the str for its whole life. A large input is encoded
// here instead, a piece per task: each piece is a run of whole characters,
// so the pieces' byte sizes, summed in order, place each piece's bytes.
constexpr Py_ssize_t kEncodeOnAllCoresFrom = Py_ssize_t{1} << 20;
constexpr std::size_t kPieceCharacters = std::size_t{1} << 18;

constexpr bool is_surrogate(Py_UCS4 c) { return c >= 0xD800 && c <= 0xDFFF; }

constexpr std::size_t utf8_length(Py_UCS4 c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Runs of ASCII, most of most texts, are read a word of units at a time: a
// unit is ASCII when no bit above the lowest seven is set.
template <class Unit>
constexpr std::uint64_t kNonAsciiBits = sizeof(Unit) == 1   ? 0x8080808080808080ull
                                        : sizeof(Unit) == 2 ? 0xFF80FF80FF80FF80ull
                                                            : 0xFFFFFF80FFFFFF80ull;

template <class Unit>
constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(Unit);

// Whether the word of units at `units` (of which there are enough) is ASCII.
template <class Unit>
bool ascii_word(const Unit* units) {
    std::uint64_t word = 0;
    std::memcpy(&word, units, sizeof(word));
    return (word & kNonAsciiBits<Unit>) == 0;
}

// How many of the first `count` units are ASCII, in whole words: sixteen
// bytes at a time where the machine reads them so, then a word at a time.
// The units after them may still be ASCII.
template <class Unit>
std::size_t ascii_word_run(const Unit* units, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    constexpr std::size_t kUnitsPerBlock = 16 / sizeof(Unit);
    const __m128i non_ascii_bits = _mm_set1_epi64x(static_cast<long long>(kNonAsciiBits<Unit>));
    for (; i + kUnitsPerBlock <= count; i += kUnitsPerBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i non_ascii = _mm_and_si128(block, non_ascii_bits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(non_ascii, _mm_setzero_si128())) != 0xFFFF) break;
    }
#endif
    while (i + kUnitsPerWord<Unit> <= count && ascii_word(units + i)) i += kUnitsPerWord<Unit>;
    return i;
}

// The UTF-8 byte size of the characters, or 0 when one is a surrogate,
// which UTF-8 cannot hold.
template <class Unit>
std::size_t utf8_size(const Unit* units, std::size_t count) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < count;) {
        const std::size_t run = ascii_word_run(units + i, count - i);
        size += run;
        i += run;
        if (i == count) break;
        if (is_surrogate(units[i])) return 0;
        size += utf8_length(units[i++]);
    }
    return size;
}

// Copies leading ASCII units, in whole blocks and words as ascii_word_run
// counts them (an ASCII unit after them is left to the caller), and gives
// their count. Units of one and two bytes are checked and narrowed sixteen
// at a time in the same step, so the run is read once here.
template <class Unit>
std::size_t copy_ascii_run(const Unit* units, std::size_t count, char* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    constexpr std::size_t kUnitsPerStep = 16;
    if constexpr (sizeof(Unit) == 1) {
        for (; i + kUnitsPerStep <= count; i += kUnitsPerStep) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            if (_mm_movemask_epi8(block) != 0) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
        }
    } else if constexpr (sizeof(Unit) == 2) {
        const __m128i non_ascii_bits = _mm_set1_epi16(static_cast<short>(0xFF80));
        for (; i + kUnitsPerStep <= count; i += kUnitsPerStep) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + kUnitsPerStep / 2));
            const __m128i non_ascii = _mm_and_si128(_mm_or_si128(low, high), non_ascii_bits);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(non_ascii, _mm_setzero_si128())) != 0xFFFF) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
    }
#endif
    const std::size_t run = i + ascii_word_run(units + i, count - i);
    for (; i < run; ++i) out[i] = static_cast<char>(units[i]);
    return run;
}

template <class Unit>
void write_utf8(const Unit* units, std::size_t count, char* out) {
    for (std::size_t i = 0; i < count;) {
        const std::size_t run = copy_ascii_run(units + i, count - i, out);
        out += run;
        i += run;
        if (i == count) break;
        const Py_UCS4 c = units[i++];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

// The characters' UTF-8 form, or null where one is a surrogate.
template <class Unit>
std::unique_ptr<char[]> encode_on_all_cores(const Unit* units, std::size_t count, std::size_t& size) {
    const std::size_t pieces = (count + kPieceCharacters - 1) / kPieceCharacters;
    const auto piece_length = [&](std::size_t p) { return std::min(kPieceCharacters, count - p * kPieceCharacters); };
    std::vector<std::size_t> first_byte(pieces + 1, 0);
    oneapi::tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t p) {
        first_byte[p + 1] = utf8_size(units + p * kPieceCharacters, piece_length(p));
    });
    for (std::size_t p = 0; p < pieces; ++p) {
        // A piece of characters never has 0 bytes unless it holds a surrogate.
        if (first_byte[p + 1] == 0) return nullptr;
        first_byte[p + 1] += first_byte[p];
    }
    size = first_byte[pieces];
    auto encoded = std::make_unique_for_overwrite<char[]>(size);
    oneapi::tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t p) {
        write_utf8(units + p * kPieceCharacters, piece_length(p), encoded.get() + first_byte[p]);
    });
    return encoded;
}

// Whether the str already holds its UTF-8 form: an ASCII str is its own,
// and the interpreter keeps any other once it has made it.
bool has_utf8_form(PyObject* str) {
    return PyUnicode_IS_ASCII(str) || reinterpret_cast<PyCompactUnicodeObject*>(str)->utf8 != nullptr;
}

}  // namespace

bool StrText::read(PyObject* str) {
    if (PyUnicode_GET_LENGTH(str) >= kEncodeOnAllCoresFrom && !has_utf8_form(str)) {
        const auto count = static_cast<std::size_t>(PyUnicode_GET_LENGTH(str));
        std::size_t size = 0;
        switch (PyUnicode_KIND(str)) {
            case PyUnicode_1BYTE_KIND:
                encoded_ = encode_on_all_cores(PyUnicode_1BYTE_DATA(str), count, size);
                break;
            case PyUnicode_2BYTE_KIND:
                encoded_ = encode_on_all_cores(PyUnicode_2BYTE_DATA(str), count, size);
                break;
            default:
                encoded_ = encode_on_all_cores(PyUnicode_4BYTE_DATA(str), count, size);
                break;
        }
        if (encoded_) {
            view_ = std::string_view(encoded_.get(), size);
            return true;
        }
        // A surrogate: the interpreter's encoder raises its own error.
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(str, &size);
    if (!utf8) return false;
    view_ = std::string_view(utf8, static_cast<std::size_t>(size));
    return true;
}

}  // namespace zantibrel
