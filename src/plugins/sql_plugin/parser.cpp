#include "core/utils/line_rules.hpp"
#include "core/utils/regex.hpp"
#include "core/utils/text_search.hpp"
#include "core/utils/unicode_pattern.hpp"
#include "core/utils/unicode_space.hpp"
#include "plugins/sql_plugin/sql_plugin.hpp"

namespace zantibrel {

namespace {

bool is_ascii_word_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool begins_with_statement_keyword(std::string_view line) {
    const std::string_view content = trim_start_unicode_space(line);
    for (const std::string_view keyword : kSqlStatementKeywords) {
        if (content.size() < keyword.size() || !contains_ignoring_ascii_case(content.substr(0, keyword.size()), keyword)) {
            continue;
        }
        if (content.size() == keyword.size() || !is_ascii_word_byte(content[keyword.size()])) return true;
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

bool has_statement_line(std::string_view text) {
    bool found = false;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        if (!found && begins_with_statement_keyword(piece.content)) found = true;
    });
    return found;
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
