// Access record classifiers: routes normalised, statuses bucketed, addresses and user agents classed.
#include "plugins/web_log_plugin/classifiers.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel::web_log {

namespace {

// Turns the raw fields of an access record into the routes, buckets and classes that counts are
// keyed by, and shortens text for display. Most functions stand alone, but normalize_route builds
// on path_from_url, ip_class on is_internal_ip, and the trimming functions all end in
// append_trimmed_to. Class and bucket names are literals and stay valid, while path_from_url
// returns a view into its argument. The one state kept between calls is the keyword searcher in
// ua_class.
bool is_hex_or_dash(char c) { return is_ascii_hex_digit(c) || c == '-'; }

// True for an empty text, so callers check the length or emptiness first.
template <class Member>
bool all_of(std::string_view text, Member member) {
    for (const char c : text) {
        if (!member(c)) return false;
    }
    return true;
}

// "1234" is an identifier while "123" stays as it is; a dashed UUID passes the second test, but a
// short hex word such as "deadbeef" does not.
bool is_identifier_segment(std::string_view segment) {
    return (segment.size() >= 4 && all_of(segment, is_ascii_digit)) ||
           (segment.size() >= 16 && all_of(segment, is_hex_or_dash));
}

// The second octet of a "172." address lies in the private 16-31 block.
bool is_private_172(std::string_view ip) {
    constexpr std::string_view prefix = "172.";
    if (!ip.starts_with(prefix)) return false;
    const std::string_view rest = ip.substr(prefix.size());
    // Without a further dot, find gives npos and the whole rest is parsed. The octet is compared
    // as a number: 20 is private, 32 is not, and one that does not parse is not private either.
    const auto octet = parse_unsigned_decimal(rest.substr(0, rest.find('.')));
    return octet && *octet >= 16 && *octet <= 31;
}

}  // namespace

std::string_view path_from_url(std::string_view url) {
    const std::string_view t = trim_unicode_space(url);
    std::string_view rest;
    if (t.starts_with("http://")) {
        rest = t.substr(7);
    } else if (t.starts_with("https://")) {
        rest = t.substr(8);
    } else {
        return t;
    }
    const std::size_t slash = rest.find('/');
    return slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
}

std::string normalize_route(std::string_view url) {
    std::string_view path = path_from_url(url);
    // The query goes before the split, so a "/" inside it cannot start a segment.
    path = path.substr(0, path.find('?'));
    std::string route;
    // Every segment gains at most the "/" the path may lack before its first.
    route.reserve(path.size() + 1);
    std::size_t begin = 0;
    while (begin <= path.size()) {
        // The min turns npos into the path's end; otherwise end + 1 would wrap to 0 and the loop
        // would never finish. "/users/1234//edit/" comes out as "/users/:id/edit".
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view segment = path.substr(begin, end - begin);
        if (!segment.empty()) {
            route += '/';
            // ":id" is shorter than any segment it replaces, which keeps the route within the
            // space reserved above.
            route += is_identifier_segment(segment) ? std::string_view(":id") : segment;
        }
        begin = end + 1;
    }
    return route.empty() ? std::string("/") : route;
}

std::string_view status_bucket(std::string_view status) {
    // front() on an empty view is undefined, so this test must come first.
    if (status.empty()) return "other";
    switch (status.front()) {
        case '2':
            return "2xx";
        case '3':
            return "3xx";
        case '4':
            return "4xx";
        case '5':
            return "5xx";
        default:
            return "other";
    }
}

std::string_view status_reason(std::string_view status) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kReasons{{
        {"200", "OK"},
        {"201", "Created"},
        {"204", "No Content"},
        {"301", "Moved Permanently"},
        {"302", "Found"},
        {"400", "Bad Request"},
        {"401", "Unauthorized"},
        {"403", "Forbidden"},
        {"404", "Not Found"},
        {"408", "Request Timeout"},
        {"429", "Too Many Requests"},
        {"500", "Internal Server Error"},
        {"502", "Bad Gateway"},
        {"503", "Service Unavailable"},
        {"504", "Gateway Timeout"},
    }};
    // Every code is three bytes: any other status needs no comparison.
    if (status.size() != 3) return "";
    for (const auto& [code, reason] : kReasons) {
        if (status[0] == code[0] && status[1] == code[1] && status[2] == code[2]) return reason;
    }
    return "";
}

// These are tests on the text, not on a parsed address: the dot in "10." keeps "100." out. The 172
// block needs its own function because its bounds are numeric.
bool is_internal_ip(std::string_view ip) {
    return ip == "127.0.0.1" || ip == "::1" || ip.starts_with("10.") || ip.starts_with("192.168.") ||
           ip.starts_with("fc") || ip.starts_with("fd") || is_private_172(ip);
}

bool is_loopback_ip(std::string_view ip) { return ip.starts_with("127.") || ip == "::1"; }

std::string_view ip_class(std::string_view ip) {
    // "-" is what access logs write for a missing value, so it counts as unknown just like an
    // empty field.
    if (ip.empty() || ip == "-") return "Unknown";
    if (is_internal_ip(ip)) return "Internal";
    if (ip.starts_with("203.0.113.")) return "Documentation/Scanner";
    if (ip.starts_with("198.51.100.")) return "Documentation/Edge";
    return "External";
}

// This keyword table is separate from the one that picks agent tokens, so a change to one does not
// reach the other: "go-http-client" has a class here but gets the plain $UA token there.
std::string_view ua_class(std::string_view ua) {
    if (ua.empty() || ua == "-") return "Unknown";
    // The tests in the order they decide, each keyword with its class; one
    // pass finds every keyword, and the earliest listed one found decides.
    struct UaKeyword {
        std::string_view keyword;
        std::string_view ua_class;
    };
    static constexpr std::array<UaKeyword, 9> kKeywords = {{
        {"kube-probe", "Health/Kubernetes"},
        {"elb-healthchecker", "Health/ALB"},
        {"googlebot", "Bot/Google"},
        {"bingbot", "Bot/Bing"},
        {"python-requests", "Bot/Script"},
        {"curl/", "Bot/Script"},
        {"wget/", "Bot/Script"},
        {"go-http-client", "Bot/Script"},
        {"mozilla/", "Browser"},
    }};
    // Built once, on the first call that gets here, and shared by later calls. Keywords keep their
    // index from kKeywords, so the index found leads straight back to the class.
    static const AhoCorasick searcher = [] {
        std::array<std::string_view, kKeywords.size()> keywords;
        for (std::size_t i = 0; i < kKeywords.size(); ++i) keywords[i] = kKeywords[i].keyword;
        return AhoCorasick(keywords, AhoCorasick::CaseMode::AsciiInsensitive);
    }();
    // The place in the list decides, not the place in the text: "Mozilla/5.0 (compatible;
    // Googlebot)" holds entries 8 and 2, and 2 wins, giving "Bot/Google".
    const std::optional<std::size_t> best = searcher.first_listed_in(ua);
    return best ? kKeywords[*best].ua_class : "Other";
}

// Matches anywhere in the route and in any ASCII case, so "/administrators" counts through
// "admin".
bool is_sensitive_probe(std::string_view route) {
    return contains_any_ignoring_ascii_case(
        route, {".env", "wp-", "wp/", "admin", "config", "backup", "phpmyadmin", ".git", "passwd", "secret"});
}

std::string compact_spaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for_each_unicode_word(text, [&out](std::string_view word) {
        // The blank goes in front of every word but the first, so the result has none at either
        // end, and a text of spaces alone gives an empty string.
        if (!out.empty()) out += ' ';
        out += word;
    });
    return out;
}

std::string trim_to(std::string_view text, std::size_t n) {
    std::string out;
    append_trimmed_to(out, text, n);
    return out;
}

// The limit n covers the text kept, not the output: a text of exactly n bytes is unchanged, while
// a longer one may take up to n + 3 bytes with the dots.
void append_trimmed_to(std::string& out, std::string_view text, std::size_t n) {
    if (text.size() <= n) {
        out += text;
        return;
    }
    out += truncate_utf8(text, n);
    out += "...";
}

std::string compact_spaces_trimmed_to(std::string_view text, std::size_t n) {
    // A prefix of the text cut at a character boundary compacts to a prefix
    // of the compacted text: every character before the cut reads the same,
    // and only the last word may end early. Past n bytes it decides the cut.
    const std::string_view head = truncate_utf8(text, 2 * n + 4);
    std::string compacted = compact_spaces(head);
    // A head full of spaces may compact to n bytes or fewer and so decide nothing. With n = 10 the
    // head is 24 bytes; if 20 are spaces, at most 7 remain and the whole text is compacted
    // instead. Exactly n bytes also falls through, since a further word would call for the "...".
    if (compacted.size() <= n && head.size() < text.size()) compacted = compact_spaces(text);
    return trim_to(compacted, n);
}

// The key is moved from only when it is new; on a hit the caller's string is left untouched.
void inc(CountMap& map, std::string&& key) {
    if (const auto found = map.find(key); found != map.end()) {
        ++found->second;
        return;
    }
    map.emplace(std::move(key), 1);
}

// Looks up by view first, so a string is built only for a key not yet counted.
void inc(CountMap& map, std::string_view key) {
    if (const auto found = map.find(key); found != map.end()) {
        ++found->second;
        return;
    }
    map.emplace(std::string(key), 1);
}

bool is_cloudwatch_table_noise(std::string_view trimmed) {
    if (trimmed.empty()) return true;
    if (all_of(trimmed, [](char c) { return c == '-' || c == '+'; })) return true;
    // The bar fails the test for lines of only "-" and "+", so this kind of rule needs its own.
    if (trimmed.starts_with("|---")) return true;
    // The bar is required as well as both words, so an ordinary log line that mentions a timestamp
    // and a message is kept unless it also contains one.
    return contains(trimmed, "|") && contains_ignoring_ascii_case(trimmed, "timestamp") &&
           contains_ignoring_ascii_case(trimmed, "message");
}

}  // namespace zantibrel::web_log
