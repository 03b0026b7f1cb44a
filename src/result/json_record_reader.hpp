#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/json/json_cursor.hpp"

namespace zantibrel {

// The containers of the result's JSON form. Each one entered takes a level
// of the cursor's nesting budget.

struct FieldSpec {
    std::string_view name;
    bool optional = false;  // may be left out of the object form
    // Added after results were first written: older results leave it out of
    // either form (it can only be among the last fields).
    bool added_later = false;
};

// A record: `what` names it in messages ("struct OrderInfo").
struct RecordShape {
    std::string_view what;
    std::span<const FieldSpec> fields;
};

// Called with the index of a field whose value starts at the cursor.
using FieldReader = std::function<bool(std::size_t field)>;
// Called with a member's key; the member's value starts at the cursor.
using MemberReader = std::function<bool(std::string key)>;

// A record given as an object with its field names as keys (any order,
// unknown keys skipped) or as an array of all its field values in order.
bool read_record(JsonCursor& cursor, const RecordShape& shape, const FieldReader& read_field);

// An object whose members are all read by read_member ("a map" otherwise).
bool read_map(JsonCursor& cursor, const MemberReader& read_member);

// At an array: consumes its '[' ("a sequence" otherwise).
bool open_list(JsonCursor& cursor);

// An array whose elements are all read by read_element ("a sequence"
// otherwise). The readers are templates, not std::function: the token list
// calls them once for each of millions of tokens.
template <class ReadElement>
bool read_list(JsonCursor& cursor, ReadElement&& read_element) {
    if (!open_list(cursor)) return false;
    for (bool first = true;; first = false) {
        const auto step = cursor.next_list_element(first);
        if (step == JsonCursor::Step::Failed) return false;
        if (step == JsonCursor::Step::End) break;
        if (!read_element()) return false;
    }
    cursor.leave_nested();
    return true;
}

// The opening of the externally tagged form of an enumeration, up to its
// payload: the '{', the one key, a name from `names` whose index it gives,
// and the ':'. The cursor stands at the '{'.
bool open_tagged_object(JsonCursor& cursor, std::span<const std::string_view> names, std::size_t& index);
// After the payload: the '}' that closes the object.
bool close_tagged_object(JsonCursor& cursor);

// The externally tagged form of an enumeration: an object with exactly one
// key, a name from `names`, whose value read_payload reads (given the name's
// index). The cursor stands at the '{'.
template <class ReadPayload>
bool read_tagged_object(JsonCursor& cursor, std::span<const std::string_view> names, ReadPayload&& read_payload) {
    std::size_t index = 0;
    return open_tagged_object(cursor, names, index) && read_payload(index) && close_tagged_object(cursor);
}

// At a string: the index of the name it holds in `names`, or an
// "unknown variant" failure.
bool read_variant_name(JsonCursor& cursor, std::span<const std::string_view> names, std::size_t& index);

}  // namespace zantibrel
