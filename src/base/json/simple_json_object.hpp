// The quick road for one-line JSON objects of plain string members, beside the full parse.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "base/json/json_document.hpp"

namespace zantibrel {

// The tree `parse_json_document` builds, for the common one-line record: an
// object whose members are strings of printable ASCII without escapes,
// integers of up to 18 digits, true, false or null, with JSON white space
// around its parts. Read by hand, many times faster than the full reader.
// Empty for any other text, valid JSON or not: read that with
// `parse_json_document`.
std::optional<JsonNode> read_simple_json_object(std::string_view text);

// For a text `read_simple_json_object` accepts, what `member_kinds_at`
// tells: each one-key path's member kind, or none where the record has no
// such member; none for every longer path, since no member holds an object.
// Found without building the tree. Empty for any other text.
std::optional<JsonMemberKinds> simple_json_member_kinds(std::string_view text, std::span<const JsonMemberPath> paths);

// Calls `visit(key, kind, value)` for each member of a text
// `read_simple_json_object` accepts, in order: `value` is a string's text,
// or any other value as written (each as the tree holds it). Returns whether
// the text was accepted; a text refused part way has had its first members
// visited, so a caller trusts what it gathered only on true.
using SimpleMemberVisit = std::function<void(std::string_view key, JsonNode::Kind kind, std::string_view value)>;
bool for_each_simple_json_member(std::string_view text, const SimpleMemberVisit& visit);

// `read_simple_json_object`, else `parse_json_document`.
std::optional<JsonNode> parse_json_line(std::string_view text);

// parse_json_line(text) without the top-level members `keep` refuses, as
// parse_json_document_keeping leaves them out.
std::optional<JsonNode> parse_json_line_keeping(std::string_view text, const JsonMemberFilter& keep);

}  // namespace zantibrel
