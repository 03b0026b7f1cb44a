#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/git_diff_plugin/types.hpp"

namespace zantibrel {

// Compacts unified diffs as git writes them: file headers and changed lines
// stay, each hunk header is cut to its four numbers, and of every run of
// unchanged lines inside a hunk only those next to a change survive; the
// rest become one line that counts them.
class GitDiffPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "git_diff";
    static constexpr std::uint8_t PRIORITY = 160;
    // A fold that would lengthen the slice is refused.
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    bool reads_diff_hunks() const override { return true; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // It writes no markers that need restoring: the interface's restore
    // ("unchanged") serves, as do its process, normalize and preprocess.
    std::optional<std::string> configure(const std::any& config) override;

    const GitDiffConfig& config() const { return config_; }

private:
    GitDiffConfig config_;
};

// The diff with its hunks folded as configured; every line it writes ends
// with a line feed. No length guard is applied.
std::string fold_git_diff(std::string_view text, const GitDiffConfig& config);

}  // namespace zantibrel
