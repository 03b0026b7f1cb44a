// The Terraform plugin (`TerraformTool`): a plan or apply run with its resource actions and progress compacted.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// The whole compaction of a plan or apply run; addresses become path
// placeholders through the context's dictionary manager, when it has one.
std::string compact_terraform(std::string_view text, const PluginContext& context);

// Whether a text holding one of terraform's keywords is its output: where
// the output holds a line in which terraform names itself, or a plan's
// counts among lines of terraform's own shape (a resource's action, an
// action under way, a run's summary, a diagnostic box's foot). A plan's
// counts alone are no proof: another tool's log may print such a line.
bool reads_as_terraform_output(std::string_view text);

// Plans and applies, up to where terraform's output ends (block_end.hpp):
// the first line, one line per resource action with the address as a
// placeholder, each plan's counts, where they stood, what the apply did and
// every other line as written (a plan's attribute lines, its values known
// only after apply, the failures, a diagnostic's box), the progress lines
// counted where they stood; a quiet run's line said in a few words. What
// follows terraform's output comes back as written, up to a terraform
// command's line.
struct TerraformTool {
    static constexpr std::string_view NAME = "terraform";
    static constexpr std::uint8_t PRIORITY = 90;
    static constexpr std::string_view PLAN_KEYWORD = "plan:";
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"terraform will perform", "terraform plan",
                                                                 "terraform apply", PLAN_KEYWORD};
    static constexpr std::array<std::string_view, 3> LINE_OPENING_KEYWORDS = {"terraform plan", "terraform apply",
                                                                              PLAN_KEYWORD};
    static bool reads_as_tool_output(const SliceInput& slice) { return reads_as_terraform_output(slice.text()); }
    static std::string compact(std::string_view text, const PluginContext& context) {
        return compact_terraform(text, context);
    }
};
using TerraformPlugin = InfraToolPluginOf<TerraformTool>;

}  // namespace zantibrel
