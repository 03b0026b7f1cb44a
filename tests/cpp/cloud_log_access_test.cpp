/*
 * Checks how cloud log records become access summaries: a record's message is parsed as a web
 * access line, parsed records are grouped, and a group is printed as one `$CL|` line. Expected
 * texts are compared whole in the grouping and meta line tables, so field order, separators and
 * line feeds are pinned along with the counts. The helpers build records in memory, which keeps
 * these tests apart from line collection and from the plugin class. The last two tests cover
 * functions that append to text already written and so must leave its beginning alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/cloud_log_plugin/access_lines.hpp"
#include "plugins/cloud_log_plugin/access_summary.hpp"

namespace zantibrel::cloud_log {
namespace {

// The fixed level ERROR differs on purpose from the INFO inside the messages: an expected INFO
// then shows that the access record takes its level from the message, not from the record around
// it.
CloudRecord record_with(std::string message, std::optional<std::string> source = std::nullopt,
                        std::string time = "2024-05-01T10:00:00.123Z") {
    return {"aws", std::move(time), std::move(message), std::move(source), std::string("ERROR")};
}

TEST(CloudAccessLines, ReadsUvicornAccessMessages) {
    struct Case {
        std::string message;
        std::optional<CloudAccessRecord> expected;
    };
    // Fills in what the parsed cases share. The time 2024-05-01T10:00:00.123Z loses its T,
    // fraction and Z and becomes 2024-05-01 10:00:00, while the source
    // /aws/lambda/payments-handler is compacted to /aws/payments.
    const auto access = [](std::string level, std::string ip, std::string method, std::string path, std::string status,
                           std::string reason) {
        return CloudAccessRecord{"aws",
                                 "2024-05-01 10:00:00",
                                 std::move(level),
                                 std::move(ip),
                                 std::move(method),
                                 std::move(path),
                                 std::move(status),
                                 std::move(reason),
                                 std::string("/aws/payments")};
    };
    // The address ends at the last colon, so ::1:8000 gives ::1. A line is refused as a whole when
    // one part does not fit: no reason after the status, a dash for the address, a method or level
    // in small letters, a blank inside the path, or a status of two digits.
    const Case cases[] = {
        {R"(INFO:   127.0.0.1:80 - "GET /health HTTP/1.1" 200 OK)",
         access("INFO", "127.0.0.1", "GET", "/health", "200", "OK")},
        {R"(  INFO: 127.0.0.1:80 - "GET /x HTTP/1.1" 404 Not   Found  )",
         access("INFO", "127.0.0.1", "GET", "/x", "404", "Not Found")},
        {R"(INFO: 127.0.0.1:80 - "GET /x HTTP/1.1" 200)", std::nullopt},
        {R"(INFO: ::1:8000 - "GET /x HTTP/2" 200 OK)", access("INFO", "::1", "GET", "/x", "200", "OK")},
        {R"(INFO: -:0 - "GET /x HTTP/1.1" 200 OK)", std::nullopt},
        {R"(INFO: 1.2.3.4:80 - "get /x HTTP/1.1" 200 OK)", std::nullopt},
        {R"(INFO: 1.2.3.4:80 - "GET /a b HTTP/1.1" 200 OK)", std::nullopt},
        {R"(INFO: 1.2.3.4:80 - "GET /x HTTP/1.1" 20 OK)", std::nullopt},
        {R"(info: 1.2.3.4:80 - "GET /x HTTP/1.1" 200 OK)", std::nullopt},
        {"plain message", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_access_record(record_with(c.message, "/aws/lambda/payments-handler")), c.expected) << c.message;
    }
}

TEST(CloudAccessLines, MissingSourceAndTimeStayMissing) {
    // An absent source must not turn into text such as a dash, and an empty time must pass through
    // the time rewriting unchanged. The dash appears later, when a summary line is printed.
    const auto access =
        parse_access_record(record_with(R"(INFO: 1.2.3.4:80 - "GET /x HTTP/1.1" 200 OK)", std::nullopt, ""));
    ASSERT_TRUE(access.has_value());
    EXPECT_EQ(access->source, std::nullopt);
    EXPECT_EQ(access->time, "");
}

TEST(CloudAccessLines, CompactsSpaces) {
    // U+3000 is a wide blank that takes three bytes in UTF-8, so trimming has to recognise more
    // than ASCII blanks. The inner run of blank, tab, blank shrinks to a single blank.
    EXPECT_EQ(compact_spaces("  Not \t Found\u3000 "), "Not Found");
    EXPECT_EQ(compact_spaces(" \n "), "");
}

// The defaults describe one ordinary successful request, so a case names just what sets it apart.
// Designated initializers must follow the order of declaration, so moving a field here can stop
// the tables below from compiling.
struct Hit {
    std::string time;
    std::string ip;
    std::string path = "/api/items";
    std::string status = "200";
    std::string reason = "OK";
    std::optional<std::string> source = std::nullopt;
    std::string method = "GET";
    std::string level = "INFO";
};

// Puts one fixed date before each time, which lets the text order of times match their clock
// order. The source goes in as given, without the compaction that parsing would apply.
CloudAccessRecord hit(const Hit& h) {
    return {"aws", "2024-05-01 " + h.time, h.level, h.ip, h.method, h.path, h.status, h.reason, h.source};
}

std::string summary_of(const std::vector<Hit>& hits) {
    std::vector<CloudAccessRecord> records;
    for (const Hit& h : hits) records.push_back(hit(h));
    std::string out;
    for (const AccessGroup& group : group_access_records(std::move(records))) {
        out += format_access_summary_line(group).value_or("<none>");
    }
    return out;
}

TEST(CloudAccessSummary, GroupsLikeRequestsIntoOneLineEach) {
    struct Case {
        std::string name;
        std::vector<Hit> hits;
        std::string expected;
    };
    const Case cases[] = {
        {"two addresses",
         {{.time = "10:00:00", .ip = "10.0.0.1"}, {.time = "10:00:05", .ip = "10.0.0.2"}},
         "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:00..2024-05-01 10:00:05|source=-|GET /api/items|200 OK|"
         "hits=2|ips=10.0.0.1:1,10.0.0.2:1|level=INFO\n"},
        {"one address twice, window in group order, first level",
         {{.time = "10:00:05", .ip = "10.0.0.1"}, {.time = "10:00:00", .ip = "10.0.0.1", .level = "ERROR"}},
         "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:05..2024-05-01 10:00:00|source=-|GET /api/items|200 OK|"
         "hits=2|ips=10.0.0.1:2|level=INFO\n"},
        {"reasons differ: two groups, equal times keep key order",
         {{.time = "10:00:00", .ip = "1", .reason = "Ok"}, {.time = "10:00:00", .ip = "1", .reason = "OK"}},
         "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:00..2024-05-01 10:00:00|source=-|GET /api/items|200 OK|"
         "hits=1|ips=1:1|level=INFO\n"
         "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:00..2024-05-01 10:00:00|source=-|GET /api/items|200 Ok|"
         "hits=1|ips=1:1|level=INFO\n"},
        {"groups ordered by first time",
         {{.time = "10:00:05", .ip = "1", .path = "/b"}, {.time = "10:00:00", .ip = "1", .path = "/a"}},
         "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:00..2024-05-01 10:00:00|source=-|GET /a|200 OK|"
         "hits=1|ips=1:1|level=INFO\n"
         "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:05..2024-05-01 10:00:05|source=-|GET /b|200 OK|"
         "hits=1|ips=1:1|level=INFO\n"},
        {"no source and source - share a group; addresses bytewise",
         {{.time = "10:00:00", .ip = "10.0.0.2"}, {.time = "10:00:01", .ip = "10.0.0.10", .source = "-"}},
         "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:00..2024-05-01 10:00:01|source=-|GET /api/items|200 OK|"
         "hits=2|ips=10.0.0.10:1,10.0.0.2:1|level=INFO\n"},
        {"empty reason keeps its blank",
         {{.time = "10:00:00", .ip = "1", .reason = ""}},
         "$CL|WEB_ACCESS|provider=aws|2024-05-01 10:00:00..2024-05-01 10:00:00|source=-|GET /api/items|200 |"
         "hits=1|ips=1:1|level=INFO\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(summary_of(c.hits), c.expected) << c.name;
}

TEST(CloudAccessSummary, MarksErrorStatusesAndHealthProbes) {
    struct Case {
        Hit hit;
        std::string_view head;  // mark and kind
    };
    // The error mark needs a plain number from 400 to 599: 399 and 600 lie just outside, and a
    // sign, an empty text or 70000 gives no mark. A health probe needs GET, the exact path /health
    // and the reason OK in either letter case. With status 503 the same probe is printed as an
    // ordinary access line with the mark, so a failing check stays visible.
    const Case cases[] = {
        {{.time = "t", .ip = "1", .status = "503"}, "!$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .status = "399"}, "$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .status = "400"}, "!$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .status = "599"}, "!$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .status = "600"}, "$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .status = "+500"}, "$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .status = "70000"}, "$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .status = "-500"}, "$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .status = ""}, "$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .path = "/health"}, "$CL|WEB_HEALTH|"},
        {{.time = "t", .ip = "1", .path = "/health", .reason = "ok"}, "$CL|WEB_HEALTH|"},
        {{.time = "t", .ip = "1", .path = "/health", .status = "503"}, "!$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .path = "/healthz"}, "$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .path = "/health", .method = "HEAD"}, "$CL|WEB_ACCESS|"},
        {{.time = "t", .ip = "1", .path = "/health", .reason = "OK!"}, "$CL|WEB_ACCESS|"},
    };
    for (const auto& c : cases) {
        const std::string line = format_access_summary_line({hit(c.hit)}).value_or("");
        EXPECT_TRUE(line.starts_with(c.head)) << line;
    }
    // An empty group has no first record to take the method, path or times from, so the result is
    // empty instead of a line with blank fields.
    EXPECT_EQ(format_access_summary_line({}), std::nullopt);
}

// Joins parsing and grouping: the two functions' names differ only in their last letter, and the
// sources must become equal during parsing for both requests to land in one group.
TEST(CloudAccessSummary, GroupsByCompactedSource) {
    const std::vector<CloudRecord> records = {
        record_with(R"(INFO: 1.1.1.1:80 - "GET /a HTTP/1.1" 200 OK)", "/aws/lambda/checkout-a"),
        record_with(R"(INFO: 1.1.1.2:80 - "GET /a HTTP/1.1" 200 OK)", "/aws/lambda/checkout-b"),
    };
    std::vector<CloudAccessRecord> access;
    for (const CloudRecord& r : records) access.push_back(*parse_access_record(r));
    const std::vector<AccessGroup> groups = group_access_records(std::move(access));
    // Stops the test on a wrong count, since the next check indexes the first group.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].size(), 2u);
}

TEST(CloudAccessSummary, MetaLineNamesProvidersAndTheSmallestSources) {
    const auto record = [](std::string provider, std::optional<std::string> source) {
        return CloudRecord{std::move(provider), "", "m", std::move(source), std::nullopt};
    };
    // Sets as_written, which marks a record that goes out in its own text; the meta line leaves
    // such a record out of its count, providers and sources.
    const auto written_whole = [](CloudRecord json_record) {
        json_record.as_written = R"({"message":"m"})";
        return json_record;
    };
    struct Case {
        std::vector<CloudRecord> records;
        std::string expected;
    };
    // A meta line needs at least two counted records, so one text record beside one written whole
    // yields nothing. Sources are compacted, made unique, sorted and cut to three: alpha, beta,
    // gamma, delta keeps alpha, beta, delta. A record without a source still counts, as in
    // records=3 with a single source listed.
    const Case cases[] = {
        {{record("aws", std::nullopt)}, ""},
        {{record("aws", std::nullopt), record("aws", std::nullopt)}, "$CL|META|providers=aws|sources=|records=2\n"},
        {{record("aws", "/aws/lambda/alpha"), record("aws", "/aws/lambda/beta"), record("aws", "/aws/lambda/gamma"),
          record("aws", "/aws/lambda/delta")},
         "$CL|META|providers=aws|sources=/aws/alpha,/aws/beta,/aws/delta|records=4\n"},
        {{record("gcp", "/x/y/same-a"), record("aws", "/x/z/same-a"), record("gcp", std::nullopt)},
         "$CL|META|providers=aws,gcp|sources=/x/same-a|records=3\n"},
        {{}, ""},
        // A record written back as it stands is no part of the sum.
        {{record("aws", std::nullopt), written_whole(record("gcp", "/g/h/i"))}, ""},
        {{record("aws", std::nullopt), written_whole(record("gcp", "/g/h/i")), record("aws", std::nullopt)},
         "$CL|META|providers=aws|sources=|records=2\n"},
    };
    for (const auto& c : cases) {
        // Text placed beforehand shows that the line is appended, and that a case without a line
        // leaves the output untouched.
        std::string out = "before\n";
        append_cloud_meta_line(out, c.records);
        EXPECT_EQ(out, "before\n" + c.expected);
    }
}

TEST(CloudAccessSummary, AppendsLinesWithLineFeeds) {
    std::string out;
    // The empty middle element still gets its line feed, giving a blank line, whereas an empty
    // list adds nothing at all.
    append_lines_with_newline(out, std::vector<std::string>{"a", "", "b"});
    EXPECT_EQ(out, "a\n\nb\n");
    append_lines_with_newline(out, std::vector<std::string>{});
    EXPECT_EQ(out, "a\n\nb\n");
}

}  // namespace
}  // namespace zantibrel::cloud_log
