// The template-driven plugin (`TemplateDrivenDescription`): slices rewritten by configured templates.
#pragma once

#include <memory>
#include <vector>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/template_driven_plugin/types.hpp"

namespace zantibrel {

// Rewrites a slice that one of its templates matches as that template's
// pattern text, with the captured values filled into its "<*>" marks.
struct TemplateDrivenDescription {
    static constexpr std::string_view NAME = "template_driven";
    static constexpr std::uint8_t PRIORITY = 100;

    explicit TemplateDrivenDescription(std::vector<TemplateRule> rules);

    Detection detect(const SliceInput& slice) const;
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // Each template in turn replaces its matches by its pattern text, with
    // $1, $name, ${name} and $$ expanded.
    std::string normalize(std::string_view text) const;
    // Accepts a std::vector<TemplateRule>.
    std::optional<std::string> configure(const std::any& config);

private:
    void replace_rules(std::vector<TemplateRule> rules);

    // Every rule given, also those whose pattern did not compile.
    std::vector<TemplateRule> rules_;
    // Only the rules whose pattern compiled, in rule order.
    std::vector<CompiledTemplate> templates_;
};
using TemplateDrivenPlugin = PluginOf<TemplateDrivenDescription>;

// The plugin as registered: no templates, so it never matches.
std::unique_ptr<Plugin> make_template_driven_plugin();

}  // namespace zantibrel
