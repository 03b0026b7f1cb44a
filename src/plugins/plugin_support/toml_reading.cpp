// TOML tables read in document order, and the descriptions of their values for error messages.
#include "plugins/plugin_support/toml_reading.hpp"

#include <algorithm>

#include "base/utils/input_excerpt.hpp"

namespace zantibrel {

// Puts a table's entries back in source order and words a node's type and value for error
// messages. Entries are sorted by the position their key was parsed at; the keys and node pointers
// returned point into the table, which must outlive them. The type error is built on the value's
// description.
std::vector<TomlEntry> toml_entries_in_document_order(const toml::table& table) {
    std::vector<std::pair<toml::source_position, TomlEntry>> placed;
    for (const auto& [key, value] : table) placed.push_back({key.source().begin, {key.str(), &value}});
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        // The line decides first, then the column, so keys of an inline table keep their order
        // too: 2:5 comes before 2:9, and both before 3:1.
        return std::pair(a.first.line, a.first.column) < std::pair(b.first.line, b.first.column);
    });
    std::vector<TomlEntry> entries;
    entries.reserve(placed.size());
    for (auto& [position, entry] : placed) entries.push_back(entry);
    return entries;
}

std::string describe_toml_value(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string:
            return "string \"" + input_excerpt(node.as_string()->get()) + "\"";
        case toml::node_type::integer:
            return "integer `" + std::to_string(node.as_integer()->get()) + "`";
        case toml::node_type::floating_point:
            // std::to_string writes six decimals here: 0.5 reads as `0.500000`.
            return "floating point `" + std::to_string(node.as_floating_point()->get()) + "`";
        case toml::node_type::boolean:
            return node.as_boolean()->get() ? "boolean `true`" : "boolean `false`";
        case toml::node_type::array:
            return "sequence";
        case toml::node_type::table:
            return "map";
        default:
            // Dates, times and date-times all end here, named without their value.
            return "date or time";
    }
}

std::string toml_invalid_type(const toml::node& node, std::string_view expected) {
    return "invalid type: " + describe_toml_value(node) + ", expected " + std::string(expected);
}

}  // namespace zantibrel
