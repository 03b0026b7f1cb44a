#include "plugins/cloud_log_plugin/parser_table_cells.hpp"

#include <algorithm>
#include <cstddef>

#include "core/utils/ascii.hpp"
#include "core/utils/unicode_space.hpp"

namespace zantibrel::cloud_log {
namespace {

// Column names, lower case, that make a header line a header.
constexpr std::array<std::string_view, 6> TIME_COLUMN_NAMES = {"time",      "__time__",   "datetime",
                                                               "timestamp", "@timestamp", "timegenerated"};
constexpr std::array<std::string_view, 9> MESSAGE_COLUMN_NAMES = {
    "msg", "log", "message", "content", "@message", "logmessage", "logcontent", "textpayload", "log_content"};

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

template <std::size_t N>
bool any_lower_cell_in(const std::vector<std::string>& lower_cells, const std::array<std::string_view, N>& names) {
    return std::any_of(lower_cells.begin(), lower_cells.end(), [&](const std::string& cell) {
        return std::find(names.begin(), names.end(), cell) != names.end();
    });
}

std::vector<std::string> lower_cells_of(const std::vector<std::string>& cells) {
    std::vector<std::string> lower;
    lower.reserve(cells.size());
    for (const std::string& cell : cells) lower.push_back(ascii_lower(cell));
    return lower;
}

}  // namespace

std::vector<std::string> split_csv_line(std::string_view line) {
    std::vector<std::string> cells;
    std::string field;
    bool inside_quotes = false;
    const auto end_field = [&] {
        cells.emplace_back(trim_unicode_space(field));
        field.clear();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && inside_quotes && i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            inside_quotes = !inside_quotes;
        } else if (c == ',' && !inside_quotes) {
            end_field();
        } else {
            field += c;
        }
    }
    end_field();
    return cells;
}

bool names_time_and_message_columns(const std::vector<std::string>& cells) {
    const std::vector<std::string> lower = lower_cells_of(cells);
    return any_lower_cell_in(lower, TIME_COLUMN_NAMES) && any_lower_cell_in(lower, MESSAGE_COLUMN_NAMES);
}

std::optional<HeaderCells> parse_csv_header(std::string_view line) {
    if (line.find(',') == std::string_view::npos) return std::nullopt;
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

std::optional<std::string> pick_field_by_header_names(const HeaderCells& headers,
                                                      const std::vector<std::string>& cells,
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
    const std::vector<std::string> lower = lower_cells_of(headers);
    for (const HeaderRule& rule : kRules) {
        for (const std::string_view name : rule.names) {
            if (!name.empty() && std::find(lower.begin(), lower.end(), name) != lower.end()) return rule.provider;
        }
    }
    return std::nullopt;
}

}  // namespace zantibrel::cloud_log
