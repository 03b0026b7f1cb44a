// Reading one rule file's JSON, duplicate keys included, into its rules.

#include "core/text_slicer/framework_config_json.hpp"

#include <array>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/utils/input_excerpt.hpp"

namespace zantibrel {

namespace {

using Json = nlohmann::json;
// Counts the containers open at once: the 128th nested array or object is accepted, the 129th is
// refused.
constexpr std::size_t kMaxDepth = 128;

// Keys written twice in one object; the document model keeps only one of
// them, so they are noted while the text is read.
using DuplicateKeys = std::set<std::pair<const Json::object_t*, std::string>>;

// Builds the document like the library's own reader, and also refuses
// nesting deeper than kMaxDepth and records repeated keys.
class GuardedDocumentReader : public nlohmann::json_sax<Json> {
public:
    Json root;
    // Keyed by the address of the object's own map, so the same key in two sibling objects is no
    // duplicate.
    DuplicateKeys duplicates;
    std::string error;

    // put returns the address of the stored value, never null, which converts to true and tells
    // the parser to go on.
    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool v) override { return put(Json(v)); }
    bool number_integer(number_integer_t v) override { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
    bool string(string_t& v) override { return put(Json(std::move(v))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        Json::object_t& object = stack_.back()->get_ref<Json::object_t&>();
        // A key enters the map only when its value is put, so in {"a":1,"a":2} the second `a`
        // finds the first here.
        if (object.contains(name)) duplicates.emplace(&object, name);
        // One pending key is enough at any depth: the value after a key, even a container, is put
        // before an inner key can replace it.
        pending_key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        return fail(e.what());
    }

private:
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
    // Stores a value as the root, at the end of the open array or under the pending key, and
    // returns its place in the tree. open() stacks that place as the parent of what follows.
    Json* put(Json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A repeated key gets the same slot again, so the later value replaces the earlier one.
        Json& slot = parent[pending_key_];
        slot = std::move(value);
        return &slot;
    }
    bool open(Json container) {
        // Checked before put, so a refused container is never stored and the stack never grows
        // past the limit.
        if (stack_.size() >= kMaxDepth) return fail("recursion limit exceeded");
        stack_.push_back(put(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    // The open containers, innermost last. The pointers hold because values are added only to the
    // innermost one: the storage around an open container does not move until it closes.
    std::vector<Json*> stack_;
    std::string pending_key_;
};

// Turns the finished document into typed rules. Its methods return false, or null from field, and
// leave the reason in `error`; a false result travels straight up to the parse function, which
// hands out that message.
struct Reader {
    const DuplicateKeys& duplicates;
    std::string error;

    bool fail(std::string message) {
        // Keeps the first failure: where `pattern_type` and `pattern` are both missing, the
        // message names `pattern_type`.
        if (error.empty()) error = std::move(message);
        return false;
    }

    // Fetches a listed key of an object; missing and repeated keys fail.
    const Json* field(const Json& object, const std::string& key, bool required) {
        const auto& map = object.get_ref<const Json::object_t&>();
        // Only keys that are asked for get this check, so an unknown key is passed over, even when
        // repeated.
        if (duplicates.contains({&map, key})) {
            fail("duplicate field `" + key + "`");
            return nullptr;
        }
        const auto it = map.find(key);
        if (it == map.end()) {
            // For an absent optional key null comes back with `error` still empty, which is how
            // callers tell it from a failure.
            if (required) fail("missing field `" + key + "`");
            return nullptr;
        }
        return &it->second;
    }

    bool read_string(const Json& value, std::string& out, std::string_view what) {
        if (!value.is_string())
            return fail("invalid type: " + std::string(value.type_name()) + ", expected " + std::string(what));
        out = value.get<std::string>();
        return true;
    }

    bool read_optional_string(const Json* value, std::optional<std::string>& out) {
        // An absent key and an explicit null both succeed and leave `out` as it was.
        if (value == nullptr || value->is_null()) return true;
        std::string text;
        if (!read_string(*value, text, "a string or null")) return false;
        out = std::move(text);
        return true;
    }

    // A variant name: "Name", or {"Name": null}.
    static const std::string* variant_name(const Json& value) {
        if (value.is_string()) return &value.get_ref<const std::string&>();
        if (value.is_object() && value.size() == 1 && value.begin().value().is_null()) return &value.begin().key();
        return nullptr;
    }

    template <std::size_t N>
    bool read_variant(const Json& value, const std::array<std::string_view, N>& names, std::size_t& index) {
        const std::string* name = variant_name(value);
        if (name == nullptr)
            return fail("invalid type: " + std::string(value.type_name()) + ", expected a variant name");
        const std::string& text = *name;
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == text) {
                // The position in `names` is the result: "ends_with" in the pattern types gives 2.
                // Callers cast it or branch on it, so the order of each name table matters.
                index = i;
                return true;
            }
        }
        std::string expected;
        for (std::string_view n : names) expected += (expected.empty() ? "`" : ", `") + std::string(n) + "`";
        return fail("unknown variant `" + input_excerpt(text) + "`, expected one of " + expected);
    }

    bool read_priority(const Json& value, std::uint8_t& out) {
        // 0 to 255 pass. 256 and -1 are integers out of range and get the next message, while 7.5
        // or "7" is reported as a wrong type.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 255) {
            out = static_cast<std::uint8_t>(value.get<std::uint64_t>());
            return true;
        }
        if (value.is_number_integer() || value.is_number_unsigned()) {
            return fail("invalid value: integer `" + input_excerpt(value.dump()) + "`, expected u8");
        }
        return fail("invalid type: " + input_excerpt(value.dump()) + ", expected u8");
    }

    bool read_pattern(const Json& value, FeaturePattern& out) {
        // The index found is cast to PatternType below, so these names must stand in the order of
        // its enumerators.
        static constexpr std::array<std::string_view, 6> kNames = {"contains", "starts_with", "ends_with",
                                                                   "regex",    "prefix_char", "paired_delimiters"};
        if (!value.is_object())
            return fail("invalid type: " + std::string(value.type_name()) + ", expected struct FeaturePattern");
        const Json* type = field(value, "pattern_type", true);
        const Json* pattern = field(value, "pattern", true);
        const Json* end = field(value, "end_delimiter", false);
        // Must come before the dereferences below: with `error` empty, both required pointers are
        // known to be set.
        if (!error.empty()) return false;
        std::size_t index = 0;
        if (!read_variant(*type, kNames, index) || !read_string(*pattern, out.pattern, "a string") ||
            !read_optional_string(end, out.end_delimiter)) {
            return false;
        }
        out.pattern_type = static_cast<PatternType>(index);
        return true;
    }

    bool read_patterns(const Json& value, std::vector<FeaturePattern>& out) {
        if (!value.is_array()) return fail("invalid type: " + std::string(value.type_name()) + ", expected a sequence");
        // Sized up front so each element is filled in place. A failure midway leaves the list half
        // filled, which does no harm as the parse function then drops the whole file.
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!read_pattern(value[i], out[i])) return false;
        }
        return true;
    }

    bool read_rule(const Json& value, DetectionRuleFile& out) {
        static constexpr std::array<std::string_view, 3> kKinds = {"any", "all", "combo"};
        if (!value.is_object())
            return fail("invalid type: " + std::string(value.type_name()) +
                        ", expected internally tagged enum DetectionRuleFile");
        const Json* tag = field(value, "type", true);
        if (tag == nullptr) return false;
        std::size_t kind = 0;
        // Stricter than read_variant, which would also take {"any": null}: the tag has to be a
        // plain string.
        if (!tag->is_string())
            return fail("invalid type: " + std::string(tag->type_name()) + ", expected a variant name");
        if (!read_variant(*tag, kKinds, kind)) return false;
        // The index of "combo". Both of its lists must be present, though either may be empty.
        if (kind == 2) {
            ComboRule combo;
            const Json* required = field(value, "required", true);
            const Json* optional = field(value, "optional", true);
            if (!error.empty() || !read_patterns(*required, combo.required) ||
                !read_patterns(*optional, combo.optional)) {
                return false;
            }
            out = std::move(combo);
            return true;
        }
        const Json* patterns = field(value, "patterns", true);
        std::vector<FeaturePattern> list;
        if (patterns == nullptr || !read_patterns(*patterns, list)) return false;
        if (kind == 0) {
            out = AnyRule{std::move(list)};
        } else {
            out = AllRule{std::move(list)};
        }
        return true;
    }

    bool read_rules(const Json& value, std::vector<DetectionRuleFile>& out) {
        if (!value.is_array()) return fail("invalid type: " + std::string(value.type_name()) + ", expected a sequence");
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!read_rule(value[i], out[i])) return false;
        }
        return true;
    }

    // The five values in key order, from an object or from an array.
    bool read_file(const Json& value, FrameworkConfigFile& out) {
        // This order is also the order of the array form, and the first four are the required
        // keys.
        static const std::array<std::string, 5> kKeys = {"name", "slice_type", "priority", "rules", "description"};
        std::array<const Json*, 5> values{};
        if (value.is_array()) {
            // The array form has no optional place: a file without a description still needs null
            // as its fifth element.
            if (value.size() != 5)
                return fail("invalid length " + std::to_string(value.size()) +
                            ", expected struct FrameworkConfigFile with 5 elements");
            for (std::size_t i = 0; i < 5; ++i) values[i] = &value[i];
        } else if (value.is_object()) {
            for (std::size_t i = 0; i < 5; ++i) values[i] = field(value, kKeys[i], i < 4);
            if (!error.empty()) return false;
        } else {
            return fail("invalid type: " + std::string(value.type_name()) + ", expected struct FrameworkConfigFile");
        }
        std::size_t slice_type = 0;
        static const auto kSliceTypeNames = [] {
            // Sized by the last enumerator used here, Unknown, plus one, and filled from
            // slice_type_name, so the accepted names follow that function without a second list.
            std::array<std::string_view, static_cast<std::size_t>(SliceType::Unknown) + 1> names{};
            for (std::size_t i = 0; i < names.size(); ++i) names[i] = slice_type_name(static_cast<SliceType>(i));
            return names;
        }();
        // The chain stops at the first failure, so values are checked in key order. The
        // description alone is passed as a pointer, since it may be absent.
        if (!read_string(*values[0], out.name, "a string") || !read_variant(*values[1], kSliceTypeNames, slice_type) ||
            !read_priority(*values[2], out.priority) || !read_rules(*values[3], out.rules) ||
            !read_optional_string(values[4], out.description)) {
            return false;
        }
        out.slice_type = static_cast<SliceType>(slice_type);
        return true;
    }
};

}  // namespace

// Works in two passes: the SAX reader builds the tree while noting repeated keys and depth, then
// Reader checks the tree and fills the file. The result is either a complete file or one message,
// never a partly read file.
Result<FrameworkConfigFile, std::string> parse_framework_config_file(std::string_view json_text) {
    GuardedDocumentReader document;
    // The last argument asks for strict parsing: text left over after the document is an error.
    if (!Json::sax_parse(json_text, &document, nlohmann::detail::input_format_t::json, true)) {
        return fail(document.error.empty() ? std::string("malformed JSON") : document.error);
    }
    // Reader holds a reference to the duplicates, so `document` has to outlive it.
    Reader reader{document.duplicates, {}};
    FrameworkConfigFile file;
    // The tree is read in place: a copy of it would hold its objects at other addresses, and the
    // noted duplicates would no longer match.
    if (!reader.read_file(document.root, file)) return fail(std::move(reader.error));
    return file;
}

}  // namespace zantibrel
