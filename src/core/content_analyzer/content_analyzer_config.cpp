// The content analyzer's default rules and token table, with the quick tests that stand before patterns.

#include "core/content_analyzer/content_analyzer_config.hpp"

#include <array>
#include <iterator>
#include <string_view>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Whether some line, past white space, begins with "at" and white space:
// how every stack frame the two frame patterns take begins. White space may
// run over line ends, so every line start within one run leads to the same
// first word: each run is looked past once.
bool has_line_opened_by_at(std::string_view text) {
    constexpr std::string_view kOpener = "at";
    for (std::size_t line = 0; line < text.size();) {
        const std::size_t word = text.size() - trim_start_unicode_space(text.substr(line)).size();
        if (text.substr(word).starts_with(kOpener) && unicode_space_length(text, word + kOpener.size()) > 0)
            return true;
        const std::size_t lf = text.find('\n', word);
        if (lf == std::string_view::npos) break;
        line = lf + 1;
    }
    return false;
}

// Whether the text at `first` may open a date: four digits and "-" or "/".
// A byte beyond ASCII may be part of another script's digit (or of
// anything else), which the pattern decides.
bool may_open_date(std::string_view text, std::size_t first) {
    constexpr std::size_t kYearDigits = 4;
    for (std::size_t at = first; at <= first + kYearDigits; ++at) {
        if (at >= text.size()) return false;
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) return true;
        const bool fits = at < first + kYearDigits ? is_ascii_digit(text[at]) : byte == '-' || byte == '/';
        if (!fits) return false;
    }
    return true;
}

// Whether some line, past an optional "[", may open a date: every log
// header the timestamp pattern takes begins so.
bool has_line_opened_by_date(std::string_view text) {
    for (std::size_t line = 0; line < text.size();) {
        const std::size_t first = text[line] == '[' ? line + 1 : line;
        if (may_open_date(text, first)) return true;
        const std::size_t lf = text.find('\n', line);
        if (lf == std::string_view::npos) break;
        line = lf + 1;
    }
    return false;
}

// Whether the text, past white space at both ends, is "{…}" or "[…]": the
// only texts the JSON rule's pattern can take.
bool is_bracketed_past_space(std::string_view text) { return is_bracketed(trim_unicode_space(text)); }

struct RuleSpec {
    std::string_view name;
    std::string pattern;
    float confidence;
    SliceType kind;
    bool whole_words;
    std::string_view needed_literal;
    bool (*may_match)(std::string_view text) = nullptr;
};

// A rule whose pattern is the alternation of plain words, matched as whole
// words; the words (ASCII, none the start of another) also make its list.
struct WordRuleSpec {
    std::string_view name;
    std::vector<std::string_view> words;
    bool case_insensitive;
    float confidence;
    SliceType kind;
};

// The rules, all sharing one search for their word lists.
std::vector<AnalyzerRule> word_rules(const std::vector<WordRuleSpec>& specs) {
    std::vector<WordLists::List> lists;
    for (const WordRuleSpec& spec : specs) lists.push_back({spec.words, spec.case_insensitive});
    const auto words = std::make_shared<const WordLists>(lists);
    std::vector<AnalyzerRule> rules;
    for (std::size_t list = 0; list < specs.size(); ++list) {
        const WordRuleSpec& spec = specs[list];
        std::string pattern = spec.case_insensitive ? "(?i)(" : "(";
        for (std::size_t i = 0; i < spec.words.size(); ++i) {
            if (i > 0) pattern += '|';
            pattern += spec.words[i];
        }
        pattern += ')';
        AnalyzerRule rule{std::string(spec.name), Regex::deferred(pattern), spec.confidence, spec.kind, true, ""};
        rule.words = words;
        rule.word_list = list;
        rule.words_ignore_case = spec.case_insensitive;
        rules.push_back(std::move(rule));
    }
    return rules;
}

const std::vector<AnalyzerRule>& default_rules() {
    static const std::vector<AnalyzerRule> rules = [] {
        const std::string space_chars(re::kSpaceChars);
        const std::array<RuleSpec, 6> specs = {{
            {"stack_trace_python", R"((?m)^Traceback \(most recent call last\):)", 0.95f, SliceType::StackTrace, false,
             "Traceback (most recent call last):"},
            {"stack_trace_java", unicode_pattern(R"((?m)^\s*at\s+[A-Za-z0-9_$.]+\([A-Za-z0-9_$.]+:\d+\))"), 0.90f,
             SliceType::StackTrace, false, "(", has_line_opened_by_at},
            {"stack_trace_node", unicode_pattern(R"((?m)^\s*at\s+.+\(.+:\d+:\d+\))"), 0.85f, SliceType::StackTrace,
             false, "(", has_line_opened_by_at},
            {"json_object_or_array", unicode_pattern(R"((?s)^\s*(\{.*\}|\[.*\])\s*$)"), 0.85f, SliceType::JsonBlock,
             false, "", is_bracketed_past_space},
            {"xml_or_html_tag", R"((?s)<[A-Za-z][^>]*>.*</[A-Za-z][^>]*>|<\?xml)", 0.80f, SliceType::XmlBlock, false,
             "<"},
            {"log_header_timestamp",
             unicode_pattern(R"((?m)^\[?\d{4}[-/]\d{2}[-/]\d{2}[T)" + space_chars + R"(]\d{2}:\d{2}:\d{2})"), 0.75f,
             SliceType::LogBlock, false, ":", has_line_opened_by_date},
        }};
        std::vector<AnalyzerRule> built;
        for (const RuleSpec& spec : specs) {
            built.push_back({std::string(spec.name), Regex::deferred(spec.pattern), spec.confidence, spec.kind,
                             spec.whole_words, std::string(spec.needed_literal), spec.may_match});
        }
        std::vector<AnalyzerRule> with_words = word_rules({
            {"code_keywords",
             {"fn", "class", "def", "function", "public", "private", "return", "if", "for", "while"},
             false,
             0.60f,
             SliceType::CodeBlock},
            {"sql_keywords",
             {"select", "insert", "update", "delete", "from", "where", "join"},
             true,
             0.70f,
             SliceType::SqlBlock},
        });
        std::move(with_words.begin(), with_words.end(), std::back_inserter(built));
        return built;
    }();
    return rules;
}

}  // namespace

bool AnalyzerRule::matches(std::string_view text) const {
    WordListScan scan(text);
    return matches(text, scan);
}

bool AnalyzerRule::matches(std::string_view text, WordListScan& scan) const {
    if (!needed_literal.empty() && text.find(needed_literal) == std::string_view::npos) return false;
    if (may_match != nullptr && !may_match(text)) return false;
    if (words && (!words_ignore_case || is_ascii_text(text))) return scan.found(*words, word_list);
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
            set.patterns.insert_or_assign(std::string(name), Regex::deferred(pattern));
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
