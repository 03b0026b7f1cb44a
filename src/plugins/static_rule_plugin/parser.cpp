// The static-rule configuration read from TOML into sections, rules and aggregates.
#include "plugins/static_rule_plugin/parser.hpp"

#include <optional>
#include <utility>
#include <vector>

#include <toml++/toml.h>

#include "plugins/plugin_support/toml_reading.hpp"

namespace zantibrel {

namespace {

using Error = std::optional<std::string>;

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

// In these readers an empty Error means success. On a wrong type `out` keeps its old value.
Error read_string(const toml::node& node, std::string& out) {
    const auto* value = node.as_string();
    if (value == nullptr) return toml_invalid_type(node, "a string");
    out = value->get();
    return std::nullopt;
}

// Replaces `out` and fills it element by element through `read`, which may itself read a nested
// list. The first failing element ends the reading and leaves the later ones at their defaults.
template <class T, class Read>
Error read_list(const toml::node& node, std::vector<T>& out, Read read) {
    const auto* array = node.as_array();
    if (array == nullptr) return toml_invalid_type(node, "a sequence");
    // Sized up front so that each element can be read in place.
    out.assign(array->size(), T{});
    for (std::size_t i = 0; i < array->size(); ++i) {
        if (Error error = read((*array)[i], out[i])) return error;
    }
    return std::nullopt;
}

Error read_string_list(const toml::node& node, std::vector<std::string>& out) {
    return read_list(node, out, read_string);
}

// The comparison is exact: "Count" is refused as an unknown variant.
Error read_kind(const toml::node& node, AggregateKind& out) {
    const auto* value = node.as_string();
    if (value == nullptr) return toml_invalid_type(node, "`count` or `sum`");
    if (value->get() == "count") {
        out = AggregateKind::count;
    } else if (value->get() == "sum") {
        out = AggregateKind::sum;
    } else {
        return "unknown variant `" + value->get() + "`, expected `count` or `sum`";
    }
    return std::nullopt;
}

Error read_aggregate(const toml::node& node, AggregateRule& out) {
    const auto* table = node.as_table();
    if (table == nullptr) return toml_invalid_type(node, "struct AggregateRule");
    bool has_name = false;
    bool has_kind = false;
    // A toml::table iterates by sorted key; document order makes the reported error the first one
    // in the text. A key no branch names leaves `error` empty and is skipped.
    for (const auto& [key, value] : toml_entries_in_document_order(*table)) {
        Error error;
        if (key == "name") {
            has_name = true;
            error = read_string(*value, out.name);
        } else if (key == "kind") {
            has_kind = true;
            error = read_kind(*value, out.kind);
        } else if (key == "pattern") {
            // The optional is filled only when the key is present, so absence stays visible to
            // users of the rule. The pattern is stored as text and not checked here.
            error = read_string(*value, out.pattern.emplace());
        }
        if (error) return error;
    }
    // Checked after the loop, so a bad value is reported before a missing field: a table holding
    // only `kind = 3` fails on the type of `kind`, not on the absent name.
    if (!has_name) return missing_field("name");
    if (!has_kind) return missing_field("kind");
    return std::nullopt;
}

// Only `name` and `enter` are required, and if both are missing `name` is reported. Absent lists
// stay as they were in `out`, and absent single values stay unset.
Error read_section(const toml::node& node, RuleSection& out) {
    const auto* table = node.as_table();
    if (table == nullptr) return toml_invalid_type(node, "struct RuleSection");
    bool has_name = false;
    bool has_enter = false;
    for (const auto& [key, value] : toml_entries_in_document_order(*table)) {
        Error error;
        if (key == "name") {
            has_name = true;
            error = read_string(*value, out.name);
        } else if (key == "enter") {
            has_enter = true;
            error = read_string(*value, out.enter);
        } else if (key == "exit") {
            error = read_string(*value, out.exit.emplace());
        } else if (key == "match") {
            error = read_string(*value, out.match.emplace());
        } else if (key == "split_on") {
            error = read_string(*value, out.split_on.emplace());
        } else if (key == "keep") {
            error = read_string_list(*value, out.keep);
        } else if (key == "drop") {
            error = read_string_list(*value, out.drop);
        } else if (key == "aggregates") {
            // Nested lists go through the same read_list, so an error in one aggregate ends the
            // whole section.
            error = read_list(*value, out.aggregates, read_aggregate);
        }
        if (error) return error;
    }
    if (!has_name) return missing_field("name");
    if (!has_enter) return missing_field("enter");
    return std::nullopt;
}

// No key is required here: an empty document reads without error and leaves the defaults.
Error read_config(const toml::table& root, StaticRuleConfig& out) {
    for (const auto& [key, value] : toml_entries_in_document_order(root)) {
        Error error;
        if (key == "sections") {
            error = read_list(*value, out.sections, read_section);
        } else if (key == "output_template") {
            error = read_string(*value, out.output_template.emplace());
        }
        if (error) return error;
    }
    return std::nullopt;
}

std::string describe_syntax_error(const toml::parse_error& error) {
    const auto& where = error.source().begin;
    return std::string(error.description()) + " at line " + std::to_string(where.line) + ", column " +
           std::to_string(where.column);
}

}  // namespace

Result<StaticRuleConfig, std::string> parse_static_rule_config(std::string_view text) {
    // Declared outside the try block because the table is read after it.
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        // Syntax errors arrive as exceptions and leave as a failed Result, like the errors of the
        // readers.
        return fail(describe_syntax_error(error));
    }
    StaticRuleConfig config;
    // The readers may have filled `config` in part by now; on failure only the message is returned
    // and the partial configuration is dropped.
    if (Error error = read_config(root, config)) return fail(std::move(*error));
    return config;
}

}  // namespace zantibrel
