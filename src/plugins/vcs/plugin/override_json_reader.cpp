// Version-control overrides read from JSON, as an object or an array of field values.
#include "plugins/vcs/plugin/override_json_reader.hpp"

#include <vector>

#include "base/json/json_cursor.hpp"
#include "result/json_record_reader.hpp"
#include "result/json_scalar_reader.hpp"

namespace zantibrel {
namespace {

// Reads the text in one pass straight into the record. A leading '[' picks the array form and
// anything else goes to the record reader; both end in the same per-field dispatch, which chooses
// the value reader by the field's kind. Faults stay in the cursor while the helpers return false,
// so a caller has to stop at the first false, and the entry function turns the stored error into
// the result.
constexpr std::string_view kRecordName = "struct VcsOverrideConfig";

bool read_boolean(JsonCursor& cursor, bool& out) {
    const int c = cursor.peek_after_whitespace();
    if (c == 't' || c == 'f') {
        // Set from the first letter before the rest of the word is checked, so `out` counts only
        // when the call returns true.
        out = c == 't';
        return cursor.parse_literal(out ? "true" : "false");
    }
    return fail_invalid_type(cursor, "a boolean");
}

// Fields 0 to 3 take null as "absent".
template <class T, class Read>
bool read_nullable(JsonCursor& cursor, std::optional<T>& out, Read read) {
    if (cursor.peek_after_whitespace() == 'n') {
        out.reset();
        return cursor.parse_literal("null");
    }
    // Read into a local first, so that a failed read leaves `out` untouched.
    T value{};
    if (!read(cursor, value)) return false;
    out = value;
    return true;
}

bool read_tool_lists(JsonCursor& cursor, VcsToolKeyedLists& out) {
    return read_map(cursor, [&](std::string tool) {
        std::vector<std::string> words;
        // Each word is read in place into a freshly added empty string; if the list fails, the
        // partly filled `words` is dropped and the tool gets no entry.
        const bool read = read_list(cursor, [&] { return read_string_value(cursor, words.emplace_back()); });
        if (read) out.insert_or_assign(std::move(tool), std::move(words));
        return read;
    });
}

// Null is accepted for the optional fields alone: `"compact_leading_ws": null` means absent, while
// `"replace_signatures": null` fails as not a boolean.
bool read_field(JsonCursor& cursor, VcsOverrideConfig& config, VcsOverrideField field) {
    if (auto* flag = optional_switch_field(config, field)) return read_nullable(cursor, *flag, read_boolean);
    if (auto* flag = replace_flag_field(config, field)) return read_boolean(cursor, *flag);
    if (auto* lists = tool_lists_field(config, field)) return read_tool_lists(cursor, *lists);
    return read_nullable(cursor, config.max_blank_lines, read_unsigned64);
}

// The array form: up to all fields in order, the missing trailing ones at
// their defaults.
bool read_config_array(JsonCursor& cursor, VcsOverrideConfig& config) {
    cursor.advance();
    if (!cursor.enter_nested()) return false;
    for (std::size_t i = 0; i < kVcsOverrideFieldNames.size(); ++i) {
        const auto step = cursor.next_list_element(i == 0);
        if (step == JsonCursor::Step::Failed) return false;
        // A short array ends here: `[true, null]` sets `dictionaryize_paths` and leaves the other
        // fields at their defaults.
        if (step == JsonCursor::Step::End) {
            cursor.leave_nested();
            return true;
        }
        if (!read_field(cursor, config, static_cast<VcsOverrideField>(i))) return false;
    }
    // After the eighth value the loop stops without having met the end of the list, so the end is
    // dealt with here.
    if (!cursor.finish_fixed_list()) return false;
    cursor.leave_nested();
    return true;
}

bool read_config(JsonCursor& cursor, VcsOverrideConfig& config) {
    if (cursor.peek_after_whitespace() == '[') return read_config_array(cursor, config);
    static constexpr auto kFields = [] {
        std::array<FieldSpec, kVcsOverrideFieldNames.size()> fields{};
        // Index i describes field i, which is what lets the callback below cast the index it is
        // given back to a field.
        for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = {kVcsOverrideFieldNames[i], true};
        return fields;
    }();
    const RecordShape shape{kRecordName, kFields};
    return read_record(cursor, shape, [&](std::size_t field) {
        return read_field(cursor, config, static_cast<VcsOverrideField>(field));
    });
}

}  // namespace

Result<VcsOverrideConfig, std::string> read_vcs_override_json(std::string_view text) {
    JsonCursor cursor(text);
    VcsOverrideConfig config;
    // Looked at only after a successful read, so that an earlier error is not followed by a second
    // one.
    if (read_config(cursor, config) && cursor.peek_after_whitespace() != JsonCursor::kEnd) {
        cursor.fail_here("trailing characters");
    }
    if (const auto& error = cursor.error()) return fail(error->display());
    return config;
}

}  // namespace zantibrel
