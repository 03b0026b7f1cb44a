// The first brace-balanced JSON object of a text, and where it stands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// The first brace-balanced object of a text: from its opening brace to its
// closing brace inclusive, with the byte offsets of both ends (end exclusive).
// The view lives as long as the text it was taken from.
struct JsonObjectSpan {
    std::string_view text;
    std::size_t start = 0;
    std::size_t end = 0;
};

// Finds the first "{" of the text (quotes before it are not looked at) and
// balances braces from there, skipping braces inside strings. Nothing is
// returned when the text ends first; the scan never restarts at a later
// brace. The object is not checked to be valid JSON. Allocates nothing.
std::optional<JsonObjectSpan> find_json_object_span(std::string_view text);

// The same object as a copy.
std::optional<std::string> extract_json_object(std::string_view text);

}  // namespace zantibrel
