/*
 * Drives the cloud log plugin through its three steps and then tests the collector beneath them.
 * Detection adds up scores for a slice, preprocessing replaces text records by their messages in
 * place, and compression collects records and takes one of two roads: grouped access lines, or a
 * meta line followed by record lines. Both rewriting steps keep error evidence and leave a note
 * where lines were dropped, so the expected texts pin positions as well as wording. The sample
 * records at the top are shared between tests, and a change to one shifts several expectations at
 * once.
 */
#include "plugins/cloud_log_plugin/cloud_log_plugin.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "plugin_harness.hpp"
#include "plugins/cloud_log_plugin/collection.hpp"
#include "plugins/cloud_log_plugin/multiline_csv.hpp"

namespace zantibrel {
namespace {

using testing::detect_in;
using testing::lines_text;
using testing::only_text;
using testing::PluginHarness;

// This record and the next differ in level, and that decides their fate in preprocessing: the
// error stays whole with its time and source, while the other shrinks to Request started.
constexpr std::string_view kErrorRecord = "2024-05-01T10:00:01Z ERROR api-gw Upstream timeout";
constexpr std::string_view kInfoRecord = "2024-05-01T10:00:00Z INFO api-gw Request started";
// What `aws logs tail` prints of a function that logs JSON: the CLI's time
// and stream, then the payload.
constexpr std::string_view kLambdaJsonErrorRecord =
    "2024-09-15T10:15:08.456000+00:00 2024/09/15/[$LATEST]0123456789abcdef "
    R"({"timestamp":"2024-09-15T10:15:08.456Z","level":"ERROR","requestId":"8f5c","message":"payment declined"})";
// The level says info but the status code is 502. Preprocessing is expected to keep the line
// whole, so a failing status has to count as an error even against a harmless level.
constexpr std::string_view kLambdaJsonStatusRecord =
    "2024-09-15T10:15:09.001000+00:00 2024/09/15/[$LATEST]0123456789abcdef "
    R"({"level":"info","message":"GET /pay","statusCode":502})";
// The fraction after the comma is kept in record lines, as t=2024-05-01 10:00:00,101, unlike a
// fraction after a point, which is dropped.
constexpr std::string_view kBracketRecord = "[2024-05-01 10:00:00,101] ERROR: Upstream timeout";
// Records of logging libraries whose error shows beside the message alone:
// in a numeric or abbreviated level, an error's details or the error stream.
constexpr std::string_view kPinoInfoRecord = R"({"level":30,"time":1734264000123,"msg":"user login"})";
constexpr std::string_view kPinoErrorRecord =
    R"({"level":50,"time":1734264000456,"err":{"type":"PoolTimeout","message":"pool exhausted"},"msg":"db down"})";
constexpr std::string_view kLog15ErrorRecord =
    R"({"t":"2026-12-15T10:00:11Z","lvl":"eror","msg":"charge declined","code":"card_declined"})";
constexpr std::string_view kEcsErrorRecord =
    R"({"@timestamp":"2026-12-15T10:00:08Z","log.level":"crit","message":"charge declined"})";
// The failing status 403 sits inside a nested object while the severity is INFO, so nothing at the
// top level shows the failed request.
constexpr std::string_view kGcpStructuredRecord =
    R"({"severity":"INFO","message":"user login ok","timestamp":"2024-06-19T11:26:57.925Z",)"
    R"("httpRequest":{"latency":"59.775s","status":403}})";
constexpr std::string_view kZapRecord =
    R"({"level":"info","ts":1718796417.9,"caller":"server/http.go:61","msg":"handled request"})";
// The message alone would pass as a successful access line with level INFO. The record's own
// level, crit, has to win, or the error would vanish into a hit count.
constexpr std::string_view kCritAccessRecord =
    R"({"logGroup":"g","level":"crit","message":"INFO: 10.0.0.3:80 - \"GET /api/items HTTP/1.1\" 200 OK"})";
// In a raw string the \n stays a backslash and a letter, so this is one physical line whose line
// feed exists only inside the JSON value.
constexpr std::string_view kDockerStderrRecord =
    R"({"log":"connection reset by peer\n","stream":"stderr","time":"2026-12-15T10:00:12.5Z"})";

// The raw strings keep the backslashes before the inner quotes, so the JSON stays valid and the
// quotes appear once the message is decoded. Only the clock time and address vary, which puts the
// resulting records into the same access group.
std::string json_access_line(std::string_view time, std::string_view ip) {
    return R"({"logGroup":"g","timestamp":"2024-05-01T)" + std::string(time) + R"(Z","message":"INFO: )" +
           std::string(ip) + R"(:80 - \"GET /api/items HTTP/1.1\" 200 OK"})";
}

// Ends each copy with a line feed, the last one included, so results can be joined with further
// lines directly.
std::string repeated_lines(std::string_view line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out.append(line).append("\n");
    return out;
}

TEST(CloudLogPlugin, DetectAddsTheFourScores) {
    const CloudLogPlugin plugin;
    struct Case {
        std::string name;
        std::string text;
        Detection expected;
    };
    // The command and its eleven records make twelve lines, exactly as many as the parse ratio
    // reads. Together with the command and the quoted key they push the sum over one, where the
    // expected score is capped.
    std::string command_and_records = "aws logs tail /aws/lambda/x --follow\n";
    for (int i = 0; i < 11; ++i)
        command_and_records += R"({"logGroup":"g","message":"started"})"
                               "\n";
    const std::string six_of_ten = repeated_lines(kBracketRecord, 6) + repeated_lines("plain words", 4);
    // The cases place the decision between two scores: six parsed lines of ten give 0.6 * 0.5 =
    // 0.3, which is not enough, while a single time column at 0.35 is. A pipe column and a CSV
    // column count separately, giving 0.35 + 0.35. Commands and structured keys are matched with
    // their letter case, and a key needs its quotes.
    const Case cases[] = {
        {"empty slice", "", {false, 0.0f}},
        {"pipe time column alone", "see | timestamp here", {true, 0.35f}},
        {"pipe and CSV time columns", "a | TimeGenerated\nTimeGenerated, b", {true, 0.35f + 0.35f}},
        {"quoted structured key alone", R"(see "logGroup" key)", {true, 0.45f}},
        {"unquoted key does not count", "see logGroup key", {false, 0.0f}},
        {"command capped at one", command_and_records, {true, 1.0f}},
        {"command in capitals", "AWS LOGS TAIL x", {false, 0.0f}},
        {"six of ten lines parse", six_of_ten, {false, 6.0f / 10.0f * 0.5f}},
    };
    for (const auto& c : cases) EXPECT_EQ(detect_in(plugin, c.text), c.expected) << c.name;
}

TEST(CloudLogPlugin, ParseRatioReadsAtMostTwelveLinesAndTracksCsvHeaders) {
    struct Case {
        std::string name;
        std::string text;
        float score;
    };
    // With eleven blank lines only the first record falls within the twelve, so one of one parses
    // and the score is 1 * 0.5. With twelve, no line is left to take a share of, and the score
    // must be zero instead of a division by zero. The CSV text has a header and a row that count
    // and a plain line that does not: 2 / 3 * 0.5.
    const Case cases[] = {
        // Blank lines count towards the twelve but not towards the share.
        {"records after eleven blank lines", std::string(11, '\n') + repeated_lines(kBracketRecord, 3), 0.5f},
        {"records after twelve blank lines", std::string(12, '\n') + repeated_lines(kBracketRecord, 3), 0.0f},
        {"CSV header counts and admits its rows",
         lines_text({"timestamp,level,message", "2024-05-01T10:00:00Z,ERROR,disk full", "plain"}), 2.0f / 3.0f * 0.5f},
        {"CSV row without a header", lines_text({"2024-05-01T10:00:00Z,ERROR,disk full"}), 0.0f},
    };
    for (const auto& c : cases) {
        SliceInput slice;
        slice.text_storage = std::string_view(c.text);
        // Calls the ratio score alone, so the points for commands, columns and keys cannot blur
        // the numbers.
        EXPECT_EQ(cloud_log::detect_parse_ratio_score(slice.line_pieces()), c.score) << c.name;
    }
}

TEST(CloudLogPlugin, PreprocessRewritesCloudToolOutputInPlace) {
    const CloudLogPlugin plugin;
    // An absent replacement means that the input stands as it is, which is different from
    // replacing it with empty text.
    struct Case {
        std::string name;
        std::string input;
        std::optional<std::string> replacement;
    };
    // Two things must hold for a rewrite: the text shows a sign of cloud tool output, and at least
    // one line changes. The sign may come late, as with a command on the last line, so the whole
    // text has to be looked at before a record is cut. Neighbouring frame lines share one note,
    // giving 2 for a header and its border, while a row between them splits the count into 1 and
    // 1. A note takes over the line ending found there, even a missing one at the end.
    const Case cases[] = {
        {"records become messages, error records stay whole",
         lines_text({"aws logs tail my-group --follow", kInfoRecord, "retry 1 of 3", kErrorRecord}),
         lines_text({"aws logs tail my-group --follow", "Request started", "retry 1 of 3", kErrorRecord})},
        {"lines keep their places around a late command", lines_text({"plain words", kInfoRecord, "aws logs tail g"}),
         lines_text({"plain words", "Request started", "aws logs tail g"})},
        {"no command, header or structured key: not cloud tool output",
         lines_text({kInfoRecord, "retry 1 of 3", kErrorRecord}), std::nullopt},
        {"command lines without records", lines_text({"aws logs tail g", "nothing here"}), std::nullopt},
        {"nothing changes", lines_text({"aws logs tail g", kErrorRecord}), std::nullopt},
        {"blank lines stay, header and border go, counted where they stood",
         lines_text({"| TimeGenerated | Message |", "|----|----|", "| 2024-05-01T10:00:00Z | disk full |", "", "done"}),
         lines_text({"(2 table frame lines suppressed)", "disk full", "", "done"})},
        {"a CSV header and a closing border are counted, the note ending as the last did",
         "timestamp,level,message\r\n2024-05-01T10:00:00Z,INFO,disk full\r\n+----+----+",
         "(1 table frame lines suppressed)\r\ndisk full\r\n(1 table frame lines suppressed)"},
        {"a row without a time is no record, whatever it speaks of",
         lines_text({"aws logs tail g", "| request | message failed with error |", kInfoRecord}),
         lines_text({"aws logs tail g", "| request | message failed with error |", "Request started"})},
        {"a row of a console's table is a record",
         lines_text({"aws logs tail g", "| 2024-05-01T10:00:00Z | request | message failed |"}),
         lines_text({"aws logs tail g", "message failed"})},
        // A JSON payload's level is its record's: where it happened, its
        // time and source, stays with the error.
        {"a record whose JSON payload names an error stays whole",
         lines_text({"aws logs tail g", kInfoRecord, kLambdaJsonErrorRecord, kLambdaJsonStatusRecord}),
         lines_text({"aws logs tail g", "Request started", kLambdaJsonErrorRecord, kLambdaJsonStatusRecord})},
        {"line endings and a missing last line feed are kept",
         "aws logs tail g\r\n" + std::string(kInfoRecord) + "\r\n" + std::string(kInfoRecord),
         "aws logs tail g\r\nRequest started\r\nRequest started"},
        // A JSON record's members are content: it stays whole beside the
        // records it makes cloud tool output of.
        {"a quoted structured key makes JSON lines cloud tool output, which stay whole",
         lines_text({R"({"logGroup":"g","message":"started  "})", kInfoRecord}),
         lines_text({R"({"logGroup":"g","message":"started  "})", "Request started"})},
        {"a key that folds to another hint's letters still counts",
         lines_text({R"({"RayID":"r1","message":"edge hit"})", kInfoRecord}),
         lines_text({R"({"RayID":"r1","message":"edge hit"})", "Request started"})},
        {"a key in other letter case does not count", lines_text({R"({"loggroup":"g","message":"started"})"}),
         std::nullopt},
        {"JSON records, naming an error or not, stay whole",
         lines_text({"aws logs tail g", kPinoInfoRecord, kPinoErrorRecord, kLog15ErrorRecord, kEcsErrorRecord,
                     kDockerStderrRecord}),
         std::nullopt},
        {"a Cloud Logging record stays whole, and so does another library's beside it",
         lines_text({kGcpStructuredRecord, kZapRecord}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(plugin.preprocess(c.input), c.replacement) << c.name;
}

TEST(CloudLogPlugin, PreprocessReachesAFixedPointInOnePass) {
    const CloudLogPlugin plugin;
    // Once cut to its message, Request started has no time or level and no longer reads as a
    // record, and the error line was never changed. A second pass therefore finds nothing to do,
    // although the command still marks the text as cloud tool output.
    const std::string input = lines_text({"aws logs tail g", kInfoRecord, "retry", kErrorRecord, kInfoRecord});
    const std::optional<std::string> first = plugin.preprocess(input);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(plugin.preprocess(*first), std::nullopt);
}

TEST(CloudLogPlugin, CompressTakesTheAccessRoadOnlyWhenEveryRecordIsAnAccessLine) {
    const CloudLogPlugin plugin;
    const std::string first = json_access_line("10:00:00", "10.0.0.1");
    const std::string second = json_access_line("10:00:05", "10.0.0.2");
    // The two lines fall into one group with a window from the first time to the second. The
    // source prints as a dash although the records carry a logGroup, which serves here to name the
    // provider, aws.
    const std::string grouped =
        "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:00..2024-05-01 10:00:05|source=-|GET /api/items|200 OK|"
        "hits=2|ips=10.0.0.1:1,10.0.0.2:1|level=INFO\n";
    // A valid JSON record whose message is no access line; one of these among access records is
    // enough to close the access road for the whole slice.
    const std::string not_access = R"({"logGroup":"g","timestamp":"2024-05-01T10:00:09Z","message":"cache warm"})";
    struct Case {
        std::string name;
        std::string slice;
        std::string expected;
    };
    // The grouped line stands where the first access record stood, and other lines are counted in
    // runs: noise line gives 1, the worker error stays readable, then bye and later give 2. A
    // single access record is not grouped, since grouping needs at least two. In the mixed case a
    // JSON line splits six equal text records: the first is printed, 2 repeats are counted before
    // the JSON line and 3 after it, so repeats are recognised across it and the sum is still 6.
    const Case cases[] = {
        {"two access records", lines_text({first, second}), grouped},
        {"other lines are counted where they stood unless they report an error",
         lines_text({"aws logs tail g", first, "noise line", "worker error: reset", second, "bye", "later"}),
         "aws logs tail g\n" + grouped +
             "(1 other lines suppressed)\nworker error: reset\n(2 other lines suppressed)\n"},
        {"a record whose level names an error is no access record and follows the grouped lines whole",
         lines_text({first, kCritAccessRecord, second}), grouped + lines_text({kCritAccessRecord})},
        {"one record that is no access line: JSON records stay whole in input order",
         lines_text({first, "noise line", second, not_access}), lines_text({first, "noise line", second, not_access})},
        {"a JSON record naming an error stays in its place as written",
         lines_text({not_access, kPinoErrorRecord, not_access}),
         lines_text({not_access, kPinoErrorRecord, not_access})},
        {"JSON records stay whole beside text records, which alone the meta line counts",
         repeated_lines(kBracketRecord, 3) + lines_text({not_access}) + repeated_lines(kBracketRecord, 3),
         "$CL|META|providers=cloud|sources=|records=6\n"
         "!$CL|REC|t=2024-05-01 10:00:00,101|lvl=ERROR|msg=Upstream timeout\n"
         "(2 repeated record lines suppressed)\n" +
             lines_text({not_access}) + "(3 repeated record lines suppressed)\n"},
        {"exactly one access record: the message road keeps it whole", first, first},
        {"no record: unchanged", lines_text({"plain", "words"}), lines_text({"plain", "words"})},
    };
    PluginHarness harness;
    for (const auto& c : cases) EXPECT_EQ(only_text(harness.run(plugin, c.slice)), c.expected) << c.name;
}

TEST(CloudLogPlugin, CompressKeepsTheSliceWhenRecordLinesWouldBeLonger) {
    const CloudLogPlugin plugin;
    PluginHarness harness;
    // A record line adds its mark and the labels for time, level, source and message, which makes
    // one lone record longer than it was. The slice then has to come back byte for byte.
    const std::string one_record = std::string(kErrorRecord) + "\n";
    EXPECT_EQ(only_text(harness.run(plugin, one_record)), one_record);
}

TEST(CloudLogPlugin, CompressFoldsRepeatsAcrossOtherLinesAndCountsThemWhereTheyStood) {
    const CloudLogPlugin plugin;
    PluginHarness harness;
    // The message holds a pipe of its own, which passes into the record line unescaped because the
    // message is the last field. The source path loses its middle part and its -service ending,
    // and the .123Z of the time is dropped.
    constexpr std::string_view checkout =
        "2024-05-01T10:00:00.123Z ERROR /aws/lambda/checkout-service payment failed | order_id=1234";
    // Of three equal records the first is printed in full. The other two stand after the retry
    // line, so their note comes after it as well, and the order of events can still be read.
    EXPECT_EQ(only_text(harness.run(plugin, lines_text({checkout, "retry 1 of 3", checkout, checkout}))),
              "$CL|META|providers=cloud|sources=/aws/checkout|records=3\n"
              "!$CL|REC|t=2024-05-01 10:00:00|lvl=ERROR|src=/aws/checkout|msg=payment failed | order_id=1234\n"
              "retry 1 of 3\n(2 repeated record lines suppressed)\n");
    // Without other lines between them, six equal records leave one line and a note of 5, since
    // the printed one is not counted as a repeat.
    EXPECT_EQ(only_text(harness.run(plugin, repeated_lines(kBracketRecord, 6))),
              "$CL|META|providers=cloud|sources=|records=6\n"
              "!$CL|REC|t=2024-05-01 10:00:00,101|lvl=ERROR|msg=Upstream timeout\n"
              "(5 repeated record lines suppressed)\n");
}

TEST(CloudLogPlugin, CompressReadsMultiLineCsvExportsFirst) {
    const CloudLogPlugin plugin;
    PluginHarness harness;
    // One quoted CSV field stretches over four physical lines. Doubled quotes inside it stand for
    // a single quote, and the field closes only with the quote after bad input, so reading line by
    // line would tear the record apart.
    const std::string traceback = lines_text({
        R"(2024-05-01T10:00:00Z,ERROR,"Traceback (most recent call last):)",
        R"(  File ""app.py"", line 3, in <module>)",
        "    main()",
        "ValueError: bad input\"",
    });
    // The same traceback appears twice so that a repeat of a record of several lines is tested,
    // followed by a different record that has to survive.
    const std::string slice = "timestamp,level,message\n" + traceback + traceback +
                              "2024-05-01T10:00:02Z,INFO,recovered after the failure with the input\n";
    // The note for the second traceback says 4 because it counts physical lines, not records,
    // while the meta line counts records and says 3: two tracebacks and the recovery. The header
    // is accounted for as one table frame line.
    EXPECT_EQ(only_text(harness.run(plugin, slice)),
              "(1 table frame lines suppressed)\n$CL|META|providers=cloud|sources=|records=3\n"
              "!$CL|REC|t=2024-05-01 10:00:00|lvl=ERROR|msg=Traceback (most recent call last):\n"
              "  File \"app.py\", line 3, in <module>\n    main()\nValueError: bad input\n"
              "(4 repeated record lines suppressed)\n"
              "$CL|REC|t=2024-05-01 10:00:02|lvl=INFO|msg=recovered after the failure with the input\n");
}

// A line of the export that is no record is not the export's to leave out:
// the slice is read line by line.
TEST(CloudLogPlugin, AMultiLineCsvExportHoldsOnlyRecords) {
    // A shorter export of one record over three lines, enough to need the reader for fields with
    // line breaks.
    const std::string traceback = lines_text({
        R"(2024-05-01T10:00:00Z,ERROR,"Traceback (most recent call last):)",
        "    main()",
        "ValueError: bad input\"",
    });
    EXPECT_TRUE(cloud_log::read_multiline_csv_records("timestamp,level,message\n" + traceback).has_value());
    // The trailing sentence does not fit the header's columns, so the reader refuses the whole
    // text. Returning the records found so far would lose that line without a trace.
    EXPECT_FALSE(
        cloud_log::read_multiline_csv_records("timestamp,level,message\n" + traceback + "export finished: 1 row\n")
            .has_value());
}

// A table's header and border lines are counted where they stood, beside its
// record lines and on the access road alike.
TEST(CloudLogPlugin, CompressCountsATablesFrameWhereItStood) {
    const CloudLogPlugin plugin;
    PluginHarness harness;
    // The header and the border below it are neighbours and share a note of 2, while the closing
    // border stands alone after the last row and gets a note of 1. The three rows carry different
    // messages, so no repeat note mixes with these counts.
    const std::string table = lines_text({
        "| TimeGenerated | Level | Message |",
        "|----|----|----|",
        "| 2024-05-01T10:00:00Z | ERROR | disk full on /var/lib/data |",
        "| 2024-05-01T10:00:05Z | WARN | disk almost full on /var/lib/logs |",
        "| 2024-05-01T10:00:09Z | ERROR | disk full on /var/lib/data again |",
        "+----+----+----+",
    });
    const std::string compacted = cloud_log::compress_cloud_records(table);
    EXPECT_NE(compacted.find("(2 table frame lines suppressed)\n"), std::string::npos) << compacted;
    EXPECT_TRUE(compacted.ends_with("(1 table frame lines suppressed)\n")) << compacted;
    const std::string access = json_access_line("10:00:00", "10.0.0.1");
    // On the access road the frame note follows the grouped line. Two identical access lines count
    // as two hits from one address, with a window that starts and ends at the same time.
    EXPECT_EQ(only_text(harness.run(plugin, lines_text({"timestamp | message", access, access}))),
              "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:00..2024-05-01 10:00:00|source=-|GET /api/items|200 OK|"
              "hits=2|ips=10.0.0.1:2|level=INFO\n(1 table frame lines suppressed)\n");
}

TEST(CloudLogCollection, KeepsCommandsRecordsAndOtherLinesApart) {
    // Mixes the kinds of line the collector must tell apart. Headers and borders appear neither
    // among the other lines nor among the records, and the closing empty line is left out as well.
    // The command keeps its shell prompt, since it is stored as written.
    const cloud_log::CloudCollection c = cloud_log::collect_cloud_records(lines_text({
        "plain words",
        "| TimeGenerated | Message |",
        "|----|----|",
        "| 2024-05-01T10:00:00Z | disk full |",
        "| 2024-05-01T10:00:01Z | message queue full |",
        "$ aws logs tail g",
        "timestamp | message",
        "| time | msg |",
        "| 10:01 | upload to tencent bucket failed |",
        "",
    }));
    EXPECT_EQ(c.command_lines, (std::vector<std::string>{"$ aws logs tail g"}));
    EXPECT_EQ(c.other_lines, (std::vector<std::string>{"plain words"}));
    // Checked before the records are indexed; a header mistaken for a row, or a row for a header,
    // would already show here.
    ASSERT_EQ(c.records.size(), 3u);
    // The row itself names no provider. The hint comes from the TimeGenerated column of the header
    // above it and is carried over to the rows that follow.
    EXPECT_EQ(c.records[0].provider, "azure");
    EXPECT_EQ(c.records[0].time, "2024-05-01T10:00:00Z");
    // A data row that speaks of a message is a row like the others.
    EXPECT_EQ(c.records[1].message, "message queue full");
    // The row names a provider before it is read, so its own record takes it.
    EXPECT_EQ(c.records[2].provider, "tencent");
    EXPECT_TRUE(c.saw_tool_line);
}

TEST(CloudLogCollection, JsonLinesAreRecordsWhileEveryRecordBeforeIsAnAccessLine) {
    struct Case {
        std::string name;
        std::string text;
        std::size_t records;
        std::vector<std::string> other_lines;
    };
    const std::string access = json_access_line("10:00:00", "10.0.0.1");
    // Order decides what a JSON line becomes. The first record of a text, or one that follows
    // access records, may be JSON; once a plain text record has been collected, later JSON lines
    // go to the other lines, even one that is a valid access line. That is why the third case ends
    // with one record and two other lines.
    const Case cases[] = {
        {"a JSON record first", lines_text({kPinoInfoRecord, kInfoRecord}), 2, {}},
        {"after an access record", lines_text({access, kPinoInfoRecord}), 2, {}},
        {"after a record that is no access line",
         lines_text({kInfoRecord, kPinoInfoRecord, access}),
         1,
         {std::string(kPinoInfoRecord), access}},
    };
    for (const auto& c : cases) {
        const cloud_log::CloudCollection collection = cloud_log::collect_cloud_records(c.text);
        EXPECT_EQ(collection.records.size(), c.records) << c.name;
        EXPECT_EQ(collection.other_lines, c.other_lines) << c.name;
    }
}

// The check looks at how a line begins and saves the parsers from running on ordinary prose. It
// may let through lines that turn out to be no record, but a line it refuses is never parsed, so a
// new record format needs its opening admitted here first.
TEST(CloudLogCollection, OnlyLinesThatMayBeginARecordReachTheParsers) {
    struct Case {
        std::string_view t;
        bool under_csv_header;
        bool may_be_record;
    };
    // An opening brace, pipe, bracket or digit is enough. The escaped line spells 2024 in
    // Arabic-Indic digits, which take two bytes each, so a test for ASCII digits would miss it.
    // Below a CSV header a row may begin with a word, so plain words has to pass there.
    const Case cases[] = {
        {"{\"message\":\"m\"}", false, true},
        {"| a | b |", false, true},
        {"[ERROR] x", false, true},
        {"2024-05-01T10:00:00Z x", false, true},
        {"\u0662\u0660\u0662\u0664", false, true},
        {"plain words", false, false},
        {"plain words", true, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cloud_log::may_begin_cloud_record(c.t, c.under_csv_header), c.may_be_record) << c.t;
    }
}

TEST(CloudLogCollection, ProviderHintsApplyOnlyToGenericRecords) {
    struct Case {
        std::string provider;
        std::optional<std::string> hint;
        std::string expected;
    };
    // The name cloud stands for a provider not yet known, and only that is replaced. A record that
    // names aws keeps it even when the surrounding lines point to azure, and without a hint the
    // general name remains.
    const Case cases[] = {
        {"aws", "azure", "aws"},
        {"cloud", "azure", "azure"},
        {"cloud", std::nullopt, "cloud"},
    };
    for (const auto& c : cases) {
        cloud_log::CloudRecord record{c.provider, "", "m", std::nullopt, std::nullopt};
        cloud_log::apply_provider_hint(record, c.hint);
        EXPECT_EQ(record.provider, c.expected);
    }
}

TEST(CloudLogCollection, StrictAccessRecordsAreAllOrNothing) {
    const auto record = [](std::string message) {
        return cloud_log::CloudRecord{"aws", "", std::move(message), std::nullopt, std::nullopt};
    };
    // Holds the message in its decoded form, with bare quotes, because the function receives
    // finished records and does not read JSON.
    const std::string access = R"(INFO: 10.0.0.1:80 - "GET /a HTTP/1.1" 200 OK)";
    const std::vector<cloud_log::CloudRecord> all_access = {record(access), record(access), record(access)};
    // Stops the test before the next line would dereference an empty result.
    ASSERT_TRUE(cloud_log::collect_strict_access_records(all_access).has_value());
    EXPECT_EQ(cloud_log::collect_strict_access_records(all_access)->size(), 3u);
    // The plain record sits in the middle, so looking at the first and last record alone would not
    // be enough to reject the list.
    const std::vector<cloud_log::CloudRecord> middle_plain = {record(access), record("plain"), record(access)};
    EXPECT_EQ(cloud_log::collect_strict_access_records(middle_plain), std::nullopt);
    // No records means that none failed, so the result is an empty list and not an absent one. A
    // caller cannot take a present result as proof that there is something to group and has to
    // look at its size too.
    EXPECT_EQ(cloud_log::collect_strict_access_records({})->size(), 0u);
}

}  // namespace
}  // namespace zantibrel
