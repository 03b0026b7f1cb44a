/*
 * Fixes the results of the small text functions that sort the fields of web request logs into
 * classes, routes, shortened texts and counts. Most tests walk a table of inputs and expected
 * values and print the input when a row fails. The shortening functions are also checked against
 * each other: the appending form and the one that compacts and trims in one go must agree with
 * trim_to, so a change to its cut has to reach all three.
 */
#include "plugins/web_log_plugin/classifiers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel::web_log {
namespace {

TEST(WebLogClassifiers, PathFromUrlDropsSchemeAndHostOnly) {
    // The scheme is matched in small letters and with both slashes, otherwise the text is returned
    // as it is. The port goes with the host, the query stays, and a URL that ends after its host
    // gives "/".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://example.com:8443/a/b?x=1", "/a/b?x=1"},
        {"  http://host/p  ", "/p"},
        {"http://host", "/"},
        {"HTTP://host/p", "HTTP://host/p"},
        {"https:/x", "https:/x"},
        {"/plain?q", "/plain?q"},
        {"", ""},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(path_from_url(url), expected) << url;
}

TEST(WebLogClassifiers, NormalizeRouteReplacesIdentifierSegments) {
    // The rows enclose each limit: 2024 is replaced and 123 is not, and 16 hexadecimal digits are
    // replaced where 15, or 16 characters with a "g" among them, are not. The query and empty
    // segments go, and the result has a leading slash even for empty input.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/api/users/12345?x=1", "/api/users/:id"},
        {"https://example.com:443/v1/items/123e4567-e89b-12d3-a456-426614174000", "/v1/items/:id"},
        {"/a//b/", "/a/b"},
        {"/archive/2024/05", "/archive/:id/05"},
        {"/x/123", "/x/123"},
        {"/h/0123456789abcde", "/h/0123456789abcde"},
        {"/h/0123456789abcdef", "/h/:id"},
        {"/h/0123456789abcdeg", "/h/0123456789abcdeg"},
        {"", "/"},
        {"/", "/"},
        {"http://example.com", "/"},
        {"https:/x", "/https:/x"},
        {"/Users/Bob%20A", "/Users/Bob%20A"},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(normalize_route(url), expected) << url;
}

TEST(WebLogClassifiers, StatusBucketReadsTheFirstCharacterAndReasonTheWholeCode) {
    const std::pair<std::string_view, std::string_view> buckets[] = {
        {"404", "4xx"}, {"2", "2xx"},   {"299x", "2xx"}, {"301", "3xx"},
        {"503", "5xx"}, {"-", "other"}, {"", "other"},   {"100", "other"},
    };
    for (const auto& [status, expected] : buckets) EXPECT_EQ(status_bucket(status), expected) << status;
    // The reason needs the exact code, so a leading blank or an extra digit gives an empty text,
    // as does a code without an entry such as 418.
    const std::pair<std::string_view, std::string_view> reasons[] = {
        {"200", "OK"},
        {"204", "No Content"},
        {"429", "Too Many Requests"},
        {"504", "Gateway Timeout"},
        {"418", ""},
        {"20", ""},
        {" 200", ""},
        {"2000", ""},
    };
    for (const auto& [status, expected] : reasons) EXPECT_EQ(status_reason(status), expected) << status;
}

TEST(WebLogClassifiers, IpClassSeparatesInternalDocumentationAndExternal) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "Unknown"},
        {"-", "Unknown"},
        {"127.0.0.1", "Internal"},
        {"127.0.0.2", "External"},
        {"::1", "Internal"},
        {"10.1.2.3", "Internal"},
        {"192.168.0.1", "Internal"},
        {"172.16.0.1", "Internal"},
        {"172.31.0.5", "Internal"},
        {"172.+20.0.5", "Internal"},
        {"172.15.0.5", "External"},
        {"172.32.0.5", "External"},
        {"172.x.1.1", "External"},
        {"172.272.0.1", "External"},
        {"172.", "External"},
        {"fd00::1", "Internal"},
        {"fc00::1", "Internal"},
        {"FD00::1", "External"},
        {"203.0.113.7", "Documentation/Scanner"},
        {"198.51.100.2", "Documentation/Edge"},
        {"8.8.8.8", "External"},
    };
    for (const auto& [ip, expected] : cases) EXPECT_EQ(ip_class(ip), expected) << ip;
}

TEST(WebLogClassifiers, UaClassTakesTheFirstTestThatHolds) {
    // The order of the tests matters because crawlers also begin with "Mozilla/5.0"; a browser
    // test placed first would claim them. "curl" without its slash is not recognised.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "Unknown"},
        {"-", "Unknown"},
        {"kube-probe/1.29", "Health/Kubernetes"},
        {"ELB-HealthChecker/2.0", "Health/ALB"},
        {"Mozilla/5.0 (compatible; Googlebot/2.1)", "Bot/Google"},
        {"Mozilla/5.0 (compatible; bingbot/2.0)", "Bot/Bing"},
        {"curl/8.5.0", "Bot/Script"},
        {"python-requests/2.31", "Bot/Script"},
        {"Go-http-client/1.1", "Bot/Script"},
        {"Wget/1.21", "Bot/Script"},
        {"Mozilla/5.0 (X11; Linux)", "Browser"},
        {"Java/17", "Other"},
        {"curl", "Other"},
    };
    for (const auto& [ua, expected] : cases) EXPECT_EQ(ua_class(ua), expected) << ua;
}

TEST(WebLogClassifiers, SensitiveProbesIgnoreLetterCase) {
    // The routes are those normalize_route gives, which keeps letter case, so the comparison has
    // to ignore it.
    const std::pair<std::string_view, bool> cases[] = {
        {"/WP-LOGIN.PHP", true}, {"/.env", true},           {"/.git/config", true}, {"/etc/passwd", true},
        {"/Admin", true},        {"/static/app.js", false}, {"/api/:id", false},
    };
    for (const auto& [route, expected] : cases) EXPECT_EQ(is_sensitive_probe(route), expected) << route;
}

TEST(WebLogClassifiers, CompactSpacesJoinsUnicodeWordsWithOneBlank) {
    // The ideographic space and the no-break space count as blanks, so a text made only of them
    // becomes empty.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"  a \t b\u3000c  ", "a b c"},
        {" \u00a0 ", ""},
        {"", ""},
        {"one", "one"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(compact_spaces(text), expected) << text;
}

TEST(WebLogClassifiers, TrimToCutsOnACharacterBoundaryAndMarksTheCut) {
    const std::string ascii_90(90, 'k');
    const std::string trimmed = trim_to(ascii_90, 80);
    // The limit covers the kept bytes and not the dots, so the result is 83 bytes long.
    EXPECT_EQ(trimmed, std::string(80, 'k') + "...");

    // 79 ASCII bytes then a three-byte character that straddles byte 80.
    const std::string straddling = std::string(79, 'a') + "\u20ac" + "tail";
    // A cut at byte 80 would keep only the first byte of the euro sign, so the cut moves back to
    // 79. With 77 letters before it the sign ends exactly at byte 80 and is kept whole.
    EXPECT_EQ(trim_to(straddling, 80), std::string(79, 'a') + "...");
    EXPECT_TRUE(is_valid_utf8(trim_to(straddling, 80)));
    EXPECT_EQ(trim_to(std::string(77, 'a') + "\u20ac" + "tail", 80), std::string(77, 'a') + "\u20ac...");

    EXPECT_EQ(trim_to("short", 80), "short");
    EXPECT_EQ(trim_to(std::string(80, 'x'), 80), std::string(80, 'x'));
    // The first character alone takes two bytes, so with a limit of one nothing but the dots is
    // left.
    EXPECT_EQ(trim_to("\u00e9\u00e9", 1), "...");

    // Appended, the same text follows what was already written.
    for (const std::string& text : {ascii_90, straddling, std::string("short")}) {
        // The text already in the output must not count towards the limit of 80.
        std::string out = "key:1,";
        append_trimmed_to(out, text, 80);
        EXPECT_EQ(out, "key:1," + trim_to(text, 80)) << text;
    }
}

TEST(WebLogClassifiers, CompactSpacesTrimmedToAgreesWithCompactingTheWholeText) {
    std::vector<std::string> texts = {"", "short line", "GET /a  b\t\tc " + std::string(300, 'w') + " tail",
                                      std::string(200, ' ') + "a  b",
                                      "a" + std::string(60, ' ') + "\u3000\u3000b c" + std::string(90, 'z')};
    // Wherever the reading stops, it may fall inside a three-byte blank, a
    // three-byte letter or an ill-formed sequence, or between blanks.
    for (std::size_t before = 1; before < 200; ++before) {
        for (const std::string_view piece : {"\u3000y z", "\u20acyyy", "\xe3\x80 \xff y", "  \t y"}) {
            // With letters in front, the piece falls near the cut of the result. With blanks in
            // front, as in the next line, the compacted text stays tiny however long the input is,
            // so reading must go on past the limit.
            texts.push_back(std::string(before, 'x') + std::string(piece) + std::string(40, 'y'));
            texts.push_back(std::string(before, ' ') + std::string(piece) + "y");
        }
    }
    for (const std::string& text : texts) {
        for (const std::size_t n : {0u, 1u, 36u, 37u, 80u}) {
            // The plain composition of the two functions is the reference, and the combined one
            // must match it byte for byte, also with a limit of 0.
            EXPECT_EQ(compact_spaces_trimmed_to(text, n), trim_to(compact_spaces(text), n)) << text << " " << n;
        }
    }
}

TEST(WebLogClassifiers, IncCountsBothKeyForms) {
    // A view and an owned string with the same text must reach the same entry, and a first use
    // starts at one: "a" ends at 2 and "b" at 3.
    CountMap counts;
    inc(counts, std::string_view("b"));
    inc(counts, std::string("a"));
    inc(counts, std::string_view("a"));
    inc(counts, std::string("b"));
    inc(counts, std::string("b"));
    const CountMap expected{{"a", 2}, {"b", 3}};
    EXPECT_EQ(counts, expected);
}

TEST(WebLogClassifiers, TableNoiseIsBordersRulesAndTheTimestampMessageHeader) {
    // The header needs its bars and both words, in any letter case, so "timestamp message" and a
    // table with a level column are kept. A row between bars that holds data is no noise either.
    const std::pair<std::string_view, bool> cases[] = {
        {"", true},
        {"   ", true},
        {"+-----+-------+", true},
        {"|---|---|", true},
        {"| Timestamp | Message |", true},
        {"| TIMESTAMP | log MESSAGE |", true},
        {"timestamp message", false},
        {"| timestamp | level |", false},
        {"127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.1\" 200 1", false},
        {"| 2024-01-15T10:30:45Z | GET / |", false},
    };
    for (const auto& [line, expected] : cases) {
        // The line is trimmed before the call, so the row of three blanks arrives as an empty
        // text.
        EXPECT_EQ(is_cloudwatch_table_noise(trim_unicode_space(line)), expected) << line;
    }
}

}  // namespace
}  // namespace zantibrel::web_log
