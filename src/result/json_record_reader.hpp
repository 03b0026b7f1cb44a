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
using ElementReader = std::function<bool()>;

// A record given as an object with its field names as keys (any order,
// unknown keys skipped) or as an array of all its field values in order.
bool read_record(JsonCursor& cursor, const RecordShape& shape, const FieldReader& read_field);

// An object whose members are all read by read_member ("a map" otherwise).
bool read_map(JsonCursor& cursor, const MemberReader& read_member);

// An array whose elements are all read by read_element ("a sequence"
// otherwise).
bool read_list(JsonCursor& cursor, const ElementReader& read_element);

// The externally tagged form of an enumeration: an object with exactly one
// key, a name from `names`, whose value read_payload reads. The cursor stands
// at the '{'.
bool read_tagged_object(JsonCursor& cursor, std::span<const std::string_view> names,
                        const FieldReader& read_payload);

// At a string: the index of the name it holds in `names`, or an
// "unknown variant" failure.
bool read_variant_name(JsonCursor& cursor, std::span<const std::string_view> names,
                       std::size_t& index);

}  // namespace zantibrel
