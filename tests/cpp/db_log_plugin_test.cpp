/*
 * Checks how database log lines are recognised, shortened and restored, first line by line and
 * then through the whole plugin. A line goes to a function that answers with a compact text or
 * with nothing, and a separate yes-or-no function must reach the same verdict. The plugin's
 * `detect` turns the share of recognised lines into a confidence, `compress` rewrites those lines
 * and passes the others on, and `decompress` rebuilds lines that carry the `$DB|` marker. The
 * compact form opens with a source tag instead of that marker, so `decompress` leaves it as it
 * stands.
 */
#include "plugins/db_log_plugin/db_log_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"
#include "plugins/db_log_plugin/parser.hpp"

namespace zantibrel {
namespace {

using Expected = std::optional<std::string>;

// Each case pairs a raw line with its exact compact text, or with no value where the line must be
// left alone. The compact texts drop the timestamp, keep the process, thread or connection, and
// squeeze runs of blanks in the message to one.
TEST(DbLogPlugin, LinesOfEverySourceBecomeCompactLines) {
    // Stops right after `duration: `, so that each case adds its own time and statement.
    const std::string pg = "2024-01-15 10:00:00.123 UTC [1234] LOG:  duration: ";
    // Nested members are lifted out of `attr`: `ns` becomes `ns=db.users`, the `find` command
    // becomes `find=users` and `durationMillis` becomes `dur=150ms`. The date, the id and the
    // empty filter leave no trace in the compact line.
    const std::string mongo_slow =
        "{\"t\":{\"$date\":\"2024-01-15T10:00:00.000Z\"},\"s\":\"I\",\"c\":\"COMMAND\",\"id\":51803,\"ctx\":\"conn12\","
        "\"msg\":\"Slow query\",\"attr\":{\"ns\":\"db.users\",\"command\":{\"find\":\"users\",\"filter\":{}},"
        "\"durationMillis\":150}}";
    // The members a server writes in every record, before the message.
    const std::string server =
        R"({"t":{"$date":"2024-01-15T10:00:00.000Z"},"s":"I",  "c":"NETWORK",  "id":22943,   "ctx":"conn1",)";
    // The duration rows pin the slow limit from both sides: 99.9 ms stays DUR, while 100 ms and
    // 250.5 ms become SLOW. The malformed `1.2.3` is still taken, kept as written and counted as
    // DUR. A leading `!` marks the PG lines of level ERROR and the MONGO lines whose severity is E
    // or whose message names an error; the MY Warning row and the row ending in `err=boom` carry
    // none.
    const std::pair<std::string, Expected> cases[] = {
        {pg + "250.5 ms  statement: SELECT *   FROM users", "PG|pid=1234|SLOW|250.5ms|SELECT * FROM users"},
        {pg + "99.9 ms  statement: SELECT 1", "PG|pid=1234|DUR|99.9ms|SELECT 1"},
        {pg + "100 ms  statement: SELECT 1", "PG|pid=1234|SLOW|100ms|SELECT 1"},
        {pg + "1.2.3 ms  statement: SELECT 1", "PG|pid=1234|DUR|1.2.3ms|SELECT 1"},
        {pg + "5 ms  EXECUTE <unnamed>:  SELECT  2", "PG|pid=1234|DUR|5ms|SELECT 2"},
        {pg + "5 ms  bind   S_1", "PG|pid=1234|DUR|5ms|bind S_1"},
        {"2024-01-15 10:00:00.123 UTC [42] ERROR:  relation does not exist",
         "!PG|pid=42|ERROR|relation does not exist"},
        {"2024-01-15 10:00:00.123 UTC [42] LOG:  relation does not exist", "PG|pid=42|LOG|relation does not exist"},
        {"2024-01-15 10:00:00.123 UTC [42] app@shop ERROR:  division by zero",
         "!PG|pid=42|app@shop|ERROR|division by zero"},
        {"2024-01-15 10:00:00.123 UTC [42] @ LOG:  ready", "PG|pid=42|LOG|ready"},
        {"2024-01-15 10:00:00.123 UTC [42] app shop LOG:  ready", std::nullopt},
        {"2024-01-15T10:00:00.123456Z 8 [Warning] Aborted connection", "MY|tid=8|Warning|Aborted connection"},
        {"2024-01-15T10:00:00.123456Z 8 [Note] Aborted connection", "MY|tid=8|Note|Aborted connection"},
        {"1234:M 15 Jan 2024 10:00:00.123 * Ready to accept   connections",
         "REDIS|pid=1234|role=M|INF|Ready to accept connections"},
        {"1234:M 15 Jan 2024 10:00:00.123 # Ready", "REDIS|pid=1234|role=M|WRN|Ready"},
        {"1234:M 15 Jan 2024 10:00:00.123 - Ready", "REDIS|pid=1234|role=M|DBG|Ready"},
        {"1234:M 15 Jan 2024 10:00:00.123 . Ready", std::nullopt},
        // Digits of other scripts are digits too: the byte tests before the
        // patterns leave such lines to them.
        {"\u0661\u0662\u0663\u0664-01-15 10:00:00.123 UTC [42] LOG:  ready", "PG|pid=42|LOG|ready"},
        {"12\u0663\u0664:M 15 Jan 2024 10:00:00.123 * Ready", "REDIS|pid=12\u0663\u0664|role=M|INF|Ready"},
        {"2024-01-15\u00a010:00:00.123 UTC [42] LOG:  ready", "PG|pid=42|LOG|ready"},
        {"2024-01-15\t10:00:00.123 UTC [42] LOG:  ready", "PG|pid=42|LOG|ready"},
        {"2024-01-15 10:00:00,123 UTC [42] LOG:  ready", std::nullopt},
        {"2024-01-15T10:00:00.123Z 8 [Note] short fraction", std::nullopt},
        {"2024-01-15 10:00:00", std::nullopt},
        {"12:34:56 M started", std::nullopt},
        {"1234:m 15 Jan 2024 10:00:00.123 * Ready", std::nullopt},
        {"10.0.0.1 - - [15/Jan/2024:10:00:00 +0000] \"GET / HTTP/1.1\" 200 5", std::nullopt},
        {"2024", std::nullopt},
        {"1234:", std::nullopt},
        {mongo_slow, "MONGO|ctx=conn12|COMMAND|I|Slow query|ns=db.users|find=users|dur=150ms"},
        {server + R"("msg":"Some Error","attr":{"durationMillis":1.5}})", "!MONGO|ctx=conn1|NETWORK|I|Some Error"},
        {server + R"("msg":"m","attr":{"command":{"getMore":1,"collection":"c"},"durationMillis":-3}})",
         "MONGO|ctx=conn1|NETWORK|I|m|cmd=collection|dur=-3ms"},
        {server + R"("msg":"m","attr":{"durationMillis":9223372036854775808,"error":"boom","code":[1,2]}})",
         "MONGO|ctx=conn1|NETWORK|I|m|err=boom|code=[1,2]"},
        {server + R"("msg":7})", std::nullopt},
        // An application's own JSON log whose error the form would lose is
        // no server log line.
        {"{\"ts\":\"2024-03-14T05:57:57Z\",\"level\":\"error\",\"msg\":\"render entry\"}", std::nullopt},
        {server + R"("msg":"m","exception":{"type":"X"}})", std::nullopt},
        // A record of another writer sharing a member name or two with the
        // server's records is none of them, whatever it names.
        {"{\"level\":\"info\",\"msg\":\"m\"}", std::nullopt},
        {R"({"level":30,"time":1734264000123,"pid":4242,"hostname":"web-1","reqId":"req-7","msg":"user login",)"
         R"("responseTime":12})",
         std::nullopt},
        {R"({"ts":"2026-12-15T10:00:00Z","level":"info","request_id":"r-17","latency_ms":35,"msg":"user login"})",
         std::nullopt},
        {R"({"ts":"2026-12-15T10:00:00Z","level":"info","ctx":"checkout","msg":"cart saved"})", std::nullopt},
        {R"({"t":"2026-12-15T10:00:00Z","s":"I","c":"C","ctx":"x","msg":"m"})", std::nullopt},
        {R"({"t":{"date":"2026-12-15T10:00:00Z"},"s":"I","c":"C","ctx":"x","msg":"m"})", std::nullopt},
        {R"({"t":{"$date":"2026-12-15T10:00:00Z"},"c":"C","ctx":"x","msg":"m"})", std::nullopt},
        {R"({"t":{"$date":"2026-12-15T10:00:00Z"},"s":"I","c":4,"ctx":"x","msg":"m"})", std::nullopt},
        {R"({"t":{"$date":"2026-12-15T10:00:00Z"},"s":"I","c":"C","msg":"m"})", std::nullopt},
        {"x \"ctx\":\"conn1\", \"msg\":\"hello\"", std::nullopt},
        // A server record that is no JSON document as a whole (a prefix
        // before it) is read by its context and message.
        {"stdout F " + server + R"("msg":"hello")", "MONGO|ctx=conn1|I|hello"},
        {"stdout F " + server + R"("msg":"hello","attr":{"x":1}} cut)", "MONGO|ctx=conn1|I|hello"},
        {"x " + std::string(R"({"t":{"$date":"2024-01-15T10:00:00.000Z"},"s":"E",  "c":"NETWORK",  "id":2,   )") +
             R"("ctx":"conn1", "msg":"hello")",
         "!MONGO|ctx=conn1|E|hello"},
        // A JSON record the server reading refused is not read again by
        // its context.
        {server + R"("msg":"m","exception":{"type":"X"}})" + "  ", std::nullopt},
        {R"({"t":{"\u0024date":"2024-01-15T10:00:00.000Z"},"s":"I","c":"NETWORK","ctx":"conn1","\u006dsg":"m"})",
         "MONGO|ctx=conn1|NETWORK|I|m"},
        {"{\"msg\":\"m\"", std::nullopt},
        {"[{\"msg\":\"m\"}]", std::nullopt},
        {"plain text", std::nullopt},
    };
    // In the MONGO rows `durationMillis` appears as `dur=` for 150 and -3, but not for 1.5 or for
    // 9223372036854775808, which is one more than a signed 64-bit integer holds. Those two lines
    // are still compacted, just without the field.
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(compact_db_line(line), expected) << line;
        // Recognition and rewriting are separate calls; if they drifted apart, a line could be
        // counted as recognised and then have no compact form.
        EXPECT_EQ(is_db_line(line), expected.has_value()) << line;
    }
}

// A server record naming an error is a line exactly where its compact line
// keeps that error: the reading and the rewrite must answer alike.
TEST(DbLogPlugin, AJsonLineNamingAnErrorIsALineExactlyWhenItHasACompactLine) {
    // The object is left open after a comma, so each case adds members and closes it, or leaves it
    // unclosed on purpose. A case may repeat a member given here, such as `s` or `ctx`.
    const std::string server = R"({"t":{"$date":"2024-01-15T10:00:00.000Z"},"s":"I","c":"NETWORK","ctx":"conn1",)";
    // A row is false where an error word stands in a key or value that the compact line would
    // drop: `level`, `errors`, `Panic` or a nested `detail`. The same kind of word is fine in
    // `msg`, `c`, `ctx` or `attr.error`, which the compact line keeps. For a repeated member the
    // last one counts, so `msg` given as "error" and then 4 is refused, while 4 and then "error"
    // is accepted.
    const std::pair<std::string, bool> cases[] = {
        {server + R"("level":"error","msg":"m"})", false},
        {server + R"("msg":"connection error"})", true},  // the form keeps msg
        {server + R"("s":"E","c":"NETWORK","ctx":"conn1","id":9,"msg":"Error"})", true},
        {server + R"("msg":"m","errors":3})", false},  // the key names it
        {server + R"("msg":"m","n":"FAILED"})", false},
        {server + R"("msg":"m","ok":true,"why":null,"code":-12,"ctx":"failover"})", true},
        {server + R"("msg":"m","Panic":false})", false},
        {server + R"("msg":"error","msg":4})", false},  // the last msg decides
        {server + R"("msg":4,"msg":"error"})", true},
        {server + R"("msg":"m","c":"fatal"})", true},  // a member the form reads
        {server + R"("msg":"m","attr":{"error":"x"}})", true},
        {server + R"("msg":"m","detail":{"error":"x"}})", false},
        {server + R"("msg":"m","detail":{"note":"x"},"e":"refused"})", false},
        {server + R"("msg":"m","note":"tab\tdenied"})", false},
        {server + R"("msg":"m","note":"error")", false},  // not JSON
        {server + R"("msg":"m"} error)", false},
        {" " + server + R"( "msg" : "m" , "level" : "error" } )", false},
        {server + "\"msg\":\"m\",\"note\":\"caf\xC3\xA9 error\"}", false},
    };
    for (const auto& [line, is_line] : cases) {
        EXPECT_EQ(is_mongo_json_line(line), is_line) << line;
        EXPECT_EQ(compact_mongo_json_line(line).has_value(), is_line) << line;
    }
}

TEST(DbLogPlugin, LongTextsAreCutOnCharacterBoundaries) {
    // 120 bytes is the longest statement kept whole. One byte more gives the first 120 bytes
    // followed by `...`, so the result can be longer than the limit itself.
    const std::string exact(120, 'a');
    EXPECT_EQ(compact_sql_statement(exact), exact);
    EXPECT_EQ(compact_sql_statement(exact + "b"), exact + "...");
    // "é" is two bytes: the cut at 120 falls inside the last one and backs off.
    EXPECT_EQ(compact_sql_statement(std::string(119, 'a') + "é"), std::string(119, 'a') + "...");
    // The serialised array is 104 bytes long: two for `["`, 100 letters and two for `"]`. The cut
    // comes after 80 bytes, which leaves `["` and 78 letters before the dots, and the closing
    // quote and bracket are lost.
    auto array = parse_json_document("[\"" + std::string(100, 'x') + "\"]");
    ASSERT_TRUE(array.has_value());
    EXPECT_EQ(compact_json_value(*array), "[\"" + std::string(78, 'x') + "...");
}

// The confidence is the recognised share of the lines, 3 of 10 giving 0.3 and 2 of 10 giving 0.2.
// Three tenths is already enough for a match, and a refused slice still reports its share.
TEST(DbLogPlugin, DetectNeedsThreeRecognisedLinesInTen) {
    const DbLogPlugin plugin;
    const std::string db_line = "2024-01-15 10:00:00.123 UTC [42] LOG:  ready\n";
    // Builds ten lines, the recognised ones first, each with its own line end. The exact
    // confidences below also show that the end of the last line does not count as an eleventh
    // line.
    const auto slice_of = [&](int recognised) {
        std::string text;
        for (int i = 0; i < 10; ++i) text += i < recognised ? db_line : "other\n";
        return text;
    };
    SliceInput three;
    three.text_storage = slice_of(3);
    EXPECT_EQ(plugin.detect(three), (Detection{true, 0.3f}));
    SliceInput two;
    two.text_storage = slice_of(2);
    EXPECT_EQ(plugin.detect(two), (Detection{false, 0.2f}));
}

TEST(DbLogPlugin, CompressKeepsUnrecognisedLinesAndGuardsTheLength) {
    testing::PluginHarness harness;
    const DbLogPlugin plugin;
    EXPECT_EQ(
        testing::only_text(harness.run(
            plugin, "2024-01-15 10:00:00.123 UTC [1234] LOG:  duration: 250.5 ms  statement: SELECT *   FROM users\n")),
        "PG|pid=1234|SLOW|250.5ms|SELECT * FROM users\n");
    // With nothing recognised the text comes back byte for byte, and no line end is added after
    // the last line.
    EXPECT_EQ(testing::only_text(harness.run(plugin, "nothing\nhere")), "nothing\nhere");
    // Once a line is rewritten, the CRLF ends become plain line feeds, also on the unrecognised
    // `ok` line.
    EXPECT_EQ(testing::only_text(harness.run(plugin, "2024-01-15 10:00:00.123 UTC [1] LOG:  x\r\nok\r\n")),
              "PG|pid=1|LOG|x\nok\n");
}

TEST(DbLogPlugin, RestoreRebuildsSixFieldLinesOnly) {
    const DbLogPlugin plugin;
    const Dictionary empty;
    // The fields are marker, source, time, id, level and message. Splitting stops at the message,
    // so the bar in `a|b` survives. `$DB|PG|x|y` has only four fields and stays, as does the
    // compact line without the marker. The PG form gets two blanks after the colon, the MY form
    // one blank after the bracket, and the last line gains a line end.
    EXPECT_EQ(plugin.decompress("$DB|PG|2024-01-01 00:00:00.000 UTC|42|LOG|a|b\n"
                                "$DB|MY|2024-01-15T10:00:00.123456Z|8|Warning|Aborted connection\n"
                                "$DB|PG|x|y\nPG|pid=42|ERROR|x",
                                empty),
              Expected("2024-01-01 00:00:00.000 UTC [42] LOG:  a|b\n"
                       "2024-01-15T10:00:00.123456Z 8 [Warning] Aborted connection\n$DB|PG|x|y\nPG|pid=42|ERROR|x\n"));
    // Where no line can be restored the answer is no value, not a copy of the text.
    EXPECT_EQ(plugin.decompress("PG|pid=42|ERROR|x\n", empty), std::nullopt);
}

// The restore is handed only lines that open with the marker, so no other
// line may be rewritten.
TEST(DbLogPlugin, OnlyLinesOpeningWithTheMarkerAreRestored) {
    // The near misses are a blank or a letter before the marker, a marker without its `$`, and a
    // line that already has its raw form.
    for (const std::string_view line :
         {" $DB|PG|t|42|LOG|a", "x$DB|MY|t|8|Warning|a", "DB|PG|t|42|LOG|a", "2024-01-15T10:00:00Z 8 [Warning] a"}) {
        EXPECT_EQ(restore_db_line(line), std::nullopt) << line;
    }
    // The time field is copied without being checked: a bare `t` is restored as readily as a real
    // timestamp.
    EXPECT_EQ(restore_db_line("$DB|MY|t|8|Warning|a"), Expected("t 8 [Warning] a"));
}

}  // namespace
}  // namespace zantibrel
