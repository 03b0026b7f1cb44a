// cloud_log's reading of one line of cloud tool output as a record, and the provider it names.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/cloud_log_plugin/types.hpp"

namespace zantibrel::cloud_log {

// One line of cloud log output read as a record, or none when it is no
// record: blank lines, table noise and echoed commands first, then a JSON
// object, a CSV row (only under `csv_header`), a pipe-table row, and last the
// four line patterns (the one with a level word first). The line is trimmed
// here, so callers may pass it raw.
std::optional<CloudRecord> parse_cloud_record(std::string_view line, const std::optional<HeaderCells>& csv_header);

// Whether `parse_cloud_record` would give a record, found with less work.
bool is_cloud_record(std::string_view line, const std::optional<HeaderCells>& csv_header);

// The provider a free text names by its keywords (plain substrings, ASCII
// case ignored, no word boundaries); "cloud" when it names none.
std::string_view infer_provider(std::string_view text);

// The two tests that admit a "time source message" line: the source looks
// like a cloud resource, and the message carries a sign of a log line.
bool looks_like_cloud_source(std::string_view token);
bool looks_like_inner_log(std::string_view message);

// A table border, a divider row, a blank line, or a table row that reads
// like a header (it holds "|" and a column word such as "timestamp").
bool is_table_noise(std::string_view line);

// An echoed log command of a cloud tool ("aws ... logs ...", "gcloud
// logging", "az monitor", ...), ASCII case ignored, anywhere in the line.
bool is_cloud_command_line(std::string_view line);

}  // namespace zantibrel::cloud_log
