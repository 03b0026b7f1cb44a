// Access lines read under a header: W3C extended logs and CSV exports.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/web_log_plugin/types.hpp"

namespace zantibrel::web_log {

// Access lines read column by column under a header: W3C extended logs
// under their "#Fields:" line, and CSV exports under their header row.

using Aliases = std::initializer_list<std::string_view>;

// The lower-cased names of a "#Fields:" line that names "cs-method" and "sc-status".
std::optional<FieldNames> w3c_header(std::string_view line);

// The lower-cased column names of a CSV row that looks like an access
// export's header; never a JSON array or object.
std::optional<FieldNames> csv_header(std::string_view line);

std::vector<std::string> split_w3c_line(std::string_view line);

// The field under the first alias the header names; none when the line is
// too short for that position.
std::optional<std::string> w3c_value(const FieldNames& header, const std::vector<std::string>& fields, Aliases aliases);
// As w3c_value over exact column names first, then over column names that
// contain an alias.
std::optional<std::string> csv_value(const FieldNames& header, const std::vector<std::string>& fields, Aliases aliases);

// Undoes the URL escapes W3C logs write for blanks and separators.
std::string compact_w3c_text(std::string_view text);

// The line (already trimmed) as a W3C record under the header.
std::optional<AccessRecord> parse_w3c_record(std::string_view line, const FieldNames& header);
// The line (already trimmed) as a CSV record under the header.
std::optional<AccessRecord> parse_csv_record(std::string_view line, const FieldNames& header);

// ASCII-lower-cased copies of the texts.
std::vector<std::string> lowercase_strings(const std::vector<std::string>& texts);

}  // namespace zantibrel::web_log
