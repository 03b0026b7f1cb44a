// cloud_log's CSV rows under their header and pipe-table rows read as cloud records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/cloud_log_plugin/types.hpp"

namespace zantibrel::cloud_log {

// A CSV row read under its header: message, time, source and level by the
// header names, the other columns folded into the message. No record without
// "," or a message cell.
std::optional<CloudRecord> parse_csv_record(const HeaderCells& headers, std::string_view line);

// A "| ... |" row read without a header, by the look of its cells: the time
// and level cells wherever they stand, the message in the last cell.
std::optional<CloudRecord> parse_pipe_table_record(std::string_view line);

// The message followed by the row's other cells as "name=value" items (cells
// of envelope columns left out, cells without a column name continuing the
// item before them), joined with " | ".
std::string merge_structured_message_fields(const HeaderCells& headers, const std::vector<std::string>& cells,
                                            std::string_view message);

// Whether a column name carries the record's envelope (message, time, source,
// level) and is therefore not repeated inside a merged message.
bool is_cloud_envelope_header(std::string_view name);

}  // namespace zantibrel::cloud_log
