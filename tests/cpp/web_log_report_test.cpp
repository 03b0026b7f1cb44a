/*
 * Checks the access report built from web log records: its one-line form, its block of counts, its
 * ranked lists, its error and slow lines, and the choice between the report and a rewrite of the
 * text. Most tests build records in memory, run them through the same chain of emitters into one
 * string, and pick out lines by their prefix. The expected strings are exact, so a change to field
 * order, rank order or a cut length shows up here.
 */
#include "plugins/web_log_plugin/access_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "plugins/web_log_plugin/web_log_plugin.hpp"
#include "web_log_test_lines.hpp"

namespace zantibrel::web_log {
namespace {

using testing::lines_with;

// The fixed fields give the records of a test one address, agent and time, so a test sets only the
// field it is about. The raw text is joined from the arguments, as in "GET /a 404". A record
// without a duration is untimed and yields no slow line.
AccessRecord record(std::string_view method, std::string_view path, std::string_view status,
                    std::optional<std::uint64_t> duration_ms = std::nullopt) {
    AccessRecord r;
    r.source = "WEB";
    r.time = "t";
    r.ip = "10.0.0.1";
    r.method = method;
    r.path = path;
    r.status = status;
    r.bytes = "100";
    r.referer = "-";
    r.ua = "curl/8.0";
    r.reason = status_reason(status);
    r.raw = std::string(method) + " " + std::string(path) + " " + std::string(status);
    r.duration_ms = duration_ms;
    return r;
}

// The one-line form gets the first try and, when it accepts the records, is the whole report.
// Otherwise the block, the anomaly lines and the slow lines follow in that order. Cases below
// expect the block at the very start of the string, so a refusal must leave nothing in `out`.
std::string report_of(const std::vector<AccessRecord>& records) {
    const AccessSummaryStats stats = collect_access_summary_stats(records, RecordRoutes(records));
    std::string out;
    if (try_emit_compact_health_summary(out, records, stats)) return out;
    emit_access_summary_block(out, records, stats);
    emit_access_anomaly_lines(out, stats.error_groups);
    emit_access_slow_lines(out, stats.slow);
    return out;
}

TEST(AccessReport, RecordRoutesGiveEachRecordItsPathsRouteAndCountDistinctRoutes) {
    // Paths that repeat, and distinct paths that share a route (a query, an
    // id), in any order.
    const std::vector<std::string_view> paths = {"/a?x=1", "/b",       "/a?x=1", "/users/42",
                                                 "/a?y=2", "/users/7", "/b",     "/"};
    std::vector<AccessRecord> records;
    for (const std::string_view path : paths) records.push_back(record("GET", path, "200"));
    const RecordRoutes routes(records);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // The routes worked out path by path are the yardstick: the table must give the same
        // answer at each record's index, repeated or not.
        expected.push_back(normalize_route(paths[i]));
        EXPECT_EQ(routes[i], expected.back()) << paths[i];
    }
    // Sorting first matters, as std::unique drops only neighbours that are equal.
    std::sort(expected.begin(), expected.end());
    const auto distinct = static_cast<std::size_t>(std::unique(expected.begin(), expected.end()) - expected.begin());
    // Two of the eight paths are repeats, which leaves six different ones. A count below six is
    // only possible if different paths share a route.
    EXPECT_LT(distinct, paths.size() - 2);  // the table does share routes across paths
    EXPECT_EQ(routes.distinct(), distinct);
}

// A redirect counts as healthy, and the query is dropped from the route, so both records add up to
// "GET /health:2".
TEST(AccessReport, OneHealthyRouteIsOneSummaryLineAndAnythingElseTheBlock) {
    const std::vector<AccessRecord> healthy = {record("GET", "/health", "200"), record("GET", "/health?x=1", "301")};
    EXPECT_EQ(report_of(healthy),
              "$W|SUMMARY|records=2|2xx=1|3xx=1|4xx=0|5xx=0|TOP_URL=GET /health:2|TOP_IP=10.0.0.1:2"
              "|TOP_UA=curl/8.0:2\n");

    struct Case {
        std::string_view why;
        std::vector<AccessRecord> records;
    };
    // Each case departs from the healthy pair in one respect only. The slow one shows that 1000 ms
    // already rules out the one-line form.
    const Case not_healthy[] = {
        {"two routes", {record("GET", "/a", "200"), record("GET", "/b", "200")}},
        {"an error", {record("GET", "/a", "200"), record("GET", "/a", "404")}},
        {"a slow request", {record("GET", "/a", "200"), record("GET", "/a", "200", 1000)}},
    };
    for (const Case& c : not_healthy) {
        const std::string out = report_of(c.records);
        // Both forms open with the record count, but only the block puts the window next, so this
        // prefix tells them apart.
        EXPECT_TRUE(out.starts_with("$W|SUMMARY|records=2|window=t..t|")) << c.why << "\n" << out;
        EXPECT_EQ(lines_with(out, "$W|TOP_URL|").size(), 1u) << c.why;
    }
}

TEST(AccessReport, SummaryBlockCountsBucketsSetsBytesAndReferers) {
    std::vector<AccessRecord> records = {record("GET", "/a/12345", "200"), record("POST", "/a/99999", "404"),
                                         record("GET", "/b", "-"), record("GET", "/b", "200")};
    const std::string_view bytes[] = {"512", "+8", "-", "1.5k"};
    // The total of 520 is 512 + 8: "+8" reads as a number, while "-" and "1.5k" add nothing.
    for (std::size_t i = 0; i < records.size(); ++i) records[i].bytes = bytes[i];
    // The window takes the times of the first and last records by position. Ordering them as text
    // would end it at "t", the time of the two in between.
    records[0].time = "first";
    records[3].time = "last";
    records[1].ip = "10.0.0.2";
    const std::string out = report_of(records);
    // The "-" status falls in none of the four classes and lands in other=1. In the status list it
    // ties with 404 at one record and comes first, as "-" sorts before the digits.
    EXPECT_EQ(lines_with(out, "$W|SUMMARY|"),
              std::vector<std::string>{"$W|SUMMARY|records=4|window=first..last|2xx=2|3xx=0|4xx=1|5xx=0|other=1"
                                       "|ips=2|urls=2|ua=1|bytes=520|st=200:2,-:1,404:1|m=GET:3,POST:1|src=WEB:4"});
    // Entries are keyed by method and route together, so the two routes counted as urls=2 make
    // three entries here.
    EXPECT_EQ(lines_with(out, "$W|TOP_URL|"),
              std::vector<std::string>{"$W|TOP_URL|GET /b:2,GET /a/:id:1,POST /a/:id:1"});
    // Every referer is "-": no referer list.
    EXPECT_EQ(lines_with(out, "$W|TOP_IP|"),
              std::vector<std::string>{"$W|TOP_IP|10.0.0.1:3,10.0.0.2:1|$W|TOP_UA|curl/8.0:4"});

    // One real referer is enough to add the list, and the three records with "-" are still left
    // out of it.
    records[2].referer = "https://example.com/";
    EXPECT_EQ(lines_with(report_of(records), "$W|TOP_IP|"),
              std::vector<std::string>{
                  "$W|TOP_IP|10.0.0.1:3,10.0.0.2:1|$W|TOP_UA|curl/8.0:4|$W|TOP_REF|https://example.com/:1"});
}

TEST(AccessReport, BytesAddOnlyWhenTheyReadAsAnUnsignedNumber) {
    // The last value is 2^64, one more than 64 bits hold, and it reads as 0 rather than wrapping.
    // A plus sign needs digits after it.
    const std::pair<std::string_view, std::uint64_t> cases[] = {
        {"512", 512}, {"+8", 8}, {"-", 0}, {"1.5k", 0}, {"", 0}, {"+", 0}, {"-5", 0}, {"18446744073709551616", 0},
    };
    for (const auto& [bytes, value] : cases) EXPECT_EQ(access_bytes_value(bytes), value) << bytes;
    // The total wraps at 2^64 rather than saturating.
    std::vector<AccessRecord> records = {record("GET", "/", "200"), record("GET", "/", "200")};
    // The largest 64-bit value plus 2 is 2^64 + 1, which leaves 1.
    records[0].bytes = "18446744073709551615";
    records[1].bytes = "2";
    EXPECT_EQ(collect_access_summary_stats(records, RecordRoutes(records)).total_bytes, 1u);
}

TEST(AccessReport, TopEntriesRankByCountThenKeyAndCutLongKeysOnACharacter) {
    ViewCounts counts = {{"b", 2}, {"a", 2}, {"c", 5}, {"d", 1}};
    // c leads with 5; a and b tie at 2 and follow by key; d falls past the limit of three.
    EXPECT_EQ(top_entries(counts, 3), "c:5,a:2,b:2");
    EXPECT_EQ(top_entries(ViewCounts{}, 3), "");

    const std::string ascii(90, 'x');
    // Of the 90 bytes 80 are kept, and the dots come on top of those 80.
    EXPECT_EQ(top_entries(ViewCounts{{ascii, 1}}, 1), std::string(80, 'x') + "...:1");
    // Byte 80 falls inside a three-byte character: the cut backs off to its start.
    const std::string wide = std::string(79, 'x') + "\u20AC\u20AC";
    EXPECT_EQ(top_entries(ViewCounts{{wide, 1}}, 1), std::string(79, 'x') + "...:1");
}

TEST(AccessReport, RankedCountsEqualCountsRankedOneByOne) {
    // Keys from a small alphabet, so that counts tie and keys share openings.
    std::mt19937 random(7);
    const std::vector<std::string> alphabet = {"", "1", "10.0.0.1", "10.0.0.10", "10.0.0.2", "9", "a", "ab"};
    for (int round = 0; round < 200; ++round) {
        // The seed is fixed and the modulo is taken by hand, so each run and each standard library
        // gives the same rounds. The length runs from 0 to 39, so an empty list can occur.
        std::vector<std::string_view> keys(random() % 40);
        for (std::string_view& key : keys) key = alphabet[random() % alphabet.size()];
        ViewCounts counts;
        for (const std::string_view key : keys) ++counts[key];
        // The yardstick counts in a map and sorts with the shared comparison. Comparing whole
        // lists also checks the order of ties.
        RankedCounts expected(counts.begin(), counts.end());
        std::sort(expected.begin(), expected.end(), count_ranks_before);
        EXPECT_EQ(ranked_counts(keys), expected) << "round " << round;
    }
    EXPECT_EQ(top_ranked_entries(ranked_counts({"b", "c", "a", "c", "b"}), 2), "b:2,c:2");
}

TEST(AccessReport, AnomalyLinesShowTheEightLargestGroupsWithApostrophesInTheSample) {
    std::vector<AccessRecord> records;
    // Nine groups: /g0 has nine records, ..., /g8 one.
    for (int g = 0; g < 9; ++g) {
        for (int n = 0; n < 9 - g; ++n) records.push_back(record("GET", "/g" + std::to_string(g), "500"));
    }
    // The group's line takes its reason and sample from this first record, not from the eight
    // after it. Outer and repeated spaces go and double quotes become apostrophes before the cut,
    // so the 36 bytes are counted on the tidied text.
    records.front().raw = "  GET   \"/g0\"  with   a long tail that is cut at thirty-six bytes";
    records.front().reason = "boom";
    const std::vector<std::string> anomalies = lines_with(report_of(records), "!$W|ANOMALY|");
    ASSERT_EQ(anomalies.size(), 8u);
    EXPECT_EQ(anomalies.front(),
              "!$W|ANOMALY|500 GET /g0|hits=9|ips=10.0.0.1:9|r=boom"
              "|sample=\"GET '/g0' with a long tail that is c...\"");
    // The eighth group is /g7 with 9 - 7 = 2 records; /g8 with its single record gets no line.
    EXPECT_TRUE(anomalies.back().starts_with("!$W|ANOMALY|500 GET /g7|hits=2|")) << anomalies.back();

    // Equal sizes rank by key.
    const std::vector<AccessRecord> ties = {record("GET", "/b", "404"), record("GET", "/a", "404")};
    const std::vector<std::string> tied = lines_with(report_of(ties), "!$W|ANOMALY|");
    ASSERT_EQ(tied.size(), 2u);
    EXPECT_TRUE(tied[0].starts_with("!$W|ANOMALY|404 GET /a|hits=1|")) << tied[0];
}

// The error records of the groups past the eighth are counted right after
// the groups' lines, where they stood in the report.
TEST(AccessReport, TheErrorRecordsOfGroupsPastTheEighthAreCounted) {
    // Nine groups hold 9 down to 1 records, and the ninth leaves out 1. Eleven hold 11 down to 1,
    // and the last three leave out 3 + 2 + 1 = 6. The note counts records, not groups.
    const std::pair<int, std::string_view> cases[] = {
        {8, ""},
        {9, "(1 further error record lines suppressed)\n"},
        {11, "(6 further error record lines suppressed)\n"},
    };
    for (const auto& [groups, note] : cases) {
        std::vector<AccessRecord> records;
        // Group g holds groups - g records, so the ones left out are the smallest.
        for (int g = 0; g < groups; ++g) {
            for (int n = 0; n < groups - g; ++n) records.push_back(record("GET", "/g" + std::to_string(g), "500"));
        }
        const std::string report = report_of(records);
        const std::string last_shown = lines_with(report, "!$W|ANOMALY|").back() + "\n";
        // The line comes back without its ending, so the newline is put back to find where the
        // next line starts.
        const std::size_t after = report.find(last_shown) + last_shown.size();
        EXPECT_EQ(report.substr(after, note.size()), note) << report;
        // For eight groups the note is empty and the comparison above matches any text; this check
        // is the one that proves no note was written.
        EXPECT_EQ(report.find("suppressed") != std::string::npos, !note.empty()) << report;
    }
}

TEST(AccessReport, SlowLinesShowTheFiveSlowestInInputOrderAmongEquals) {
    std::vector<AccessRecord> records = {record("GET", "/fast", "200", 999)};
    // Six of these reach 1000 ms and five are shown, so /s0 with exactly 1000 drops out. /s1 and
    // /s3 tie at 3000 and keep their input order.
    const std::uint64_t durations[] = {1000, 3000, 2000, 3000, 1500, 1200};
    for (std::size_t i = 0; i < std::size(durations); ++i) {
        records.push_back(record("GET", "/s" + std::to_string(i), "200", durations[i]));
    }
    // Index 2 is /s1, since /fast holds index 0. Its agent of 70 bytes is cut to 60 before the
    // dots.
    records[2].ua = std::string(70, 'u');
    const std::vector<std::string> slow = lines_with(report_of(records), "!$W|SLOW|");
    const std::vector<std::string> expected = {
        "!$W|SLOW|GET /s1|status=200|ms=3000|ip=10.0.0.1|ua=" + std::string(60, 'u') + "...",
        "!$W|SLOW|GET /s3|status=200|ms=3000|ip=10.0.0.1|ua=curl/8.0",
        "!$W|SLOW|GET /s2|status=200|ms=2000|ip=10.0.0.1|ua=curl/8.0",
        "!$W|SLOW|GET /s4|status=200|ms=1500|ip=10.0.0.1|ua=curl/8.0",
        "!$W|SLOW|GET /s5|status=200|ms=1200|ip=10.0.0.1|ua=curl/8.0",
    };
    EXPECT_EQ(slow, expected);
}

TEST(AccessReport, RecordCountIsReadAfterTheFirstRecordsKey) {
    // Only the first key counts, even when a later one also has a number. Without digits right
    // after it, or with a number too large for 64 bits, the result is 0.
    const std::pair<std::string_view, std::uint64_t> cases[] = {
        {"x records=12|records=3", 12},
        {"records=x12", 0},
        {"no count here", 0},
        {"records=99999999999999999999", 0},
        {"$W|SUMMARY|records=24|window", 24},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(aggregate_record_count(text), count) << text;
}

TEST(AccessReport, ReportWinsWhenShorterThanTheRewriteOrShorterThanTheTextForEightRecords) {
    const std::string text(200, 'x');
    const std::string rewrite(150, 'r');
    struct Case {
        std::optional<std::string> report;
        bool chosen;
    };
    // With 200 bytes of text and a rewrite of 150, the report of 110 bytes wins on length alone.
    // At 170 bytes it loses to the rewrite but beats the text, which is enough with eight records
    // and not with seven. At 200 bytes it only equals the text, so nine records do not help.
    const Case cases[] = {
        {std::nullopt, false},
        {std::string("records=1|") + std::string(100, 'y'), true},
        {std::string("records=8|") + std::string(160, 'y'), true},
        {std::string("records=7|") + std::string(160, 'y'), false},
        {std::string("records=9|") + std::string(190, 'y'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(access_report_chosen(text, c.report, rewrite.size()), c.chosen) << c.report.value_or("none");
    }
}

}  // namespace
}  // namespace zantibrel::web_log
