// Testing a line against a framework rule's literals and patterns.

#include "core/text_slicer/framework_rule.hpp"

#include <algorithm>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Letters and letter numbers; RE2 has no class for the few combining marks
// that also count as alphabetic.
bool starts_with_alphabetic(std::string_view text) {
    // The class needs one character, so an empty text never matches.
    static const Regex kLeadingLetter("^[\\p{L}\\p{Nl}]");
    return kLeadingLetter.is_match(text);
}

// The pattern occurs, and the text after its first occurrence, up to the next
// occurrence or the end, begins with a letter.
bool prefix_char_matches(std::string_view line, std::string_view prefix) {
    const std::size_t at = line.find(prefix);
    if (at == std::string_view::npos) return false;
    const std::string_view rest = line.substr(at + prefix.size());
    // With prefix ": ", the line "1: 2: x" gives the segment "2" and fails, although a letter
    // follows the second occurrence. Two adjacent occurrences leave an empty segment, which fails
    // too, as does an empty prefix. Where the prefix does not recur, `find` gives npos and the
    // segment is the whole rest.
    const std::string_view segment = rest.substr(0, prefix.empty() ? 0 : rest.find(prefix));
    return starts_with_alphabetic(segment);
}

// False for an empty list, so an AnyRule without patterns matches no line.
bool any_matches(std::string_view line, const std::vector<FeaturePattern>& patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const FeaturePattern& p) { return feature_pattern_matches(line, p); });
}

// True for an empty list, so an AllRule without patterns matches every line.
bool all_match(std::string_view line, const std::vector<FeaturePattern>& patterns) {
    return std::all_of(patterns.begin(), patterns.end(),
                       [&](const FeaturePattern& p) { return feature_pattern_matches(line, p); });
}

}  // namespace

FrameworkRule FrameworkRule::from_file(FrameworkConfigFile file) {
    // The values follow the member order of FrameworkRule, which differs from that of the file
    // struct; the description is dropped.
    return FrameworkRule{std::move(file.rules), std::move(file.name), file.slice_type, file.priority};
}

bool feature_pattern_matches(std::string_view line, const FeaturePattern& pattern) {
    switch (pattern.pattern_type) {
        case PatternType::Contains:
            return contains(line, pattern.pattern);
        case PatternType::StartsWith:
            return trim_start_unicode_space(line).starts_with(pattern.pattern);
        case PatternType::EndsWith:
            return trim_end_unicode_space(line).ends_with(pattern.pattern);
        case PatternType::Regex:
            // One such pattern keeps an AllRule from ever matching, while an AnyRule can still
            // match through its other patterns.
            return false;
        case PatternType::PrefixChar:
            return prefix_char_matches(line, pattern.pattern);
        case PatternType::PairedDelimiters:
            // The two searches are independent, so neither order nor distance counts; without an
            // end delimiter the first search decides alone.
            return contains(line, pattern.pattern) &&
                   (!pattern.end_delimiter || contains(line, *pattern.end_delimiter));
    }
    return false;
}

bool detection_rule_matches(std::string_view line, const DetectionRuleFile& rule) {
    if (const auto* any = std::get_if<AnyRule>(&rule)) return any_matches(line, any->patterns);
    if (const auto* all = std::get_if<AllRule>(&rule)) return all_match(line, all->patterns);
    // ComboRule is the only alternative left here; a further one added to the variant would make
    // this `std::get` throw.
    const auto& combo = std::get<ComboRule>(rule);
    const bool required_hold = all_match(line, combo.required);
    // The emptiness test is needed because `any_matches` is false for an empty list, which would
    // turn away a rule holding only required patterns.
    const bool optional_hold = combo.optional.empty() || any_matches(line, combo.optional);
    return required_hold && optional_hold;
}

bool framework_rule_matches(std::string_view line, const FrameworkRule& rule) {
    // `all_of` is true for an empty list, so without this a file with no rules would claim every
    // line.
    if (rule.rules.empty()) return false;
    return std::all_of(rule.rules.begin(), rule.rules.end(),
                       [&](const DetectionRuleFile& r) { return detection_rule_matches(line, r); });
}

}  // namespace zantibrel
