// The template-driven plugin's rules and their compiled forms.
#pragma once

#include <optional>
#include <string>

#include "base/utils/regex.hpp"

namespace zantibrel {

// The mark in a template's pattern text that compress fills with captured
// values, one after the other.
inline constexpr std::string_view TEMPLATE_WILDCARD = "<*>";

// One configured template: its pattern is both the regular expression and
// the output text.
struct TemplateRule {
    std::string name;
    std::string pattern;
    std::optional<std::string> annotation;
    float weight = 0.0f;
    friend bool operator==(const TemplateRule&, const TemplateRule&) = default;
};

// A rule whose pattern compiled.
struct CompiledTemplate {
    Regex regex;
    std::string name;
    std::string pattern;
    std::optional<std::string> annotation;
    float weight = 0.0f;
};

}  // namespace zantibrel
