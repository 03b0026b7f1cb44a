// cloud_log's table cells: header lines told, CSV and pipe cells split.

#include "plugins/cloud_log_plugin/parser_table_cells.hpp"

#include <algorithm>
#include <cstddef>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/csv_line.hpp"

namespace zantibrel::cloud_log {
namespace {

bool has_cell_named(const std::vector<std::string>& cells, std::string_view name) {
    return std::ranges::any_of(cells, [&](const std::string& cell) { return equals_ignoring_ascii_case(cell, name); });
}

bool any_cell_named(const std::vector<std::string>& cells, std::span<const std::string_view> names) {
    return std::ranges::any_of(names, [&](std::string_view name) { return has_cell_named(cells, name); });
}

// Every time column name holds "time". A cell holds the bytes of the line
// but its double quotes (a doubled quote leaves one, which "time" lacks),
// so a line names a time column only if "time", in any letter case, occurs
// in it once its quotes are passed over.
bool may_name_time_column(std::string_view line) {
    constexpr std::string_view kTime = "time";
    if (line.find('"') == std::string_view::npos) return contains_ignoring_ascii_case(line, kTime);
    // No proper beginning of "time" is also its end, so a byte that breaks
    // a partial match starts a new one only if it is "t".
    std::size_t matched = 0;
    for (const char c : line) {
        if (c == '"') continue;
        const char lower = to_ascii_lower(c);
        matched = lower == kTime[matched] ? matched + 1 : (lower == kTime.front() ? 1 : 0);
        if (matched == kTime.size()) return true;
    }
    return false;
}

}  // namespace

bool names_time_and_message_columns(const std::vector<std::string>& cells) {
    // A header names the columns a record is read from.
    return any_cell_named(cells, TIME_HEADER_ALIASES) && any_cell_named(cells, MESSAGE_HEADER_ALIASES);
}

std::optional<HeaderCells> parse_csv_header(std::string_view line) {
    if (line.find(',') == std::string_view::npos || !may_name_time_column(line)) return std::nullopt;
    std::vector<std::string> cells = split_csv_line(line);
    if (!names_time_and_message_columns(cells)) return std::nullopt;
    return cells;
}

std::optional<std::vector<std::string>> split_pipe_cells(std::string_view line) {
    if (line.empty() || line.front() != '|' || line.back() != '|') return std::nullopt;
    const std::size_t first = line.find_first_not_of('|');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view inner = line.substr(first, line.find_last_not_of('|') + 1 - first);
    std::vector<std::string> cells;
    std::size_t begin = 0;
    while (begin <= inner.size()) {
        const std::size_t bar = std::min(inner.find('|', begin), inner.size());
        const std::string_view cell = trim_unicode_space(inner.substr(begin, bar - begin));
        if (!cell.empty()) cells.emplace_back(cell);
        begin = bar + 1;
    }
    if (cells.empty()) return std::nullopt;
    return cells;
}

std::optional<std::string> pick_field_by_header_names(const HeaderCells& headers, const std::vector<std::string>& cells,
                                                      std::span<const std::string_view> aliases) {
    for (const std::string_view alias : aliases) {
        const auto header = std::find_if(headers.begin(), headers.end(), [&](const std::string& name) {
            return equals_ignoring_ascii_case(name, alias);
        });
        if (header == headers.end()) continue;
        const auto index = static_cast<std::size_t>(header - headers.begin());
        if (index >= cells.size()) continue;
        const std::string_view cell = trim_unicode_space(cells[index]);
        if (!cell.empty()) return std::string(cell);
    }
    return std::nullopt;
}

std::optional<std::string_view> infer_provider_from_headers(const HeaderCells& headers) {
    struct HeaderRule {
        std::array<std::string_view, 3> names;  // lower case; empty entries fill short rows
        std::string_view provider;
    };
    static constexpr std::array<HeaderRule, 7> kRules = {{
        {{"__source__", "__time__", ""}, kProviderAliyun},
        {{"logsetname", "logcontent", ""}, kProviderTencent},
        {{"log_content", "loggroupname", ""}, kProviderHuawei},
        {{"resourceid", "timegenerated", ""}, kProviderAzure},
        {{"severitylevel", "cloud_rolename", ""}, kProviderAzure},
        {{"@message", "logstreamname", "@timestamp"}, kProviderAws},
        {{"clientrequesturi", "rayid", ""}, kProviderCloudflare},
    }};
    for (const HeaderRule& rule : kRules) {
        for (const std::string_view name : rule.names) {
            if (!name.empty() && has_cell_named(headers, name)) return rule.provider;
        }
    }
    return std::nullopt;
}

}  // namespace zantibrel::cloud_log
