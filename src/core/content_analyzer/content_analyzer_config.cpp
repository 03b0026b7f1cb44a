#include "core/content_analyzer/content_analyzer_config.hpp"

#include <array>
#include <string_view>

#include "core/utils/unicode_pattern.hpp"

namespace zantibrel {

namespace {

struct RuleSpec {
    std::string_view name;
    std::string pattern;
    float confidence;
    SliceType kind;
    bool whole_words;
    std::string_view needed_literal;
};

const std::vector<AnalyzerRule>& default_rules() {
    static const std::vector<AnalyzerRule> rules = [] {
        const std::string space_chars(re::kSpaceChars);
        const std::array<RuleSpec, 8> specs = {{
            {"stack_trace_python", R"((?m)^Traceback \(most recent call last\):)", 0.95f, SliceType::StackTrace, false,
             "Traceback (most recent call last):"},
            {"stack_trace_java", unicode_pattern(R"((?m)^\s*at\s+[A-Za-z0-9_$.]+\([A-Za-z0-9_$.]+:\d+\))"), 0.90f,
             SliceType::StackTrace, false, "("},
            {"stack_trace_node", unicode_pattern(R"((?m)^\s*at\s+.+\(.+:\d+:\d+\))"), 0.85f, SliceType::StackTrace,
             false, "("},
            {"json_object_or_array", unicode_pattern(R"((?s)^\s*(\{.*\}|\[.*\])\s*$)"), 0.85f, SliceType::JsonBlock,
             false, ""},
            {"xml_or_html_tag", R"((?s)<[A-Za-z][^>]*>.*</[A-Za-z][^>]*>|<\?xml)", 0.80f, SliceType::XmlBlock, false, "<"},
            {"log_header_timestamp",
             unicode_pattern(R"((?m)^\[?\d{4}[-/]\d{2}[-/]\d{2}[T)" + space_chars + R"(]\d{2}:\d{2}:\d{2})"), 0.75f,
             SliceType::LogBlock, false, ":"},
            {"code_keywords", "(fn|class|def|function|public|private|return|if|for|while)", 0.60f,
             SliceType::CodeBlock, true, ""},
            {"sql_keywords", "(?i)(select|insert|update|delete|from|where|join)", 0.70f, SliceType::SqlBlock, true, ""},
        }};
        std::vector<AnalyzerRule> built;
        for (const RuleSpec& spec : specs) {
            built.push_back({std::string(spec.name), Regex(spec.pattern), spec.confidence, spec.kind, spec.whole_words,
                             std::string(spec.needed_literal)});
        }
        return built;
    }();
    return rules;
}

}  // namespace

bool AnalyzerRule::matches(std::string_view text) const {
    if (!needed_literal.empty() && text.find(needed_literal) == std::string_view::npos) return false;
    return whole_words ? pattern.contains_whole_word(text) : pattern.is_match(text);
}

TokenPatternSet build_token_patterns() {
    static const TokenPatternSet compiled = [] {
        constexpr std::array<std::pair<std::string_view, std::string_view>, 6> specs = {{
            {"windows_path", R"(^[A-Za-z]:\\[^\\]*)"},
            {"unix_path", "^/[^/]+/"},
            {"java_package", R"(^[a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+)"},
            {"maven_coord", "^[a-z][a-z0-9_]*:[a-z][a-z0-9_-]*:[0-9]"},
            {"macro_ref", R"(\$[A-Z_][A-Z0-9_]*)"},
            {"gradle_path", "^:[a-z][a-z0-9_-]*(:[a-z][a-z0-9_-]*)*"},
        }};
        TokenPatternSet set;
        for (const auto& [name, pattern] : specs) {
            // A shape that does not compile is simply not looked for.
            if (auto regex = Regex::try_compile(pattern)) set.patterns.insert_or_assign(std::string(name), *regex);
        }
        return set;
    }();
    return compiled;
}

ContentAnalyzerConfig ContentAnalyzerConfig::defaults() {
    ContentAnalyzerConfig config;
    config.rules = default_rules();
    config.token_patterns = build_token_patterns();
    return config;
}

}  // namespace zantibrel
