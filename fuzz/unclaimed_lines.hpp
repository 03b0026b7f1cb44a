#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/compression_pipeline/slice_outcomes.hpp"

namespace zantibrel::fuzz {

// The lines of a text cut at every line feed and at nothing else: a carriage
// return or any other byte stays part of its line.
inline std::vector<std::string_view> lines_between_line_feeds(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t feed = text.find('\n'); feed != std::string_view::npos; feed = text.find('\n', start)) {
        lines.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Whether a restored line gives back a line of an unclaimed slice. Compress
// drops one carriage return before each line feed; each restore step that
// ends every line with a line feed drops one more wherever it runs, so a
// line that still ends with some (its input line ended with more than one)
// may come back with up to that many fewer. Nothing else of a line may
// change.
inline bool gives_back(std::string_view restored_line, std::string_view line, std::size_t droppable_carriage_returns) {
    for (std::size_t dropped = 0; dropped <= droppable_carriage_returns; ++dropped) {
        if (restored_line == line) return true;
        if (!line.ends_with('\r')) return false;
        line.remove_suffix(1);
    }
    return false;
}

// What a restore gave back of the text no plugin claimed.
struct UnclaimedLines {
    // The first line of an unclaimed slice that the restored text lacks.
    std::optional<std::string> lost;
    // How many lines of unclaimed slices were found back before it.
    std::size_t found = 0;
};

// Every non-empty line of every unclaimed slice, as the dispatcher received
// it, must stand whole among the restored text's lines, in the slices'
// order: a slice no plugin took is text the pipeline promised to hand back.
// A line may lose up to `droppable_carriage_returns` final carriage returns:
// one for each line-ending restore step the rehydration runs.
inline UnclaimedLines find_unclaimed_lines(const std::vector<SliceOutcome>& outcomes, std::string_view restored,
                                           std::size_t droppable_carriage_returns) {
    const std::vector<std::string_view> restored_lines = lines_between_line_feeds(restored);
    UnclaimedLines result;
    std::size_t next = 0;
    for (const SliceOutcome& outcome : outcomes) {
        if (outcome.claimed()) continue;
        for (std::string_view line : lines_between_line_feeds(outcome.text)) {
            if (line.empty()) continue;
            while (next < restored_lines.size() && !gives_back(restored_lines[next], line, droppable_carriage_returns))
                ++next;
            if (next == restored_lines.size()) {
                result.lost.emplace(line);
                return result;
            }
            ++next;
            ++result.found;
        }
    }
    return result;
}

}  // namespace zantibrel::fuzz
