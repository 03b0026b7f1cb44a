// Telling the lines that travel alone: markup, templates, rule-file claims, entities, diff headers.

#include "core/text_slicer/block_detection.hpp"

#include <algorithm>

#include "core/text_slicer/fixed_patterns.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Sorts one line by a fixed sequence of tests, where the first match decides the slice type. The
// line is trimmed once, then tried against literal markup openers, template markers and a tag
// before a colon, the rule files' claims, HTML entities and the git diff header. The two
// automatons are built on first use and then shared by later calls. The indentation test stands
// apart and needs the line untrimmed.
const AhoCorasick& template_marker_automaton() {
    static const AhoCorasick automaton = build_fixed_automaton({"#{", "${", "/>", "=\"${", "=\"#{", "='${", "='#{"},
                                                               "E_TEXT_SLICER_AC_XML_PATTERN_BUILD");
    return automaton;
}

const AhoCorasick& html_entity_automaton() {
    static const AhoCorasick automaton =
        build_fixed_automaton({"&nbsp;",  "&lt;",     "&gt;",    "&amp;",    "&quot;",  "&apos;",  "&copy;",
                               "&reg;",   "&trade;",  "&mdash;", "&ndash;",  "&lsquo;", "&rsquo;", "&ldquo;",
                               "&rdquo;", "&hellip;", "&bull;",  "&middot;", "&#",      "&#x",     "&#X"},
                              "E_TEXT_SLICER_AC_HTML_ENTITY_BUILD");
    return automaton;
}

// The prefixes are compared with case, so `<HTML` gets no type from this test.
std::optional<SliceType> markup_opener_type(std::string_view t) {
    if (t.starts_with("<!DOCTYPE") || t.starts_with("<html") || t.starts_with("<svg")) return SliceType::HtmlBlock;
    if (t.starts_with("<?xml")) return SliceType::XmlBlock;
    return std::nullopt;
}

// A "<" before the first ":" reads as a tag with a namespace or attribute.
bool has_tag_before_colon(std::string_view t) {
    // `<a:b>` passes, while `a: <b>` does not, as its `<` comes after the first colon.
    const std::size_t colon = t.find(':');
    return colon != std::string_view::npos && t.substr(0, colon).find('<') != std::string_view::npos;
}

std::optional<SliceType> rule_file_type(std::string_view t, const FrameworkRules& rules) {
    // The first claiming rule wins, so the list's order decides between rules that overlap.
    const auto claimed = std::find_if(rules.begin(), rules.end(),
                                      [&](const FrameworkRule& rule) { return framework_rule_matches(t, rule); });
    if (claimed == rules.end()) return std::nullopt;
    return claimed->slice_type;
}

}  // namespace

std::optional<SliceType> detect_block_type(std::string_view line_text, const FrameworkRules* rules) {
    const std::string_view t = trim_unicode_space(line_text);
    if (t.empty()) return std::nullopt;
    if (auto opener = markup_opener_type(t)) return opener;
    // Stands before the rule files, so a line holding `${` is HtmlBlock even where a rule would
    // claim it.
    if (template_marker_automaton().contains_any(t) || has_tag_before_colon(t)) return SliceType::HtmlBlock;
    if (auto claimed = rule_file_type(t, rules != nullptr ? *rules : framework_rules())) return claimed;
    if (html_entity_automaton().contains_any(t)) return SliceType::HtmlBlock;
    if (t.starts_with("diff --git")) return SliceType::GitDiffBlock;
    return std::nullopt;
}

bool is_indented_code_line(std::string_view line_text) {
    return unicode_space_length(line_text, 0) > 0 && !is_blank(line_text);
}

}  // namespace zantibrel
