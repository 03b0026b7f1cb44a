// The ci_log plugin: CI runner console logs as a summary, the steps worth reading and the first error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// Console logs of CI runners: the first line, a summary of provider, status
// and counts, the steps worth reading and the first error. A slice is a
// runner's log only where the runner's own framing opens it: its header or a
// step's opening line. Before slicing it takes the runner's time stamps off
// every line, so every plugin sees the lines the tools printed.
struct CiLogDescription {
    static constexpr std::string_view NAME = "ci_log";
    static constexpr std::uint8_t PRIORITY = 40;
    static constexpr bool LENGTH_GUARDED = true;
    using Restore = SharedPlaceholderRestore;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    static std::optional<std::string> preprocess(std::string_view input);
};
using CiLogPlugin = PluginOf<CiLogDescription>;

// The whole compaction of one slice of a CI log: the lines before the
// runner's first framing line as written, then the summary of the rest.
std::string compact_ci_log(std::string_view text);

// The text with the runner time stamp taken off the start of every line, or
// none when no line had one.
std::optional<std::string> strip_runner_stamps(std::string_view text);

}  // namespace zantibrel
