// Combined and common log lines read into their groups.
#pragma once

#include <optional>
#include <string_view>

#include "base/utils/capture_list.hpp"
#include "plugins/web_log_plugin/named_pattern.hpp"

namespace zantibrel::web_log {

// The groups of a combined or common log line, as the combined and common
// patterns capture them.
struct CommonLogFields {
    std::string_view ip, time, method, path, status, bytes;
    std::string_view referer, ua;  // combined lines only; empty otherwise
    Capture tail;                  // absent when nothing follows the last field
};

// A combined log line (a common line followed by a quoted referer and user
// agent), read as the combined pattern reads it.
std::optional<CommonLogFields> read_combined_line(std::string_view line);
// The combined reading of one line, made once and handed to every reader of
// that same line (the line rewrite and the record reader).
struct CombinedReading {
    std::string_view line;
    std::optional<CommonLogFields> fields;
};
CombinedReading read_combined_reading(std::string_view line);
// Whether the reading was made of this very text (the same bytes at the
// same address).
bool reads_same_text(const CombinedReading& reading, std::string_view text);
// read_combined_line(line), taken from `known` when it was made of this
// very text.
std::optional<CommonLogFields> read_combined_line(std::string_view line, const CombinedReading* known);

// A common log line, read as the common pattern reads it.
std::optional<CommonLogFields> read_common_line(std::string_view line);

// The fields as the combined (`combined` true) or common pattern captures
// them, on a line of any bytes: the slower way, and the reference for the
// byte reader.
std::optional<CommonLogFields> capture_common_log_fields(const NamedPattern& pattern, std::string_view line,
                                                         bool combined);

}  // namespace zantibrel::web_log
