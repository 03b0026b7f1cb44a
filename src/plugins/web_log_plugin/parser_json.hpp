// Access records read from JSON objects: request, status and time found at their key paths.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_document.hpp"
#include "plugins/web_log_plugin/types.hpp"

namespace zantibrel::web_log {

using JsonKeyPath = std::initializer_list<std::string_view>;

// The string at the key path of nested objects; none for any other kind.
std::optional<std::string_view> json_string(const JsonNode& value, JsonKeyPath path);

// A status-like value at the key path: a string, or an integer within the
// signed 64-bit range written in decimal.
std::optional<std::string> json_status(const JsonNode& value, JsonKeyPath path);

// A status-like value of the kind: `text` is a string's text or a number as
// written, `unsigned_value` the value of an Unsigned one.
std::optional<std::string> status_text(JsonNode::Kind kind, std::string_view text, std::uint64_t unsigned_value);

// The line (already trimmed) as a JSON access object: an envelope whose
// message holds an access line, an object with an "httpRequest" member, or
// flat access keys. A line of the simple one-line shape is read in place.
std::optional<AccessRecord> parse_json_record(std::string_view line);

// `parse_json_record` by way of the line's tree, whatever its shape: the
// answer the in-place reading must give.
std::optional<AccessRecord> parse_json_record_from_tree(std::string_view line);

}  // namespace zantibrel::web_log
