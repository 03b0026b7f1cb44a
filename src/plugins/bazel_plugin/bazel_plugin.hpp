// The bazel plugin: Bazel runs cut to their result lines, and the tool's description.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

std::string compact_bazel(std::string_view text);

// Bazel runs: the first line and the lines that carry results (INFO
// summaries, process counts, target test results, failures); version and
// query outputs shrink to one summary line. A command line ends the output
// before it: each command's output is read as its own, a form speaks for
// its command's own lines alone, and another tool's output comes back as
// written.
struct BazelTool {
    static constexpr std::string_view NAME = "bazel";
    static constexpr std::uint8_t PRIORITY = 95;
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"bazel build", "bazel test", "info: analyzed",
                                                                 "build completed"};
    static constexpr auto LINE_OPENING_KEYWORDS = KEYWORDS;
    static std::string compact(std::string_view text, const PluginContext& /*context*/) { return compact_bazel(text); }
};
using BazelPlugin = InfraToolPluginOf<BazelTool>;

}  // namespace zantibrel
