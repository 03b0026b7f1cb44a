// cloud_log's line patterns and the reading of one line as a cloud record.

#include "plugins/cloud_log_plugin/parser.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/parser_json.hpp"
#include "plugins/cloud_log_plugin/parser_table.hpp"
#include "plugins/plugin_support/keyword_tails.hpp"

namespace zantibrel::cloud_log {
namespace {

// A compiled line pattern with the indices of its named groups looked up
// once; an index of -1 marks a group the pattern does not have.
struct LinePattern {
    Regex regex;
    int time, level, source, message;

    explicit LinePattern(std::string_view pattern)
        : regex(unicode_pattern(pattern)),
          time(regex.group_index("time")),
          level(regex.group_index("level")),
          source(regex.group_index("source")),
          message(regex.group_index("message")) {}
};

const LinePattern& time_level_source_message_pattern() {
    static const LinePattern pattern(
        "^(?P<time>\\d{4}-\\d{2}-\\d{2}T\\S+)\\s+"
        "(?P<level>INFO|WARN|WARNING|ERROR|DEBUG|TRACE|CRITICAL|NOTICE)\\s+(?P<source>\\S+)\\s+(?P<message>.+)$");
    return pattern;
}

const LinePattern& time_source_message_pattern() {
    static const LinePattern pattern("^(?P<time>\\d{4}-\\d{2}-\\d{2}T\\S+)\\s+(?P<source>\\S+)\\s+(?P<message>.+)$");
    return pattern;
}

const LinePattern& bracket_level_request_pattern() {
    static const LinePattern pattern(
        "^\\[(?P<level>[A-Z]+)\\]\\s+(?P<time>\\d{4}-\\d{2}-\\d{2}T\\S+Z)\\s+(?P<source>[a-f0-9\\-]+)\\s+"
        "(?P<message>.+)$");
    return pattern;
}

const LinePattern& bracket_time_level_pattern() {
    static const LinePattern pattern(
        "^\\[(?P<time>\\d{4}-\\d{2}-\\d{2}\\s\\d{2}:\\d{2}:\\d{2},\\d+)\\]\\s+(?P<level>[A-Z]+):\\s+"
        "(?P<message>.+)$");
    return pattern;
}

std::string group_text(const RegexMatch& match, int index) {
    return std::string(*match.groups[static_cast<std::size_t>(index)]);
}

std::optional<std::string> optional_group(const RegexMatch& match, int index) {
    if (index < 0) return std::nullopt;
    return group_text(match, index);
}

// How a matched pattern becomes a record: its provider, or an empty view
// for "read it from the line". `opening` is how every line the pattern
// matches begins, "9" standing for a digit and "A" for an upper-case letter.
struct PatternRow {
    const LinePattern& (*pattern)();
    std::string_view provider;
    bool needs_inner_log_source;
    std::string_view opening;
};

std::optional<CloudRecord> record_from_match(const PatternRow& row, const RegexMatch& match, std::string_view line) {
    const LinePattern& pattern = row.pattern();
    if (row.needs_inner_log_source &&
        !(looks_like_cloud_source(*match.groups[static_cast<std::size_t>(pattern.source)]) &&
          looks_like_inner_log(*match.groups[static_cast<std::size_t>(pattern.message)]))) {
        return std::nullopt;
    }
    CloudRecord record;
    record.provider = std::string(row.provider.empty() ? infer_provider(line) : row.provider);
    record.time = group_text(match, pattern.time);
    record.message = group_text(match, pattern.message);
    record.source = optional_group(match, pattern.source);
    record.level = optional_group(match, pattern.level);
    return record;
}

// Whether the line may begin as `opening` says. Only a line whose first
// characters are single bytes that differ from it is refused: a byte of a
// longer character leaves the answer to the pattern, whose digits include
// those of other scripts.
bool may_open_with(std::string_view line, std::string_view opening) {
    for (std::size_t i = 0; i < opening.size(); ++i) {
        if (i == line.size()) return false;
        const char c = line[i];
        if (static_cast<unsigned char>(c) >= 0x80) return true;
        const bool fits = opening[i] == '9'   ? is_ascii_digit(c)
                          : opening[i] == 'A' ? is_ascii_upper(c)
                                              : c == opening[i];
        if (!fits) return false;
    }
    return true;
}

// The bracket patterns need "[" first and the others a digit there, so the
// first byte picks the pair worth trying; a pattern is run only on a line
// that opens as it requires, so most lines run none. Within a pair the order
// stands (a time, level word, source and message line also fits the pattern
// without a level, with the level word as its source).
std::optional<CloudRecord> parse_cloud_record_from_text_patterns(std::string_view line) {
    static constexpr std::string_view kIsoTimeOpening = "9999-99-99T";
    static constexpr std::array<PatternRow, 2> kTimeLed = {{
        {time_level_source_message_pattern, "", false, kIsoTimeOpening},
        {time_source_message_pattern, kProviderAws, true, kIsoTimeOpening},
    }};
    static constexpr std::array<PatternRow, 2> kBracketLed = {{
        {bracket_level_request_pattern, kProviderAws, false, "[A"},
        {bracket_time_level_pattern, kProviderGeneric, false, "[9999-99-99"},
    }};
    for (const PatternRow& row : line.front() == '[' ? kBracketLed : kTimeLed) {
        if (!may_open_with(line, row.opening)) continue;
        const auto match = row.pattern().regex.find(line);
        if (!match) continue;
        if (auto record = record_from_match(row, *match, line)) return record;
    }
    return std::nullopt;
}

// Every reading after the JSON one, in order: a CSV row, a pipe-table row,
// the line patterns.
std::optional<CloudRecord> parse_cloud_record_after_json(std::string_view line,
                                                         const std::optional<HeaderCells>& csv_header) {
    if (csv_header) {
        if (auto record = parse_csv_record(*csv_header, line)) return record;
    }
    if (auto record = parse_pipe_table_record(line)) return record;
    return parse_cloud_record_from_text_patterns(line);
}

// Blank lines, table noise and echoed commands are never records.
bool may_hold_record(std::string_view t) { return !t.empty() && !is_table_noise(t) && !is_cloud_command_line(t); }

}  // namespace

std::optional<CloudRecord> parse_cloud_record(std::string_view line, const std::optional<HeaderCells>& csv_header) {
    const std::string_view t = trim_unicode_space(line);
    if (!may_hold_record(t)) return std::nullopt;
    if (t.front() == '{') {
        if (auto record = parse_json_record(t)) return record;
    }
    return parse_cloud_record_after_json(t, csv_header);
}

bool is_cloud_record(std::string_view line, const std::optional<HeaderCells>& csv_header) {
    const std::string_view t = trim_unicode_space(line);
    if (!may_hold_record(t)) return false;
    // A JSON record is known by its message alone, without the rest of it.
    if (t.front() == '{' && is_json_record(t)) return true;
    return parse_cloud_record_after_json(t, csv_header).has_value();
}

std::string_view infer_provider(std::string_view text) {
    // Keywords and the provider they name; an earlier row wins wherever its
    // keyword stands ("loggroupname" is Huawei's although it holds AWS's
    // "loggroup"). Searched in one pass, ASCII case ignored.
    struct ProviderKeyword {
        std::string_view keyword;
        std::string_view provider;
    };
    static constexpr std::array<ProviderKeyword, 30> kKeywords = {{
        {"huaweicloud", kProviderHuawei},
        {"hcloud", kProviderHuawei},
        {"lts/", kProviderHuawei},
        {"log_content", kProviderHuawei},
        {"loggroupname", kProviderHuawei},
        {"tencentcloud", kProviderTencent},
        {"tccli", kProviderTencent},
        {"cls/", kProviderTencent},
        {"logsetname", kProviderTencent},
        {"cloudflare", kProviderCloudflare},
        {"wrangler", kProviderCloudflare},
        {"rayid", kProviderCloudflare},
        {"scriptname", kProviderCloudflare},
        {"oci", kProviderOci},
        {"ocid1.", kProviderOci},
        {"oraclecloud", kProviderOci},
        {"loggroup", kProviderAws},
        {"logstream", kProviderAws},
        {"ecs/", kProviderAws},
        {"textpayload", kProviderGcp},
        {"gcloud", kProviderGcp},
        {"logname", kProviderGcp},
        {"googleapis.com", kProviderGcp},
        {"projects/", kProviderGcp},
        {"timegenerated", kProviderAzure},
        {"microsoft.", kProviderAzure},
        {"resourceid", kProviderAzure},
        {"__time__", kProviderAliyun},
        {"__source__", kProviderAliyun},
        {"aliyun", kProviderAliyun},
    }};
    static const AhoCorasick searcher = [] {
        std::array<std::string_view, kKeywords.size()> keywords;
        for (std::size_t i = 0; i < kKeywords.size(); ++i) keywords[i] = kKeywords[i].keyword;
        return AhoCorasick(keywords, AhoCorasick::CaseMode::AsciiInsensitive);
    }();
    // The keywords are listed row by row, so the lowest index found wins.
    const std::optional<std::size_t> best = searcher.first_listed_in(text);
    return best ? kKeywords[*best].provider : kProviderGeneric;
}

bool looks_like_cloud_source(std::string_view token) {
    static constexpr std::array<std::string_view, 8> kSigns = {"/",      "Microsoft.", "ecs",        "app",
                                                               "ocid1.", "tencent",    "cloudflare", "workers"};
    return contains_any(token, kSigns);
}

bool looks_like_inner_log(std::string_view message) {
    // "ERROR" and "WARN" also cover "ERROR:" and "WARNING:".
    static constexpr std::array<std::string_view, 12> kSigns = {
        "INFO:", "ERROR", "WARN",    "Traceback", "Exception",           " at ",
        "GET ",  "POST ", "SELECT ", "duration:", "Connection accepted", "client disconnected"};
    return contains_any(trim_unicode_space(message), kSigns);
}

namespace {

// A column's name: a letter, "@" or "_" first, and no white space but
// before a unit in brackets ("TimeGenerated [UTC]"). A data value (a time,
// a number, a sentence) is none.
bool is_column_name(std::string_view cell) {
    const char first = cell.front();
    if (!is_ascii_letter(first) && first != '@' && first != '_') return false;
    const std::size_t unit = cell.find(" [");
    const std::string_view name = unit != std::string_view::npos && cell.ends_with(']') ? cell.substr(0, unit) : cell;
    return std::none_of(name.begin(), name.end(), is_ascii_space);
}

// A table's heading row: every cell a column's name, one of them naming the
// time or the message. "logmessage" is covered by "message".
bool is_header_row(std::string_view t) {
    static constexpr std::array<std::string_view, 3> kHeaderWords = {"timestamp", "timegenerated", "message"};
    bool names_header_word = false;
    for (std::size_t begin = 0; begin <= t.size();) {
        const std::size_t bar = std::min(t.find('|', begin), t.size());
        const std::string_view cell = trim_unicode_space(t.substr(begin, bar - begin));
        begin = bar + 1;
        if (cell.empty()) continue;
        if (!is_column_name(cell)) return false;
        names_header_word = names_header_word || contains_any_ignoring_ascii_case(cell, kHeaderWords);
    }
    return names_header_word;
}

}  // namespace

bool is_table_noise(std::string_view line) {
    const std::string_view t = trim_unicode_space(line);
    if (t.empty()) return true;
    if (t.find_first_not_of("-+") == std::string_view::npos) return true;
    if (t.starts_with("|---") || t.starts_with("|===")) return true;
    if (!contains(t, "|")) return false;
    return is_header_row(t);
}

bool is_cloud_command_line(std::string_view line) {
    // "aws " and " logs " count together, in any order; every other
    // keyword alone. One pass for their tails, which begin with "w", "l" or
    // "m" where most keywords begin with a space or a common letter; ASCII
    // case ignored.
    enum : std::size_t { kAws, kLogs };
    static constexpr std::array<std::string_view, 9> kKeywords = {"aws ",        " logs ",     "gcloud logging",
                                                                  "oci logging", "az monitor", " aliyun ",
                                                                  "tccli cls",   "hcloud lts", "wrangler tail"};
    static constexpr std::array<std::string_view, 9> kTails = {"ws ",    "logs ",  "logging",  "logging", "monitor",
                                                               "liyun ", "li cls", "loud lts", "ler tail"};
    static_assert(every_tail_ends_its_keyword(kKeywords, kTails));
    static const AhoCorasick searcher(kTails, AhoCorasick::CaseMode::AsciiInsensitive);
    if (starts_with_ignoring_ascii_case(line, "aliyun ")) return true;
    bool aws = false;
    bool logs = false;
    bool found = false;
    searcher.for_each_match(line, [&](const AhoCorasick::Match& match) {
        const std::optional<std::size_t> keyword =
            keyword_ending_at(line, kKeywords, kTails, match.pattern, match.end, true);
        if (!keyword) return true;
        aws = aws || *keyword == kAws;
        logs = logs || *keyword == kLogs;
        found = (aws && logs) || *keyword > kLogs;
        return !found;
    });
    return found;
}

}  // namespace zantibrel::cloud_log
