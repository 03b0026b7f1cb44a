// The SQL plugin's shaping: string literals and numbers as "?", long INSERT value lists cut to a note.
#include <algorithm>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "plugins/plugin_support/caret_line.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/sql_plugin/sql_plugin.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kMinShapedBytes = 51;
constexpr float kScorePerKeyword = 15.0f;
constexpr float kMaxScore = 0.95f;
constexpr float kSingleKeywordFloor = 0.25f;
constexpr float kMinConfidence = 0.4f;

// A doubled quote stands for a quote; a literal never runs past its line,
// so an apostrophe in prose does not swallow the lines after it.
const Regex& string_literal_regex() {
    static const Regex regex("'(?:''|[^'\\n])*'");
    return regex;
}

const Regex& number_regex() {
    static const Regex regex(unicode_pattern("\\d+(\\.\\d+)?"));
    return regex;
}

const Regex& values_regex() {
    static const Regex regex(unicode_pattern("(?i)(VALUES\\s*)\\((?P<vals>.*)\\)"));
    return regex;
}

const Regex& whole_number_regex() {
    static const Regex regex(unicode_pattern("\\d+"));
    return regex;
}

const Regex& one_line_quoted_regex() {
    static const Regex regex("'.*?'");
    return regex;
}

// Every whole-word match replaced by `replacement`.
std::string replace_whole_words(const Regex& regex, std::string_view text, std::string_view replacement) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = 0; auto match = regex.find_whole_word(text, at);) {
        const std::size_t begin = match->begin_in(text);
        out.append(text.substr(copied, begin - copied));
        out.append(replacement);
        copied = at = match->end_in(text);
    }
    out.append(text.substr(copied));
    return out;
}

// Literals and numbers of a stretch of statements as "'?'" and "?".
std::string shaped_values(std::string_view text) {
    return replace_whole_words(number_regex(), string_literal_regex().replace_all(text, "'?'"), "?");
}

// The text with each long value list cut to a note of its size; the
// stretches around the notes go through `stretch`, the notes never, so a
// note's count stays as written.
template <typename Stretch>
std::string cut_long_value_lists(std::string_view text, std::uint64_t max_values_len, Stretch stretch) {
    const int vals_group = values_regex().group_index("vals");
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = 0; auto match = values_regex().find(text, at);) {
        at = match->end_in(text);
        const std::string_view values = *match->groups[static_cast<std::size_t>(vals_group)];
        if (values.size() <= max_values_len) continue;
        out.append(stretch(text.substr(copied, match->begin_in(text) - copied)));
        out.append(*match->groups[1]);
        out += "(... " + std::to_string(values.size()) + " bytes truncated ...)";
        copied = at;
    }
    out.append(stretch(text.substr(copied)));
    return out;
}

std::string as_written(std::string_view text) { return std::string(text); }

}  // namespace

std::string shape_sql(std::string_view text, const SqlSettings& settings) {
    const bool inserts = contains_ignoring_ascii_case(text, "insert");
    std::string cut = inserts ? cut_long_value_lists(text, settings.max_values_len, as_written) : std::string(text);
    if (!settings.replace_literals || cut.size() < kMinShapedBytes || !holds_statements_only(cut)) return cut;
    return inserts ? cut_long_value_lists(text, settings.max_values_len, shaped_values) : shaped_values(cut);
}

Detection SqlDescription::detect(const SliceInput& slice) const {
    const std::string_view text = slice.text();
    if (text.size() < config.min_detect_len || !has_statement_line(text)) return {};
    // A statement with a caret under it is quoted by a tool's error report.
    if (holds_caret_line(text)) return {};
    const std::size_t keywords = count_sql_keywords(text);
    if (keywords == 0) return {};
    const float score =
        std::min(static_cast<float>(keywords) * kScorePerKeyword / static_cast<float>(text.size()), kMaxScore);
    if (keywords == 1 && score <= kSingleKeywordFloor) return {false, score};
    return {true, std::max(score, kMinConfidence)};
}

DetectLiterals SqlDescription::detect_literals() {
    return {{}, {kSqlStatementKeywords.begin(), kSqlStatementKeywords.end()}};
}

std::optional<PluginOutput> SqlDescription::compress(const SliceInput& slice, const PluginContext& /*context*/) const {
    return text_output(NAME, shape_sql(slice.text(), config));
}

std::string SqlDescription::normalize(std::string_view text) {
    return one_line_quoted_regex().replace_all(replace_whole_words(whole_number_regex(), text, "?"), "'?'");
}

}  // namespace zantibrel
