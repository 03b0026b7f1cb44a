/*
 * Checks when text counts as SQL and how its values are replaced by question marks. Detection is
 * tried on statements padded to exact lengths, because the score depends on how densely keywords
 * stand. Compression is tried around its two length limits, on awkward quotes and on error
 * reports, whose values must survive. The last test covers the settings and normalize, which
 * follows simpler rules for numbers.
 */
#include "plugins/sql_plugin/sql_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using testing::only_text;
using testing::PluginHarness;

// Blanks add length without adding keywords. A text longer than size would be cut, so callers pass
// a size at least as long as the text.
std::string padded(std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
}

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A leading verb is not enough: prose, a request line or a merge report that starts with one
// scores zero. The first row has two keywords in 18 bytes and still scores zero, while a padded
// text of 30 bytes is scored. One SELECT in 100 bytes gives 0.15 and no match; the same word in 50
// bytes gives 0.4 and a match.
TEST(SqlPlugin, DetectNeedsAStatementLineAndKeywordDensity) {
    const std::pair<std::string, Detection> cases[] = {
        {"SELECT a FROM b c;", {false, 0.0f}},
        {padded("SELECT x", 100), {false, 0.15f}},
        {padded("SELECT x", 50), {true, 0.4f}},
        {padded("  select x", 30), {true, 0.5f}},
        {padded(repeated("SELECT FROM WHERE IN LIKE ", 8), 400), {true, 0.95f}},
        {"Failed to connect to the database in 30 seconds; all 3 retries used from host db1.", {false, 0.0f}},
        {"the selection was made from all items in the list", {false, 0.0f}},
        {"update-alternatives: using /usr/share/postgresql/15/man in auto mode", {false, 0.0f}},
        {"Update all packages from the mirror in 30 seconds", {false, 0.0f}},
        {"DELETE /api/items/3 HTTP/1.1 404 from 10.0.0.1", {false, 0.0f}},
        {padded("update t set a = 1 where b in (2)", 40), {true, 0.95f}},
        {"WARNING: 1 merge conflicts\nMERGE parser.c\n***** 1 merge conflict in parser.c", {false, 0.0f}},
        {" create mode 100644 select.sql\n delete mode 100644 from.sql", {false, 0.0f}},
        {padded("MERGE INTO t USING s ON t.id = s.id", 40), {true, 0.4f}},
        {padded("delete from t where a in (1)", 40), {true, 0.95f}},
        {padded("CREATE TABLE t (a int)", 40), {true, 0.4f}},
        {padded("SELECT(1) FROM t", 40), {true, 0.75f}},
    };
    for (const auto& [text, expected] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(SqlPlugin{}.detect(slice), expected) << text;
    }
}

TEST(SqlPlugin, CompressCutsLongValueListsAndReplacesValues) {
    // Ninety-nine pairs of two bytes and a final 12 make 200 bytes, the longest list that is kept;
    // its 12 becomes a single mark. The other list is 100 pairs and one digit, 201 bytes, and is
    // cut.
    const std::string list_200 = repeated("1,", 99) + "12";
    const std::string list_201 = repeated("1,", 100) + "1";
    // Values are replaced from 51 bytes on, so the same statement padded to 50 stays as it is. A
    // doubled quote belongs to its literal, so 'it''s' is one value. In 'don't the literal ends at
    // the second quote, and the stray t must not open another that swallows the next line. Digits
    // inside a name such as col1 are no value, and 1.25 is one value.
    const std::pair<std::string, std::string> cases[] = {
        {"SELECT id, name FROM users WHERE id IN (1, 2, 3) AND name LIKE 'bob%'",
         "SELECT id, name FROM users WHERE id IN (?, ?, ?) AND name LIKE '?'"},
        {"INSERT INTO orders VALUES (" + list_201 + ")", "INSERT INTO orders VALUES (... 201 bytes truncated ...)"},
        {"INSERT INTO orders VALUES (" + list_200 + ")", "INSERT INTO orders VALUES (" + repeated("?,", 99) + "?)"},
        {"insert into t values (" + list_201 + ");", "insert into t values (... 201 bytes truncated ...);"},
        // The note says how many bytes it stands for; the values around it are shaped.
        {"INSERT INTO t (a, b) VALUES (" + list_201 + "); SELECT 'x', 42 FROM t;",
         "INSERT INTO t (a, b) VALUES (... 201 bytes truncated ...); SELECT '?', ? FROM t;"},
        {padded("SELECT a FROM t WHERE b = 'x' AND c = 1", 50), padded("SELECT a FROM t WHERE b = 'x' AND c = 1", 50)},
        {padded("SELECT a FROM t WHERE b = 'x' AND c = 1", 51), padded("SELECT a FROM t WHERE b = '?' AND c = ?", 51)},
        {"SELECT col1 FROM t WHERE name = 'it''s' AND ratio > 1.25 LIMIT 10",
         "SELECT col1 FROM t WHERE name = '?' AND ratio > ? LIMIT ?"},
        {"SELECT a FROM t WHERE note = 'don't\nSELECT b FROM u WHERE x = 'y' AND z = 2",
         "SELECT a FROM t WHERE note = '?'t\nSELECT b FROM u WHERE x = '?' AND z = ?"},
        {"SELECT a FROM t WHERE b = 1 AND c IN (2,\n  3) ORDER BY a LIMIT 5;\n-- next\nSELECT 7;",
         "SELECT a FROM t WHERE b = ? AND c IN (?,\n  ?) ORDER BY a LIMIT ?;\n-- next\nSELECT ?;"},
        // A tool's error report quotes a statement: every value it holds stays.
        {"Parse error near line 10: no such column: x\n  SELECT total / 0, x FROM orders;\n"
         "                    ^--- error here\n",
         "Parse error near line 10: no such column: x\n  SELECT total / 0, x FROM orders;\n"
         "                    ^--- error here\n"},
        {"SELECT id FROM orders WHERE total > 100 AND y = 3;\nERROR 1054 (42S22) at line 2: Unknown column 'y'",
         "SELECT id FROM orders WHERE total > 100 AND y = 3;\nERROR 1054 (42S22) at line 2: Unknown column 'y'"},
    };
    for (const auto& [text, expected] : cases) {
        PluginHarness harness;
        EXPECT_EQ(only_text(harness.run(SqlPlugin{}, text)), expected) << text;
    }
    // Here shape_sql runs without plugin or harness. The 201 in the note is a count for the reader
    // and must not turn into a mark itself.
    EXPECT_EQ(shape_sql("INSERT INTO t VALUES (" + list_201 + ")", SqlSettings{200, 20, false, true}),
              "INSERT INTO t VALUES (... 201 bytes truncated ...)");
}

TEST(SqlPlugin, ConfigureAndNormalize) {
    SqlPlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(1)), "Invalid config type");
    // The record replaces the settings whole; its second value is the one read back as
    // min_detect_len.
    EXPECT_EQ(plugin.configure(std::any(SqlSettings{10, 5, false, true})), std::nullopt);
    EXPECT_EQ(plugin.config().min_detect_len, 5u);
    // Unlike compress, normalize marks the digits on each side of the point, so 1.5 becomes two
    // marks. It also rewrites this text of only 36 bytes.
    EXPECT_EQ(plugin.normalize("WHERE a = 'x' AND b = 12 AND c = 1.5"), "WHERE a = '?' AND b = ? AND c = ?.?");
}

}  // namespace
}  // namespace zantibrel
