#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// A parsed JSON value that keeps every member of an object in document order,
// repeated keys included, and tells integers written without fraction or
// exponent from other numbers, so that a reader can apply stricter rules than
// a plain JSON object model allows.
struct JsonNode {
    enum class Kind { Null, Boolean, Unsigned, Negative, Float, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint64_t unsigned_value = 0;  // for Unsigned
    std::string string;
    // Elements of an array, or member values of an object.
    std::vector<JsonNode> items;
    // Member keys of an object, parallel to `items`.
    std::vector<std::string> keys;
};

// Parses one complete JSON text (white space around the value allowed).
// Empty on a syntax error, or when nesting goes deeper than 128 levels.
std::optional<JsonNode> parse_json_document(std::string_view text);

}  // namespace zantibrel
