// The git_diff plugin: unified diffs with their unchanged lines folded.
#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/git_diff_plugin/types.hpp"

namespace zantibrel {

// Compacts unified diffs as git writes them: file headers, hunk headers and
// changed lines stay as written, and of every run of unchanged lines inside
// a hunk only those next to a change, or that report an error, survive (as
// written); the rest become one line that counts them.
struct GitDiffDescription {
    static constexpr std::string_view NAME = "git_diff";
    static constexpr std::uint8_t PRIORITY = 160;
    // A fold that would lengthen the slice is refused.
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr bool READS_DIFF_HUNKS = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    GitDiffConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    // It writes no markers that need restoring: the interface's restore
    // ("unchanged") serves, as do its process, normalize and preprocess.
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
};
using GitDiffPlugin = PluginOf<GitDiffDescription>;

// The diff with its hunks folded as configured; every line it writes ends
// with a line feed. No length guard is applied.
std::string fold_git_diff(std::string_view text, const GitDiffConfig& config);

}  // namespace zantibrel
