#pragma once

#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// A pytest console run becomes a short report: its first line, the
// "collected" line, one line of result counts, what it said about parallel
// workers, JUnit XML and coverage, and the first failure lines. Restoring
// only expands the placeholders of test ids.
class PytestPlugin final : public InfraToolPlugin {
public:
    static constexpr std::string_view NAME = "pytest";
    static constexpr std::uint8_t PRIORITY = 97;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }

protected:
    const InfraToolKeywords& keywords() const override;
    std::string compact(std::string_view text, const PluginContext& context) const override;
};

// The report of one run; the input itself when nothing past its first line
// was recognised.
std::string compact_pytest(std::string_view text, const PluginContext& context);

// The test id with the file before its first "::" as a path placeholder.
std::string compact_test_id(std::string_view test_id, const PluginContext& context);

}  // namespace zantibrel
