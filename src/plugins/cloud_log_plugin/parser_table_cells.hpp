// cloud_log's table cells: header names that choose a column, and splitting a line into cells.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/cloud_log_plugin/types.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"

namespace zantibrel::cloud_log {

// Header names that choose a column, tried in this order; compared ignoring
// ASCII case. A table's columns are named by its tool, not by a logger: its
// message column by the names log consoles and exports give it.
inline constexpr std::array<std::string_view, 10> MESSAGE_HEADER_ALIASES = {
    "message",     "@message",   "msg",        "log",         "content",
    "textPayload", "LogMessage", "logContent", "log_content", "Content"};
inline constexpr std::array<std::string_view, 6> TIME_HEADER_ALIASES = {"timestamp", "time",       "TimeGenerated",
                                                                        "__time__",  "@timestamp", "datetime"};
inline constexpr std::array<std::string_view, 17> SOURCE_HEADER_ALIASES = {
    "logStream",     "@logStream",     "logStreamName", "resourceId", "resource",   "Category",
    "source",        "__source__",     "resourceName",  "topic",      "logsetName", "logGroupName",
    "containerName", "cloud_RoleName", "scriptName",    "rayID",      "RayID"};
// A level column is named by one of the kit's level keys: a "status" or a
// "type" column is no level.
inline constexpr std::span<const std::string_view> LEVEL_HEADER_ALIASES = kLogLevelKeys;

// The cells of a CSV header line (case kept) when the line holds "," and
// names a time column and a message column (ASCII case ignored).
std::optional<HeaderCells> parse_csv_header(std::string_view line);

// Whether header cells name a time column and a message column.
bool names_time_and_message_columns(const std::vector<std::string>& cells);

// The non-blank cells of a row that begins and ends with "|", trimmed; none
// when the line is no such row or has no non-blank cell.
std::optional<std::vector<std::string>> split_pipe_cells(std::string_view line);

// For each alias in order: the cell under the first header equal to it
// (ASCII case ignored), trimmed, when that cell exists and is not blank.
// A later header of the same name is never looked at.
std::optional<std::string> pick_field_by_header_names(const HeaderCells& headers, const std::vector<std::string>& cells,
                                                      std::span<const std::string_view> aliases);

// The provider some header names give away (for example "__time__" gives
// "aliyun"), or none.
std::optional<std::string_view> infer_provider_from_headers(const HeaderCells& headers);

}  // namespace zantibrel::cloud_log
