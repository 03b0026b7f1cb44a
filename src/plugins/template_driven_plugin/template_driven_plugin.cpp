// The template-driven plugin: templates compiled, a matching slice written as its filled template.
#include "plugins/template_driven_plugin/template_driven_plugin.hpp"

#include <algorithm>

namespace zantibrel {

namespace {

// Rewrites a text as the pattern text of a configured template, using that pattern both to match
// and as the output. Rules are compiled whenever they are set, and those that do not compile are
// skipped. detect asks whether some template matches, while compress takes the first one that does
// and emits only its filled text. normalize instead applies the templates one after another, so
// rule order matters to both.
std::vector<CompiledTemplate> compile_templates(const std::vector<TemplateRule>& rules) {
    std::vector<CompiledTemplate> templates;
    for (const auto& rule : rules) {
        auto regex = Regex::try_compile(rule.pattern);
        if (!regex) continue;
        templates.push_back({std::move(*regex), rule.name, rule.pattern, rule.annotation, rule.weight});
    }
    return templates;
}

// Fills the first remaining mark with each captured value in group order;
// a group that did not take part is skipped. Every value goes through the
// dictionary, also when no mark is left for it.
std::string fill_template(const CompiledTemplate& templ, const RegexMatch& match, const PluginContext& context) {
    // Works on a copy, so the template stays reusable. For the text "<*> to <*>" and the values x
    // and y, the first pass gives "x to <*>" and the second "x to y". Marks left over when the
    // values run out stay in the text.
    std::string out = templ.pattern;
    // Starts at 1 because group 0 is the whole match.
    for (std::size_t group = 1; group < match.groups.size(); ++group) {
        if (!match.groups[group]) continue;
        const std::string value = context.intern_macro(*match.groups[group]);
        const std::size_t mark = out.find(TEMPLATE_WILDCARD);
        if (mark != std::string::npos) out.replace(mark, TEMPLATE_WILDCARD.size(), value);
    }
    return out;
}

}  // namespace

TemplateDrivenDescription::TemplateDrivenDescription(std::vector<TemplateRule> rules) {
    replace_rules(std::move(rules));
}

Detection TemplateDrivenDescription::detect(const SliceInput& slice) const {
    const std::string_view text = slice.text();
    const bool matched = std::any_of(templates_.begin(), templates_.end(),
                                     [&](const CompiledTemplate& templ) { return templ.regex.is_match(text); });
    // The 0.9 is returned with either answer, so only the flag tells whether a template matched.
    return {matched, 0.9f};
}

std::optional<PluginOutput> TemplateDrivenDescription::compress(const SliceInput& slice,
                                                                const PluginContext& context) const {
    const std::string_view text = slice.text();
    for (const auto& templ : templates_) {
        const auto match = templ.regex.find(text);
        if (!match) continue;
        PluginOutput out;
        out.tokens.push_back(Token::text(fill_template(templ, *match, context)));
        out.plugin_name = NAME;
        return out;
    }
    return PluginOutput::passthrough(text);
}

std::string TemplateDrivenDescription::normalize(std::string_view text) const {
    std::string out(text);
    // Each template works on the result of those before it, so an earlier replacement can create
    // or remove a match for a later one.
    for (const auto& templ : templates_) out = templ.regex.replace_all(out, templ.pattern);
    return out;
}

std::optional<std::string> TemplateDrivenDescription::configure(const std::any& config) {
    // The cast needs exactly this vector type; otherwise it yields null and the current rules stay
    // in place.
    const auto* rules = std::any_cast<std::vector<TemplateRule>>(&config);
    if (rules == nullptr) return "Invalid config type";
    replace_rules(*rules);
    return std::nullopt;
}

void TemplateDrivenDescription::replace_rules(std::vector<TemplateRule> rules) {
    // Compiled before the move empties the parameter; the compiled templates hold their own copies
    // of the strings and do not point into rules_.
    templates_ = compile_templates(rules);
    rules_ = std::move(rules);
}

std::unique_ptr<Plugin> make_template_driven_plugin() {
    return std::make_unique<TemplateDrivenPlugin>(std::vector<TemplateRule>{});
}

}  // namespace zantibrel
