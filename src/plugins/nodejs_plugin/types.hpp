// The Node.js plugin's settings and the folded run a compactor gives back.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zantibrel {

// The two switches of the Node.js plugin: held and replaced by configure,
// read by nothing yet.
struct NodejsConfig {
    bool fold_installs = true;
    bool fold_reports = true;
};

// What a compactor makes of the lines it was given: whole lines of text, each
// ending in a line feed, standing for the first `consumed` lines.
struct FoldedRun {
    std::string text;
    std::size_t consumed = 0;
    friend bool operator==(const FoldedRun&, const FoldedRun&) = default;
};

// A compactor reads the lines from the current one to the end of the slice
// and folds a run of them, or declines.
using RemainingLines = std::span<const std::string_view>;
using FoldResult = std::optional<FoldedRun>;

// The decline of a run with nothing to report, noting its length.
inline FoldResult barren_run(std::size_t consumed, std::size_t* barren_lines) {
    if (barren_lines != nullptr) *barren_lines = consumed;
    return std::nullopt;
}

}  // namespace zantibrel
