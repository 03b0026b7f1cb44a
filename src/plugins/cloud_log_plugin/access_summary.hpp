// cloud_log's access groups: like requests gathered, and the lines that summarise them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plugins/cloud_log_plugin/access_lines.hpp"
#include "plugins/cloud_log_plugin/types.hpp"

namespace zantibrel::cloud_log {

// Access records of like requests: same provider, source, method, path,
// status and reason, in the order they were given.
using AccessGroup = std::vector<CloudAccessRecord>;

// The records grouped by request, the groups ordered by the time of their
// first record (ties keep the bytewise order of the group keys).
std::vector<AccessGroup> group_access_records(std::vector<CloudAccessRecord> records);

// The "$CL|WEB_ACCESS|" or "$CL|WEB_HEALTH|" line of a group, with its line
// feed; marked "!" for a status of 400 or more. None for an empty group.
std::optional<std::string> format_access_summary_line(const AccessGroup& group);

// The "$CL|META|" line naming the providers, at most three sources and the
// number of records; written only for two or more records.
void append_cloud_meta_line(std::string& out, std::span<const CloudRecord> records);

// Each line followed by a line feed.
void append_lines_with_newline(std::string& out, std::span<const std::string> lines);

}  // namespace zantibrel::cloud_log
