// Finding the next '/' or '\' of a text, sixteen bytes at a time where the machine allows, and a path's pieces
// between them.

#include "base/utils/path_separator.hpp"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {

std::size_t find_path_separator(std::string_view text, std::size_t from) {
    std::size_t pos = from;
#if defined(__SSE2__)
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i backslash = _mm_set1_epi8('\\');
    // Only whole blocks inside the text are loaded: of 20 bytes searched from 0, one block is read
    // here and the last four fall to the byte loop.
    for (; pos + 16 <= text.size(); pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        const __m128i separators = _mm_or_si128(_mm_cmpeq_epi8(bytes, slash), _mm_cmpeq_epi8(bytes, backslash));
        if (const int mask = _mm_movemask_epi8(separators)) {
            // Bit i of the mask stands for byte i of the block, so the lowest set bit is the first
            // separator.
            return pos + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; pos < text.size(); ++pos) {
        if (text[pos] == '/' || text[pos] == '\\') return pos;
    }
    return std::string_view::npos;
}

// The pieces are views into the caller's text, which must outlive them.
std::vector<std::string_view> path_pieces(std::string_view path) {
    std::vector<std::string_view> pieces;
    while (!path.empty()) {
        // A search that finds nothing gives npos; capped to the length, it makes the rest the last
        // piece.
        const std::size_t separator = std::min(find_path_separator(path), path.size());
        if (separator > 0) pieces.push_back(path.substr(0, separator));
        // The cap matters after that last piece, where separator + 1 is one past the end.
        path.remove_prefix(std::min(separator + 1, path.size()));
    }
    return pieces;
}

}  // namespace zantibrel
