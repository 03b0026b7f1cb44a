// The web log plugin's pass: access lines read under their headers, then reported or rewritten.
#include <algorithm>

#include "base/utils/byte_search.hpp"
#include "base/utils/command_prompt.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/error_words.hpp"
#include "plugins/plugin_support/first_lines_share.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/rest_as_written.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"
#include "plugins/web_log_plugin/access_report.hpp"
#include "plugins/web_log_plugin/access_rewrite.hpp"
#include "plugins/web_log_plugin/access_v3_report.hpp"
#include "plugins/web_log_plugin/parser.hpp"
#include "plugins/web_log_plugin/parser_dialects.hpp"
#include "plugins/web_log_plugin/parser_w3c_csv.hpp"
#include "plugins/web_log_plugin/web_log_plugin.hpp"

namespace zantibrel {

namespace web_log {

namespace {

constexpr std::size_t kDetectLines = 12;
constexpr float kDetectRatio = 0.25f;
constexpr float kConfidenceLift = 0.2f;
constexpr std::size_t kMinReportRecords = 2;
constexpr std::uint64_t kReportWinsFrom = 8;

// The W3C fields and CSV columns in force at one point of a pass over a
// text: each header line replaces the one before, nothing clears them.
struct HeaderState {
    std::optional<FieldNames> w3c;
    std::optional<FieldNames> csv;
};

enum class LineRole { header, comment, other };

// Takes a header line into the state; `trimmed` is the line trimmed at both
// ends.
LineRole offer_header_line(HeaderState& state, std::string_view trimmed) {
    if (auto fields = w3c_header(trimmed)) {
        state.w3c = std::move(fields);
        return LineRole::header;
    }
    if (trimmed.starts_with('#')) return LineRole::comment;
    if (auto columns = csv_header(trimmed)) {
        state.csv = std::move(columns);
        return LineRole::header;
    }
    return LineRole::other;
}

std::optional<AccessRecord> record_of(std::string_view line, const HeaderState& state) {
    return parse_access_record(line, state.csv, state.w3c);
}

bool is_detect_hit(HeaderState& state, std::string_view line) {
    switch (offer_header_line(state, trim_unicode_space(line))) {
        case LineRole::header:
            return true;
        case LineRole::comment:
            return false;
        case LineRole::other:
            break;
    }
    if (record_of(line, state)) return true;
    return line.find('#') != std::string_view::npos && nginx_error_pattern().is_match(line);
}

// What one walk over the lines of a text gives both roads: the report's
// records and passthrough lines, and, given the rewrite's values, the length of the
// line rewrite, its values interned in line order. Each line is read as a
// combined line once, for both.
struct AccessLines {
    std::vector<AccessRecord> records;
    std::vector<std::string_view> passthrough;  // lines of the text, without their endings
    // The header, comment and table border lines the report does without,
    // counted beside the lines it passes through.
    std::size_t framing = 0;
    std::size_t rewrite_size = 0;
    // Where the log's last record ends: the lines after it are no line of the
    // log but the next tool's output, which the report leaves where it stood.
    std::size_t end = 0;
};

// Takes one line into the report's lines; true where it is a record.
bool take_report_line(AccessLines& lines, HeaderState& state, const CombinedReading& reading) {
    const std::string_view trimmed = trim_unicode_space(reading.line);
    const LineRole role = offer_header_line(state, trimmed);
    // A comment that reports an error stays readable; other comments, and
    // headers, are framing the report does without, counted.
    if (role == LineRole::comment && holds_error_word(trimmed)) {
        lines.passthrough.push_back(reading.line);
        return false;
    }
    if (trimmed.empty()) return false;
    if (role != LineRole::other || is_cloudwatch_table_noise(trimmed)) {
        ++lines.framing;
        return false;
    }
    // A "#" line is a header or a comment, so what remains is content.
    if (auto record = parse_content_access_record(reading.line, trimmed, state.csv, state.w3c, &reading)) {
        lines.records.push_back(std::move(*record));
        return true;
    }
    lines.passthrough.push_back(reading.line);
    return false;
}

// The lines of the log, up to its last record: the passthrough and framing
// lines after it are left out, as is their part of the rewrite's length.
AccessLines read_access_lines(std::string_view text, RewriteValues* rewrite_values) {
    AccessLines lines;
    // A line gives at most one record: room for every line spares the
    // records, each a dozen fields, their moves as the list grows.
    lines.records.reserve(count_byte(text, '\n') + 1);
    HeaderState state;
    std::size_t pos = 0;
    std::size_t passthrough_in_log = 0;
    std::size_t framing_in_log = 0;
    std::size_t rewrite_size_of_log = 0;
    while (const std::optional<LineCut> cut = next_line_crlf_or_lf(text, pos)) {
        pos = cut->next;
        const CombinedReading reading = read_combined_reading(cut->line);
        if (rewrite_values) lines.rewrite_size += rewritten_line_size(reading, *rewrite_values);
        if (take_report_line(lines, state, reading)) {
            lines.end = pos;
            passthrough_in_log = lines.passthrough.size();
            framing_in_log = lines.framing;
            rewrite_size_of_log = lines.rewrite_size;
        }
    }
    lines.passthrough.resize(passthrough_in_log);
    lines.framing = framing_in_log;
    lines.rewrite_size = rewrite_size_of_log;
    return lines;
}

// The report of the records up to the log's end; none for fewer than two.
std::optional<std::string> access_report(const AccessLines& parsed) {
    if (parsed.records.size() < kMinReportRecords) return std::nullopt;
    const RecordRoutes routes(parsed.records);
    const AccessSummaryStats stats = collect_access_summary_stats(parsed.records, routes);
    std::string report;
    emit_passthrough_lines(report, parsed.passthrough);
    if (parsed.framing > 0) append_line(report, suppressed_lines_note(parsed.framing, "header and comment"));
    if (try_emit_compact_health_summary(report, parsed.records, stats)) return report;
    emit_access_summary_block(report, parsed.records, stats);
    append_access_v3_ir(report, parsed.records, routes, stats);
    emit_access_anomaly_lines(report, stats.error_groups);
    emit_access_slow_lines(report, stats.slow);
    return report;
}

}  // namespace

std::optional<std::string> compress_access_records(std::string_view text) {
    const AccessLines lines = read_access_lines(text, nullptr);
    std::optional<std::string> report = access_report(lines);
    if (!report) return std::nullopt;
    return followed_as_written(std::move(*report), text.substr(lines.end));
}

bool access_report_chosen(std::string_view text, const std::optional<std::string>& report, std::size_t rewrite_size) {
    if (!report) return false;
    if (report->size() < rewrite_size) return true;
    return report->size() < text.size() && aggregate_record_count(*report) >= kReportWinsFrom;
}

}  // namespace web_log

using namespace web_log;

Detection WebLogDescription::detect(const SliceInput& slice) {
    HeaderState state;
    const std::optional<float> ratio = share_of_first_lines(
        slice.text(), kDetectLines, [&](std::string_view line) { return is_detect_hit(state, line); });
    if (!ratio) return {false, 0.0f};
    return {*ratio >= kDetectRatio, std::min(*ratio + kConfidenceLift, 1.0f)};
}

// Every line that can count as a hit holds one of these: the text dialects
// quote their request, JSON records open a brace, W3C headers and nginx
// error lines hold "#", and CSV headers a comma.
DetectLiterals WebLogDescription::detect_literals() { return {{"\"", "{", "#", ","}, {}}; }

namespace {

// The report or rewrite of one log, or the log as written where neither is
// shorter. The report stands for the log up to its last record, and what
// follows comes back as written after it; the rewrite keeps every line where
// it stood.
std::string compact_access_log(std::string_view text, const PluginContext& context) {
    RewriteValues rewrite_values(context);
    const AccessLines lines = read_access_lines(text, &rewrite_values);
    const std::string_view log = text.substr(0, lines.end);
    std::optional<std::string> report = access_report(lines);
    if (access_report_chosen(log, report, lines.rewrite_size)) {
        return followed_as_written(keep_shorter_text(log, std::move(*report)), text.substr(lines.end));
    }
    // Only a rewrite that is kept is written; its values, interned as it was
    // measured, are met again and keep their placeholders.
    return keep_shorter_text(text, rewrite_access_lines(text, context));
}

}  // namespace

// The log ends at the next command line: what follows is the next command's
// output, which comes back as written, after the log's report.
std::optional<PluginOutput> WebLogDescription::compress(const SliceInput& slice, const PluginContext& context) {
    const std::string_view text = slice.text();
    const std::size_t log_end = start_of_next_command(text);
    std::string compacted =
        followed_as_written(compact_access_log(text.substr(0, log_end), context), text.substr(log_end));
    return shorter_text_output(NAME, text, std::move(compacted));
}

RestoreDescription WebLogDescription::restore_description() {
    return RestoreDescription::line_by_line({RestoreKind::own_markers, {"$W|"}, {}, true});
}

std::optional<std::string> WebLogDescription::decompress(std::string_view text, const Dictionary& dict) {
    return restore_access_lines(text, dict);
}

}  // namespace zantibrel
