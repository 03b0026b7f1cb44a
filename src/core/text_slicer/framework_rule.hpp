// FrameworkRule: the detection rules a rule file holds, and how each literal is tested.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/slice/slice_input.hpp"

namespace zantibrel {

// How one literal of a rule file is tested against a trimmed line.
enum class PatternType : std::uint8_t {
    Contains,
    StartsWith,
    EndsWith,
    Regex,  // accepted in files, never matches
    PrefixChar,
    PairedDelimiters,
};

struct FeaturePattern {
    PatternType pattern_type = PatternType::Contains;
    std::string pattern;
    std::optional<std::string> end_delimiter;
};

// The three kinds of detection rule a rule file may hold.
struct AnyRule {
    std::vector<FeaturePattern> patterns;
};
struct AllRule {
    std::vector<FeaturePattern> patterns;
};
struct ComboRule {
    std::vector<FeaturePattern> required;
    std::vector<FeaturePattern> optional;
};
using DetectionRuleFile = std::variant<AnyRule, AllRule, ComboRule>;

// One rule file as written.
struct FrameworkConfigFile {
    std::string name;
    SliceType slice_type = SliceType::Unknown;
    std::uint8_t priority = 0;
    std::vector<DetectionRuleFile> rules;
    std::optional<std::string> description;
};

// One rule file as the slicer uses it.
struct FrameworkRule {
    std::vector<DetectionRuleFile> rules;
    std::string name;
    SliceType slice_type = SliceType::Unknown;
    std::uint8_t priority = 0;

    static FrameworkRule from_file(FrameworkConfigFile file);
};

// Does the rule file claim this line? `line` is already trimmed of white
// space at both ends; every test compares bytes exactly.
bool framework_rule_matches(std::string_view line, const FrameworkRule& rule);
bool detection_rule_matches(std::string_view line, const DetectionRuleFile& rule);
bool feature_pattern_matches(std::string_view line, const FeaturePattern& pattern);

}  // namespace zantibrel
