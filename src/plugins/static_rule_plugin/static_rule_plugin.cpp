// The static-rule plugin's run: compiled sections applied to the lines, totals and the summary written.
#include "plugins/static_rule_plugin/static_rule_plugin.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "base/utils/line_rules.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/static_rule_plugin/parser.hpp"

namespace zantibrel {

namespace {

// Turns configured patterns into regular expressions and uses them to reduce a text to selected
// lines and named totals. The constructor and configure compile the sections; detect and compress
// read only the compiled form. compress runs the sections one after another over all the lines,
// and they share one list of retained lines and one map of totals. The output is therefore grouped
// by section rather than in text order, a line may appear under several sections, and equal total
// names in different sections add up. An output template or the summary form gives the final text.
std::optional<Regex> compile_optional(const std::optional<std::string>& pattern) {
    return pattern ? Regex::try_compile(*pattern) : std::nullopt;
}

std::vector<Regex> compile_each(const std::vector<std::string>& patterns) {
    std::vector<Regex> compiled;
    for (const auto& pattern : patterns) {
        if (auto regex = Regex::try_compile(pattern)) compiled.push_back(std::move(*regex));
    }
    return compiled;
}

bool any_matches(const std::vector<Regex>& patterns, std::string_view text) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const Regex& re) { return re.is_match(text); });
}

// Totals by name; additions wrap around in two's complement.
using Totals = std::map<std::string, std::uint64_t>;

// The total is stored unsigned because unsigned overflow is defined to wrap; the cast brings the
// sign back, so a stored 2^64 - 5 is written as -5.
std::string total_text(std::uint64_t total) { return std::to_string(static_cast<std::int64_t>(total)); }

// Indexing the map creates a missing total at zero, so a name gets its entry with the first line
// that contributes, even if that line adds 0 to a sum.
void add_aggregates(const std::vector<CompiledAggregateRule>& aggregates, std::string_view line, Totals& totals) {
    for (const auto& aggregate : aggregates) {
        if (aggregate.kind == AggregateKind::count) {
            if (!aggregate.pattern || aggregate.pattern->is_match(line)) totals[aggregate.name] += 1;
            continue;
        }
        if (!aggregate.pattern) continue;
        const auto match = aggregate.pattern->find(line);
        // Group 0 is the whole match, so fewer than two groups means the pattern captures nothing;
        // groups[1] is unset when that group took no part in the match.
        if (!match || match->groups.size() < 2 || !match->groups[1]) continue;
        if (const auto value = parse_decimal(*match->groups[1])) {
            totals[aggregate.name] += static_cast<std::uint64_t>(*value);
        }
    }
}

// One pass of one section over all lines, appending the lines it retains.
void run_section(const CompiledRuleSection& section, const std::vector<std::string_view>& lines,
                 std::vector<std::string>& retained, Totals& totals) {
    // With enter BEGIN and exit END, the lines BEGIN, a, END, b, BEGIN, c pass only a and c to the
    // rules below. The boundary lines are neither counted nor retained, and a later enter line
    // opens the section again. Without an exit pattern an open section lasts to the final line.
    bool inside = false;
    for (const auto line : lines) {
        if (!inside) {
            inside = section.enter && section.enter->is_match(line);
            continue;
        }
        if (section.exit && section.exit->is_match(line)) {
            inside = false;
            continue;
        }
        if (section.match && !section.match->is_match(line)) continue;
        // Totals come after match but before drop and keep: a dropped line still contributes, a
        // line failing match does not.
        add_aggregates(section.aggregates, line, totals);
        // drop wins over keep when both match, and an empty keep list lets through whatever was
        // not dropped.
        if (any_matches(section.drop, line)) continue;
        if (!section.keep.empty() && !any_matches(section.keep, line)) continue;
        retained.push_back("[" + section.name + "] " + std::string(line));
    }
}

std::string render_summary(const std::string& body, const Totals& totals) {
    if (totals.empty()) return body;
    std::vector<std::string> entries;
    for (const auto& [name, total] : totals) entries.push_back(name + "=" + total_text(total));
    // Map order is by name alone and can differ from the order of the finished entries: a comes
    // before a1 in the map, but "a1=2" sorts before "a=1" because "1" is lower than "=".
    std::sort(entries.begin(), entries.end());
    std::string out = "$SR|" + join_words(entries);
    if (!body.empty()) out += "\n" + body;
    return out;
}

std::string render_template(const std::string& templ, const std::string& body, const Totals& totals) {
    // With n at 3 and the body "[s] x", the template "{n}: {body}" becomes "3: [s] x". A mark
    // whose total has no entry stays as written.
    std::string out = replace_every(templ, "{body}", body);
    for (const auto& [name, total] : totals) out = replace_every(out, "{" + name + "}", total_text(total));
    return out;
}

// The text of a configuration given as a string of any of the usual kinds.
std::optional<std::string_view> any_text(const std::any& value) {
    // The pointer form of any_cast gives null for another type instead of throwing, so the kinds
    // can be tried in turn. The returned view points into the caller's data, which must outlive
    // it.
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    if (const auto* view = std::any_cast<std::string_view>(&value)) return *view;
    if (const auto* chars = std::any_cast<const char*>(&value); chars != nullptr && *chars != nullptr) {
        return std::string_view(*chars);
    }
    return std::nullopt;
}

}  // namespace

std::vector<CompiledRuleSection> compile_rule_sections(const std::vector<RuleSection>& sections) {
    std::vector<CompiledRuleSection> compiled;
    compiled.reserve(sections.size());
    for (const auto& section : sections) {
        CompiledRuleSection out;
        out.name = section.name;
        out.enter = Regex::try_compile(section.enter);
        out.exit = compile_optional(section.exit);
        out.match = compile_optional(section.match);
        out.split_on = compile_optional(section.split_on);
        out.keep = compile_each(section.keep);
        out.drop = compile_each(section.drop);
        for (const auto& aggregate : section.aggregates) {
            out.aggregates.push_back({aggregate.name, aggregate.kind, compile_optional(aggregate.pattern)});
        }
        compiled.push_back(std::move(out));
    }
    return compiled;
}

// sections_ is compiled from the member config_, since the parameter has been moved from by then;
// this relies on config_ being declared before sections_.
StaticRuleDescription::StaticRuleDescription(StaticRuleConfig config)
    : config_(std::move(config)), sections_(compile_rule_sections(config_.sections)) {}

Detection StaticRuleDescription::detect(const SliceInput& slice) const {
    const std::string_view text = slice.text();
    // Patterns are tried on the whole text, and the first section with a hit decides: a keep hit
    // in an earlier section gives 0.45 even if a later section's enter would match.
    for (const auto& section : sections_) {
        if (section.enter && section.enter->is_match(text)) return {true, 0.75f};
        if (any_matches(section.keep, text)) return {true, 0.45f};
    }
    return {false, 0.0f};
}

std::optional<PluginOutput> StaticRuleDescription::compress(const SliceInput& slice,
                                                            const PluginContext& /*context*/) const {
    const std::string_view text = slice.text();
    if (sections_.empty()) return PluginOutput::passthrough(text);
    const auto lines = split_lines_crlf_or_lf(text);
    std::vector<std::string> retained;
    Totals totals;
    for (const auto& section : sections_) run_section(section, lines, retained, totals);
    // Totals alone are enough to produce output; the text passes through only when no line was
    // retained and no total got an entry.
    if (retained.empty() && totals.empty()) return PluginOutput::passthrough(text);
    const std::string body = join_lines(retained);
    return text_output(NAME, config_.output_template ? render_template(*config_.output_template, body, totals)
                                                     : render_summary(body, totals));
}

std::optional<std::string> StaticRuleDescription::configure(const std::any& config) {
    if (const auto* given = std::any_cast<StaticRuleConfig>(&config)) {
        replace_config(*given);
        return std::nullopt;
    }
    const auto toml_text = any_text(config);
    if (!toml_text) return "Invalid config for static_rule plugin";
    // Parsing finishes before anything is replaced, so on an error the previous configuration and
    // its compiled sections stay in force.
    auto parsed = parse_static_rule_config(*toml_text);
    if (!parsed) return "invalid static rule toml: " + parsed.error();
    replace_config(std::move(parsed).value());
    return std::nullopt;
}

void StaticRuleDescription::replace_config(StaticRuleConfig config) {
    // Compiling must come before the move, which leaves the contents of config.sections
    // unspecified.
    sections_ = compile_rule_sections(config.sections);
    config_ = std::move(config);
}

std::unique_ptr<Plugin> make_static_rule_plugin() { return std::make_unique<StaticRulePlugin>(StaticRuleConfig{}); }

}  // namespace zantibrel
