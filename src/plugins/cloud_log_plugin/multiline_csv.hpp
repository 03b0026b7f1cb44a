// cloud_log's reading of CSV exports whose quoted fields span lines.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "plugins/cloud_log_plugin/types.hpp"

namespace zantibrel::cloud_log {

// The records of a CSV export whose quoted fields span lines (a Python
// traceback inside a message): only when the text holds a traceback header
// and its first line is a CSV header. Physical lines are joined into logical
// records by balancing double quotes. None when that is not the case or no
// record parses. The renderer writes them as the meta line followed by
// `append_cloud_record_messages`.
std::optional<std::vector<CloudRecord>> read_multiline_csv_records(std::string_view text);

// Whether every quote the text opens is closed again ("" inside quotes is
// an escaped quote). An empty text is balanced.
bool csv_quotes_balanced(std::string_view text);

}  // namespace zantibrel::cloud_log
