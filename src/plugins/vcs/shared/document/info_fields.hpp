// Info fields of version-control output: timestamps and sizes compacted, parts joined into one line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel {

// One `Text` line of the parts joined with " | ", the blank ones left out;
// nothing when every part is blank.
void push_joined_text_line(std::vector<VcsDocLine>& lines, std::vector<std::string> parts);

// The first 19 bytes when they read "yyyy-mm-dd hh:mm:ss" (either date
// separator "-" or "/"), so a zone and a spelled-out date after them go;
// otherwise the value trimmed.
std::string compact_info_timestamp(std::string_view value);

// A size field's byte count in short units ("2048 bytes" as "2K"), counts
// under 1024 as written; none unless the key names a size (holds "size" or
// ends with "bytes", any case) and the value is a plain count, optionally
// followed by "bytes", "byte" or "b".
std::optional<std::string> format_size_field(std::string_view key, std::string_view value);

// The value of an info field as the info parsers keep it: a date key's
// value by compact_info_timestamp, a size key's by format_size_field when
// that reads it, any other value as it is.
std::string compact_info_field_value(std::string_view key, std::string_view value);

}  // namespace zantibrel
