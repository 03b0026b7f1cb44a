// Building the Python str of a restored text at its final size and kind, ASCII runs copied whole.

#include "module/restored_str.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utils/utf8.hpp"
#include "base/utils/text_pieces.hpp"
#include "base/utils/worker_pool.hpp"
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
PyObject* new_str(std::uint64_t chars, std::uint8_t width, bool ascii) {
    const Py_UCS4 widest = ascii ? 0x7F : width == 1 ? 0xFF : width == 2 ? 0xFFFF : 0x10FFFF;
    return PyUnicode_New(static_cast<Py_ssize_t>(chars), widest);
}

// A large text is written into its str on all cores: the copy and the first
// touch of the str's fresh memory are much of a large decompress's time.
//
// Where the pieces of a large text begin, and its end: every kPieceBytes,
// moved on past continuation bytes so that no piece begins inside a
// character. Each byte is looked at once, however the text is made.
std::vector<std::size_t> piece_starts(std::string_view text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t at = kPieceBytes; at < text.size(); at += kPieceBytes) {
        while (at < text.size() && is_utf8_continuation(static_cast<unsigned char>(text[at]))) ++at;
        if (at < text.size()) starts.push_back(at);
    }
    starts.push_back(text.size());
    return starts;
}

// A text cut into pieces, and the number of the first character of each
// piece (the last number the text's count of characters).
struct TextPieces {
    std::string_view text;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> first_char;

    explicit TextPieces(std::string_view whole) : text(whole), starts(piece_starts(whole)) {
        first_char.assign(starts.size(), 0);
        for_each_piece_on_all_cores(count(),
                                    [&](std::size_t p) { first_char[p + 1] = TextFootprint::of(piece(p)).chars; });
        for (std::size_t p = 0; p < count(); ++p) first_char[p + 1] += first_char[p];
    }
    std::size_t count() const { return starts.size() - 1; }
    std::string_view piece(std::size_t p) const { return text.substr(starts[p], starts[p + 1] - starts[p]); }
    std::size_t chars_of(std::size_t p) const { return first_char[p + 1] - first_char[p]; }
};

// As write_characters, the pieces on all cores: each piece's characters
// are counted, then each is written where the characters before it end.
// As no character is cut, every piece decodes as it would in the whole
// text, so a text the whole write refuses has a piece that is refused.
template <class Unit>
bool write_characters_on_all_cores(std::string_view text, Unit* out, std::size_t chars) {
    const TextPieces cut(text);
    const std::size_t pieces = cut.count();
    if (cut.first_char[pieces] != chars) return false;
    std::vector<char> written(pieces, 0);
    for_each_piece_on_all_cores(pieces, [&](std::size_t p) {
        written[p] = write_characters(cut.piece(p), out + cut.first_char[p], cut.chars_of(p)) ? 1 : 0;
    });
    return std::ranges::all_of(written, [](char w) { return w != 0; });
}

// A large text is written in pieces only where other cores share them: one
// worker would write the pieces one after another anyway, after a pass of
// its own over the whole text to count each piece's characters.
template <class Unit>
bool write_into(PyObject* str, std::string_view text, std::size_t chars) {
    Unit* const out = static_cast<Unit*>(PyUnicode_DATA(str));
    if (text.size() >= kOnAllCoresFrom && pool_has_many_workers()) {
        return write_characters_on_all_cores(text, out, chars);
    }
    return write_characters(text, out, chars);
}

// Copies an ASCII text into its str, large ones in pieces on all cores.
void copy_ascii(std::string_view text, PyObject* str) {
    char* const out = reinterpret_cast<char*>(PyUnicode_1BYTE_DATA(str));
    if (text.size() < kOnAllCoresFrom) {
        std::memcpy(out, text.data(), text.size());
        return;
    }
    for_each_piece_on_all_cores(piece_count(text.size()), [&](std::size_t p) {
        const std::size_t begin = p * kPieceBytes;
        std::memcpy(out + begin, text.data() + begin, std::min(kPieceBytes, text.size() - begin));
    });
}

// The characters of a text whose UTF-8 stands at the start of its own str's
// memory, written over it from the last piece to the first. Where the
// characters before each piece take at least the room of the bytes before
// it, a piece's characters land over its own bytes and those of the pieces
// after it, never over the bytes of a piece before it, which are yet to be
// read. So the pieces are written in rounds, from the end, each round after
// the one before it on all cores: the pieces whose characters all land past
// the bytes of every piece of the round are read where they stand (the
// text's later half, then its quarter before it, ... where each character
// takes two bytes or more); where not even one piece's characters clear its
// own bytes, as many pieces as there are cores are copied aside first and
// written from their copies.
template <class Unit>
void write_from_the_last_piece(const TextPieces& cut, Unit* out) {
    const std::size_t at_once =
        std::min(cut.count(), static_cast<std::size_t>(std::max(1, oneapi::tbb::this_task_arena::max_concurrency())));
    std::vector<std::string> aside;
    // Each piece was checked whole before any was written.
    const auto write = [&](std::size_t p, std::string_view piece) {
        write_characters(piece, out + cut.first_char[p], cut.chars_of(p));
    };
    for (std::size_t end = cut.count(); end > 0;) {
        std::size_t begin = end;
        while (begin > 0 && cut.first_char[begin - 1] * sizeof(Unit) >= cut.starts[end]) --begin;
        if (begin < end) {
            for_each_piece_on_all_cores(end - begin, [&](std::size_t i) { write(begin + i, cut.piece(begin + i)); });
        } else {
            begin = end - std::min(end, at_once);
            aside.resize(end - begin);
            for_each_piece_on_all_cores(end - begin, [&](std::size_t i) { aside[i].assign(cut.piece(begin + i)); });
            for_each_piece_on_all_cores(end - begin, [&](std::size_t i) { write(begin + i, aside[i]); });
        }
        end = begin;
    }
}

// Whether each piece's characters begin at or past its bytes, the units of
// the characters before it being `unit` bytes each.
bool characters_never_overtake_bytes(const TextPieces& cut, std::size_t unit) {
    for (std::size_t p = 0; p < cut.count(); ++p) {
        if (cut.first_char[p] * unit < cut.starts[p]) return false;
    }
    return true;
}

template <class Unit>
bool widen_into(PyObject* str, std::size_t bytes) {
    Unit* const out = static_cast<Unit*>(PyUnicode_DATA(str));
    const std::string_view text(static_cast<const char*>(PyUnicode_DATA(str)), bytes);
    const TextPieces cut(text);
    const auto chars = static_cast<std::size_t>(PyUnicode_GET_LENGTH(str));
    if (cut.first_char[cut.count()] != chars) return false;
    std::vector<char> valid(cut.count(), 0);
    for_each_piece_on_all_cores(cut.count(), [&](std::size_t p) { valid[p] = is_valid_utf8(cut.piece(p)) ? 1 : 0; });
    if (!std::ranges::all_of(valid, [](char v) { return v != 0; })) return false;
    if (characters_never_overtake_bytes(cut, sizeof(Unit))) {
        write_from_the_last_piece(cut, out);
        return true;
    }
    // Text dense with characters of three bytes early on: written from a
    // copy, as a text held elsewhere is.
    const std::string copy(text);
    return write_into<Unit>(str, copy, chars);
}

}  // namespace

bool fits_in_own_str(const TextFootprint& footprint) {
    return !footprint.ascii && footprint.python_bytes() >= footprint.bytes;
}

PyObject* new_restored_str(const TextFootprint& footprint) {
    return new_str(footprint.chars, footprint.char_width, footprint.ascii);
}

bool widen_in_own_memory(PyObject* str, std::size_t bytes) {
    switch (PyUnicode_KIND(str)) {
        case PyUnicode_2BYTE_KIND:
            return widen_into<Py_UCS2>(str, bytes);
        case PyUnicode_4BYTE_KIND:
            return widen_into<Py_UCS4>(str, bytes);
        default:
            return false;
    }
}

PyObject* restored_str(const RestoredText& restored) { return restored_str(restored.text, restored.footprint); }

PyObject* restored_str(std::string_view text, const TextFootprint& footprint) {
    PyObject* str = new_restored_str(footprint);
    if (!str) return nullptr;
    bool written = true;
    {
        // No other thread sees the new str until it is returned. A short
        // text is written at once: once let go, the lock may take another
        // thread's turn to come back.
        std::optional<InterpreterLockReleased> released;
        if (text.size() >= kOnAllCoresFrom) released.emplace();
        if (footprint.ascii) {
            copy_ascii(text, str);
        } else if (footprint.char_width == 1) {
            written = write_into<Py_UCS1>(str, text, footprint.chars);
        } else if (footprint.char_width == 2) {
            written = write_into<Py_UCS2>(str, text, footprint.chars);
        } else {
            written = write_into<Py_UCS4>(str, text, footprint.chars);
        }
    }
    if (written) return str;
    Py_DECREF(str);
    return to_python_str(text);
}

}  // namespace zantibrel
