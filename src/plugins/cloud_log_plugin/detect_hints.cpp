#include "plugins/cloud_log_plugin/detect_hints.hpp"

#include <array>
#include <cstddef>

#include "core/utils/aho_corasick.hpp"
#include "core/utils/line_rules.hpp"
#include "core/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/parser.hpp"
#include "plugins/cloud_log_plugin/parser_table_cells.hpp"

namespace zantibrel::cloud_log {

namespace {

constexpr std::size_t kCommandHints = 8;
constexpr std::size_t kStructuredHints = 13;
constexpr std::size_t kPipeHints = 4;
constexpr std::size_t kCsvHints = 4;

// The hint texts by kind, in this order: commands, structured fields, pipe
// time columns, CSV time columns. JSON keys count only with their quotes.
constexpr std::array<std::string_view, kCommandHints + kStructuredHints + kPipeHints + kCsvHints> kHints = {
    "aws logs tail",   "gcloud logging",   "az monitor",      "aliyun",          "oci logging",
    "tccli cls",       "hcloud lts",       "wrangler tail",   "\"textPayload\"", "\"jsonPayload\"",
    "\"httpRequest\"", "\"logGroup\"",     "\"logStream\"",   "\"logStreamName\"", "\"TimeGenerated\"",
    "\"@message\"",    "__time__",         "\"timeLocal\"",   "\"logContent\"",  "\"rayID\"",
    "\"RayID\"",       "| timestamp",      "| TimeGenerated", "| @timestamp",    "| datetime",
    "timestamp,",      "TimeGenerated,",   "@timestamp,",     "datetime,",
};

const AhoCorasick& hint_search() {
    static const AhoCorasick search(kHints);
    return search;
}

// Texts without which no line is an echoed command or a header: every
// command rule needs one of the first eight, every time column holds "time".
constexpr std::array<std::string_view, 9> kToolLineTexts = {
    " logs ",     "gcloud logging", "az monitor", "aliyun ", "oci logging",
    "tccli cls", "hcloud lts",     "wrangler tail", "time"};

const AhoCorasick& tool_line_search() {
    static const AhoCorasick search(kToolLineTexts, AhoCorasick::CaseMode::AsciiInsensitive);
    return search;
}

bool is_pipe_header(std::string_view t) {
    const std::optional<std::vector<std::string>> cells = split_pipe_cells(t);
    return cells && names_time_and_message_columns(*cells);
}

}  // namespace

DetectHints find_detect_hints(std::string_view text) {
    DetectHints hints;
    hint_search().for_each_match(text, [&](const AhoCorasick::Match& match) {
        if (match.pattern < kCommandHints) {
            hints.command = true;
        } else if (match.pattern < kCommandHints + kStructuredHints) {
            hints.structured_field = true;
        } else if (match.pattern < kCommandHints + kStructuredHints + kPipeHints) {
            hints.pipe_time_column = true;
        } else {
            hints.csv_time_column = true;
        }
        return !(hints.command && hints.structured_field && hints.pipe_time_column && hints.csv_time_column);
    });
    return hints;
}

std::span<const std::string_view> command_and_field_hint_texts() {
    return std::span(kHints).first(kCommandHints + kStructuredHints);
}

bool holds_cloud_tool_line(std::string_view text) {
    if (!tool_line_search().contains_any(text)) return false;
    bool found = false;
    std::size_t pos = 0;
    while (!found) {
        const std::optional<LineCut> cut = next_line_dropping_final_cr(text, pos);
        if (!cut) break;
        pos = cut->next;
        const std::string_view t = trim_unicode_space(cut->line);
        found = is_cloud_command_line(t) || parse_csv_header(t) || is_pipe_header(t);
    }
    return found;
}

}  // namespace zantibrel::cloud_log
