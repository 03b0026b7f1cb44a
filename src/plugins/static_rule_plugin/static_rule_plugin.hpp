// The static-rule plugin (`StaticRuleDescription`): a configured set of line rules and totals.
#pragma once

#include <memory>
#include <vector>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/static_rule_plugin/types.hpp"

namespace zantibrel {

// Compiles every pattern of every section; a pattern that does not compile
// is left out without a message. One compiled section per section, in order.
std::vector<CompiledRuleSection> compile_rule_sections(const std::vector<RuleSection>& sections);

// Compacts text by user-written rules: named sections of lines, filtered by
// drop/keep patterns and summed up by count and sum totals.
struct StaticRuleDescription {
    static constexpr std::string_view NAME = "static_rule";
    static constexpr std::uint8_t PRIORITY = 95;

    explicit StaticRuleDescription(StaticRuleConfig config);

    Detection detect(const SliceInput& slice) const;
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // Accepts a StaticRuleConfig, or its TOML text as a string.
    std::optional<std::string> configure(const std::any& config);

private:
    // The configuration and its compiled sections always change together.
    void replace_config(StaticRuleConfig config);

    StaticRuleConfig config_;
    std::vector<CompiledRuleSection> sections_;
};
using StaticRulePlugin = PluginOf<StaticRuleDescription>;

// The plugin as registered: no sections, so it never matches.
std::unique_ptr<Plugin> make_static_rule_plugin();

}  // namespace zantibrel
