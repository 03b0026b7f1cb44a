#include "result/json_record_reader.hpp"

#include <algorithm>
#include <vector>

#include "result/json_scalar_reader.hpp"

namespace zantibrel {
namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

std::size_t find_name(std::span<const std::string_view> names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? kNotFound : static_cast<std::size_t>(it - names.begin());
}

std::size_t find_field(std::span<const FieldSpec> fields, std::string_view name) {
    const auto it = std::find_if(fields.begin(), fields.end(), [name](const FieldSpec& f) { return f.name == name; });
    return it == fields.end() ? kNotFound : static_cast<std::size_t>(it - fields.begin());
}

// The members of an object whose '{' is at the cursor.
bool read_object_members(JsonCursor& cursor, const MemberReader& read_member) {
    cursor.advance();
    if (!cursor.enter_nested()) return false;
    for (bool first = true;; first = false) {
        const auto step = cursor.next_object_member(first);
        if (step == JsonCursor::Step::Failed) return false;
        if (step == JsonCursor::Step::End) break;
        std::string key;
        if (!cursor.parse_string(key) || !cursor.expect_colon()) return false;
        if (!read_member(std::move(key))) return false;
    }
    cursor.leave_nested();
    return true;
}

bool read_record_array(JsonCursor& cursor, const RecordShape& shape, const FieldReader& read_field) {
    cursor.advance();
    if (!cursor.enter_nested()) return false;
    const std::size_t count = shape.fields.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto step = cursor.next_list_element(i == 0);
        if (step == JsonCursor::Step::Failed) return false;
        if (step == JsonCursor::Step::End &&
            std::all_of(shape.fields.begin() + static_cast<std::ptrdiff_t>(i), shape.fields.end(),
                        [](const FieldSpec& f) { return f.added_later; })) {
            cursor.leave_nested();
            return true;
        }
        if (step == JsonCursor::Step::End) {
            return cursor.fail("invalid length " + std::to_string(i) + ", expected " + std::string(shape.what) +
                               " with " + std::to_string(count) + (count == 1 ? " element" : " elements"));
        }
        if (!read_field(i)) return false;
    }
    if (!cursor.finish_fixed_list()) return false;
    cursor.leave_nested();
    return true;
}

bool read_record_object(JsonCursor& cursor, const RecordShape& shape, const FieldReader& read_field) {
    std::vector<bool> seen(shape.fields.size(), false);
    const bool members_ok = read_object_members(cursor, [&](std::string key) {
        const std::size_t index = find_field(shape.fields, key);
        if (index == kNotFound) return cursor.skip_value();
        if (seen[index]) return cursor.fail("duplicate field `" + key + "`");
        seen[index] = true;
        return read_field(index);
    });
    if (!members_ok) return false;
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
        if (!seen[i] && !shape.fields[i].optional) {
            return cursor.fail("missing field `" + std::string(shape.fields[i].name) + "`");
        }
    }
    return true;
}

}  // namespace

bool read_record(JsonCursor& cursor, const RecordShape& shape, const FieldReader& read_field) {
    const int c = cursor.peek_after_whitespace();
    if (c == '[') return read_record_array(cursor, shape, read_field);
    if (c == '{') return read_record_object(cursor, shape, read_field);
    return fail_invalid_type(cursor, shape.what);
}

bool read_map(JsonCursor& cursor, const MemberReader& read_member) {
    if (cursor.peek_after_whitespace() != '{') return fail_invalid_type(cursor, "a map");
    return read_object_members(cursor, read_member);
}

bool open_list(JsonCursor& cursor) {
    if (cursor.peek_after_whitespace() != '[') return fail_invalid_type(cursor, "a sequence");
    cursor.advance();
    return cursor.enter_nested();
}

bool read_variant_name(JsonCursor& cursor, std::span<const std::string_view> names, std::size_t& index) {
    std::string name;
    if (!cursor.parse_string(name)) return false;
    index = find_name(names, name);
    if (index != kNotFound) return true;
    std::string message = "unknown variant `" + name + "`, expected one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) message += ", ";
        message += '`';
        message += names[i];
        message += '`';
    }
    return cursor.fail(message);
}

bool open_tagged_object(JsonCursor& cursor, std::span<const std::string_view> names, std::size_t& index) {
    cursor.advance();
    if (!cursor.enter_nested()) return false;
    const int c = cursor.peek_after_whitespace();
    if (c == JsonCursor::kEnd) return cursor.fail("EOF while parsing a value");
    if (c != '"') return cursor.fail_here("key must be a string");
    return read_variant_name(cursor, names, index) && cursor.expect_colon();
}

bool close_tagged_object(JsonCursor& cursor) {
    const int after = cursor.peek_after_whitespace();
    if (after == JsonCursor::kEnd) return cursor.fail("EOF while parsing an object");
    if (after != '}') return cursor.fail_here("expected value");
    cursor.advance();
    cursor.leave_nested();
    return true;
}

}  // namespace zantibrel
