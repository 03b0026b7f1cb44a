// The static-rule plugin's configuration: sections, aggregate rules, and their compiled forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/utils/regex.hpp"

namespace zantibrel {

enum class AggregateKind : std::uint8_t { count, sum };

// A named total gathered over a section's lines.
struct AggregateRule {
    std::string name;
    AggregateKind kind = AggregateKind::count;
    // Which lines contribute; "sum" adds the integer of its first group.
    std::optional<std::string> pattern;
    friend bool operator==(const AggregateRule&, const AggregateRule&) = default;
};

// A named run of lines between an `enter` line and an `exit` line.
struct RuleSection {
    std::string name;
    std::string enter;
    std::optional<std::string> exit;
    std::optional<std::string> match;
    std::optional<std::string> split_on;
    std::vector<std::string> keep;
    std::vector<std::string> drop;
    std::vector<AggregateRule> aggregates;
    friend bool operator==(const RuleSection&, const RuleSection&) = default;
};

// Everything the static-rule plugin recognises and writes.
struct StaticRuleConfig {
    std::vector<RuleSection> sections;
    // "{body}" and "{<total name>}" are filled in; absent: "$SR|" rendering.
    std::optional<std::string> output_template;
    friend bool operator==(const StaticRuleConfig&, const StaticRuleConfig&) = default;
};

// Patterns that failed to compile are absent, or left out of their list.
struct CompiledAggregateRule {
    std::string name;
    AggregateKind kind = AggregateKind::count;
    std::optional<Regex> pattern;
};

struct CompiledRuleSection {
    std::string name;
    std::optional<Regex> enter;
    std::optional<Regex> exit;
    std::optional<Regex> match;
    // Kept with the section; splitting is not a step of the compaction.
    std::optional<Regex> split_on;
    std::vector<Regex> keep;
    std::vector<Regex> drop;
    std::vector<CompiledAggregateRule> aggregates;
};

}  // namespace zantibrel
