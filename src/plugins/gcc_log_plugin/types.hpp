// gcc_log's compaction state: what the classification pass counted in one slice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zantibrel::gcc_log {

// The lines of a warning shown before the rest are folded into one line.
inline constexpr std::size_t kFoldShownWarnings = 3;

// What the classification pass counted in one slice, read while its lines
// are compacted.
struct GccCompactionState {
    // Warning signature to the 0-based indices of its lines, in line order.
    std::unordered_map<std::string, std::vector<std::size_t>> warning_lines;
    // Line index of each warning line to its place in its signature's list,
    // so folding needs no search of the list.
    std::unordered_map<std::size_t, std::size_t> warning_position;
    std::uint64_t error_count = 0;
    std::uint64_t note_count = 0;
    std::uint64_t undefined_reference_count = 0;
};

}  // namespace zantibrel::gcc_log
