// db_log's line patterns and compactors, and the plugin's description functions with its restore.

#include "plugins/db_log_plugin/db_log_plugin.hpp"

#include <charconv>
#include <initializer_list>

#include "base/json/simple_json_object.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/db_log_plugin/parser.hpp"
#include "plugins/plugin_support/compact_line.hpp"
#include "plugins/plugin_support/line_feed_restore.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

constexpr float kShareThreshold = 0.3f;
constexpr double kSlowMilliseconds = 100.0;
constexpr std::string_view kRestoreMarker = "$DB|";
constexpr std::string_view kPostgresTag = "$DB|PG";
constexpr std::string_view kMysqlTag = "$DB|MY";
constexpr std::string_view kMongoSeverityKey = "\"s\":";
// The context key of a MongoDB line, looked for by its "x": most lines hold
// none or few, and the search by the key's opening pair cost more a line.
constexpr std::string_view kMongoContextKey = "\"ctx\"";
constexpr std::size_t kMongoContextRareByte = 3;

// What PostgreSQL writes before the level: time and process id, and the
// "user@database" that Debian's default line prefix adds, kept as a field of
// its own (a lone "@", written for server processes, names no one).
constexpr std::string_view kPostgresPrefix =
    "^(?P<time>\\d{4}-\\d{2}-\\d{2}\\s\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\s[A-Z]+)\\s+\\[(?P<pid>\\d+)\\]\\s+"
    "(?:(?P<who>[^\\s@]*@[^\\s@]*)\\s+)?";

// A PostgreSQL line's pattern: the server's prefix, then `rest`. Appended
// to, not joined with +: GCC warns of the bounds of a joined temporary.
std::string postgres_pattern(std::string_view rest) {
    std::string pattern(kPostgresPrefix);
    pattern += rest;
    return pattern;
}

const Regex& postgres_duration_regex() {
    static const Regex regex(
        unicode_pattern(postgres_pattern("LOG:\\s+duration:\\s+(?P<duration>[0-9.]+)\\s+ms\\s+(?P<msg>.*)$")));
    return regex;
}

const Regex& postgres_line_regex() {
    static const Regex regex(unicode_pattern(postgres_pattern("(?P<level>[A-Z]+):\\s+(?P<msg>.*)$")));
    return regex;
}

const Regex& mysql_line_regex() {
    static const Regex regex(unicode_pattern(
        "^(?P<time>\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{6}Z)\\s+(?P<tid>\\d+)\\s+\\[(?P<level>[A-Za-z]+)\\]"
        "\\s+(?P<msg>.*)$"));
    return regex;
}

const Regex& mongo_context_regex() {
    static const Regex regex(
        unicode_pattern("\"ctx\"\\s*:\\s*\"(?P<ctx>[^\"]+)\".*\"msg\"\\s*:\\s*\"(?P<msg>[^\"]+)\""));
    return regex;
}

// How the server opens every record: its time, an object holding "$date",
// then its severity and component.
const Regex& mongo_record_opening_regex() {
    static const Regex regex(unicode_pattern(
        "\\{\\s*\"t\"\\s*:\\s*\\{\\s*\"\\$date\"\\s*:.*\"s\"\\s*:\\s*\"[^\"]*\"\\s*,\\s*\"c\"\\s*:\\s*\""));
    return regex;
}

const Regex& redis_line_regex() {
    static const Regex regex(unicode_pattern(
        "^(?P<pid>\\d+):(?P<role>[A-Z])\\s+(?P<time>\\d{1,2}\\s+\\w+\\s+\\d{4}\\s+\\d{2}:\\d{2}:\\d{2}\\.\\d{3})"
        "\\s+(?P<level>[*#-])\\s+(?P<msg>.*)$"));
    return regex;
}

std::string field(const RegexMatch& match, int group) { return std::string(match.groups[group].value_or("")); }

std::string marked(std::string_view source, bool error) { return std::string(error ? "!" : "").append(source); }

bool is_slow(std::string_view duration) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(duration.data(), duration.data() + duration.size(), value);
    return ec == std::errc() && end == duration.data() + duration.size() && value >= kSlowMilliseconds;
}

// Whether the text opens with a decimal digit of any script, as `\d` reads
// one: asked only of a character past ASCII, where a pattern would have to
// compile its Unicode classes to tell.
bool opens_with_decimal_digit(std::string_view text) {
    static const Regex regex(unicode_pattern("^\\d"));
    return regex.is_match(text);
}

// PostgreSQL and MySQL lines open with a date and a clock time to the
// millisecond: "2024-01-15 10:00:00.123" or "2024-01-15T10:00:00.123456Z"
// ('d' a digit, ' ' a space or "T"). Over ASCII bytes every character of it
// stands at a fixed place, so a line whose opening bytes are ASCII is decided
// here; a character above ASCII where a digit or a space stands may be one of
// another script, and leaves the line to the patterns.
constexpr std::string_view kTimestampShape = "dddd-dd-dd dd:dd:dd.";

bool may_open_with_timestamp(std::string_view line) {
    for (std::size_t i = 0; i < kTimestampShape.size(); ++i) {
        if (i >= line.size()) return false;
        const char c = line[i];
        const char shape = kTimestampShape[i];
        if (is_past_ascii(c)) {
            return shape == 'd' ? opens_with_decimal_digit(line.substr(i))
                                : shape == ' ' && unicode_space_length(line, i) > 0;
        }
        const bool fits = shape == 'd' ? is_ascii_digit(c) : shape == ' ' ? is_ascii_space(c) || c == 'T' : c == shape;
        if (!fits) return false;
    }
    return true;
}

// Redis lines open with the process id, ":" and the role letter.
bool may_open_with_process_id(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && is_ascii_digit(line[i])) ++i;
    if (i < line.size() && is_past_ascii(line[i])) return opens_with_decimal_digit(line.substr(i));
    return i > 0 && i + 1 < line.size() && line[i] == ':' && is_ascii_upper(line[i + 1]);
}

bool may_be_json_object(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && line[first] == '{';
}

// "|pid=…", and "|user@database" where the line names them.
std::string postgres_process(const RegexMatch& match) {
    std::string out = "|pid=" + field(match, 2);
    const std::string who = field(match, 3);
    if (who.size() > 1) out += "|" + who;
    return out;
}

std::optional<std::string> compact_postgres_line(std::string_view line) {
    if (auto match = postgres_duration_regex().find(line)) {
        const std::string duration = field(*match, 4);
        return "PG" + postgres_process(*match) + "|" + (is_slow(duration) ? "SLOW" : "DUR") + "|" + duration + "ms|" +
               compact_query_label(field(*match, 5));
    }
    if (auto match = postgres_line_regex().find(line)) {
        const std::string level = field(*match, 4);
        return marked("PG", is_error_level(level)) + postgres_process(*match) + "|" + level + "|" + field(*match, 5);
    }
    return std::nullopt;
}

std::optional<std::string> compact_mysql_line(std::string_view line) {
    auto match = mysql_line_regex().find(line);
    if (!match) return std::nullopt;
    const std::string level = field(*match, 3);
    return marked("MY", is_error_level(level)) + "|tid=" + field(*match, 2) + "|" + level + "|" + field(*match, 4);
}

// The severity of a context line: the first quoted text after the first
// "s" key, read no further than the key's next occurrence.
std::string mongo_context_severity(std::string_view line) {
    const std::size_t key = line.find(kMongoSeverityKey);
    if (key == std::string_view::npos) return "?";
    std::string_view rest = line.substr(key + kMongoSeverityKey.size());
    rest = rest.substr(0, rest.find(kMongoSeverityKey));
    const std::size_t open = rest.find('"');
    if (open == std::string_view::npos) return "?";
    rest.remove_prefix(open + 1);
    return std::string(rest.substr(0, rest.find('"')));
}

// A server record that is no JSON document as a whole (a prefix before it,
// a cut end) is read by its context and message. A JSON document the record
// reading refused is not read again here: its error would be lost.
bool may_be_mongo_context_line(std::string_view line) {
    if (!contains_by_rare_byte(line, kMongoContextKey, kMongoContextRareByte)) return false;
    if (!mongo_record_opening_regex().is_match(line)) return false;
    return !may_be_json_object(line) || !parse_json_line(line).has_value();
}

std::optional<std::string> compact_mongo_context_line(std::string_view line) {
    if (!may_be_mongo_context_line(line)) return std::nullopt;
    auto match = mongo_context_regex().find(line);
    if (!match) return std::nullopt;
    const std::string severity = mongo_context_severity(line);
    return marked("MONGO", is_error_level(severity)) + "|ctx=" + field(*match, 1) + "|" + severity + "|" +
           field(*match, 2);
}

// Redis marks a warning "#", a notice "*" and a verbose line "-".
std::string_view redis_level_word(std::string_view level) {
    if (level == "#") return "WRN";
    if (level == "*") return "INF";
    return "DBG";
}

std::optional<std::string> compact_redis_line(std::string_view line) {
    auto match = redis_line_regex().find(line);
    if (!match) return std::nullopt;
    const std::string_view word = redis_level_word(field(*match, 4));
    // The process id stays: two servers' lines must not read as one.
    return std::string("REDIS|pid=") + field(*match, 1) + "|role=" + field(*match, 2) + "|" + std::string(word) + "|" +
           compact_redis_message(field(*match, 5));
}

std::optional<std::string> restore_six_fields(std::string_view line, std::string_view tag, bool postgres) {
    auto fields = parse_compact_line(line, tag, 4);
    if (!fields || fields->size() != 4) return std::nullopt;
    const auto& f = *fields;
    // Joined in one string of its size: the last field may be the rest of a
    // line of hundreds of megabytes, copied once.
    using Parts = std::initializer_list<std::string_view>;
    if (postgres) return join_with(Parts{f[0], " [", f[1], "] ", f[2], ":  ", f[3]}, "");
    return join_with(Parts{f[0], " ", f[1], " [", f[2], "] ", f[3]}, "");
}

}  // namespace

std::optional<std::string> compact_db_line(std::string_view line) {
    if (may_open_with_timestamp(line)) {
        if (auto compact = compact_postgres_line(line)) return compact;
        if (auto compact = compact_mysql_line(line)) return compact;
    }
    if (may_be_json_object(line)) {
        if (auto compact = compact_mongo_json_line(line)) return compact;
    }
    if (auto compact = compact_mongo_context_line(line)) return compact;
    if (may_open_with_process_id(line)) return compact_redis_line(line);
    return std::nullopt;
}

bool is_db_line(std::string_view line) {
    // Each source that compact_db_line reads by a pattern rewrites every
    // line its pattern matches, so a match answers for the rewrite.
    if (may_open_with_timestamp(line) &&
        (postgres_line_regex().is_match(line) || postgres_duration_regex().is_match(line) ||
         mysql_line_regex().is_match(line))) {
        return true;
    }
    if (may_be_json_object(line) && is_mongo_json_line(line)) return true;
    if (may_be_mongo_context_line(line) && mongo_context_regex().is_match(line)) return true;
    return may_open_with_process_id(line) && redis_line_regex().is_match(line);
}

std::optional<std::string> restore_db_line(std::string_view line) {
    if (auto restored = restore_six_fields(line, kPostgresTag, true)) return restored;
    return restore_six_fields(line, kMysqlTag, false);
}

Detection DbLogDescription::detect(const SliceInput& slice) {
    std::size_t lines = 0;
    std::size_t recognised = 0;
    for (const LinePiece& piece : slice.line_pieces()) {
        ++lines;
        if (is_db_line(piece.content)) ++recognised;
    }
    if (lines == 0) return {};
    const float share = static_cast<float>(recognised) / static_cast<float>(lines);
    return {share >= kShareThreshold, share};
}

DetectLiterals DbLogDescription::detect_literals() {
    // PostgreSQL and MySQL lines hold "[", MongoDB lines a "$date" key, Redis
    // lines a role letter after the process id.
    return {{"[",  "\"$date\"", ":A", ":B", ":C", ":D", ":E", ":F", ":G", ":H", ":I", ":J", ":K", ":L",
             ":M", ":N",        ":O", ":P", ":Q", ":R", ":S", ":T", ":U", ":V", ":W", ":X", ":Y", ":Z"},
            {}};
}

std::optional<PluginOutput> DbLogDescription::compress(const SliceInput& slice, const PluginContext& /*context*/) {
    return shorter_text_output(NAME, slice.text(), rewrite_each_line(slice.text(), compact_db_line));
}

RestoreDescription DbLogDescription::restore_description() {
    return RestoreDescription::line_by_line(RestoreDescription::own_markers_of({kRestoreMarker}));
}

std::optional<std::string> DbLogDescription::decompress(std::string_view text, const Dictionary& /*dict*/) {
    return restore_lines_ending_with_lf(text, kRestoreMarker, restore_db_line);
}

}  // namespace zantibrel
