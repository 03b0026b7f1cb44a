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
// drops one carriage return before each line feed; a restore step that ends
// every line with a line feed drops one more wherever it runs, so a line
// that still ends with one (its input line ended with two) may come back
// without it. Nothing else of a line may change.
inline bool gives_back(std::string_view restored_line, std::string_view line) {
    if (restored_line == line) return true;
    return line.ends_with('\r') && restored_line == line.substr(0, line.size() - 1);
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
inline UnclaimedLines find_unclaimed_lines(const std::vector<SliceOutcome>& outcomes, std::string_view restored) {
    const std::vector<std::string_view> restored_lines = lines_between_line_feeds(restored);
    UnclaimedLines result;
    std::size_t next = 0;
    for (const SliceOutcome& outcome : outcomes) {
        if (outcome.claimed()) continue;
        for (std::string_view line : lines_between_line_feeds(outcome.text)) {
            if (line.empty()) continue;
            while (next < restored_lines.size() && !gives_back(restored_lines[next], line)) ++next;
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
