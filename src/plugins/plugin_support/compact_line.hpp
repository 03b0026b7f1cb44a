// Compact "$XX|field|field" lines: formatting them, escaping their fields, and reading them back.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// Compact lines of the "$XX|field|field" family: a tag, then each field
// after a "|". A line that is the tag alone has no fields.

// The line starts with the tag followed by "|" or the end of the line.
bool carries_tag(std::string_view line, std::string_view tag);

inline constexpr std::size_t kEveryField = std::numeric_limits<std::size_t>::max();

// The fields of a line that carries `tag`, split at every "|", or into at
// most `max_fields` fields (one at least) with the rest of the line, "|"
// included, in the last. Empty when the line does not start with the tag
// followed by "|" or the end of the line. The fields are taken as written,
// without unescaping.
std::optional<std::vector<std::string_view>> parse_compact_line(std::string_view line, std::string_view tag,
                                                                std::size_t max_fields = kEveryField);

// The first fields.size() fields of a line that carries `tag`, split at
// every "|" as parse_compact_line splits them, written into `fields`
// without building a list; false when the line does not carry the tag or
// has fewer fields (`fields` is then left in any state).
bool read_first_compact_fields(std::string_view line, std::string_view tag, std::span<std::string_view> fields);

// Exactly fields.size() fields of a line that carries `tag`, as
// parse_compact_line splits them with that many at most (the last holding the
// rest of the line, "|" included), written into `fields` without building a
// list; false when the line does not carry the tag or has fewer fields
// (`fields` is then left in any state).
bool read_compact_fields_with_rest(std::string_view line, std::string_view tag, std::span<std::string_view> fields);

// The line for the fields as written. A field holding "|", a line feed or a
// carriage return would shift the fields or split the line, so such a line
// is refused: empty, for the caller to keep the text it came from.
std::optional<std::string> format_compact_line(std::string_view tag, std::span<const std::string_view> fields);

// For forms that are free to choose: every "\", "|", line feed and carriage
// return of a field written as "\\", "\|", "\n" and "\r", so any field
// round-trips through parse_escaped_compact_line.
std::string escape_compact_field(std::string_view field);
std::string format_escaped_compact_line(std::string_view tag, std::span<const std::string_view> fields);

// The unescaped fields of a line written by format_escaped_compact_line,
// split at every "|" that is not escaped. Empty when the line does not carry
// the tag or holds an escape this form never writes.
std::optional<std::vector<std::string>> parse_escaped_compact_line(std::string_view line, std::string_view tag);

}  // namespace zantibrel
