#pragma once

#include <optional>
#include <string_view>

namespace zantibrel::web_log {

// The fields of a combined-log line that the line rewrite keeps.
struct CombinedFields {
    std::string_view ip, time, method, path, status, bytes, referer, ua;
    friend bool operator==(const CombinedFields&, const CombinedFields&) = default;
};

// The combined-log fields of `line`, as the combined pattern would capture
// them, or none when it would not match. An ASCII line is read byte by byte
// (on ASCII the pattern's Unicode spaces and digits are the ASCII ones);
// a line holding any other byte goes to the pattern. Capturing with the
// pattern costs microseconds per line, the read a fraction of one.
std::optional<CombinedFields> read_combined_line(std::string_view line);

// The same by the pattern alone; the reference the byte read must agree with.
std::optional<CombinedFields> match_combined_line(std::string_view line);

}  // namespace zantibrel::web_log
