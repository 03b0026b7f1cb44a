// Measuring a restored text's footprint: its bytes and the width of its characters.

#include "core/rehydration_pipeline/restore_bound.hpp"

#include <algorithm>
#include <vector>

#include "base/utils/saturating_sum.hpp"
#include "base/utils/text_pieces.hpp"
#include "base/utils/utf8_counts.hpp"

namespace zantibrel {

namespace {

// The footprint of a text is the sum of its pieces' footprints wherever it
// is cut, as each byte counts on its own.
TextFootprint counted_on_all_cores(std::string_view text) {
    std::vector<TextFootprint> footprints(piece_count(text.size()));
    for_each_piece_on_all_cores(footprints.size(), [&](std::size_t p) {
        footprints[p] = TextFootprint::of(text.substr(p * kPieceBytes, kPieceBytes));
    });
    TextFootprint sum;
    for (const TextFootprint& footprint : footprints) sum += footprint;
    return sum;
}

}  // namespace

TextFootprint TextFootprint::of(std::string_view text) {
    if (text.size() >= kOnAllCoresFrom) return counted_on_all_cores(text);
    const Utf8Counts counts = count_utf8(text);
    return {text.size(), text.size() - counts.continuation_bytes, counts.char_width(), counts.highest < 0x80};
}

TextFootprint& TextFootprint::operator+=(const TextFootprint& more) {
    bytes = saturating_sum(bytes, more.bytes);
    chars = saturating_sum(chars, more.chars);
    char_width = std::max(char_width, more.char_width);
    ascii = ascii && more.ascii;
    return *this;
}

TextFootprint TextFootprint::times(std::uint64_t count) const {
    if (count == 0) return {};
    return {saturating_product(bytes, count), saturating_product(chars, count), char_width, ascii};
}

std::uint64_t TextFootprint::python_bytes() const { return saturating_product(chars, char_width); }

}  // namespace zantibrel
