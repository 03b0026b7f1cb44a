// Searching a text for many markers at once, a piece per task, anchored on each marker's rarest capital.

#include "core/compression_pipeline/marker_scan.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/utils/byte_search.hpp"
#include "base/utils/parallel_for_asking.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

// Capital letters, the rarest in text first.
constexpr std::string_view kCapitalsRarestFirst = "ZQXJKVBPYGFWMUCLDRHSNIOATE";

// The place of the marker's rarest capital letter, where it holds one.
std::optional<std::size_t> rarest_capital(std::string_view marker) {
    for (const char capital : kCapitalsRarestFirst) {
        if (const std::size_t at = marker.find(capital); at != std::string_view::npos) return at;
    }
    return std::nullopt;
}

// Marks in `found` those of the markers at `group` (all opening with one
// byte) that occur in the piece: one search for the byte, each place it
// stands tried for the markers not yet found. A marker alone in its group is
// looked for by its rarest capital, where it holds one: the markers open
// with punctuation, and the '/' of a comment marker stands every few bytes
// of paths and addresses, each a call to memchr and a comparison.
void scan_group(std::string_view piece, std::span<const std::string_view> markers, std::span<const std::size_t> group,
                std::vector<char>& found) {
    if (group.size() == 1) {
        const std::string_view marker = markers[group.front()];
        if (const std::optional<std::size_t> rare = rarest_capital(marker)) {
            found[group.front()] = contains_by_rare_byte(piece, marker, *rare) ? 1 : 0;
            return;
        }
    }
    const char first = markers[group.front()].front();
    std::size_t missing = group.size();
    for (std::size_t at = piece.find(first); at != std::string_view::npos && missing > 0;
         at = piece.find(first, at + 1)) {
        // A text dense with the byte (a line of placeholders) tries it at
        // every few bytes.
        stop_if_asked_now_and_then();
        const std::string_view rest = piece.substr(at);
        for (const std::size_t m : group) {
            if (found[m] == 0 && rest.starts_with(markers[m])) {
                found[m] = 1;
                --missing;
            }
        }
    }
}

// Marks in `found` the markers that occur in the piece, reading it once per
// distinct first byte (the markers mostly share theirs) rather than once per
// marker. An empty marker occurs in every piece.
void scan_piece(std::string_view piece, std::span<const std::string_view> markers, std::vector<char>& found) {
    std::array<bool, 256> grouped{};
    std::vector<std::size_t> group;
    for (std::size_t m = 0; m < markers.size(); ++m) {
        if (markers[m].empty()) found[m] = 1;
        if (markers[m].empty() || grouped[static_cast<unsigned char>(markers[m].front())]) continue;
        grouped[static_cast<unsigned char>(markers[m].front())] = true;
        group.clear();
        for (std::size_t other = m; other < markers.size(); ++other) {
            if (!markers[other].empty() && markers[other].front() == markers[m].front()) group.push_back(other);
        }
        scan_group(piece, markers, group, found);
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
        parallel_for_asking(pieces, scan);
    }
    std::vector<bool> occurring(markers.size(), false);
    for (const std::vector<char>& piece : found) {
        for (std::size_t m = 0; m < markers.size(); ++m) occurring[m] = occurring[m] || piece[m] != 0;
    }
    return occurring;
}

}  // namespace zantibrel
