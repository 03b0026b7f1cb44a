// JsonNode, the one JSON model of this system, and the parse that builds it from a text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// A parsed JSON value: the one JSON model of this system for readers that
// need more than a record (plugins reading JSON included). It keeps every
// member of an object in document order, repeated keys included, and every
// number's text as written, and tells integers that fit 64 bits from other
// numbers, so that a reader can apply stricter rules than a plain JSON object
// model allows.
struct JsonNode {
    // Unsigned and Negative: written without fraction or exponent and within
    // 64 bits; Float: every other number, integers too large for 64 bits
    // included (number_text tells them apart).
    enum class Kind { Null, Boolean, Unsigned, Negative, Float, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint64_t unsigned_value = 0;  // for Unsigned
    std::string string;
    // For the number kinds: the number exactly as the text wrote it.
    std::string number_text;
    // Elements of an array, or member values of an object.
    std::vector<JsonNode> items;
    // Member keys of an object, parallel to `items`.
    std::vector<std::string> keys;

    bool is_number() const { return kind == Kind::Unsigned || kind == Kind::Negative || kind == Kind::Float; }
    // A number written without fraction or exponent, whatever its size.
    bool written_as_integer() const;
    // The value of the last member named `key` (a later repeat wins, as in
    // most JSON readers); null when this is no object or has no such member.
    const JsonNode* member(std::string_view key) const;
};

// Parses one complete JSON text (white space around the value allowed),
// iteratively. Empty on a syntax error, or when nesting goes deeper than 128
// levels.
std::optional<JsonNode> parse_json_document(std::string_view text);

// How a reader uses a member: not at all, as the way to members it reads
// (an object's other members and an array's elements unused), or whole.
enum class JsonMemberUse { None, Way, Whole };

// Which members of the top-level object a reader keeps: those whose key it
// asks, and of the others those `keeps_unasked` accepts once their value is
// read. Without `keeps_unasked` the others are passed over, never built;
// where `use_at` is given, it decides instead, asked of each key path from
// the top down, and what it does not use is passed over. It must then agree
// with `asks` on the top-level members.
struct JsonMemberFilter {
    std::function<bool(std::string_view key)> asks;
    std::function<bool(std::string_view key, const JsonNode& value)> keeps_unasked;
    std::function<JsonMemberUse(std::span<const std::string_view> key_path)> use_at;
};

// parse_json_document(text) without the top-level members `keep` refuses,
// each let go as soon as it is judged: a reader that asks a few members of a
// large object holds those alone. A document that is no object is whole.
std::optional<JsonNode> parse_json_document_keeping(std::string_view text, const JsonMemberFilter& keep);

// Whether parse_json_document(text) would give a value, found without
// building it: a large document's tree takes many times its text.
bool is_json_document(std::string_view text);

// The values of a JSON text in document order, for a reader that keeps less
// than the tree: each scalar as a node without children, each member's key
// just before its value, and each array or object as it opens and closes.
class JsonValueEvents {
public:
    virtual ~JsonValueEvents() = default;
    virtual void scalar(JsonNode&& value) = 0;
    virtual void key(std::string&& key) = 0;
    virtual void open(JsonNode::Kind container) = 0;
    virtual void close() = 0;
};

// Gives the values of the text to `events` as parse_json_document would
// read them, and whether the whole text parsed: on false, the events so far
// were of a text that is no document.
bool read_json_events(std::string_view text, JsonValueEvents& events);

// Object keys from the top-level value down: {"t", "$date"} stands for
// member("t")->member("$date").
using JsonMemberPath = std::span<const std::string_view>;
using JsonMemberKinds = std::vector<std::optional<JsonNode::Kind>>;

// For each path, the kind of the value parse_json_document(text) holds there,
// followed member by member, found in one pass without building the tree:
// none for a path that reaches no value. Empty where the text does not parse.
std::optional<JsonMemberKinds> member_kinds_at(std::string_view text, std::span<const JsonMemberPath> paths);

}  // namespace zantibrel
