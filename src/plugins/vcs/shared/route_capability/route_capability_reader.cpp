// One route capability file read from JSON, as an object or an array of field values.
#include "plugins/vcs/shared/route_capability/route_capability_reader.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "base/json/json_document.hpp"

namespace zantibrel {

namespace {

using Kind = JsonNode::Kind;

// The value of each field of a record, in declaration order; null where the
// field is absent. Records may be written as an object keyed by field name
// (unknown keys skipped, a field given twice rejected) or as an array of
// values that may stop early but not run long.
std::optional<std::vector<const JsonNode*>> record_fields(const JsonNode& node,
                                                          std::span<const std::string_view> names) {
    // The pointers lead into `node`, so they hold only while the parsed document lives. Readers
    // copy what they need out of them, and a slot still null at the end means the field was not
    // given.
    std::vector<const JsonNode*> fields(names.size(), nullptr);
    if (node.kind == Kind::Array) {
        // Position alone names a value here, so a surplus one has no field to go to and the record
        // fails. A short array leaves the later slots null: a capability array of three values has
        // no slot 3, its required route, and read_capability refuses it.
        if (node.items.size() > names.size()) return std::nullopt;
        for (std::size_t i = 0; i < node.items.size(); ++i) fields[i] = &node.items[i];
        return fields;
    }
    if (node.kind != Kind::Object) return std::nullopt;
    for (std::size_t m = 0; m < node.keys.size(); ++m) {
        for (std::size_t f = 0; f < names.size(); ++f) {
            if (node.keys[m] != names[f]) continue;
            // A filled slot means the same known key came twice. Unknown keys match no name, so
            // repeating one of them does no harm.
            if (fields[f] != nullptr) return std::nullopt;
            fields[f] = &node.items[m];
        }
    }
    return fields;
}

// An absent field fails the record. A JSON null is still a node, so it gets past the pointer test
// and is left to `read`, and the string reader refuses it.
template <class T, class Read>
bool read_required(const JsonNode* node, T& out, Read read) {
    return node != nullptr && read(*node, out);
}

// Absence succeeds without touching `out`, which is how the defaults of the record survive: a
// capability without "priority" keeps 10, one without "enabled" keeps true. A field that is
// present with the wrong type fails the record instead of falling back to its default.
template <class T, class Read>
bool read_optional(const JsonNode* node, T& out, Read read) {
    return node == nullptr || read(*node, out);
}

bool read_string(const JsonNode& node, std::string& out) {
    if (node.kind != Kind::String) return false;
    out = node.string;
    return true;
}

bool read_bool(const JsonNode& node, bool& out) {
    if (node.kind != Kind::Boolean) return false;
    out = node.boolean;
    return true;
}

bool read_u32(const JsonNode& node, std::uint32_t& out) {
    // The range is tested before the cast, which would otherwise wrap: 4294967295 is taken, while
    // 4294967296 is refused rather than becoming 0.
    if (node.kind != Kind::Unsigned || node.unsigned_value > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    out = static_cast<std::uint32_t>(node.unsigned_value);
    return true;
}

// Only this field accepts null, meaning absent.
bool read_nullable_string(const JsonNode& node, std::optional<std::string>& out) {
    if (node.kind == Kind::Null) {
        out.reset();
        return true;
    }
    // `emplace` first makes an empty string for read_string to fill. On a wrong type that empty
    // string stays behind, which does not matter because the failure drops the whole record.
    return read_string(node, out.emplace());
}

template <class T, class Read>
bool read_list(const JsonNode& node, std::vector<T>& out, Read read) {
    if (node.kind != Kind::Array) return false;
    // Sizing the list first lets each element be read in place. One bad element fails the whole
    // list, and an empty array gives an empty list.
    out.assign(node.items.size(), T{});
    for (std::size_t i = 0; i < node.items.size(); ++i) {
        if (!read(node.items[i], out[i])) return false;
    }
    return true;
}

bool read_string_list(const JsonNode& node, std::vector<std::string>& out) { return read_list(node, out, read_string); }

// A repeated key keeps its later value; every value must still be valid.
template <class T, class Read>
bool read_map(const JsonNode& node, std::map<std::string, T>& out, Read read) {
    if (node.kind != Kind::Object) return false;
    out.clear();
    for (std::size_t i = 0; i < node.items.size(); ++i) {
        // Each entry starts from a fresh value, since read_optional leaves absent fields alone:
        // parse hints that omit a field must not show what an earlier entry held.
        T value{};
        if (!read(node.items[i], value)) return false;
        out.insert_or_assign(node.keys[i], std::move(value));
    }
    return true;
}

bool read_string_to_string(const JsonNode& node, std::map<std::string, std::string>& out) {
    return read_map(node, out, read_string);
}

bool read_arg_prefix(const JsonNode& node, RunRouteArgPrefix& out) {
    static constexpr std::array<std::string_view, 2> kNames{"command", "args"};
    // Only "command" is required, so an array holding just the command word is a full record with
    // no argument prefixes.
    const auto f = record_fields(node, kNames);
    return f && read_required((*f)[0], out.command, read_string) && read_optional((*f)[1], out.args, read_string_list);
}

bool read_route_config(const JsonNode& node, RunRouteConfig& out) {
    static constexpr std::array<std::string_view, 4> kNames{"command_keywords", "command_regex", "command_arg_prefixes",
                                                            "route_group"};
    // Every route field is optional, so an empty object or array is a valid route. The regex is
    // kept as plain text and not compiled here, so a malformed pattern does not fail the file.
    const auto f = record_fields(node, kNames);
    return f && read_optional((*f)[0], out.command_keywords, read_string_list) &&
           read_optional((*f)[1], out.command_regex, read_nullable_string) &&
           read_optional(
               (*f)[2], out.command_arg_prefixes,
               [](const JsonNode& n, std::vector<RunRouteArgPrefix>& v) { return read_list(n, v, read_arg_prefix); }) &&
           read_optional((*f)[3], out.route_group, read_string);
}

bool read_parse_hints(const JsonNode& node, RunParseHints& out) {
    static constexpr std::array<std::string_view, 2> kNames{"options_with_value", "inline_value_prefixes"};
    const auto f = record_fields(node, kNames);
    return f && read_optional((*f)[0], out.options_with_value, read_string_list) &&
           read_optional((*f)[1], out.inline_value_prefixes, read_string_list);
}

bool read_capability(const JsonNode& node, RunRouteCapability& out) {
    // The indexes into `f` below follow this order, and so does the array form of a file. Putting
    // a name in the middle would shift both; a new field goes last, with its own index and the
    // array size raised.
    static constexpr std::array<std::string_view, 10> kNames{"name",
                                                             "enabled",
                                                             "priority",
                                                             "route",
                                                             "skills",
                                                             "workspace_commands",
                                                             "run_parse_hints",
                                                             "run_tool_aliases",
                                                             "run_intents",
                                                             "is_fallback"};
    const auto f = record_fields(node, kNames);
    // Reading stops at the first field that fails and leaves `out` partly filled, so a caller must
    // discard it on false. A capability with "enabled" false still reads well here;
    // load_route_capabilities is what drops it.
    return f && read_required((*f)[0], out.name, read_string) && read_optional((*f)[1], out.enabled, read_bool) &&
           read_optional((*f)[2], out.priority, read_u32) && read_required((*f)[3], out.route, read_route_config) &&
           read_optional((*f)[4], out.skills, read_string_list) &&
           read_optional((*f)[5], out.workspace_commands,
                         [](const JsonNode& n, std::map<std::string, std::vector<std::string>>& m) {
                             return read_map(n, m, read_string_list);
                         }) &&
           read_optional((*f)[6], out.run_parse_hints,
                         [](const JsonNode& n, std::map<std::string, RunParseHints>& m) {
                             return read_map(n, m, read_parse_hints);
                         }) &&
           read_optional((*f)[7], out.run_tool_aliases, read_string_to_string) &&
           read_optional((*f)[8], out.run_intents,
                         [](const JsonNode& n, std::map<std::string, std::map<std::string, std::string>>& m) {
                             // A tool name given twice keeps only its later inner map; the two
                             // sets of subcommands are not merged.
                             return read_map(n, m, read_string_to_string);
                         }) &&
           read_optional((*f)[9], out.is_fallback, read_bool);
}

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<RunRouteCapability> parse_route_capability(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && is_json_space(text[start])) ++start;
    // The JSON reader would skip a byte-order mark; a capability file may not
    // start with one.
    if (start == text.size() || (text[start] != '{' && text[start] != '[')) return std::nullopt;
    // `start` served only the test of the first character; the parser gets the whole text, leading
    // blanks included.
    const auto document = parse_json_document(text);
    if (!document) return std::nullopt;
    RunRouteCapability capability;
    // The capability owns copies of its strings, so it can outlive `document`, which the field
    // pointers lead into.
    if (!read_capability(*document, capability)) return std::nullopt;
    return capability;
}

}  // namespace zantibrel
