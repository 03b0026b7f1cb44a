// The SQL plugin (`SqlDescription`): SQL statements recognised and their long value lists shortened.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/sql_plugin/types.hpp"

namespace zantibrel {

// SQL statements, known by a line that begins with a statement keyword and
// by their keyword density, lose long INSERT value lists to a note of their
// size and, in texts of 51 bytes or more, their string literals and numbers
// to "?", so statements differing only in values share one shape. Only a
// text of statements alone is shaped so: a tool's report that quotes a
// statement keeps every value it holds. Nothing to restore: the values are
// not meant to come back.
struct SqlDescription {
    static constexpr std::string_view NAME = "sql";
    static constexpr std::uint8_t PRIORITY = 110;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    SqlSettings config;

    Detection detect(const SliceInput& slice) const;
    static DetectLiterals detect_literals();
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // Numbers, then one-line quoted runs, become "?" and "'?'".
    static std::string normalize(std::string_view text);
};
using SqlPlugin = PluginOf<SqlDescription>;

// The keywords that open a statement, in lower case.
inline constexpr std::array<std::string_view, 10> kSqlStatementKeywords = {
    "select", "insert", "update", "delete", "create", "drop", "alter", "truncate", "merge", "replace"};

// Whether some line begins (after its indentation) with a statement
// keyword such as SELECT or INSERT, in any letter case.
bool has_statement_line(std::string_view text);

// Whether every line that is not blank or a comment opens a statement or
// continues one not yet closed by ";": a query log, not a tool's report
// that quotes a statement among lines of its own.
bool holds_statements_only(std::string_view text);

// The number of whole-word SQL keywords and keyword phrases in the text.
std::size_t count_sql_keywords(std::string_view text);

// The statements' shape: long INSERT value lists cut, then, at 51 bytes or
// more, in a text of statements only and when the settings say so, literals
// and numbers replaced.
std::string shape_sql(std::string_view text, const SqlSettings& settings);

}  // namespace zantibrel
