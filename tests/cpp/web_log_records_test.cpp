/*
 * Checks how access log lines of many formats become AccessRecord values, from the small field
 * helpers up to the whole cascade. Tables pair an input with its exact expected fields for
 * combined, common, uvicorn, Envoy, ALB, W3C, CSV and JSON lines; times, durations, headers and
 * splitting have tables of their own. Where two ways of reading exist, as with the common log
 * readers and their patterns, the in-place JSON reader and the tree, or the cascade with and
 * without a known reading, both run on the same lines and must agree. Records borrow from their
 * line, so an input has to outlive its record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_document.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/csv_line.hpp"
#include "plugins/web_log_plugin/common_log_line.hpp"
#include "plugins/web_log_plugin/parser.hpp"
#include "plugins/web_log_plugin/parser_dialects.hpp"
#include "plugins/web_log_plugin/parser_json.hpp"
#include "plugins/web_log_plugin/parser_w3c_csv.hpp"
#include "random_text.hpp"

namespace zantibrel::web_log {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not search an anonymous
// namespace, so both overloads stand in the types' own namespace ahead of the anonymous one below.
void PrintTo(const RecordText& text, std::ostream* os) { *os << '"' << text.view() << '"'; }

// Prints a record field by field, so a failed comparison shows which differs.
void PrintTo(const AccessRecord& r, std::ostream* os) {
    *os << "{source=" << r.source.view() << " time=" << r.time.view() << " ip=" << r.ip.view()
        << " method=" << r.method.view() << " path=" << r.path.view() << " status=" << r.status.view()
        << " bytes=" << r.bytes.view() << " referer=" << r.referer.view() << " ua=" << r.ua.view()
        << " reason=" << r.reason.view() << " raw=[" << r.raw.view()
        << "] duration_ms=" << (r.duration_ms ? std::to_string(*r.duration_ms) : "none") << "}";
}

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
// A typed empty duration, so a row can state that none was read; 0 is a different result, given
// for example for a negative time.
const std::optional<std::uint64_t> kNone;

// Carries two timings after the agent. The tables below expect 4 ms from it, since 0.004 comes
// first and is the one that counts.
const std::string kCombined =
    R"(127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] "GET /a.gif HTTP/1.0" 200 2326 "-" "curl/8.0" 0.004 0.003)";
const std::string kCommon = R"(127.0.0.1 - frank [10/Oct/2000:13:55:36 +0000] "POST /form HTTP/1.1" 404 -)";
const std::string kUvicorn = R"(INFO:     10.0.0.1:51234 - "GET /health HTTP/1.1" 200 OK)";
// Of the numbers after the UF flag, the record takes 91 as its bytes and 15 as its duration,
// already in milliseconds. The client address is the first quoted text after the request.
const std::string kEnvoy =
    R"([2024-01-15T10:30:45.123Z] "GET http://svc:8080/api?x=1 HTTP/1.1" 503 UF 0 91 15 - "10.1.1.1" "Go-http-client/1.1" "id" "svc")";
// The record's duration comes from the second of the three times, here -1, and its bytes from 366,
// the later of the two sizes. The dash after 502 leaves 502 as the status.
const std::string kAlb =
    R"(h2 2024-01-15T10:30:45.123456Z app/lb/50dc 192.0.2.1:4567 10.0.0.5:80 0.001 -1 0.000 502 - 34 366 "GET https://example.com:443/p?q=1 HTTP/2.0" "Mozilla/5.0" ECDHE TLSv1.2)";

std::optional<JsonNode> json(std::string_view text) { return parse_json_document(text); }

TEST(WebLogRecords, DialectLinesFillTheRecordFields) {
    // One message as the parser gets it, with the time of an enclosing format if there is one. No
    // expected record means that the message must be refused.
    struct Case {
        std::string message;
        std::optional<std::string_view> time;
        std::optional<AccessRecord> expected;
    };
    // Expected records are filled by position, in the order PrintTo writes them. SRC and RAW are
    // the source and raw text handed to the parser: RAW comes back in every record, while Envoy
    // and ALB lines put their own name in place of SRC. A uvicorn line has no time or agent, so
    // the time is the wrapper's or a dash and the agent slot takes the level, INFO. The second
    // Envoy line has a dash for its duration and therefore gets none.
    const Case cases[] = {
        {kCombined, std::nullopt,
         AccessRecord{"SRC", "10/Oct/2000:13:55:36 -0700", "127.0.0.1", "GET", "/a.gif", "200", "2326", "-", "curl/8.0",
                      "OK", "RAW", 4}},
        {R"(127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] "GET /a.gif HTTP/1.0" 200 2326 "-" "curl/8.0")", std::nullopt,
         AccessRecord{"SRC", "10/Oct/2000:13:55:36 -0700", "127.0.0.1", "GET", "/a.gif", "200", "2326", "-", "curl/8.0",
                      "OK", "RAW", kNone}},
        {kCommon, std::nullopt,
         AccessRecord{"SRC", "10/Oct/2000:13:55:36", "127.0.0.1", "POST", "/form", "404", "-", "-", "-", "Not Found",
                      "RAW", kNone}},
        {kCommon + " 0.25", std::nullopt,
         AccessRecord{"SRC", "10/Oct/2000:13:55:36", "127.0.0.1", "POST", "/form", "404", "-", "-", "-", "Not Found",
                      "RAW", 250}},
        {kUvicorn, std::nullopt,
         AccessRecord{"SRC", "-", "10.0.0.1", "GET", "/health", "200", "-", "-", "INFO", "OK", "RAW", kNone}},
        {R"(INFO: 10.0.0.1:1 - "GET /x HTTP/1.1" 404   Not    Found )", std::string_view("2024-01-15T10:30:45Z"),
         AccessRecord{"SRC", "2024-01-15 10:30:45", "10.0.0.1", "GET", "/x", "404", "-", "-", "INFO", "Not Found",
                      "RAW", kNone}},
        {kEnvoy, std::nullopt,
         AccessRecord{"Envoy", "2024-01-15 10:30:45", "10.1.1.1", "GET", "/api?x=1", "503", "91", "-",
                      "Go-http-client/1.1", "UF", "RAW", 15}},
        {R"([2024-01-15T10:30:45Z] "GET /a HTTP/1.1" 200 - 0 5 - - "-" "ua")", std::nullopt,
         AccessRecord{"Envoy", "2024-01-15 10:30:45", "-", "GET", "/a", "200", "5", "-", "ua", "-", "RAW", kNone}},
        {kAlb, std::nullopt,
         AccessRecord{"ALB:h2", "2024-01-15 10:30:45", "192.0.2.1", "GET", "/p?q=1", "502", "366", "-", "Mozilla/5.0",
                      "Bad Gateway", "RAW", 0}},
        // The wrapper's time wins over the line's in every dialect.
        {kCombined, std::string_view("2024-01-15T10:30:45.123Z"),
         AccessRecord{"SRC", "2024-01-15 10:30:45", "127.0.0.1", "GET", "/a.gif", "200", "2326", "-", "curl/8.0", "OK",
                      "RAW", 4}},
        {kEnvoy, std::string_view("1700000000"),
         AccessRecord{"Envoy", "1700000000", "10.1.1.1", "GET", "/api?x=1", "503", "91", "-", "Go-http-client/1.1",
                      "UF", "RAW", 15}},
        {"  " + kCommon + "  ", std::nullopt,
         AccessRecord{"SRC", "10/Oct/2000:13:55:36", "127.0.0.1", "POST", "/form", "404", "-", "-", "-", "Not Found",
                      "RAW", kNone}},
        {R"(127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] "get /a HTTP/1.0" 200 1)", std::nullopt, std::nullopt},
        {R"(127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] GET /a HTTP/1.0 200 1)", std::nullopt, std::nullopt},
        {"plain text without quotes", std::nullopt, std::nullopt},
        // Capitals that open no level: no uvicorn line.
        {R"(File "/srv/app/auth/utils.py", line 213, in connect)", std::nullopt, std::nullopt},
        {R"(INFO : 10.0.0.1:1 - "GET /x HTTP/1.1" 200 OK)", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_access_message(c.message, "SRC", c.time, "RAW"), c.expected) << c.message;
    }
}

TEST(WebLogRecords, PatternsTellAnAbsentGroupFromAnEmptyOne) {
    const NamedPattern& combined = access_patterns().combined();
    const std::string line = R"(1.2.3.4 - - [t] "GET / HTTP/1.1" 200 1 "-" "ua")";
    const auto bare = combined.match(line);
    ASSERT_TRUE(bare);
    // A line that ends at the agent leaves the tail group unset, while one more space after it
    // sets the group to an empty text. A matcher that returned an empty text for both would lose
    // that difference.
    EXPECT_EQ(bare->group("tail"), std::nullopt);
    const auto blank_tail = combined.match(line + " ");
    ASSERT_TRUE(blank_tail);
    EXPECT_EQ(blank_tail->group("tail"), std::string_view(""));

    // The level has to be lower case and the message needs a starred number before it; lacking
    // either, the line is no error line. The captured message begins after that number and keeps
    // its own bar.
    const std::pair<std::string_view, std::optional<std::string_view>> errors[] = {
        {"2024/01/15 10:30:45 [error] 123#0: *5 open() failed | retry", "open() failed | retry"},
        {"2024/01/15 10:30:45 [ERROR] 123#0: *5 open() failed", std::nullopt},
        {"2024/01/15 10:30:45 [warn] 123#0: no request id", std::nullopt},
    };
    for (const auto& [text, message] : errors) {
        const auto match = access_patterns().nginx_error().match(text);
        EXPECT_EQ(match ? match->group("msg") : std::nullopt, message) << text;
        // All three patterns must accept the same lines; otherwise a line could count as an error
        // in one place and as plain text in another.
        EXPECT_EQ(nginx_error_pattern().find(text).has_value(), message.has_value()) << text;
        EXPECT_EQ(nginx_error_opening_pattern().find(text).has_value(), message.has_value()) << text;
    }
}

// Puts the captures in one fixed order so that two readings compare, and print, as lists. A
// refused line stays nullopt instead of becoming a list of empty captures, which keeps a refusal
// apart from a line with empty fields.
std::optional<std::vector<Capture>> as_list(const std::optional<CommonLogFields>& f) {
    if (!f) return std::nullopt;
    return std::vector<Capture>{f->ip, f->time, f->method, f->path, f->status, f->bytes, f->referer, f->ua, f->tail};
}

TEST(WebLogRecords, CommonLogLinesReadAsTheirPatternsReadThem) {
    const std::string head = R"(10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] )";
    // The lines vary the form in small ways: statuses of two and four digits, sizes of -5 and 12a,
    // tabs and vertical tabs as separators, empty quotes, a quote inside the path, a line feed
    // inside the time or the tail. No expected fields are written down, because the pattern's own
    // reading is the reference.
    const std::string lines[] = {
        head + R"("GET /a HTTP/1.1" 200 12 "-" "ua")",
        head + R"("GET /a HTTP/1.1" 200 12 "-" "ua" 0.004 0.003)",
        head + R"("GET /a HTTP/1.1" 200 12 "-" "ua" )",
        head + R"("GET /a HTTP/1.1" 200 12 "-" "ua" x)" + "\n" + "y",
        head + R"("GET /a HTTP/1.1" 200 12 "-" "ua")" + "\n",
        head + R"("GET /a HTTP/1.1" 200 12 "-" "ua"x)",
        head + R"("GET /a HTTP/1.1" 200 - "" "")",
        head + R"("GET /a HTTP/1.1" 200 -5 "-" "ua")",
        head + R"("GET /a HTTP/1.1" 200 12a "-" "ua")",
        head + R"("GET /a HTTP/1.1" 2000 12 "-" "ua")",
        head + R"("GET /a HTTP/1.1" 20 12 "-" "ua")",
        head + R"("GET /a  " 200 12)",
        head + R"("GET /a " 200 12)",
        head + R"("GET /a"b HTTP/1.1" 200 12)",
        head + R"("get /a HTTP/1.1" 200 12)",
        head + R"("GET /a HTTP/1.1" 200 12 "-")",
        head + R"("GET /a HTTP/1.1" 200 12)",
        head + R"("GET /a HTTP/1.1" 200 12 rt=0.1)",
        head + R"("GET /a HTTP/1.1"	200	12	"r"	"u")",
        head + "\"GET /a HTTP/1.1\"\v200\f12\r\"r\" \"u\"",
        R"(::1 ident [user] [t] "GET / HTTP/1.1" 200 1)",
        R"(10.0.0.1 - - [multi)"
        "\n"
        R"(line] "GET / HTTP/1.1" 200 1)",
        R"(10.0.0.1 - - [] "GET / HTTP/1.1" 200 1)",
        R"(10.0.0.x - - [t] "GET / HTTP/1.1" 200 1)",
        R"(10.0.0.1  -  -  [t]  "GET  /  HTTP/1.1"  200  1)",
        R"( 10.0.0.1 - - [t] "GET / HTTP/1.1" 200 1)",
        R"(10.0.0.1 - - [t] "GET / HTTP/1.1" 200 1 "-" "ua" "more" "quotes")",
        "",
    };
    const AccessPatterns& patterns = access_patterns();
    for (const std::string& line : lines) {
        // Agreement covers refusals too: both sides must give nullopt for a line the pattern does
        // not match. The common reader gets the same lines, so combined lines are also tried
        // against the common form.
        EXPECT_EQ(as_list(read_combined_line(line)),
                  as_list(capture_common_log_fields(patterns.combined(), line, true)))
            << line;
        EXPECT_EQ(as_list(read_common_line(line)), as_list(capture_common_log_fields(patterns.common(), line, false)))
            << line;
    }
    // A line with a byte beyond ASCII is read by the pattern, Unicode spaces included.
    const auto wide =
        read_combined_line("10.0.0.1\u00a0- - [t] \"GET /\u00e9 HTTP/1.1\" 200 1 \"-\" \"\u00fc\"\u3000x");
    // A match is possible only if U+00A0 after the address and U+3000 before the tail count as
    // white space. Both take more than one byte in UTF-8, and the tail must come out as x with no
    // byte of the separator left on it.
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->path, "/\u00e9");
    EXPECT_EQ(wide->ua, "\u00fc");
    EXPECT_EQ(wide->tail, std::string_view("x"));
}

TEST(WebLogRecords, AlbFallsBackToTheRequestTimeOnlyWhenTheTargetTimeDoesNotRead) {
    // The pattern admits only numbers, so the target time always reads;
    // "-1" gives 0 and the request time is not consulted.
    const auto record = parse_access_message(kAlb, "SRC", std::nullopt, "RAW");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->duration_ms, 0u);
    std::string served = kAlb;
    // The new target time of 0.0125 s is 12.5 ms, which rounds up to 13. Searching with the spaces
    // on both sides hits the whole field, and the length 4 covers exactly the text searched for.
    served.replace(served.find(" -1 "), 4, " 0.0125 ");
    // With a status of its own behind the 502, the target decides: the record reports 200 and OK.
    // With a dash in that place, as in the unchanged line, 502 is kept.
    served.replace(served.find(" 502 - "), 7, " 502 200 ");
    const auto second = parse_access_message(served, "SRC", std::nullopt, "RAW");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->duration_ms, 13u);
    EXPECT_EQ(second->status, "200");
    EXPECT_EQ(second->reason, "OK");
}

TEST(WebLogRecords, CompactTimeShortensIsoStampsAndDropsZoneSuffixes) {
    // An ISO stamp loses its T, its fraction and a final Z. Offsets are treated by sign: +08:00
    // and +0800 are cut off, -07:00 and -0700 stay. A T with no clock time behind it is left
    // alone, and so is a number of digits only. In the joining case, cutting a space, a plus and
    // four zeros out of the last piece leaves x +0000, which is not searched again.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2024-01-15T10:30:45.123Z", "2024-01-15 10:30:45"},
        {"2024-01-15T10:30:45+08:00", "2024-01-15 10:30:45"},
        {"2024-01-15T10:30:45-07:00", "2024-01-15 10:30:45-07:00"},
        {" \"\"2024-01-15T10:30:45Z\" ", "2024-01-15 10:30:45"},
        {"2024-01-15T", "2024-01-15T"},
        {"2024-01-15TZ", "2024-01-15TZ"},
        {"1700000000000", "1700000000000"},
        {"15/Jan/2024:10:30:45 +0000", "15/Jan/2024:10:30:45"},
        {"15/Jan/2024:10:30:45 +0800", "15/Jan/2024:10:30:45"},
        {"15/Jan/2024:10:30:45 -0700", "15/Jan/2024:10:30:45 -0700"},
        {"2024-01-15 10:30:45 UTC", "2024-01-15 10:30:45"},
        {"Thu 2024-01-15 10:30:45 UTC", "Thu 2024-01-15 10:30:45"},
        // A final zone after another goes, and so does the other.
        {"15/Jan/2024:10:30:45 UTC +0000", "15/Jan/2024:10:30:45"},
        {"15/Jan/2024:10:30:45 +0800 +0000", "15/Jan/2024:10:30:45"},
        // Dropping a zone may join pieces that read as one behind the search.
        {"x +00 +000000", "x +0000"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        // Both lifetime settings must give the same text, so each row runs once with either.
        for (const FieldLifetime lifetime : {FieldLifetime::temporary, FieldLifetime::lasting}) {
            EXPECT_EQ(compact_time(text, lifetime), expected) << text;
        }
    }
}

TEST(WebLogRecords, CompactStreamKeepsTwoPartsAndEightBytesOfTheLast) {
    // Parts are split at slashes: the first two stay, the middle ones go, and the last is cut to
    // eight bytes. In the first stream 15 disappears and [$LATEST]worker-a becomes [$LATEST, which
    // is eight bytes long. Names of at most two parts are unchanged, and so is a//b, whose empty
    // second part is one of the two kept.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2024/01/15/[$LATEST]worker-a", "2024/01/[$LATEST"},
        {"a/b", "a/b"},
        {"group", "group"},
        {"a//b", "a//b"},
        {"a/b/c/12345678", "a/b/12345678"},
        // The ninth byte continues a character: the whole last part stays.
        {"a/b/1234567\u00e9x", "a/b/1234567\u00e9x"},
        {"a/b/12345678\u00e9", "a/b/12345678"},
    };
    for (const auto& [stream, expected] : cases) EXPECT_EQ(compact_stream(stream), expected) << stream;
}

TEST(WebLogRecords, DurationsAreSecondsRoundedAndSaturated) {
    // Results are whole milliseconds with halves rounded up: 0.0005 s gives 1 and 0.0004 s gives
    // 0. Numbers out of range are clamped instead of refused, so negative values and NaN give 0
    // and anything past 64 bits gives kMax. The case 18446744073709551.616 s is exactly 2 to the
    // 64th ms, one more than kMax. Exponents too large for a double still resolve by direction, to
    // kMax or 0.
    const std::pair<std::string_view, std::optional<std::uint64_t>> cases[] = {
        {"0.25", 250},
        {"0.25s", 250},
        {"3", 3000},
        {"0.0005", 1},
        {"0.0004", 0},
        {"-0.0005", 0},
        {"\"1.5\"", 1500},
        {" 2s ", 2000},
        {"1e3", 1000000},
        {"+1.5", 1500},
        {".5", 500},
        {"inf", kMax},
        {"Infinity", kMax},
        {"-inf", 0},
        {"nan", 0},
        {"NaN", 0},
        {"-1", 0},
        {"1e400", kMax},
        {"-1e400", 0},
        {"1e-400", 0},
        {"1000e-400", 0},
        {"0.00001e400", kMax},
        {"1e99999999999999999999", kMax},
        {"1e-99999999999999999999", 0},
        {"18446744073709551.616", kMax},
        {"", kNone},
        {"-", kNone},
        {"s", kNone},
        {"abc", kNone},
        // Written with a part of a second as its unit.
        {"12ms", 12},
        {"250ms", 250},
        {"30001ms", 30001},
        {"1500us", 2},
        {"1500\u00b5s", 2},
        {"800ns", 0},
        {"ms", kNone},
        {"12 ms", kNone},
        {"1,5", kNone},
        {"+-1", kNone},
        {"nan(1)", kNone},
        {"0x10", kNone},
    };
    // Text that is no number gives no value, as do a lone unit, a space between number and unit,
    // and hexadecimal. This keeps an unreadable duration apart from one that was read as 0.
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_duration_ms(text), expected) << text;
}

TEST(WebLogRecords, FirstDurationTokenTakesTheFirstWordThatReads) {
    // Words are tried from left to right and the first that reads as a duration wins. Unlike
    // parse_duration_ms, which turns 3 into 3000, this refuses a bare whole number: 250033 is
    // passed over in favour of 0.25, giving 250. A unit lifts that refusal, so 2s is 2000; quotes
    // do not.
    const std::pair<std::string_view, std::optional<std::uint64_t>> cases[] = {
        {"0.004 0.003", 4},
        {"rt=0.004", kNone},
        {"200 0.004", 4},
        {"  upstream\t0.5s ", 500},
        {"", kNone},
        // Whole numbers of no stated unit (Apache's %D microseconds, %T seconds) are no duration.
        {"1534", kNone},
        {"250033 0.25", 250},
        {"\"2\"", kNone},
        {"2s", 2000},
        // What Traefik writes after the combined fields: its request count, router, server and duration.
        {"1 \"api@docker\" \"http://172.18.0.5:8080\" 30001ms", 30001},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(first_duration_token(text), expected) << text;
}

TEST(WebLogRecords, HeadersNeedTheirKeyNames) {
    using Names = std::optional<FieldNames>;
    // The marker is matched with its capital F, though leading blanks and a missing space after
    // the colon are accepted, and the names come back in lower case. A header without cs-method
    // and sc-status is refused.
    const std::pair<std::string_view, Names> w3c_cases[] = {
        {"#Fields: date time cs-method cs-uri-stem sc-status",
         FieldNames{"date", "time", "cs-method", "cs-uri-stem", "sc-status"}},
        {"#Fields: date time c-ip cs-uri-stem", std::nullopt},
        {"  #Fields: CS-Method SC-Status", FieldNames{"cs-method", "sc-status"}},
        {"#fields: cs-method sc-status", std::nullopt},
        {"#Fields:cs-method\tsc-status", FieldNames{"cs-method", "sc-status"}},
    };
    for (const auto& [line, expected] : w3c_cases) EXPECT_EQ(w3c_header(line), expected) << line;
    // A row counts as a header when one of several names holds message, or when a status column
    // comes with a method or request column. A single column is refused, and so is text opening
    // with a bracket or brace, even with the word message in it. Names are tested by containment,
    // so a row with the field error message passes.
    const std::pair<std::string_view, Names> csv_cases[] = {
        {"time,level,message", FieldNames{"time", "level", "message"}},
        {"ts,method,path,code", std::nullopt},
        {"Status,Request", FieldNames{"status", "request"}},
        {" Time , HTTP_Status , Method ", FieldNames{"time", "http_status", "method"}},
        {"a", std::nullopt},
        {"[1,2,3]", std::nullopt},
        {" {\"message\":1,\"b\":2}", std::nullopt},
        {"2024-01-15,error message,500", FieldNames{"2024-01-15", "error message", "500"}},
        // Quotes come off the names, so a name may hold a word the line
        // does not hold as written.
        {"t,mes\"sa\"ge", FieldNames{"t", "message"}},
        {"\"sta\"tus,re\"quest\"", FieldNames{"status", "request"}},
        {"message", std::nullopt},
        {"status,\"a,method\"", FieldNames{"status", "a,method"}},
        {"status,method", FieldNames{"status", "method"}},
        {"status,path", std::nullopt},
    };
    for (const auto& [line, expected] : csv_cases) EXPECT_EQ(csv_header(line), expected) << line;
}

TEST(WebLogRecords, SplittersFollowTheirQuoteRules) {
    using Fields = std::vector<std::string>;
    // In the first line the blanks outside the quotes go, the comma inside them stays, a doubled
    // quote gives one quote, and the final comma opens an empty last field. Quotes may start in
    // mid-field, and an unclosed one runs to the end of the line instead of failing.
    const std::pair<std::string_view, Fields> csv_cases[] = {
        {R"(a, "b,c" ,"d""e",)", Fields{"a", "b,c", "d\"e", ""}},
        {"", Fields{""}},
        {R"(x"y,z"w)", Fields{"xy,zw"}},
        {R"("open,to the end)", Fields{"open,to the end"}},
        {" a , b ", Fields{"a", "b"}},
    };
    for (const auto& [line, expected] : csv_cases) EXPECT_EQ(split_csv_line(line), expected) << line;
    // W3C fields part at runs of white space, tabs and U+3000 included, so blanks make no empty
    // field. For an empty line this means no field, where the CSV splitter gives one.
    EXPECT_EQ(split_w3c_line(" a\t b\u3000c "), (Fields{"a", "b", "c"}));
    EXPECT_EQ(split_w3c_line(""), Fields{});
}

TEST(WebLogRecords, ValuesAreFoundByAliasInOrder) {
    const std::vector<std::string> fields{"f0", "f1", "f2"};
    struct Case {
        FieldNames header;
        std::vector<std::string_view> aliases;
        std::optional<std::string> csv, w3c;
    };
    // Both lookups go by alias before column: with aliases c, b, a and columns a, b the answer is
    // f1, from b. The CSV lookup also accepts a name that merely contains the alias, as
    // http_status does for status, but an exact name beats an earlier containing one, so status
    // wins over status_code. When the matching column lies past the last field, the search ends
    // with nothing: status at index 3 of three fields does not fall back to b.
    const Case cases[] = {
        {{"ts", "http_status"}, {"status", "response_status"}, "f1", std::nullopt},
        {{"status_code", "status"}, {"status"}, "f1", "f1"},
        {{"a", "b"}, {"c", "b", "a"}, "f1", "f1"},
        {{"response_status", "status_x"}, {"status", "response_status"}, "f0", "f0"},
        {{"a", "b", "c", "status"}, {"status", "b"}, std::nullopt, std::nullopt},
        {{"a"}, {"z"}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage(c.aliases.begin(), c.aliases.end());
        // The lookups take a braced alias list, whose length is fixed when compiled, so each size
        // needs its own call. A case must therefore hold one to three aliases; further ones would
        // be ignored.
        const auto run = [&](auto lookup) {
            switch (storage.size()) {
                case 1:
                    return lookup(c.header, fields, {storage[0]});
                case 2:
                    return lookup(c.header, fields, {storage[0], storage[1]});
                default:
                    return lookup(c.header, fields, {storage[0], storage[1], storage[2]});
            }
        };
        EXPECT_EQ(run(csv_value), c.csv) << c.header.front();
        EXPECT_EQ(run(w3c_value), c.w3c) << c.header.front();
    }
}

TEST(WebLogRecords, CompactW3cTextUndoesUpperCaseEscapesAndPluses) {
    // Escapes are decoded when their hex digits are capitals, so %2F becomes a slash and %2f
    // stays. A plus becomes a space, but %2B stays escaped: turned into a plus, it could be
    // mistaken for one that stood for a space.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Mozilla/5.0+(Windows+NT+10.0)", "Mozilla/5.0 (Windows NT 10.0)"},
        {"%2Fa%3Fb%3Dc", "/a?b=c"},
        {"%2f", "%2f"},
        {"%2B", "%2B"},
        {"http%3A%2F%2Fx%20y", "http://x y"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(compact_w3c_text(text), expected) << text;
}

TEST(WebLogRecords, W3cRecordsTakeTheirFlavourFromTheHeader) {
    // The four headers differ in two marker columns: s-sitename makes a record IIS_W3C,
    // x-edge-location makes it CloudFront and wins when both are present, and with neither it is
    // plain W3C.
    const std::string plain = "#Fields: date time cs-method cs-uri-stem cs-uri-query sc-status time-taken";
    const std::string iis = "#Fields: date time s-sitename cs-method cs-uri-stem cs-uri-query sc-status time-taken";
    const std::string edge =
        "#Fields: date time x-edge-location cs-method cs-uri-stem cs-uri-query sc-status time-taken";
    const std::string both =
        "#Fields: date time s-sitename x-edge-location cs-method cs-uri-stem cs-uri-query sc-status time-taken";
    struct Case {
        std::string header, line;
        std::optional<AccessRecord> expected;
    };
    const std::string line = "2024-01-15 10:30:45 GET /a q=1 200 0.25";
    // The flavour decides the unit of time-taken. Under the IIS header 250 is milliseconds and
    // 0.25 gives no duration; under the others 0.25 is seconds and gives 250. A query of q=1 is
    // joined to the path with a question mark, while a dash adds nothing. A surplus field at the
    // end is tolerated, but a missing one refuses the line. A full URL loses its scheme and host
    // and keeps its %20, though referer and agent are decoded.
    const Case cases[] = {
        {plain, line,
         AccessRecord{"W3C", "2024-01-15 10:30:45", "-", "GET", "/a?q=1", "200", "-", "-", "-", "OK", line, 250}},
        {plain, "2024-01-15 10:30:45 GET /a - 200 0.25",
         AccessRecord{"W3C", "2024-01-15 10:30:45", "-", "GET", "/a", "200", "-", "-", "-", "OK",
                      "2024-01-15 10:30:45 GET /a - 200 0.25", 250}},
        {iis, "2024-01-15 10:30:45 W3SVC1 GET /a - 200 250",
         AccessRecord{"IIS_W3C", "2024-01-15 10:30:45", "-", "GET", "/a", "200", "-", "-", "-", "OK",
                      "2024-01-15 10:30:45 W3SVC1 GET /a - 200 250", 250}},
        {iis, "2024-01-15 10:30:45 W3SVC1 GET /a - 200 0.25",
         AccessRecord{"IIS_W3C", "2024-01-15 10:30:45", "-", "GET", "/a", "200", "-", "-", "-", "OK",
                      "2024-01-15 10:30:45 W3SVC1 GET /a - 200 0.25", kNone}},
        {edge, "2024-01-15 10:30:45 FRA2 GET /a - 200 0.25",
         AccessRecord{"CloudFront", "2024-01-15 10:30:45", "-", "GET", "/a", "200", "-", "-", "-", "OK",
                      "2024-01-15 10:30:45 FRA2 GET /a - 200 0.25", 250}},
        {both, "2024-01-15 10:30:45 W3SVC1 FRA2 GET /a - 200 0.25 surplus",
         AccessRecord{"CloudFront", "2024-01-15 10:30:45", "-", "GET", "/a", "200", "-", "-", "-", "OK",
                      "2024-01-15 10:30:45 W3SVC1 FRA2 GET /a - 200 0.25 surplus", 250}},
        {"#Fields: c-ip cs-method cs-uri sc-status sc-bytes cs(Referer) cs(User-Agent)",
         "10.0.0.1 GET http://h/x%20y 404 12 http%3A%2F%2Fr Mozilla/5.0+(X11)",
         AccessRecord{"W3C", "", "10.0.0.1", "GET", "/x%20y", "404", "12", "http://r", "Mozilla/5.0 (X11)", "Not Found",
                      "10.0.0.1 GET http://h/x%20y 404 12 http%3A%2F%2Fr Mozilla/5.0+(X11)", kNone}},
        {plain, "2024-01-15 10:30:45 GET /a q=1 200", std::nullopt},
        {"#Fields: cs-method sc-status", "GET 200", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto header = w3c_header(c.header);
        ASSERT_TRUE(header) << c.header;
        EXPECT_EQ(parse_w3c_record(c.line, *header), c.expected) << c.line;
    }
}

TEST(WebLogRecords, CsvRowsAreReadByColumnOrThroughTheirMessage) {
    struct Case {
        std::string header, line;
        std::optional<AccessRecord> expected;
    };
    const std::string access_row = R"(2024-01-15T10:30:45Z,GET,https://example.com:8443/a?b=1,404)";
    // The doubled quotes are CSV quoting; once undone, the third field is a complete combined
    // line, from which the record is read. The provider column supplies the source, and the row's
    // own time beats the one inside the message.
    const std::string wrapped_row =
        R"(2024-01-15T10:30:45Z,gcp,"127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] ""GET /x HTTP/1.1"" 200 5 ""-"" ""ua""")";
    const std::string full_row = "1.2.3.4,POST,/api,201,99,-,curl/8,0.5,cloudflare";
    // Columns are found by containment, so http_status serves as status and request_time can serve
    // as both time and duration: 0.25 appears as the time text and as 250 ms. The number of fields
    // must equal the header's, so rows of three and of five fields fail against four names, which
    // is stricter than the W3C reader. Without a provider column the source is CSV_ACCESS, and
    // without a method there is no record.
    const Case cases[] = {
        {"time,method,url,http_status", access_row,
         AccessRecord{"CSV_ACCESS", "2024-01-15 10:30:45", "-", "GET", "/a?b=1", "404", "-", "-", "-", "Not Found",
                      access_row, kNone}},
        {"time,provider,message", wrapped_row,
         AccessRecord{"gcp", "2024-01-15 10:30:45", "127.0.0.1", "GET", "/x", "200", "5", "-", "ua", "OK", wrapped_row,
                      kNone}},
        // No "timestamp" or "time" column: "request_time" contains "time".
        {"ip,method,path,status,bytes,referer,user_agent,request_time,provider", full_row,
         AccessRecord{"cloudflare", "0.5", "1.2.3.4", "POST", "/api", "201", "99", "-", "curl/8", "Created", full_row,
                      500}},
        {"request_time,method,path,status,time_local", "0.25,GET,/a,200,x",
         AccessRecord{"CSV_ACCESS", "0.25", "-", "GET", "/a", "200", "-", "-", "-", "OK", "0.25,GET,/a,200,x", 250}},
        {"time,level,message", "2024-01-15,error,no access line here", std::nullopt},
        {"time,method,url,http_status", "2024-01-15,GET,/a", std::nullopt},
        {"time,method,url,http_status", "2024-01-15,GET,/a,200,extra", std::nullopt},
        {"time,request,http_status", "2024-01-15,/a,200", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto header = csv_header(c.header);
        ASSERT_TRUE(header) << c.header;
        EXPECT_EQ(parse_csv_record(c.line, *header), c.expected) << c.line;
    }
}

TEST(WebLogRecords, JsonStatusTakesStringsAndSigned64BitIntegers) {
    // Strings pass through as they are. Integers pass if they fit a signed 64-bit value, so the
    // two extremes read and one step beyond either is refused. A number with a fraction or
    // exponent is refused even when its value is whole, as 200.0 and 2e2 are.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {R"({"s":200})", "200"},
        {R"({"s":"200"})", "200"},
        {R"({"s":-1})", "-1"},
        {R"({"s":9223372036854775807})", "9223372036854775807"},
        {R"({"s":-9223372036854775808})", "-9223372036854775808"},
        {R"({"s":9223372036854775808})", std::nullopt},
        {R"({"s":-9223372036854775809})", std::nullopt},
        {R"({"s":200.0})", std::nullopt},
        {R"({"s":2.5})", std::nullopt},
        {R"({"s":2e2})", std::nullopt},
        {R"({"s":true})", std::nullopt},
        {R"({"s":null})", std::nullopt},
        {R"({"s":[200]})", std::nullopt},
        {R"({"t":200})", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto value = json(text);
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(json_status(*value, {"s"}), expected) << text;
    }
    const auto nested = json(R"({"a":{"b":"x","n":200},"c":"top"})");
    ASSERT_TRUE(nested);
    // The keys are walked from the outside in. The walk gives nothing when it ends at a number,
    // when a step such as c is not an object, or when the letter case differs, as A does from a.
    EXPECT_EQ(json_string(*nested, {"a", "b"}), "x");
    EXPECT_EQ(json_string(*nested, {"a", "n"}), std::nullopt);
    EXPECT_EQ(json_string(*nested, {"c", "b"}), std::nullopt);
    EXPECT_EQ(json_string(*nested, {"A", "b"}), std::nullopt);
}

TEST(WebLogRecords, JsonObjectsInTheirThreeShapes) {
    const std::string wrapped =
        R"({"log":"127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/1.1\" 200 5 \"-\" \"ua\"","time":"2024-01-15T10:30:45.123Z"})";
    const std::string wrapped_resource =
        R"({"textPayload":"INFO: 10.0.0.1:1 - \"GET /h HTTP/1.1\" 200 OK","resource":{"type":"k8s_container"}})";
    const std::string gcp =
        R"({"timestamp":"2024-01-15T10:30:45Z","httpRequest":{"status":503,"requestUrl":"https://x.io/p?q","remoteIp":"1.2.3.4","responseSize":"12","latency":"0.120s","userAgent":"ua"}})";
    const std::string flat = R"({"method":"GET","path":"/x","status":200})";
    const std::string nginx =
        R"({"time_local":"15/Jan/2024:10:30:45 +0000","remote_addr":"1.2.3.4","request_method":"PUT","request_uri":"/u","status":"204","body_bytes_sent":0,"http_referer":"r","http_user_agent":"ua","request_time":"0.5","upstream_response_time":"9","source":"nginx"})";
    // The three shapes are a log line wrapped in a text member, an httpRequest object, and a flat
    // record. Having httpRequest at all, even as null, rules out the flat reading, so method and
    // status beside it do not help. An httpRequest with no requestMethod is reported as GET.
    // Durations are read from strings alone: a request_time of 0.5 written as a number gives none.
    const std::pair<std::string, std::optional<AccessRecord>> cases[] = {
        {wrapped, AccessRecord{"JSON", "2024-01-15 10:30:45", "127.0.0.1", "GET", "/a", "200", "5", "-", "ua", "OK",
                               wrapped, kNone}},
        {wrapped_resource, AccessRecord{"k8s_container", "-", "10.0.0.1", "GET", "/h", "200", "-", "-", "INFO", "OK",
                                        wrapped_resource, kNone}},
        {gcp, AccessRecord{"GCP_HTTP", "2024-01-15 10:30:45", "1.2.3.4", "GET", "/p?q", "503", "12", "-", "ua",
                           "Service Unavailable", gcp, 120}},
        {flat, AccessRecord{"JSON_ACCESS", "-", "-", "GET", "/x", "200", "-", "-", "-", "OK", flat, kNone}},
        {nginx, AccessRecord{"nginx", "15/Jan/2024:10:30:45", "1.2.3.4", "PUT", "/u", "204", "0", "r", "ua",
                             "No Content", nginx, 500}},
        // A request time that does not read decides: the upstream time is not consulted.
        {R"({"method":"GET","status":200,"request_time":"fast","upstream_response_time":"1"})",
         AccessRecord{"JSON_ACCESS", "-", "-", "GET", "-", "200", "-", "-", "-", "OK",
                      R"({"method":"GET","status":200,"request_time":"fast","upstream_response_time":"1"})", kNone}},
        {R"({"method":"GET","status":200,"request_time":0.5})",
         AccessRecord{"JSON_ACCESS", "-", "-", "GET", "-", "200", "-", "-", "-", "OK",
                      R"({"method":"GET","status":200,"request_time":0.5})", kNone}},
        {R"({"method":"GET","status":200,"upstream_response_time":"0.01"})",
         AccessRecord{"JSON_ACCESS", "-", "-", "GET", "-", "200", "-", "-", "-", "OK",
                      R"({"method":"GET","status":200,"upstream_response_time":"0.01"})", 10}},
        {R"({"httpRequest":{"requestMethod":"GET"},"method":"GET","status":200})", std::nullopt},
        {R"({"httpRequest":null,"method":"GET","status":200})", std::nullopt},
        {R"({"method":"GET","path":"/x","status":200.5})", std::nullopt},
        {R"({"method":"GET","path":"/x","status":true})", std::nullopt},
        {R"({"path":"/x","status":200})", std::nullopt},
        // An application's log record carrying the request's method and
        // status is no access record: it holds a logger's message or level,
        // or an error the access report would lose.
        {R"({"message":"no access line","method":"GET","status":"500"})", std::nullopt},
        {R"({"severity":"INFO","message":"user login ok","httpRequest":{"status":403,"requestUrl":"/login"}})",
         std::nullopt},
        {R"({"level":"info","msg":"handled","httpRequest":{"status":200,"requestUrl":"/"}})", std::nullopt},
        {R"({"level":"info","msg":"request","method":"GET","path":"/x","status":200})", std::nullopt},
        {R"({"msg":"request","method":"GET","path":"/x","status":500,"error":"upstream reset"})", std::nullopt},
        {R"({"lvl":"info","method":"GET","status":200})", std::nullopt},
        {R"({"Severity":"INFO","method":"GET","status":200})", std::nullopt},
        {R"({"method":"GET","path":"/x","status":500,"error":"upstream reset"})", std::nullopt},
        {R"({"method":"GET","path":"/x","status":500,"exception":{"class":"Timeout"}})", std::nullopt},
        {R"({"method":"GET","path":"/x","status":502,"err":"connect refused"})", std::nullopt},
        {R"({"method":"GET","path":"/x","status":500,"stream":"stderr"})", std::nullopt},
        // A member the flat form reads is reported by it, whatever it holds;
        // one it leaves out and that names no error changes nothing.
        {R"({"method":"GET","path":"/errors","status":500,"upstream_status":"200","request_id":"r-1"})",
         AccessRecord{"JSON_ACCESS", "-", "-", "GET", "/errors", "500", "-", "-", "-", "Internal Server Error",
                      R"({"method":"GET","path":"/errors","status":500,"upstream_status":"200","request_id":"r-1"})",
                      kNone}},
        // An error status the flat form leaves out, under whatever name.
        {R"({"method":"GET","path":"/errors","status":500,"upstream_status":"502","request_id":"r-1"})", std::nullopt},
        {R"([{"method":"GET","status":200}])", std::nullopt},
        {R"({"method":"GET","status":200)", std::nullopt},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(parse_json_record(line), expected) << line;
}

// A line of the simple one-line shape is read in place: it must give what
// the line's tree gives.
void expect_as_from_tree(const std::string& line) {
    // Two refusals compare equal as well, so the callers count the records they reach to show that
    // fields were really compared.
    EXPECT_EQ(parse_json_record(line), parse_json_record_from_tree(line)) << line;
}

TEST(WebLogRecords, JsonRecordsReadInPlaceAsFromTheirTree) {
    // Thirty filler members put the second status far behind the first. The later one must still
    // win, so a reader that stopped collecting early would report 200 instead of 404.
    const std::string many_members = [] {
        std::string line = R"({"method":"GET","status":200)";
        for (int i = 0; i < 30; ++i) line += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
        return line + R"(,"status":"404"})";
    }();
    // The table mixes plain lines with ones that call for care: repeated keys, escapes, bytes
    // beyond ASCII, nested values, a trailing comma and text after the closing brace. What each
    // gives is not written down; agreement with the tree is the whole check.
    const std::string cases[] = {
        R"({"log":"127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/1.1\" 200 5 \"-\" \"ua\""})",
        R"({"message":"INFO:     10.0.0.1:51234 - ","time":"2024-01-15T10:30:45.123Z","provider":"p"})",
        R"({"textPayload":"x","resource":"k8s","timestamp":"15/Jan/2024:10:30:45 +0000"})",
        R"({"method":"GET","path":"/x?q=1","status":200})",
        R"({"method":"GET","uri":"https://h.io/p?q","status":-0,"bytes":-17,"request_time":"0.25"})",
        R"({"ClientRequestMethod":"POST","EdgeResponseStatus":"503","EdgeResponseBytes":123456789012345678,"ClientIP":"1.2.3.4","EdgeStartTimestamp":"2024-01-15T10:30:45Z","ClientRequestUserAgent":"curl/8"})",
        R"({"request_method":"PUT","response_status":204,"time_local":"15/Jan/2024:10:30:45 +0000","upstream_response_time":"0.01","source":"nginx","referer":"r"})",
        // Repeated keys: the later one answers.
        R"({"method":"GET","status":200,"status":"500","method":"HEAD","method":7})",
        R"({"method":"GET","method":"PUT","status":null,"status":301})",
        R"({"message":1,"message":"plain","method":"GET","status":200})",
        // Values the record does not take.
        R"({"method":"GET","status":true})",
        R"({"method":"GET","status":1.5})",
        R"({"method":"GET","status":1234567890123456789})",
        R"({"method":null,"status":200})",
        R"({"httpRequest":"GET /","method":"GET","status":200})",
        R"({"httpRequest":null,"method":"GET","status":200})",
        R"({})",
        R"( { "method" : "GET" , "status" : 200 } )",
        // Members that make a record no access record.
        R"({"level":"error","msg":"request","method":"GET","status":500,"error":"upstream reset"})",
        R"({"method":"GET","status":200,"level":50})",
        R"({"method":"GET","status":200,"stack":"at main"})",
        R"({"method":"GET","status":200,"upstream_status":"502"})",
        // Shapes read only as a tree.
        R"({"method":"GET","status":500,"err":{"message":"connect refused"}})",
        R"({"method":"GET","status":500,"tags":["slow","failed"]})",
        R"({"httpRequest":{"status":200,"requestUrl":"/p"},"timestamp":"2024-01-15T10:30:45Z"})",
        R"({"message":"m","resource":{"type":"gce"},"method":"GET","status":200})",
        R"({"method":"G\u0045T","status":200,"path":"/\"q\""})",
        "{\"method\":\"G\xC3\xA9T\",\"status\":200}",
        "{\"method\":\"GET\xFF\",\"status\":200}",
        std::string("{\"method\":\"GET\",\"status\":200,\"ua\":\"a\0b\"}", 37),
        R"({"method":"GET","status":[200]})",
        R"({"method":"GET","status":200,})",
        R"({"method":"GET","status":200}x)",
        many_members,
    };
    int records = 0;
    for (const std::string& line : cases) {
        expect_as_from_tree(line);
        records += parse_json_record(line) ? 1 : 0;
    }
    // The table reaches records, not only refusals.
    EXPECT_GE(records, 12);
}

// One-line objects built from the keys a record reads and values of every
// kind, hostile ones included, mostly but not always of the simple shape.
std::string random_json_record(std::mt19937& random) {
    // One key spells method with a JSON escape, so a reader that compared raw bytes would miss a
    // name that the tree recognises.
    static const std::vector<std::string> keys = {"message",      "log",
                                                  "textPayload",  "cloud",
                                                  "provider",     "resource",
                                                  "timestamp",    "time",
                                                  "method",       "request_method",
                                                  "status",       "response_status",
                                                  "bytes",        "body_bytes_sent",
                                                  "path",         "uri",
                                                  "remote_addr",  "http_referer",
                                                  "user_agent",   "source",
                                                  "request_time", "upstream_response_time",
                                                  "httpRequest",  "time_local",
                                                  "m\\u0065thod", "other"};
    // Beside ordinary values there are broken ones: an unterminated string, a raw control byte, a
    // null byte and bytes that are no valid UTF-8. The two long digit runs, of 18 and 19 places,
    // both still fit a signed 64-bit integer.
    static const std::vector<std::string> values = {
        "0",
        "-0",
        "200",
        "-12",
        "404",
        "1.5",
        "2e2",
        "123456789012345678",
        "1234567890123456789",
        "true",
        "null",
        "\"GET\"",
        "\"POST\"",
        "\"200\"",
        "\"\"",
        "\"/a?b=1\"",
        "\"https://h.io/p?q\"",
        "\"0.120\"",
        "\"fast\"",
        "\"2024-01-15T10:30:45.123Z\"",
        "\"15/Jan/2024:10:30:45 +0000\"",
        R"("127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/1.1\" 200 5 \"-\" \"ua\"")",
        "\"127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] 'GET /a HTTP/1.1' 200 5\"",
        "{\"type\":\"gce\",\"status\":503}",
        "[1]",
        "{}",
        "\"a\\nb\"",
        "\"\xC3\xA9\"",
        "\"\xFF\xFE\"",
        std::string("\"a\0b\"", 5),
        "\"\x01\"",
        "\"unterminated"};
    static const std::vector<std::string> spaces = {"", "", "", " ", "\t"};
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    // Half the lines open as a flat record, which later members may undo.
    std::string line = random() % 2 == 0 ? R"({"method":"GET","status":200)" : "{";
    const std::size_t members = random() % 8;
    for (std::size_t i = 0; i < members; ++i) {
        // A length above 1 means that something follows the opening brace, so the comma is left
        // out just before the first member of a line that began empty.
        if (line.size() > 1) line += ",";
        line += pick(spaces) + "\"" + pick(keys) + "\"" + pick(spaces) + ":" + pick(spaces) + pick(values);
    }
    // About one line in twenty lacks its closing brace, which both readers have to treat alike.
    return line + (random() % 20 == 0 ? "" : "}");
}

TEST(WebLogRecords, JsonRecordsReadInPlaceAsFromTheirTreeOnRandomLines) {
    // The seed is fixed and the engine's sequence is laid down by the C++ standard, so a failing
    // run can be repeated.
    std::mt19937 random(36);
    int records = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string line = random_json_record(random);
        expect_as_from_tree(line);
        records += parse_json_record(line) ? 1 : 0;
    }
    // The draw reaches records often enough to compare their fields.
    EXPECT_GT(records, 2000);
}

TEST(WebLogRecords, TheCascadeTriesEachFormatInTurn) {
    // Fifteen names: more than the words of the text lines below.
    const auto w3c = w3c_header(
        "#Fields: date time s-ip cs-method cs-uri-stem cs-uri-query s-port cs-username c-ip cs(User-Agent) "
        "cs(Referer) sc-status sc-substatus sc-win32-status time-taken");
    // Fifteen fields for the fifteen names of the header; with fewer, the W3C step would leave the
    // line to the later ones.
    const std::string w3c_line = "2024-01-15 10:30:45 10.0.0.9 GET /a - 443 - 1.2.3.4 curl/8 - 200 0 0 15";
    const auto csv_wrapping = csv_header("time,level,message");
    ASSERT_TRUE(w3c && csv_wrapping);
    struct Case {
        std::string line;
        std::optional<FieldNames> csv;
        std::optional<FieldNames> w3c;
        std::optional<std::string> source;  // none: no record
        std::optional<std::string> raw;
    };
    const std::string stream_line = R"(2024-01-15T10:30:45Z my-group/2024/01/15/[$LATEST]abcdef123 )" + kCombined;
    const std::string table_line = "| 2024-01-15T10:30:45Z | " + kCombined + " |";
    // Blank lines and lines opening with # give no record, even when a complete combined line
    // follows the #. The raw text depends on the step that reads the line: W3C, stream and JSON
    // records hold it trimmed, while WEB records keep the blanks and tabs around it.
    const Case cases[] = {
        {"", csv_wrapping, w3c, std::nullopt, std::nullopt},
        {"   \t", csv_wrapping, w3c, std::nullopt, std::nullopt},
        {"  # " + kCombined, csv_wrapping, w3c, std::nullopt, std::nullopt},
        {"| Timestamp | Message |", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {" " + w3c_line, std::nullopt, w3c, "W3C", w3c_line},
        // Too few fields for the W3C header: the later steps read the line.
        {"  " + kCommon + "  ", std::nullopt, w3c, "WEB", "  " + kCommon + "  "},
        {"\t" + kCombined, csv_wrapping, w3c, "WEB", "\t" + kCombined},
        {"2024-01-15,error,no access line", csv_wrapping, std::nullopt, std::nullopt, std::nullopt},
        // Three CSV fields whose message is no access line: the JSON step reads it.
        {R"({"method":"GET","status":200,"x":1})", csv_wrapping, std::nullopt, "JSON_ACCESS",
         R"({"method":"GET","status":200,"x":1})"},
        {" " + stream_line + " ", std::nullopt, std::nullopt, "AWS:my-group/2024/[$LATEST", stream_line},
        {"2024-01-15T10:30:45Z my-group/2024/01/worker-a GET /x", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        // A stream line decides even when its message is no access line.
        {"2024-01-15T10:30:45Z | x \"q\" | " + kCombined + " |", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {table_line, std::nullopt, std::nullopt, "CLOUD_TABLE", table_line},
        {R"( {"method":"GET","status":200} )", std::nullopt, std::nullopt, "JSON_ACCESS",
         R"({"method":"GET","status":200})"},
        {"GET /x 200", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto record = parse_access_record(c.line, c.csv, c.w3c);
        EXPECT_EQ(record ? std::optional<std::string>(record->source) : std::nullopt, c.source) << c.line;
        EXPECT_EQ(record ? std::optional<std::string>(record->raw) : std::nullopt, c.raw) << c.line;
    }
}

// The walk over a slice hands the record reader each line's combined
// reading, which then decides the line: the cascade without it must read the
// same record from lines of every dialect, wrapped, prefixed and joined.
TEST(WebLogRecords, AKnownCombinedReadingGivesTheCascadesRecord) {
    const std::vector<std::string> pieces = {
        kCombined, kCommon, kUvicorn,  kEnvoy,         kAlb, "ABC: ", "2024-01-15T10:30:45Z app/web/x ",
        "| ",      " |",    "{",       "\"",           " ",  "[t] ",  "\xD9\xA2",
        "h2 ",     "-",     "1.2.3.4", " \"-\" \"ua\""};
    std::mt19937 random(23);
    std::size_t decided = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string line = testing::random_text(random, pieces, 4);
        const std::string_view t = trim_unicode_space(line);
        if (t.empty()) continue;
        const CombinedReading reading = read_combined_reading(line);
        // A draw counts as decided when the reading found fields and covers the same text as the
        // trimmed line. Without this count, the comparison below could pass on lines where the
        // known reading made no difference.
        decided += reading.fields && reads_same_text(reading, t) ? 1 : 0;
        ASSERT_EQ(parse_content_access_record(line, t, std::nullopt, std::nullopt, &reading),
                  parse_content_access_record(line, t, std::nullopt, std::nullopt, nullptr))
            << line;
    }
    // The draw reaches lines the reading decides often enough.
    EXPECT_GT(decided, 500u);
}

TEST(WebLogRecords, WrappedLinesTakeTheWrapperTime) {
    // A record borrows from its line, which therefore outlives it.
    const std::string row = "| 1700000000123 | " + kCombined + " |";
    const auto record = parse_access_record(row, std::nullopt, std::nullopt);
    ASSERT_TRUE(record);
    // The wrapper's time wins over the October 2000 time inside the message, and a number of
    // digits only is kept as written.
    EXPECT_EQ(record->time, "1700000000123");
    EXPECT_EQ(record->path, "/a.gif");
    const std::string stream_line = "2024-01-15T09:00:00.5Z app/web/x " + kCommon;
    const auto streamed = parse_access_record(stream_line, std::nullopt, std::nullopt);
    ASSERT_TRUE(streamed);
    // The last part of the stream name, x, is shorter than eight bytes and stays whole. The time
    // is the stream line's own, with its half second and Z cut off.
    EXPECT_EQ(streamed->source, "AWS:app/web/x");
    EXPECT_EQ(streamed->time, "2024-01-15 09:00:00");
}

}  // namespace
}  // namespace zantibrel::web_log
