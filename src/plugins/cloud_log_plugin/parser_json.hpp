// cloud_log's reading of a JSON envelope line as a cloud record.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json/json_document.hpp"
#include "plugins/cloud_log_plugin/types.hpp"

namespace zantibrel::cloud_log {

// Object keys walked from the top-level object, written with "/" between
// them ("jsonPayload/message"); the empty path stays at the top.
using JsonKeyPath = std::string_view;

// A line that is one JSON object read as a record: its message under the
// usual message keys, or an access line built from its request fields; no
// record when the line is not one JSON document or has no message.
std::optional<CloudRecord> parse_json_record(std::string_view line);
// Whether `parse_json_record` would give a record: one JSON object with a message.
bool is_json_record(std::string_view line);

// The text of the first path that ends at a string (also an empty one), a
// number (integers in plain decimal, others in the shortest form that reads
// back to the same value) or a boolean.
std::optional<std::string> first_json_string(const JsonNode& value, std::span<const JsonKeyPath> paths);

// The first key of the object (one level deep) whose value is a non-blank
// string (trimmed), a number or a boolean.
std::optional<std::string> first_object_string(const JsonNode& object, std::span<const std::string_view> keys);

// The field names of one attempt at building an access line from request
// fields.
struct HttpAccessKeys {
    JsonKeyPath base_path;
    std::span<const std::string_view> address_keys;
    std::span<const std::string_view> method_keys;
    std::span<const std::string_view> url_keys;
    std::span<const std::string_view> status_keys;
};

// An access line in the form `INFO: ip:0 - "METHOD path HTTP/1.1" status
// reason` from the object under the base path, or none when method, URL or
// status is missing.
std::optional<std::string> synthesize_http_access_from_path(const JsonNode& value, const HttpAccessKeys& keys);

}  // namespace zantibrel::cloud_log
