// One access line read as a record, in whichever format it is written.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/web_log_plugin/common_log_line.hpp"
#include "plugins/web_log_plugin/types.hpp"

namespace zantibrel::web_log {

// Decides for one line (without its line break) whether it is an access
// record and in which format: W3C under a W3C header, CSV under a CSV
// header, a console line that wraps an access line, a JSON object, then the
// plain-text dialects. Blank lines, "#" lines and table decoration are none.
// The headers are the caller's current ones, absent while none is known.
// The record borrows from the line (see AccessRecord); so do the records of
// the readers below.
std::optional<AccessRecord> parse_access_record(std::string_view line, const std::optional<FieldNames>& csv_header,
                                                const std::optional<FieldNames>& w3c_header);

// parse_access_record for a line whose trimmed text `t` the caller has
// already found to be no blank, "#" line or table decoration. A combined
// reading already made of the line may be handed in as `known`.
std::optional<AccessRecord> parse_content_access_record(std::string_view line, std::string_view t,
                                                        const std::optional<FieldNames>& csv_header,
                                                        const std::optional<FieldNames>& w3c_header,
                                                        const CombinedReading* known);

// A time-stream-message line or a pipe-table row whose message is an access line.
std::optional<AccessRecord> parse_wrapped_record(std::string_view line);

}  // namespace zantibrel::web_log
