// SQL recognition: statement keywords at line starts, keyword density, and lines of statements only.
#include <algorithm>
#include <array>
#include <span>

#include "base/utils/line_rules.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/sql_plugin/sql_plugin.hpp"

namespace zantibrel {

namespace {

// SQL is written in one letter case; a line opening with "Update" or
// "Select" is a sentence.
bool written_in_one_case(std::string_view word) {
    return std::all_of(word.begin(), word.end(), is_ascii_upper) ||
           std::all_of(word.begin(), word.end(), is_ascii_lower);
}

// The keyword stands alone as a statement's first word: a blank, the line's
// end, "(", "*" or ";" follows, and what follows it is no path
// ("update-alternatives:" is a command, "DELETE /items" a request).
bool opens_a_statement(std::string_view rest) {
    if (rest.empty()) return true;
    if (rest.front() == '(' || rest.front() == '*' || rest.front() == ';') return true;
    if (rest.front() != ' ' && rest.front() != '\t') return false;
    return !trim_start_unicode_space(rest).starts_with('/');
}

// The word a statement keyword needs after it, where one is needed: "MERGE
// parser.c" is a merge tool's line and "create mode 100644" git's, while
// "MERGE INTO" and "CREATE TABLE" open statements.
std::span<const std::string_view> words_after(std::string_view keyword) {
    static constexpr std::array<std::string_view, 1> kInto = {"into"};
    static constexpr std::array<std::string_view, 1> kFrom = {"from"};
    static constexpr std::array<std::string_view, 20> kObjects = {
        "table",     "index",   "view",      "database",     "schema", "sequence", "function",
        "procedure", "trigger", "type",      "extension",    "user",   "role",     "unique",
        "or",        "temp",    "temporary", "materialized", "if",     "column"};
    if (keyword == "insert" || keyword == "merge" || keyword == "replace") return kInto;
    if (keyword == "delete") return kFrom;
    if (keyword == "create" || keyword == "drop" || keyword == "alter") return kObjects;
    return {};
}

bool next_word_fits(std::string_view keyword, std::string_view rest) {
    const std::span<const std::string_view> wanted = words_after(keyword);
    if (wanted.empty()) return true;
    const std::string_view next = trim_start_unicode_space(rest);
    const std::string_view word = next.substr(0, next.find_first_of(" \t(;"));
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](std::string_view w) { return equals_ignoring_ascii_case(word, w); });
}

bool begins_with_statement_keyword(std::string_view line) {
    const std::string_view content = trim_start_unicode_space(line);
    if (content.empty()) return false;
    // A keyword is compared only where the line opens with its first letter,
    // which turns most lines away before any comparison.
    const char first = to_ascii_lower(content.front());
    for (const std::string_view keyword : kSqlStatementKeywords) {
        if (keyword.front() != first || !starts_with_ignoring_ascii_case(content, keyword)) continue;
        const std::string_view rest = content.substr(keyword.size());
        if (written_in_one_case(content.substr(0, keyword.size())) && opens_a_statement(rest) &&
            next_word_fits(keyword, rest)) {
            return true;
        }
    }
    return false;
}

const Regex& keyword_regex() {
    static const Regex regex(unicode_pattern(
        "(?i)(SELECT|INSERT|UPDATE|DELETE|CREATE|DROP|ALTER|TRUNCATE|MERGE|REPLACE|FROM|WHERE|JOIN|GROUP\\s+BY|"
        "ORDER\\s+BY|HAVING|LIMIT|OFFSET|UNION|ALL|EXISTS|IN|BETWEEN|LIKE|IS\\s+NULL|IS\\s+NOT\\s+NULL)"));
    return regex;
}

}  // namespace

bool has_statement_line(std::string_view text) { return any_line_content(text, begins_with_statement_keyword); }

bool holds_statements_only(std::string_view text) {
    bool statement_open = false;
    return !any_line_content(text, [&](std::string_view line) {
        const std::string_view content = trim_unicode_space(line);
        if (content.empty() || content.starts_with("--")) return false;
        if (!statement_open && !begins_with_statement_keyword(content)) return true;
        statement_open = !content.ends_with(';');
        return false;
    });
}

std::size_t count_sql_keywords(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; auto match = keyword_regex().find_whole_word(text, at);) {
        ++count;
        at = match->end_in(text);
        if (match->whole().empty()) break;
    }
    return count;
}

}  // namespace zantibrel
