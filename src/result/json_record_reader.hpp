// Reading the records and containers of the result's JSON form, each within the nesting budget.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The parts of the readers below that do not depend on the caller's own
// reader, so that each template stays small.
namespace record_steps {

enum class Form { Array, Object, Failed };

// At a record: which form it is written in ("`what`" failure otherwise).
Form record_form(JsonCursor& cursor, const RecordShape& shape);
// At a map: whether it is an object ("a map" failure otherwise).
bool opens_map(JsonCursor& cursor);
// The next member's key and its ':'; End once the '}' has been consumed.
JsonCursor::Step next_member_key(JsonCursor& cursor, bool first, std::string& key);
// An array-form record whose list ended before field `read`: true where
// only fields added later are left out (the list is closed), else a
// length failure.
bool end_short_record(JsonCursor& cursor, const RecordShape& shape, std::size_t read);
// An object-form record's member `key`: the field's index, or the count of
// fields where the key is no field (its value is skipped). Fails on a
// field seen before.
bool find_member_field(JsonCursor& cursor, const RecordShape& shape, const std::string& key, std::vector<bool>& seen,
                       std::size_t& field);
// After an object-form record: every field that is not optional was seen.
bool check_required_fields(JsonCursor& cursor, const RecordShape& shape, const std::vector<bool>& seen);

}  // namespace record_steps

// The members of an object whose '{' is at the cursor; read_member is
// called with each key, the member's value at the cursor. A template, not a
// std::function: a dictionary calls it for each of its many entries. The key
// is handed over as an rvalue: a reader that keeps it takes it by `&&` and
// moves it once, where a parameter by value would move it twice.
template <class ReadMember>
bool read_object_members(JsonCursor& cursor, ReadMember&& read_member) {
    cursor.advance();
    if (!cursor.enter_nested()) return false;
    for (bool first = true;; first = false) {
        std::string key;
        const auto step = record_steps::next_member_key(cursor, first, key);
        if (step == JsonCursor::Step::Failed) return false;
        if (step == JsonCursor::Step::End) break;
        if (!read_member(std::move(key))) return false;
    }
    cursor.leave_nested();
    return true;
}

// A record given as an object with its field names as keys (any order,
// unknown keys skipped) or as an array of all its field values in order;
// read_field is called with the index of a field whose value starts at the
// cursor.
template <class ReadField>
bool read_record(JsonCursor& cursor, const RecordShape& shape, ReadField&& read_field) {
    const record_steps::Form form = record_steps::record_form(cursor, shape);
    if (form == record_steps::Form::Failed) return false;
    if (form == record_steps::Form::Object) {
        std::vector<bool> seen(shape.fields.size(), false);
        const bool members_ok = read_object_members(cursor, [&](const std::string& key) {
            std::size_t field = 0;
            if (!record_steps::find_member_field(cursor, shape, key, seen, field)) return false;
            return field == shape.fields.size() ? cursor.skip_value() : read_field(field);
        });
        return members_ok && record_steps::check_required_fields(cursor, shape, seen);
    }
    cursor.advance();
    if (!cursor.enter_nested()) return false;
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
        const auto step = cursor.next_list_element(i == 0);
        if (step == JsonCursor::Step::Failed) return false;
        if (step == JsonCursor::Step::End) return record_steps::end_short_record(cursor, shape, i);
        if (!read_field(i)) return false;
    }
    if (!cursor.finish_fixed_list()) return false;
    cursor.leave_nested();
    return true;
}

// An object whose members are all read by read_member ("a map" otherwise).
template <class ReadMember>
bool read_map(JsonCursor& cursor, ReadMember&& read_member) {
    return record_steps::opens_map(cursor) && read_object_members(cursor, read_member);
}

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
