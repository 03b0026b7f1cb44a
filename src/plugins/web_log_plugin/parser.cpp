// One access line read as a record: plain, wrapped in a console stream, or a JSON object.
#include "plugins/web_log_plugin/parser.hpp"

#include <algorithm>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/web_log_plugin/classifiers.hpp"
#include "plugins/web_log_plugin/parser_dialects.hpp"
#include "plugins/web_log_plugin/parser_json.hpp"
#include "plugins/web_log_plugin/parser_w3c_csv.hpp"

namespace zantibrel::web_log {

namespace {

// The source of a plain-text access line that no wrapper carries.
constexpr std::string_view kPlainSource = "WEB";

bool holds_double_quote(std::string_view text) { return text.find('"') != std::string_view::npos; }

// A stream line opens with an ISO date, four digits and "-". Where its
// first five bytes are ASCII they are those characters, and they must read
// so; a digit of another script is left to the pattern.
bool may_open_stream_line(std::string_view line) {
    const std::string_view head = line.substr(0, 5);
    if (!is_ascii_text(head)) return true;
    return head.size() == 5 && std::all_of(head.begin(), head.end() - 1, is_ascii_digit) && head.back() == '-';
}

}  // namespace

std::optional<AccessRecord> parse_access_record(std::string_view line, const std::optional<FieldNames>& csv_header,
                                                const std::optional<FieldNames>& w3c_header) {
    const std::string_view t = trim_unicode_space(line);
    if (t.empty() || t.front() == '#' || is_cloudwatch_table_noise(t)) return std::nullopt;
    return parse_content_access_record(line, t, csv_header, w3c_header, nullptr);
}

std::optional<AccessRecord> parse_content_access_record(std::string_view line, std::string_view t,
                                                        const std::optional<FieldNames>& csv_header,
                                                        const std::optional<FieldNames>& w3c_header,
                                                        const CombinedReading* known) {
    if (w3c_header) {
        if (auto record = parse_w3c_record(t, *w3c_header)) return record;
    }
    if (csv_header) {
        if (auto record = parse_csv_record(t, *csv_header)) return record;
    }
    // A line read whole as a combined line opens with an address and a blank:
    // no wrapper, JSON object, load balancer or Envoy line opens with those
    // bytes, nor can a uvicorn line ("LEVEL:" and blanks, then an address and
    // its port) read as a combined one, so that reading decides.
    if (known && known->fields && reads_same_text(*known, t)) {
        return combined_access_record(*known->fields, kPlainSource, line);
    }
    // Every access dialect quotes its request, so a wrapper whose message
    // holds no double quote carries no access line.
    if (holds_double_quote(t)) {
        if (auto record = parse_wrapped_record(t)) return record;
    }
    // Only a JSON object can be a JSON record; trimming has removed every
    // blank that JSON allows before it.
    if (t.front() == '{') {
        if (auto record = parse_json_record(t)) return record;
    }
    return parse_access_message(t, kPlainSource, std::nullopt, line, FieldLifetime::lasting, known);
}

std::optional<AccessRecord> parse_wrapped_record(std::string_view line) {
    const AccessPatterns& patterns = access_patterns();
    const auto match = may_open_stream_line(line) ? patterns.stream().match(line) : std::nullopt;
    if (match) {
        const std::string source = "AWS:" + compact_stream(match->text("stream"));
        return parse_access_message(match->text("message"), source, match->text("time"), line, FieldLifetime::lasting);
    }
    if (!line.starts_with('|')) return std::nullopt;
    if (const auto match = patterns.pipe_table().match(line)) {
        return parse_access_message(match->text("message"), "CLOUD_TABLE", match->text("time"), line,
                                    FieldLifetime::lasting);
    }
    return std::nullopt;
}

}  // namespace zantibrel::web_log
