// The Terraform plugin (`TerraformTool`): a plan or apply run compacted to its resource actions.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// The whole compaction of a plan or apply run; addresses become path
// placeholders through the context's dictionary manager, when it has one.
std::string compact_terraform(std::string_view text, const PluginContext& context);

// Plans and applies: the first line, the plan counts, one line per resource
// action with the address as a placeholder, the failures in their place, what
// the apply did as written (outcomes, a provisioner's output, the summary, the
// diagnostic box) with its progress lines counted where they stood, and the
// number of values known only after apply.
struct TerraformTool {
    static constexpr std::string_view NAME = "terraform";
    static constexpr std::uint8_t PRIORITY = 90;
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"terraform will perform", "terraform plan",
                                                                 "terraform apply", "plan:"};
    static constexpr std::array<std::string_view, 3> LINE_OPENING_KEYWORDS = {"terraform plan", "terraform apply",
                                                                              "plan:"};
    static std::string compact(std::string_view text, const PluginContext& context) {
        return compact_terraform(text, context);
    }
};
using TerraformPlugin = InfraToolPluginOf<TerraformTool>;

}  // namespace zantibrel
