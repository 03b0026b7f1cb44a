#include "core/compression_pipeline/marker_scan.hpp"

#include <algorithm>

#include <oneapi/tbb/parallel_for.h>

namespace zantibrel {

namespace {

// Marks in `found` the markers that occur in the piece.
void scan_piece(std::string_view piece, std::span<const std::string_view> markers, std::vector<char>& found) {
    for (std::size_t m = 0; m < markers.size(); ++m) {
        if (found[m] == 0 && piece.find(markers[m]) != std::string_view::npos) found[m] = 1;
    }
}

}  // namespace

std::vector<bool> find_occurring_markers(std::string_view text, std::span<const std::string_view> markers,
                                         std::size_t piece_bytes) {
    const std::size_t step = std::max<std::size_t>(piece_bytes, 1);
    const std::size_t pieces = std::max<std::size_t>((text.size() + step - 1) / step, 1);
    std::size_t overlap = 0;
    for (const std::string_view marker : markers) overlap = std::max(overlap, marker.size());
    overlap = overlap == 0 ? 0 : overlap - 1;

    std::vector<std::vector<char>> found(pieces, std::vector<char>(markers.size(), 0));
    const auto scan = [&](std::size_t p) {
        const std::size_t start = p * step;
        scan_piece(text.substr(std::min(start, text.size()), step + overlap), markers, found[p]);
    };
    if (pieces == 1) {
        scan(0);
    } else {
        oneapi::tbb::parallel_for(std::size_t{0}, pieces, scan);
    }
    std::vector<bool> occurring(markers.size(), false);
    for (const std::vector<char>& piece : found) {
        for (std::size_t m = 0; m < markers.size(); ++m) occurring[m] = occurring[m] || piece[m] != 0;
    }
    return occurring;
}

}  // namespace zantibrel
