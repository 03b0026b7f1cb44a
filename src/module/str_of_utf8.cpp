#include "module/str_of_utf8.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <oneapi/tbb/parallel_for.h>

#include "base/utils/utf8.hpp"
#include "module/module_boundary.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::size_t kWord = sizeof(std::uint64_t);

// Whether the word of bytes at `pos` is all ASCII.
bool ascii_word_at(std::string_view text, std::size_t pos) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, kWord);
    return (word & 0x8080808080808080ull) == 0;
}

// The end of the run of ASCII bytes that starts at `pos`, taking at most
// `most` bytes: sixteen bytes at a time where the machine reads them so, a
// word at a time, then byte by byte.
std::size_t ascii_run_end(std::string_view text, std::size_t pos, std::size_t most) {
    const std::size_t end = pos + std::min(most, text.size() - pos);
#if defined(__SSE2__)
    while (pos + 16 <= end) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        // The high bit of each byte: set only past ASCII.
        if (_mm_movemask_epi8(bytes) != 0) break;
        pos += 16;
    }
#endif
    while (pos + kWord <= end && ascii_word_at(text, pos)) pos += kWord;
    while (pos < end && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    return pos;
}

// Writes the characters of `text` as units of the str's kind; false, with
// the str left unfinished, where the text is not well-formed UTF-8 or holds
// another count of characters than `chars`.
template <class Unit>
bool write_characters(std::string_view text, Unit* out, std::size_t chars) {
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // Runs of ASCII, most of most texts, are widened in one plain loop
        // the compiler turns into vector code.
        const std::size_t run_end = ascii_run_end(text, pos, chars - written);
        Unit* const run_out = out + written;
        for (std::size_t i = 0; i < run_end - pos; ++i) run_out[i] = static_cast<unsigned char>(text[pos + i]);
        written += run_end - pos;
        pos = run_end;
        if (pos == text.size()) break;
        if (written == chars) return false;
        std::size_t length = 0;
        const char32_t code_point = decode_code_point(text, pos, &length);
        if (code_point == U'\uFFFD' && text.substr(pos, length) != kReplacementCharacter) return false;
        out[written++] = static_cast<Unit>(code_point);
        pos += length;
    }
    return written == chars;
}

// A str of `chars` characters of the kind `width` calls for. The widest
// character of the text needs that width, so the str is in its canonical
// form: a width of one for a text that is not all ASCII means a character
// of U+0080 to U+00FF, two one of U+0100 to U+FFFF, four one past U+FFFF.
PyObject* new_str(const TextFootprint& footprint) {
    const std::uint8_t width = footprint.char_width;
    const Py_UCS4 widest = footprint.ascii ? 0x7F : width == 1 ? 0xFF : width == 2 ? 0xFFFF : 0x10FFFF;
    return PyUnicode_New(static_cast<Py_ssize_t>(footprint.chars), widest);
}

// Writes `text` as the characters from `first` of the str, of which it
// holds `chars`.
bool write_into(PyObject* str, std::size_t first, std::string_view text, std::size_t chars) {
    switch (PyUnicode_KIND(str)) {
        case PyUnicode_1BYTE_KIND:
            return write_characters(text, PyUnicode_1BYTE_DATA(str) + first, chars);
        case PyUnicode_2BYTE_KIND:
            return write_characters(text, PyUnicode_2BYTE_DATA(str) + first, chars);
        default:
            return write_characters(text, PyUnicode_4BYTE_DATA(str) + first, chars);
    }
}

// Pieces of about this many bytes are measured and written a task each.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// Where each piece starts, and the text's end last. A piece starts at a
// byte that begins a character, so a character of well-formed text lies
// within one piece, and one of ill-formed text is as ill-formed in its
// piece as in the whole.
std::vector<std::size_t> piece_starts(std::string_view text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t pos = kPieceBytes; pos < text.size(); pos += kPieceBytes) {
        std::size_t start = std::max(pos, starts.back() + 1);
        while (start < text.size() && is_utf8_continuation(static_cast<unsigned char>(text[start]))) ++start;
        if (start < text.size()) starts.push_back(start);
    }
    starts.push_back(text.size());
    return starts;
}

}  // namespace

PyObject* str_of_measured_utf8(std::string_view text, const TextFootprint& footprint) {
    PyObject* str = new_str(footprint);
    if (!str) return nullptr;
    if (footprint.ascii) {
        std::memcpy(PyUnicode_1BYTE_DATA(str), text.data(), text.size());
        return str;
    }
    if (write_into(str, 0, text, footprint.chars)) return str;
    Py_DECREF(str);
    return to_python_str(text);
}

PyObject* str_of_utf8_on_all_cores(std::string_view text) {
    const std::vector<std::size_t> starts = piece_starts(text);
    const std::size_t pieces = starts.size() - 1;
    const auto piece = [&](std::size_t p) { return text.substr(starts[p], starts[p + 1] - starts[p]); };
    std::vector<TextFootprint> footprints(pieces);
    oneapi::tbb::parallel_for(std::size_t{0}, pieces,
                              [&](std::size_t p) { footprints[p] = TextFootprint::of(piece(p)); });
    std::vector<std::size_t> first_char(pieces, 0);
    TextFootprint whole;
    for (std::size_t p = 0; p < pieces; ++p) {
        first_char[p] = static_cast<std::size_t>(whole.chars);
        whole += footprints[p];
    }
    PyObject* str = new_str(whole);
    if (!str) return nullptr;
    std::atomic<bool> well_formed = true;
    oneapi::tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t p) {
        if (whole.ascii) {
            std::memcpy(PyUnicode_1BYTE_DATA(str) + first_char[p], piece(p).data(), piece(p).size());
        } else if (!write_into(str, first_char[p], piece(p), static_cast<std::size_t>(footprints[p].chars))) {
            well_formed.store(false, std::memory_order_relaxed);
        }
    });
    if (well_formed.load()) return str;
    Py_DECREF(str);
    return to_python_str(text);
}

}  // namespace zantibrel
