#pragma once

#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// Bazel runs: the first line and the lines that carry results (INFO
// summaries, process counts, target test results, failures); version and
// query outputs shrink to one summary line.
class BazelPlugin final : public InfraToolPlugin {
public:
    static constexpr std::string_view NAME = "bazel";
    static constexpr std::uint8_t PRIORITY = 95;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }

protected:
    const InfraToolKeywords& keywords() const override;
    std::string compact(std::string_view text, const PluginContext& context) const override;
};

std::string compact_bazel(std::string_view text);

}  // namespace zantibrel
