// The access-log dialects (ALB, Envoy, uvicorn, combined, …) read into access records.
#include "plugins/web_log_plugin/parser_dialects.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/web_log_plugin/classifiers.hpp"
#include "plugins/web_log_plugin/common_log_line.hpp"

namespace zantibrel::web_log {

namespace {

constexpr std::string_view kCombined =
    R"re(^(?P<ip>[\da-fA-F:\.]+)\s+(?P<ident>\S+)\s+(?P<user>\S+)\s+\[(?P<time>[^\]]+)\]\s+"(?P<method>[A-Z]+)\s+(?P<path>[^\s]+)\s+(?P<proto>[^"]+)"\s+(?P<status>\d{3})\s+(?P<bytes>\d+|-)\s+"(?P<referer>[^"]*)"\s+"(?P<ua>[^"]*)"(?:\s+(?P<tail>.*))?$)re";
constexpr std::string_view kCommon =
    R"re(^(?P<ip>[\da-fA-F:\.]+)\s+(?P<ident>\S+)\s+(?P<user>\S+)\s+\[(?P<time>[^\]]+)\]\s+"(?P<method>[A-Z]+)\s+(?P<path>[^\s]+)\s+(?P<proto>[^"]+)"\s+(?P<status>\d{3})\s+(?P<bytes>\d+|-)(?:\s+(?P<tail>.*))?$)re";
constexpr std::string_view kNginxError =
    R"re(^(?P<time>\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})\s+\[(?P<level>[a-z]+)\]\s+(?P<pid>\d+)#\d+:\s+\*\d+\s+(?P<msg>.*)$)re";
// The nginx error line up to its message, with every group a rewrite reads:
// the message runs to the line's end, and capturing groups walk the whole
// match with RE2's slow engine, so a match that ends before the message
// costs the same however long the line. On a line (no line feed) it matches
// where the whole pattern does, with the same groups.
constexpr std::string_view kNginxErrorOpening = kNginxError.substr(0, kNginxError.find("(?P<msg>"));
constexpr std::string_view kUvicorn =
    R"re(^(?P<level>[A-Z]+):\s+(?P<ip>[\da-fA-F:\.]+):\d+\s+-\s+"(?P<method>[A-Z]+)\s+(?P<path>[^\s"]+)\s+HTTP/[0-9.]+"\s+(?P<status>\d{3})\s+(?P<reason>.*)$)re";
constexpr std::string_view kEnvoy =
    R"re(^\[(?P<time>[^\]]+)\]\s+"(?P<method>[A-Z]+)\s+(?P<path>[^\s"]+)\s+HTTP/[0-9.]+"\s+(?P<status>\d{3})\s+(?P<flags>\S+)\s+(?P<bytes_in>\d+|-)\s+(?P<bytes_out>\d+|-)\s+(?P<duration>\d+|-)\s+\S+\s+"(?P<xff>[^"]*)"\s+"(?P<ua>[^"]*)".*$)re";
constexpr std::string_view kAlb =
    R"re(^(?P<kind>http|https|h2|ws|wss|grpcs)\s+(?P<time>\d{4}-\d{2}-\d{2}T\S+)\s+\S+\s+(?P<ip>[\da-fA-F:\.]+):\d+\s+\S+\s+(?P<request_time>-?\d+(?:\.\d+)?)\s+(?P<target_time>-?\d+(?:\.\d+)?)\s+(?P<response_time>-?\d+(?:\.\d+)?)\s+(?P<elb_status>\d{3}|-)\s+(?P<target_status>\d{3}|-)\s+(?P<received>\d+|-)\s+(?P<sent>\d+|-)\s+"(?P<method>[A-Z]+)\s+(?P<path>[^\s"]+)\s+HTTP/[0-9.]+"\s+"(?P<ua>[^"]*)".*$)re";
constexpr std::string_view kStream = R"re(^(?P<time>\d{4}-\d{2}-\d{2}T\S+)\s+(?P<stream>\S+)\s+(?P<message>.+)$)re";
constexpr std::string_view kPipeTable =
    R"re(^\|\s*(?P<time>\d{10,}|\d{4}-\d{2}-\d{2}T[^|]+)\s*\|\s*(?P<message>.*?)\s*\|$)re";

// The record's time: the wrapper's when it found one, else the line's own.
RecordText record_time(std::optional<std::string_view> wrapper_time, std::string_view line_time,
                       FieldLifetime lifetime) {
    return compact_time(wrapper_time ? *wrapper_time : line_time, lifetime);
}

// Each dialect builds its record inside the optional that the message reader
// returns, so a record of a dozen fields is not moved on its way out.
std::optional<AccessRecord> alb_record(const NamedMatch& match, std::optional<std::string_view> time,
                                       std::string_view raw, FieldLifetime lifetime) {
    const auto field = [&](std::string_view name) { return field_text(match.text(name), lifetime); };
    std::optional<AccessRecord> made(std::in_place);
    AccessRecord& record = *made;
    record.source = "ALB:" + std::string(match.text("kind"));
    record.time = record_time(time, match.text("time"), lifetime);
    record.ip = field("ip");
    record.method = field("method");
    record.path = field_text(path_from_url(match.text("path")), lifetime);
    const std::string_view target_status = match.text("target_status");
    record.status = target_status == "-" ? field("elb_status") : field("target_status");
    record.bytes = field("sent");
    record.ua = field("ua");
    record.reason = RecordText::borrowed(status_reason(record.status));
    record.duration_ms = parse_duration_ms(match.text("target_time"));
    if (!record.duration_ms) record.duration_ms = parse_duration_ms(match.text("request_time"));
    record.raw = RecordText::borrowed(raw);
    return made;
}

std::optional<AccessRecord> envoy_record(const NamedMatch& match, std::optional<std::string_view> time,
                                         std::string_view raw, FieldLifetime lifetime) {
    const auto field = [&](std::string_view name) { return field_text(match.text(name), lifetime); };
    std::optional<AccessRecord> made(std::in_place);
    AccessRecord& record = *made;
    record.source = RecordText::borrowed("Envoy");
    record.time = record_time(time, match.text("time"), lifetime);
    record.ip = field("xff");
    record.method = field("method");
    record.path = field_text(path_from_url(match.text("path")), lifetime);
    record.status = field("status");
    record.bytes = field("bytes_out");
    record.ua = field("ua");
    record.reason = field("flags");
    // Envoy writes its duration in whole milliseconds already.
    record.duration_ms = parse_unsigned_decimal(match.text("duration"));
    record.raw = RecordText::borrowed(raw);
    return made;
}

std::optional<AccessRecord> uvicorn_record(const NamedMatch& match, std::string_view source,
                                           std::optional<std::string_view> time, std::string_view raw,
                                           FieldLifetime lifetime) {
    const auto field = [&](std::string_view name) { return field_text(match.text(name), lifetime); };
    std::optional<AccessRecord> made(std::in_place);
    AccessRecord& record = *made;
    record.source = source;
    // uvicorn writes no time of its own.
    if (time) record.time = compact_time(*time, lifetime);
    record.ip = field("ip");
    record.method = field("method");
    record.path = field("path");
    record.status = field("status");
    record.ua = field("level");
    record.reason = compact_spaces(match.text("reason"));
    record.raw = RecordText::borrowed(raw);
    return made;
}

// Combined and common lines share every field but referer and user agent.
std::optional<AccessRecord> common_log_record(const CommonLogFields& fields, bool combined, RecordText source,
                                              std::optional<std::string_view> time, std::string_view raw,
                                              FieldLifetime lifetime) {
    std::optional<AccessRecord> made(std::in_place);
    AccessRecord& record = *made;
    record.source = std::move(source);
    record.time = record_time(time, fields.time, lifetime);
    record.ip = field_text(fields.ip, lifetime);
    record.method = field_text(fields.method, lifetime);
    record.path = field_text(fields.path, lifetime);
    record.status = field_text(fields.status, lifetime);
    record.bytes = field_text(fields.bytes, lifetime);
    if (combined) {
        record.referer = field_text(fields.referer, lifetime);
        record.ua = field_text(fields.ua, lifetime);
    }
    record.reason = RecordText::borrowed(status_reason(record.status));
    record.duration_ms = fields.tail ? first_duration_token(*fields.tail) : std::nullopt;
    record.raw = RecordText::borrowed(raw);
    return made;
}

// Whether a number too large or too small for a double is tiny (rounds to
// zero) rather than huge: its decimal magnitude is at most one.
bool is_below_one(std::string_view number) {
    if (!number.empty() && (number.front() == '-' || number.front() == '+')) number.remove_prefix(1);
    const std::size_t exponent_at = number.find_first_of("eE");
    long exponent = 0;
    if (exponent_at != std::string_view::npos) {
        std::string_view digits = number.substr(exponent_at + 1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        // An exponent beyond the range of a long decides alone.
        if (read.ec == std::errc::result_out_of_range) return digits.front() == '-';
    }
    const std::string_view mantissa = number.substr(0, exponent_at);
    const std::string_view whole = mantissa.substr(0, mantissa.find('.'));
    const std::size_t first_significant = whole.find_first_not_of('0');
    if (first_significant != std::string_view::npos) {
        return static_cast<long>(whole.size() - first_significant) + exponent <= 0;
    }
    const std::string_view fraction = whole.size() < mantissa.size() ? mantissa.substr(whole.size() + 1) : "";
    const std::size_t leading_zeros = std::min(fraction.find_first_not_of('0'), fraction.size());
    return exponent - static_cast<long>(leading_zeros) <= 0;
}

// A decimal floating-point number, "inf", "infinity" or "nan" in any letter
// case, with an optional sign; the whole text must be the number.
std::optional<double> read_seconds(std::string_view text) {
    // The reader takes no "+" of its own, and would also take "nan(...)".
    if (text.find('(') != std::string_view::npos) return std::nullopt;
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (stop != end) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        const bool negative = text.front() == '-';
        if (is_below_one(text)) return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

std::uint64_t saturating_milliseconds(double seconds) {
    const double milliseconds = std::round(seconds * 1000.0);
    if (std::isnan(milliseconds) || milliseconds <= 0.0) return 0;
    // 2^64: the first double beyond the unsigned range.
    if (milliseconds >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(milliseconds);
}

// A uvicorn line opens with its level, capitals and a colon: most lines that
// open with a capital (a traceback's "File", "Exception") stop here before
// the pattern, whose groups cost its slow matcher.
bool opens_with_level(std::string_view message) {
    const std::size_t capitals =
        static_cast<std::size_t>(std::find_if_not(message.begin(), message.end(), is_ascii_upper) - message.begin());
    return capitals > 0 && capitals < message.size() && message[capitals] == ':';
}

}  // namespace

namespace {

template <const std::string_view& kPattern>
const NamedPattern& compiled_once() {
    static const NamedPattern pattern(kPattern);
    return pattern;
}

}  // namespace

const NamedPattern& AccessPatterns::combined() const { return compiled_once<kCombined>(); }
const NamedPattern& AccessPatterns::common() const { return compiled_once<kCommon>(); }
const NamedPattern& AccessPatterns::nginx_error() const { return compiled_once<kNginxError>(); }
const NamedPattern& AccessPatterns::nginx_error_opening() const { return compiled_once<kNginxErrorOpening>(); }
const NamedPattern& AccessPatterns::uvicorn() const { return compiled_once<kUvicorn>(); }
const NamedPattern& AccessPatterns::envoy() const { return compiled_once<kEnvoy>(); }
const NamedPattern& AccessPatterns::alb() const { return compiled_once<kAlb>(); }
const NamedPattern& AccessPatterns::stream() const { return compiled_once<kStream>(); }
const NamedPattern& AccessPatterns::pipe_table() const { return compiled_once<kPipeTable>(); }

const AccessPatterns& access_patterns() {
    static const AccessPatterns patterns;
    return patterns;
}

const Regex& combined_pattern() { return access_patterns().combined().regex(); }

const Regex& nginx_error_pattern() { return access_patterns().nginx_error().regex(); }

const Regex& nginx_error_opening_pattern() { return access_patterns().nginx_error_opening().regex(); }

std::optional<AccessRecord> parse_access_message(std::string_view message, std::string_view source,
                                                 std::optional<std::string_view> time, std::string_view raw,
                                                 FieldLifetime lifetime, const CombinedReading* known) {
    const std::string_view m = trim_unicode_space(message);
    // Every dialect quotes its request line: without a double quote no
    // pattern can match, and most non-access lines stop here.
    if (m.find('"') == std::string_view::npos) return std::nullopt;
    const AccessPatterns& patterns = access_patterns();
    // Each of the first three dialects opens with a byte of its own.
    const char first = m.front();
    if (first == 'h' || first == 'w' || first == 'g') {
        if (const auto match = patterns.alb().match(m)) return alb_record(*match, time, raw, lifetime);
    }
    if (first == '[') {
        if (const auto match = patterns.envoy().match(m)) return envoy_record(*match, time, raw, lifetime);
    }
    if (opens_with_level(m)) {
        if (const auto match = patterns.uvicorn().match(m)) return uvicorn_record(*match, source, time, raw, lifetime);
    }
    if (const auto fields = read_combined_line(m, known))
        return common_log_record(*fields, true, source, time, raw, lifetime);
    if (const auto fields = read_common_line(m)) return common_log_record(*fields, false, source, time, raw, lifetime);
    return std::nullopt;
}

std::optional<AccessRecord> combined_access_record(const CommonLogFields& fields, std::string_view source,
                                                   std::string_view line) {
    return common_log_record(fields, true, RecordText::borrowed(source), std::nullopt, line, FieldLifetime::lasting);
}

RecordText compact_time(std::string_view text, FieldLifetime lifetime) {
    const std::string_view t = without_surrounding_double_quotes(trim_unicode_space(text));
    const std::size_t separator = t.find('T');
    if (separator != std::string_view::npos && is_iso_date(t.substr(0, separator))) {
        const std::string_view after = t.substr(separator + 1);
        const std::string_view clock = after.substr(0, after.find_first_of("+.Z"));
        if (!clock.empty()) return std::string(t.substr(0, separator)) + " " + std::string(clock);
    }
    constexpr std::string_view kZones[] = {" +0000", " +0800", " UTC"};
    const auto holds_zone = [&](std::string_view piece) {
        // Every zone opens with a blank: a piece without one (the clock
        // before the usual stamp's zone) holds none, for one byte search.
        if (piece.find(' ') == std::string_view::npos) return false;
        return std::any_of(std::begin(kZones), std::end(kZones),
                           [piece](std::string_view zone) { return piece.find(zone) != std::string_view::npos; });
    };
    // A zone holds one blank, its first byte, so none can reach across the
    // start of a zone that ends the text: dropping that last zone of a text
    // with no other leaves a prefix. A text without any zone is already
    // compact.
    for (const std::string_view zone : kZones) {
        if (!t.ends_with(zone)) continue;
        const std::string_view rest = t.substr(0, t.size() - zone.size());
        if (!holds_zone(rest)) return field_text(rest, lifetime);
    }
    if (!holds_zone(t)) return field_text(t, lifetime);
    // Each zone is dropped from the text the one before left, in place.
    std::string out(t);
    for (const std::string_view zone : kZones) {
        for (std::size_t at = out.find(zone); at != std::string::npos; at = out.find(zone, at)) {
            out.erase(at, zone.size());
        }
    }
    return out;
}

std::string compact_stream(std::string_view stream) {
    const std::size_t first_slash = stream.find('/');
    const std::size_t second_slash =
        first_slash == std::string_view::npos ? first_slash : stream.find('/', first_slash + 1);
    if (second_slash == std::string_view::npos) return std::string(stream);
    std::string_view last = stream.substr(stream.rfind('/') + 1);
    if (last.size() > 8 && !is_utf8_continuation(static_cast<unsigned char>(last[8]))) last = last.substr(0, 8);
    std::string out(stream.substr(0, second_slash + 1));
    out += last;
    return out;
}

namespace {

// The unit a duration is written with, taken off its end: seconds where it
// states none or "s", and the parts of a second a server writes ("45ms",
// "12µs", "800ns"), as seconds per unit.
double take_time_unit(std::string_view& text) {
    struct TimeUnit {
        std::string_view suffix;
        double seconds;
    };
    static constexpr std::array<TimeUnit, 5> kUnits = {
        {{"ms", 1e-3}, {"us", 1e-6}, {"\u00b5s", 1e-6}, {"\u03bcs", 1e-6}, {"ns", 1e-9}}};
    for (const TimeUnit& unit : kUnits) {
        if (text.ends_with(unit.suffix)) {
            text.remove_suffix(unit.suffix.size());
            return unit.seconds;
        }
    }
    if (text.ends_with('s')) text.remove_suffix(1);
    return 1.0;
}

// A whole number after the fields of a log line may be seconds,
// milliseconds, microseconds, a status or a size: only a fraction of a
// second ("0.004") or a number written with its unit ("2s", "45ms") says it
// is a duration.
bool states_seconds(std::string_view word) {
    const std::string_view t = without_surrounding_double_quotes(word);
    return t.find('.') != std::string_view::npos || t.ends_with('s');
}

}  // namespace

std::optional<std::uint64_t> parse_duration_ms(std::string_view text) {
    std::string_view t = without_surrounding_double_quotes(trim_unicode_space(text));
    if (t.empty() || t == "-") return std::nullopt;
    const double seconds_per_unit = take_time_unit(t);
    if (t.empty()) return std::nullopt;
    const auto count = read_seconds(t);
    if (!count) return std::nullopt;
    return saturating_milliseconds(*count * seconds_per_unit);
}

std::optional<std::uint64_t> first_duration_token(std::string_view text) {
    for (const std::string_view word : split_unicode_space(text)) {
        if (!states_seconds(word)) continue;
        if (const auto duration = parse_duration_ms(word)) return duration;
    }
    return std::nullopt;
}

}  // namespace zantibrel::web_log
