// Reading a JSON object's members into a record by their names, strictly.

#include "result/json_record_reader.hpp"

#include <algorithm>
#include <vector>

#include "base/utils/input_excerpt.hpp"
#include "result/json_scalar_reader.hpp"

namespace zantibrel {
namespace {

// Carries out the parts of reading records, maps, lists and tagged objects that do not depend on
// the caller's own reader; the header's templates call them around that reader. Names are looked
// up by linear search, and the index found tells the reader which field or variant it is at. An
// opened container holds one level of the cursor's nesting budget until its closing step gives it
// back, so a successful read must pair the two.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

std::size_t find_name(std::span<const std::string_view> names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? kNotFound : static_cast<std::size_t>(it - names.begin());
}

std::size_t find_field(std::span<const FieldSpec> fields, std::string_view name) {
    const auto it = std::find_if(fields.begin(), fields.end(), [name](const FieldSpec& f) { return f.name == name; });
    return it == fields.end() ? kNotFound : static_cast<std::size_t>(it - fields.begin());
}

}  // namespace

namespace record_steps {

// The bracket is only peeked at: the reader of the chosen form advances past it.
Form record_form(JsonCursor& cursor, const RecordShape& shape) {
    const int c = cursor.peek_after_whitespace();
    if (c == '[') return Form::Array;
    if (c == '{') return Form::Object;
    fail_invalid_type(cursor, shape.what);
    return Form::Failed;
}

bool opens_map(JsonCursor& cursor) {
    return cursor.peek_after_whitespace() == '{' || fail_invalid_type(cursor, "a map");
}

// `key` must come in empty, since the fast path appends to it.
JsonCursor::Step next_member_key(JsonCursor& cursor, bool first, std::string& key) {
    const auto step = cursor.next_object_member(first);
    if (step != JsonCursor::Step::Element) return step;
    // A key as this system writes it, the ':' straight after it, is taken
    // whole; appended to the empty key, as parse_string does, which costs
    // less than an assign's checks for a text that overlaps its own.
    std::string_view plain;
    if (cursor.take_plain_string_before(':', plain)) {
        key.append(plain);
        return step;
    }
    // A key with whitespace before its ':' comes this way, so the colon is taken separately.
    if (!cursor.parse_string(key) || !cursor.expect_colon()) return JsonCursor::Step::Failed;
    return step;
}

bool end_short_record(JsonCursor& cursor, const RecordShape& shape, std::size_t read) {
    // `read` is the index of the first absent field. With three fields, the last added later, two
    // elements pass, while one element fails as "invalid length 1".
    if (std::all_of(shape.fields.begin() + static_cast<std::ptrdiff_t>(read), shape.fields.end(),
                    [](const FieldSpec& f) { return f.added_later; })) {
        // read_record returns this result directly, so the nesting level must be given back here.
        cursor.leave_nested();
        return true;
    }
    const std::size_t count = shape.fields.size();
    return cursor.fail("invalid length " + std::to_string(read) + ", expected " + std::string(shape.what) + " with " +
                       std::to_string(count) + (count == 1 ? " element" : " elements"));
}

// `seen` needs one entry per field. Unknown keys are not recorded in it, so a repeated unknown key
// is no failure.
bool find_member_field(JsonCursor& cursor, const RecordShape& shape, const std::string& key, std::vector<bool>& seen,
                       std::size_t& field) {
    const std::size_t index = find_field(shape.fields, key);
    if (index == kNotFound) {
        field = shape.fields.size();
        return true;
    }
    if (seen[index]) return cursor.fail("duplicate field `" + key + "`");
    seen[index] = true;
    field = index;
    return true;
}

// Only `optional` counts here: a field marked just `added_later` is still required in the object
// form.
bool check_required_fields(JsonCursor& cursor, const RecordShape& shape, const std::vector<bool>& seen) {
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
        if (!seen[i] && !shape.fields[i].optional) {
            return cursor.fail("missing field `" + std::string(shape.fields[i].name) + "`");
        }
    }
    return true;
}

}  // namespace record_steps

// On success the level stays taken; read_list gives it back after the last element.
bool open_list(JsonCursor& cursor) {
    if (cursor.peek_after_whitespace() != '[') return fail_invalid_type(cursor, "a sequence");
    cursor.advance();
    return cursor.enter_nested();
}

// `index` is meaningful only when this returns true; an unknown name leaves it at kNotFound.
bool read_variant_name(JsonCursor& cursor, std::span<const std::string_view> names, std::size_t& index) {
    std::string name;
    if (!cursor.parse_string(name)) return false;
    index = find_name(names, name);
    if (index != kNotFound) return true;
    std::string message = "unknown variant `" + input_excerpt(name) + "`, expected one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) message += ", ";
        message += '`';
        message += names[i];
        message += '`';
    }
    return cursor.fail(message);
}

// The level entered here is held across the payload until close_tagged_object. An empty object
// fails with "key must be a string", as its '}' is no quote.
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
    // A second member fails here too, at its comma, which keeps the object to one key.
    if (after != '}') return cursor.fail_here("expected value");
    cursor.advance();
    cursor.leave_nested();
    return true;
}

}  // namespace zantibrel
