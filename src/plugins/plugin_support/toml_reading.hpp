// TOML tables read in document order, and the descriptions of their values for error messages.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <toml++/toml.h>

namespace zantibrel {

// One key of a TOML table and its value.
using TomlEntry = std::pair<std::string_view, const toml::node*>;

// toml++ keeps a table's keys sorted; readers take them in the order the
// document wrote them, so the first problem reported is the first one written
// and entries that keep an order keep the file's.
std::vector<TomlEntry> toml_entries_in_document_order(const toml::table& table);

// The value as a type error names it: "string \"x\"", "integer `5`", "map", ...
std::string describe_toml_value(const toml::node& node);

// "invalid type: {described value}, expected {expected}".
std::string toml_invalid_type(const toml::node& node, std::string_view expected);

}  // namespace zantibrel
