/*
 * Checks how raw log text becomes cloud records, from the line parser down to single cells.
 * parse_cloud_record gives nothing for noise and echoed commands; other lines are tried as
 * structured formats, with CSV only under a header, and then against the text patterns.
 * is_cloud_record has to give the matching yes or no. Later tests call the JSON, CSV, pipe table
 * and multi-line readers directly, along with the helpers that split cells, match header names and
 * guess the provider. Most results are flattened to one string by describe, which keeps the
 * expected values in short tables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_document.hpp"
#include "plugins/cloud_log_plugin/multiline_csv.hpp"
#include "plugins/cloud_log_plugin/parser.hpp"
#include "plugins/cloud_log_plugin/parser_json.hpp"
#include "plugins/cloud_log_plugin/parser_table.hpp"
#include "plugins/cloud_log_plugin/parser_table_cells.hpp"
#include "plugins/plugin_support/csv_line.hpp"

namespace zantibrel::cloud_log {
namespace {

// A record in one line: provider, then the parts that are present
// ("src=" and "lvl=" only when the record has them), so that a table row
// shows absent and empty fields apart.
std::string describe(const std::optional<CloudRecord>& record) {
    // "none" stands for no record at all. A record with nothing in it still prints "t=" and
    // "msg=", so the two cannot be confused.
    if (!record) return "none";
    std::string text = record->provider + "|t=" + record->time;
    if (record->source) text += "|src=" + *record->source;
    if (record->level) text += "|lvl=" + *record->level;
    return text + "|msg=" + record->message;
}

// Passes no header, so a comma-separated line can't be read as a CSV row on this road.
std::string parse_line(std::string_view line) { return describe(parse_cloud_record(line, std::nullopt)); }

// Three of these names are envelope columns. The fourth, requestId, is not, so its cell ends up in
// the message as "requestId=abc".
const HeaderCells kCsvHeader = {"timestamp", "message", "level", "requestId"};

TEST(CloudRecordParsing, LinesWithoutAHeaderFollowTheFourPatternsInOrder) {
    // The level pattern comes first, so "ERROR /aws/lambda/x boom" gives a level and a source.
    // With the path straight after the time, the source pattern applies and "INFO:" stays in the
    // message without becoming a level. The two "my-app" lines differ only in the text after the
    // source, and that text decides whether they are records. In the "[ERROR]" form the time must
    // end in "Z", and the level must be upper case and the id lower case.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "none"},
        {" \t ", "none"},
        {"+------+-----+", "none"},
        {"|---|---|", "none"},
        {"aws logs tail /aws/lambda/payments --follow", "none"},
        {"2024-05-01T10:00:00Z ERROR api-gw Upstream timeout",
         "cloud|t=2024-05-01T10:00:00Z|src=api-gw|lvl=ERROR|msg=Upstream timeout"},
        {"2024-05-01T10:00:00Z ERROR /aws/lambda/x boom",
         "cloud|t=2024-05-01T10:00:00Z|src=/aws/lambda/x|lvl=ERROR|msg=boom"},
        {"  2024-05-01T10:00:00.123Z /aws/lambda/payments INFO: started  ",
         "aws|t=2024-05-01T10:00:00.123Z|src=/aws/lambda/payments|msg=INFO: started"},
        {"2024-05-01T10:00:00Z web-1 started ok", "none"},
        {"2024-05-01T10:00:00Z my-app started ok", "none"},
        {"2024-05-01T10:00:00Z my-app request at handler",
         "aws|t=2024-05-01T10:00:00Z|src=my-app|msg=request at handler"},
        {"2024-05-01T10:00:00Z info api-gw msg", "none"},
        {"[ERROR] 2024-05-01T10:00:00.000Z 3f2a9c1e-7b1d Task timed out",
         "aws|t=2024-05-01T10:00:00.000Z|src=3f2a9c1e-7b1d|lvl=ERROR|msg=Task timed out"},
        {"[ERROR] 2024-05-01T10:00:00.000 3f2a9c1e-7b1d Task timed out", "none"},
        {"[ERROR] 2024-05-01T10:00:00.000Z 3F2A9C1E-7B1D Task timed out", "none"},
        {"[2024-05-01 10:00:00,123] WARNING: disk low", "cloud|t=2024-05-01 10:00:00,123|lvl=WARNING|msg=disk low"},
        // A date in another script's digits is still a date.
        {"\u0662\u0660\u0662\u0664-05-01T10:00:00Z ERROR api-gw boom",
         "cloud|t=\u0662\u0660\u0662\u0664-05-01T10:00:00Z|src=api-gw|lvl=ERROR|msg=boom"},
        // The provider of the level pattern comes from the whole line.
        {"2024-05-01T10:00:00Z INFO web associated task done",
         "oci|t=2024-05-01T10:00:00Z|src=web|lvl=INFO|msg=associated task done"},
        // Other-script digits anywhere in the date, also in brackets.
        {"2024-\u0660\u0665-01T10:00:00Z ERROR api-gw boom",
         "cloud|t=2024-\u0660\u0665-01T10:00:00Z|src=api-gw|lvl=ERROR|msg=boom"},
        {"[\u0662\u0660\u0662\u0664-05-01 10:00:00,123] WARNING: disk low",
         "cloud|t=\u0662\u0660\u0662\u0664-05-01 10:00:00,123|lvl=WARNING|msg=disk low"},
        // Lines that open otherwise than a pattern's date or level word.
        {"2024-05-01 10:00:00Z ERROR api-gw boom", "none"},
        {"2024-05-0", "none"},
        {"10.0.0.1 - - [01/May/2024:10:00:00 +0000] \"GET / HTTP/1.1\" 200 5", "none"},
        {"[12/345] /usr/bin/cc -c main.c", "none"},
        {"[error] 2024-05-01T10:00:00.000Z 3f2a9c1e-7b1d Task timed out", "none"},
        {"[2024/05/01 10:00:00,123] WARNING: disk low", "none"},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(parse_line(line), expected) << line;
        // The predicate must say yes for exactly those lines that the parser turns into a record.
        // A pattern changed in only one of the two fails here.
        EXPECT_EQ(is_cloud_record(line, std::nullopt), expected != "none") << line;
    }
}

TEST(CloudRecordParsing, StructuredFormatsComeBeforeThePatternsAndNoiseBeforeThem) {
    // The rows without a record matter as much as the others: a JSON object without a message must
    // not be picked up by a looser format, and a comma-separated line needs a header to be read.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"message":"m","timestamp":"2024-05-01T10:00:00Z"})", "cloud|t=2024-05-01T10:00:00Z|msg=m"},
        // No message and no request fields: the object is no JSON record,
        // and no other format reads it.
        {R"({"a":1,"b":2})", "none"},
        {"| 2024-05-01T10:00:00Z | ERROR | payment failed |",
         "cloud|t=2024-05-01T10:00:00Z|lvl=ERROR|msg=payment failed"},
        // A row or a JSON record that speaks of a message, "|" and all, is
        // no table heading.
        {"| 2024-05-01T10:00:00Z | message queue full |", "cloud|t=2024-05-01T10:00:00Z|msg=message queue full"},
        {R"({"message":"a | b"})", "cloud|t=|msg=a | b"},
        // A CSV row is read only under a header.
        {"2024-05-01T10:00:00Z,Task started,INFO,abc", "none"},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(parse_line(line), expected) << line;
        EXPECT_EQ(is_cloud_record(line, std::nullopt), expected != "none") << line;
    }

    EXPECT_EQ(describe(parse_cloud_record("2024-05-01T10:00:00Z,Task started,INFO,abc", kCsvHeader)),
              "cloud|t=2024-05-01T10:00:00Z|lvl=INFO|msg=Task started | requestId=abc");
    // A JSON record wins over the CSV row; a JSON object without a message
    // falls through to it.
    const HeaderCells time_message = {"time", "message"};
    // This line would also split into two CSV cells at its comma. The message "2" and the empty
    // time show that it was read as JSON.
    EXPECT_EQ(describe(parse_cloud_record(R"({"a":1,"message":2})", time_message)), "cloud|t=|msg=2");
    // The CSV split cuts at the comma, drops the quotes and trims the blank, so the two cells are
    // "{x:2024" and "y:ok}", braces included.
    EXPECT_EQ(describe(parse_cloud_record(R"({"x":"2024", "y":"ok"})", time_message)), "cloud|t={x:2024|msg=y:ok}");
    EXPECT_TRUE(is_cloud_record(R"({"x":"2024", "y":"ok"})", time_message));
    // A row that fails under the header (its message cell is blank) still
    // reaches the patterns.
    EXPECT_EQ(describe(parse_cloud_record("2024-05-01T10:00:00Z ERROR api-gw boom,,",
                                          HeaderCells{"time", "level", "message"})),
              "cloud|t=2024-05-01T10:00:00Z|src=api-gw|lvl=ERROR|msg=boom,,");
}

TEST(CloudRecordParsing, ProvidersAreNamedByPlainSubstringsInRowOrder) {
    // No word boundary is asked for: "associated" contains the letters "oci" and is enough to name
    // that provider. Letter case can matter, since "LogGroupName" and "logGroup" belong to
    // different rows. Text without a keyword gets "cloud".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "cloud"},
        {"a task associated with it", "oci"},
        {"LogGroupName=x", "huawei"},
        {"logGroup=x", "aws"},
        {"HCLOUD lts", "huawei"},
        {"tccli cls search", "tencent"},
        {"RayID 7a", "cloudflare"},
        {"resource projects/p/logs/x", "gcp"},
        {"logging.googleapis.com/x", "gcp"},
        {"Microsoft.Web/sites", "azure"},
        {"__source__ host", "aliyun"},
        {"ecs/app", "aws"},
        {"plain text", "cloud"},
        // The earlier row wins wherever its keyword stands.
        {"logGroup=a LogGroupName=b", "huawei"},
        {"__time__ then associated", "oci"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(infer_provider(text), expected) << text;
}

TEST(CloudRecordParsing, EchoedCommandsAndTableNoiseAreToldApart) {
    // The "$ " prompt is optional and letter case is ignored. A keyword has to begin a word, so
    // "run aliyun log" is a command and "saliyun x" is not. "aws logs" alone lacks the "tail" that
    // completes it.
    const std::pair<std::string_view, bool> commands[] = {
        {"$ aws logs tail /aws/lambda/x", true},
        {"AWS LOGS TAIL /aws/lambda/x", true},
        {"awslogs tail", false},
        {"aliyun log get x", true},
        {"run aliyun log", true},
        {"saliyun x", false},
        {"gcloud logging read", true},
        {"wrangler tail worker", true},
        {"tail logs  from aws now", true},
        {"aws logs", false},
        {"AZ MONITOR log-analytics query", true},
        {"OCI Logging search", true},
        {"hcloud LTS list", true},
        {"tccli cls SearchLog", true},
        // Only the ends of the keywords.
        {"news logs tail", false},
        {"aws catalogs tail", false},
        {"logging monitor liyun li cls loud lts butler tail", false},
    };
    for (const auto& [line, expected] : commands) EXPECT_EQ(is_cloud_command_line(line), expected) << line;
    // An empty line and a rule of dashes or equal signs count as noise, but "|--" is too short for
    // a rule. A heading needs a "|" as well as a known column name: "timestamp | message" is one,
    // "timestamp message" is not. The name must be the cell, perhaps with a suffix such as
    // "[UTC]", and not just a word within it.
    const std::pair<std::string_view, bool> noise[] = {
        {"", true},
        {"---", true},
        {"|===|===|", true},
        {"+---+---+", true},
        {"| 42 | ok |", false},
        {"timestamp | message", true},
        {"| TimeGenerated | x |", true},
        {"timestamp message", false},
        {"|--", false},
        {"| @timestamp | @message |", true},
        {"| TimeGenerated [UTC] | Message |", true},
        // Data rows that speak of a message are rows, not noise.
        {"| 2024-05-01T10:00:00Z | api | message queue full |", false},
        {"| api | failed to deliver message 42 |", false},
        {"| 2024-05-01T10:00:00Z | timestamp skew detected |", false},
    };
    for (const auto& [line, expected] : noise) EXPECT_EQ(is_table_noise(line), expected) << line;
}

TEST(CloudTableCells, CsvAndPipeCellsSplitAsTheExportsWriteThem) {
    using Cells = std::vector<std::string>;
    // An empty line is one empty cell, not zero cells, and empty cells between commas keep their
    // place. Column positions depend on that.
    EXPECT_EQ(split_csv_line(""), Cells{""});
    EXPECT_EQ(split_csv_line("a,,b"), (Cells{"a", "", "b"}));
    // Blanks around a quoted cell go, those inside it stay. A doubled quote inside quotes becomes
    // one quote, and the quotes within the bare cell z"q"r are dropped.
    EXPECT_EQ(split_csv_line(R"( "x, y" , "say ""hi""",z"q"r )"), (Cells{"x, y", R"(say "hi")", "zqr"}));
    // Blank pipe cells are left out, so an index into the result is not a column number. This is
    // unlike the CSV split above.
    EXPECT_EQ(split_pipe_cells("| a | | b |"), (Cells{"a", "b"}));
    EXPECT_EQ(split_pipe_cells("||a||b||"), (Cells{"a", "b"}));
    // Without any filled cell the result is an empty optional, not an empty list. A row that lacks
    // its closing "|" gives the same.
    EXPECT_EQ(split_pipe_cells("| |"), std::nullopt);
    EXPECT_EQ(split_pipe_cells("| a"), std::nullopt);

    // A header needs both a time name and a message name. The names come back in their own letter
    // case, because later lookups ignore case or rely on it as they need.
    EXPECT_EQ(parse_csv_header("Timestamp,Message,Level"), (Cells{"Timestamp", "Message", "Level"}));
    EXPECT_EQ(parse_csv_header("Timestamp,Level"), std::nullopt);
    EXPECT_EQ(parse_csv_header("timestamp message"), std::nullopt);
}

TEST(CloudTableCells, CsvHeaderNamesReadThroughQuotes) {
    using Cells = std::vector<std::string>;
    // Names are compared after unquoting. In a bare cell the two quotes of ti""me simply vanish
    // and leave "time", but inside a quoted cell they stand for one real quote, so the name no
    // longer matches. Text after a closing quote still belongs to the cell, which makes "tim e".
    // One matching column is enough, as "tiMe" beside "ttime" shows.
    const std::vector<std::pair<std::string_view, std::optional<Cells>>> cases = {
        {R"("TIME","msg")", Cells{"TIME", "msg"}}, {R"(t"ime",log)", Cells{"time", "log"}},
        {R"(ti""me,log)", Cells{"time", "log"}},   {R"("ti""me",log)", std::nullopt},
        {R"("tim" e,log)", std::nullopt},          {R"(ttime,"tiMe",message)", Cells{"ttime", "tiMe", "message"}},
        {R"("date","msg")", std::nullopt},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(parse_csv_header(line), expected) << line;
}

TEST(CloudTableCells, HeaderNamesPickCellsAndProviders) {
    // The first header of an alias decides, even when its cell is blank.
    EXPECT_EQ(pick_field_by_header_names({"Message", "message"}, {"", "x"}, MESSAGE_HEADER_ALIASES), std::nullopt);
    // The blank cell under "message" does not hide the text under "msg".
    EXPECT_EQ(pick_field_by_header_names({"msg", "message"}, {"a", " "}, MESSAGE_HEADER_ALIASES), "a");
    // The row is shorter than its header, so "message" has no cell to read and the lookup gives
    // nothing.
    EXPECT_EQ(pick_field_by_header_names({"time", "message"}, {"t"}, MESSAGE_HEADER_ALIASES), std::nullopt);
    // Cells beyond the header belong to no alias.
    EXPECT_EQ(pick_field_by_header_names({"time"}, {"t", "m"}, MESSAGE_HEADER_ALIASES), std::nullopt);

    // With both "__time__" and "@timestamp" present, the first provider wins. Generic names give
    // no provider, which leaves the row's own text to decide, as the gcloud row further down
    // shows.
    const std::pair<HeaderCells, std::optional<std::string_view>> cases[] = {
        {{"@timestamp", "@message"}, "aws"},      {{"__time__", "@timestamp"}, "aliyun"},
        {{"TimeGenerated", "Message"}, "azure"},  {{"RayID", "msg"}, "cloudflare"},
        {{"timestamp", "message"}, std::nullopt},
    };
    for (const auto& [headers, expected] : cases) EXPECT_EQ(infer_provider_from_headers(headers), expected);
}

// Calls the JSON reader directly, so "none" here means that this reader refused the line, whatever
// other formats would make of it.
std::string parse_json(std::string_view line) { return describe(parse_json_record(line)); }

TEST(CloudJsonRecords, MessageProviderTimeSourceAndLevelComeFromTheirKeyLists) {
    // An empty message string still makes a record, but null or an object is passed over for the
    // next key. Numbers and booleans become text: 1.50 gives "1.5", 1e2 gives "100.0", and a
    // 24-digit integer keeps all its digits. A provider key counts by being there, so a null
    // "logGroup" still means "aws". When several keys fit, "message" goes before "msg" and "level"
    // before "severity".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"message":""})", "cloud|t=|msg="},
        {R"({"message":"","logStream":"s"})", "aws|t=|src=s|msg="},
        {R"({"message":{"a":1},"msg":"y"})", "cloud|t=|msg=y"},
        {R"({"message":42})", "cloud|t=|msg=42"},
        {R"({"message":-7,"level":true})", "cloud|t=|lvl=true|msg=-7"},
        {R"({"message":1.50})", "cloud|t=|msg=1.5"},
        {R"({"message":1e2})", "cloud|t=|msg=100.0"},
        {R"({"message":123456789012345678901234})", "cloud|t=|msg=123456789012345678901234"},
        {R"({"message":null,"msg":"n"})", "cloud|t=|msg=n"},
        {R"({"jsonPayload":{"message":"boom"}})", "gcp|t=|msg=boom"},
        {R"({"logGroup":null,"message":"m"})", "aws|t=|msg=m"},
        {R"({"logGroupName":"g","message":"m"})", "huawei|t=|src=g|msg=m"},
        {R"({"message":"m","source":"ocid1.log.oc1..x"})", "oci|t=|src=ocid1.log.oc1..x|msg=m"},
        // A type or a status is no level; level keys count in any letter case.
        {R"({"message":"m","type":"OracleCloud.x"})", "oci|t=|msg=m"},
        {R"({"message":"m","status":"ok","SeverityLevel":"Error"})", "cloud|t=|lvl=Error|msg=m"},
        {R"({"message":"m","msg":"n","level":"WARN","severity":"ERROR"})", "cloud|t=|lvl=WARN|msg=m"},
        {R"({"protoPayload":{"status":{"message":"denied"}},"timestamp":"t1"})", "gcp|t=t1|msg=denied"},
        {R"({"message":"m","resource":{"labels":{"container_name":"c"}}})", "cloud|t=|src=c|msg=m"},
        // Without a provider key the whole line is searched.
        {R"({"message":"m","note":"logging.googleapis.com"})", "gcp|t=|msg=m"},
        {R"(  {"msg":"m"}  )", "cloud|t=|msg=m"},
        // A log event wrapping an access line: the access road reads its
        // message; the log group names the provider but is no source.
        {R"({"logGroup":"g","timestamp":"2024-05-01T10:00:00Z","message":"INFO: 10.0.0.1:80 - \"GET /api/items HTTP/1.1\" 200 OK"})",
         R"(aws|t=2024-05-01T10:00:00Z|msg=INFO: 10.0.0.1:80 - "GET /api/items HTTP/1.1" 200 OK)"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(parse_json(line), expected) << line;
}

TEST(CloudJsonRecords, RequestLogsWithoutAMessageBecomeAccessLines) {
    // Method, path and status are all needed; a missing address is written as "-" and the port as
    // 0. The method is put in upper case, and an https URL is cut to path and query. A URL without
    // a path, or with another scheme, stays whole. In these rows the closing word is "OK" for 200
    // and "ERR" for 204, 301, 404 and 500. A status may be a string, with blanks around it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"httpRequest":{"requestMethod":"get","requestUrl":"https://shop.example/api/items?id=3","status":404,"remoteIp":"10.0.0.7"}})",
         "cloud|t=|msg=INFO: 10.0.0.7:0 - \"GET /api/items?id=3 HTTP/1.1\" 404 ERR"},
        {R"({"httpRequest":{"requestMethod":"get","requestUrl":"https://shop.example/api/items?id=3","status":404}})",
         "cloud|t=|msg=INFO: -:0 - \"GET /api/items?id=3 HTTP/1.1\" 404 ERR"},
        {R"({"httpRequest":{"requestMethod":"get","requestUrl":"https://shop.example/api/items?id=3"}})", "none"},
        {R"({"httpRequest":{"method":"POST","url":"/a","status":"200"}})",
         "cloud|t=|msg=INFO: -:0 - \"POST /a HTTP/1.1\" 200 OK"},
        {R"({"httpRequest":{"method":"POST","url":"https://host","status":204}})",
         "cloud|t=|msg=INFO: -:0 - \"POST https://host HTTP/1.1\" 204 ERR"},
        {R"({"httpRequest":{"method":"POST","url":"ftp://h/x","status":" 301 "}})",
         "cloud|t=|msg=INFO: -:0 - \"POST ftp://h/x HTTP/1.1\" 301 ERR"},
        // A blank method is no method: the top level is tried next.
        {R"({"jsonPayload":{"method":" ","path":"/p","status":200},"method":"GET","path":"/q","status":500})",
         "gcp|t=|msg=INFO: -:0 - \"GET /q HTTP/1.1\" 500 ERR"},
        {R"({"ClientIP":"1.2.3.4","ClientRequestMethod":"GET","ClientRequestURI":"/a","EdgeResponseStatus":200,"EdgeStartTimestamp":1714557600000})",
         "cloudflare|t=1714557600000|msg=INFO: 1.2.3.4:0 - \"GET /a HTTP/1.1\" 200 OK"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(parse_json(line), expected) << line;
}

TEST(CloudJsonRecords, OnlyOneObjectPerLineWithinTheDepthLimitIsARecord) {
    // Builds balanced arrays inside each other: a depth of 2 gives "[[]]".
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    };
    // The outer object adds one level to the arrays, so this line is 127 levels deep and is
    // accepted, while the next one, with 129, is refused.
    const std::string within = R"({"message":"m","x":)" + nested(126) + "}";
    const std::string beyond = R"({"message":"m","x":)" + nested(128) + "}";
    // The first three are valid JSON but no objects. The next ones start with a good object and
    // fail on what follows it, or on the missing brace.
    const std::string cases[] = {"[1]",
                                 "42",
                                 R"("message")",
                                 R"({"message":"m"} trailing)",
                                 R"({"message":"m"}{"message":"n"})",
                                 R"({"message":"m")",
                                 beyond};
    for (const std::string& line : cases) EXPECT_EQ(parse_json(line), "none") << line;
    EXPECT_EQ(parse_json(within), "cloud|t=|msg=m");
}

TEST(CloudJsonRecords, ObjectStringsAreTrimmedAndSkipBlanksWhilePathStringsAreNot) {
    const auto value = parse_json_document(R"({"a":"  ","b":" x ","c":false,"d":[1],"e":{"f":"g"}})");
    // Stops the test when parsing fails, because the lines below dereference the value.
    ASSERT_TRUE(value);
    constexpr std::string_view keys[] = {"missing", "a", "d", "b"};
    // "missing" has no entry, "a" is blank and "d" is an array, so the search goes on to "b" and
    // returns " x " without its blanks.
    EXPECT_EQ(first_object_string(*value, keys), "x");
    constexpr std::string_view bool_keys[] = {"c"};
    EXPECT_EQ(first_object_string(*value, bool_keys), "false");
    // "e/f/g" leads nowhere because "e/f" is already a string, and "d" is an array. The path
    // lookup then takes the blank "a" as it stands, where the key lookup above skipped it.
    constexpr JsonKeyPath paths[] = {"e/f/g", "d", "a"};
    EXPECT_EQ(first_json_string(*value, paths), "  ");
    constexpr JsonKeyPath nested[] = {"e/f"};
    EXPECT_EQ(first_json_string(*value, nested), "g");
    constexpr JsonKeyPath none[] = {"e", "d", "zz"};
    // Objects, arrays and missing keys never count as strings, so nothing is left to return.
    EXPECT_EQ(first_json_string(*value, none), std::nullopt);
}

std::string parse_csv(const HeaderCells& headers, std::string_view line) {
    return describe(parse_csv_record(headers, line));
}

TEST(CloudTableRows, CsvRowsAreReadByTheirHeaderAndFoldTheirOtherColumns) {
    // A row may be shorter than its header as long as the message cell is filled, but a single
    // cell is not enough here. Cells beyond the header have no name: one with "=" opens a new " |
    // " item, and plain text is joined to the item before with " / ". That gives "requestId=abc |
    // k=v / more" or "requestId=abc / more | k=v", depending on their order. A column that only
    // repeats the message is dropped, as in the row with two "x".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2024-05-01T10:00:00Z,Task started,INFO,abc",
         "cloud|t=2024-05-01T10:00:00Z|lvl=INFO|msg=Task started | requestId=abc"},
        {"2024-05-01T10:00:00Z,,INFO,abc", "none"},
        {"2024-05-01T10:00:00Z Task started", "none"},
        {"2024-05-01T10:00:00Z,Task started", "cloud|t=2024-05-01T10:00:00Z|msg=Task started"},
        {"2024-05-01T10:00:00Z,Task started,INFO,abc,k=v,more",
         "cloud|t=2024-05-01T10:00:00Z|lvl=INFO|msg=Task started | requestId=abc | k=v / more"},
        {"2024-05-01T10:00:00Z,x,INFO,x", "cloud|t=2024-05-01T10:00:00Z|lvl=INFO|msg=x"},
        {"2024-05-01T10:00:00Z,Task started,INFO,abc,more,k=v",
         "cloud|t=2024-05-01T10:00:00Z|lvl=INFO|msg=Task started | requestId=abc / more | k=v"},
        {"2024-05-01T10:00:00Z,\"disk, full\",INFO,gcloud",
         "gcp|t=2024-05-01T10:00:00Z|lvl=INFO|msg=disk, full | requestId=gcloud"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(parse_csv(kCsvHeader, line), expected) << line;

    // The provider comes from the "TimeGenerated" header, since nothing in the row itself names
    // one.
    EXPECT_EQ(parse_csv({"TimeGenerated", "Message", "Computer"}, "2024-05-01T10:00:00Z,disk full,host1"),
              "azure|t=2024-05-01T10:00:00Z|msg=disk full | Computer=host1");
    // The first text cell without a column opens an item of its own.
    EXPECT_EQ(parse_csv({"time", "msg"}, "t1,m,extra,more"), "cloud|t=t1|msg=m | extra / more");
    // All four columns belong to the envelope, so none is added to the message.
    EXPECT_EQ(parse_csv({"time", "msg", "logStream", "severity"}, "t1,m,s1,WARN"), "cloud|t=t1|src=s1|lvl=WARN|msg=m");
    // One cell suffices under a one-column header; cells beyond the header
    // have no column name.
    EXPECT_EQ(parse_csv({"message"}, "a,b,"), "cloud|t=|msg=a | b");
}

TEST(CloudTableRows, PipeRowsAreReadByTheLookOfTheirCells) {
    // At least two filled cells and a cell that looks like a time are needed. Ten digits pass as a
    // time, nine do not, and neither does a date with a blank in place of the "T". A cell in front
    // of the time is not part of the message, but it still counts for the provider: "wrangler"
    // gives cloudflare.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"| 2024-05-01T10:00:00Z | ERROR | payment failed |",
         "cloud|t=2024-05-01T10:00:00Z|lvl=ERROR|msg=payment failed"},
        {"| 1714557600 | warn | disk low |", "cloud|t=1714557600|lvl=warn|msg=disk low"},
        // Every error level of the kit is a level.
        {"| 2024-05-01T10:00:00Z | FATAL | disk gone |", "cloud|t=2024-05-01T10:00:00Z|lvl=FATAL|msg=disk gone"},
        {"| 2024-05-01T10:00:00Z | Alert | disk gone |", "cloud|t=2024-05-01T10:00:00Z|lvl=Alert|msg=disk gone"},
        {"| only |", "none"},
        {"| | 2024-05-01T10:00:00Z |", "none"},
        {"|| 2024-05-01T10:00:00Z || b ||", "cloud|t=2024-05-01T10:00:00Z|msg=b"},
        {"| Task: failed | ERROR | x |", "cloud|t=Task: failed|lvl=ERROR|msg=x"},
        {"| 2024-05-01T10:00:00Z | ERROR", "none"},
        {"| wrangler | 1714557600 | x |", "cloudflare|t=1714557600|msg=x"},
        // A row without a time is some other table: its cells are no record.
        {"| 171455760 | x | y |", "none"},
        {"| a | b |", "none"},
        {"| 2024-05-01 10:00:00 | INFO | up |", "none"},
        {"| x | error |", "none"},
        {"| $W|E|1 | 3 |", "none"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(describe(parse_pipe_table_record(line)), expected) << line;
}

TEST(CloudTableRows, EnvelopeColumnsAreNamedByTheFourAliasListsIgnoringCase) {
    // A name that is false here is an extra column. That agrees with the CSV rows above, where
    // requestId and Computer are added to the message as name=value.
    const std::pair<std::string_view, bool> cases[] = {
        {"message", true},  {"CONTENT", true},    {"rayid", true},     {"levelName", true},
        {"Category", true}, {"requestId", false}, {"Computer", false}, {"logGroup", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(is_cloud_envelope_header(name), expected) << name;
}

// The first data record covers five lines inside one quoted cell, with doubled quotes around the
// file names. The plain row after it shows that reading goes on normally once the quote is closed.
constexpr std::string_view kTracebackCsv =
    "timestamp,message,level\n"
    "2024-05-01T10:00:00Z,\"Traceback (most recent call last):\n"
    "  File \"\"app.py\"\", line 3, in <module>\n"
    "    main()\n"
    "  File \"\"app.py\"\", line 2, in main\n"
    "ValueError: bad\",ERROR\n"
    "2024-05-01T10:00:01Z,done,INFO\n";

TEST(CloudMultilineCsv, QuotedFieldsThatSpanLinesMakeOneRecord) {
    const auto records = read_multiline_csv_records(kTracebackCsv);
    ASSERT_TRUE(records);
    // The size is asserted before the records are indexed, so a wrong split ends the test instead
    // of reading past the end.
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ(describe((*records)[0]),
              "cloud|t=2024-05-01T10:00:00Z|lvl=ERROR|msg=Traceback (most recent call last):\n"
              "  File \"app.py\", line 3, in <module>\n"
              "    main()\n"
              "  File \"app.py\", line 2, in main\n"
              "ValueError: bad");
    EXPECT_EQ(describe((*records)[1]), "cloud|t=2024-05-01T10:00:01Z|lvl=INFO|msg=done");
}

TEST(CloudMultilineCsv, AnOpenQuoteRunsToTheEndAndOtherTextsAreNoExport) {
    // The quote before "Traceback" is never closed, so the row "t1,y" is no record of its own and
    // becomes the last line of the message. Blank lines inside are kept, and the final line end is
    // dropped.
    const std::string open = "timestamp,message\nt0,\"Traceback (most recent call last):\n  x\n\nt1,y\n";
    const auto records = read_multiline_csv_records(open);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ((*records)[0].message, "Traceback (most recent call last):\n  x\n\nt1,y");

    // In turn: no quoted cell over several lines, a header without a time name, an open quote with
    // no line after it, and a traceback outside quotes. The answer is an empty optional, which a
    // caller can tell from an export without records.
    const std::string cases[] = {
        "timestamp,message\nt0,plain\n",
        "level,message\nt0,\"Traceback (most recent call last):\n x\"\n",
        "timestamp,message\nt0,\"Traceback (most recent call last):",
        "timestamp,message\nTraceback (most recent call last):\n\n",
    };
    for (const std::string& text : cases) EXPECT_EQ(read_multiline_csv_records(text), std::nullopt) << text;
}

TEST(CloudMultilineCsv, QuotesBalanceWithEscapedQuotesInside) {
    // In "a"" the last two quotes are an escaped quote, so the field that the first one opened is
    // still open. With b" behind it the field closes and the text is balanced.
    const std::pair<std::string_view, bool> cases[] = {
        {"", true}, {"a,b", true}, {"\"a", false}, {"\"a\"\"b\"", true}, {"\"a\"\"", false}, {"x\"\"", true},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(csv_quotes_balanced(text), expected) << text;
}

}  // namespace
}  // namespace zantibrel::cloud_log
