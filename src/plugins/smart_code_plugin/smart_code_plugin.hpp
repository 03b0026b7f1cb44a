// The smart code plugin (`SmartCodeDescription`): source code with blank runs and identifiers as tokens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/smart_code_plugin/types.hpp"

namespace zantibrel {

// Source code, line by line: runs of blanks become "$S|{n}" and identifiers
// longer than eight bytes become "$PK{n}" placeholders, keywords and error
// type names excepted. Its restore expands both tokens over every line of
// every restored text, which therefore always ends its lines with a line
// feed. It declares no detect literals: a slice typed as code is recognised
// whatever it holds.
struct SmartCodeDescription {
    static constexpr std::string_view NAME = "smart_code";
    static constexpr std::uint8_t PRIORITY = 200;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    SmartCodeSettings config;

    static Detection detect(const SliceInput& slice);
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    // Unchanged only for text without tokens and carriage returns that ends
    // with a line feed (or is empty); every other text is rewritten.
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using SmartCodePlugin = PluginOf<SmartCodeDescription>;

// Keywords, error and exception type names and names of eight bytes or
// fewer stay readable.
bool keeps_identifier(std::string_view identifier);

// The lines with blank runs and long identifiers replaced, each ending with
// a line feed.
std::string compact_code(std::string_view text, const PluginContext& context);

// The tokens of every line expanded, each line ending with a line feed.
// Throws RestoreBoundExceeded when the blank runs would pass the restore
// bound, before building them.
std::string expand_code_tokens(std::string_view text, const Dictionary& dict);

}  // namespace zantibrel
