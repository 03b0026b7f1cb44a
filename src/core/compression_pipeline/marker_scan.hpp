// Which of a list of markers occur in a text, searched in pieces on all cores.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace zantibrel {

// The pieces a large text is searched in, one per task.
inline constexpr std::size_t kMarkerScanPieceBytes = 1048576;

// Which of the markers occur in the text, in the markers' order. A text of
// more than one piece is searched on all cores, each piece for every marker
// it has not yet shown; the pieces overlap by the longest marker less one
// byte, so a marker across a cut is found as well. A text of one piece is
// searched on the caller's thread.
std::vector<bool> find_occurring_markers(std::string_view text, std::span<const std::string_view> markers,
                                         std::size_t piece_bytes = kMarkerScanPieceBytes);

}  // namespace zantibrel
