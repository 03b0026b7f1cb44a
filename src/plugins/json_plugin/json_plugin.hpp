#pragma once

#include <string>
#include <string_view>

#include "base/json/json_document.hpp"
#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/json_plugin/types.hpp"

namespace zantibrel {

// A JSON document, or one JSON object among plain words, becomes one
// "$JSON|" block: the value written compactly with its object members in
// key order, long string values as path placeholders and long keys as macro
// placeholders. Its restore removes the marker and puts the values back.
struct JsonDescription {
    static constexpr std::string_view NAME = "json";
    static constexpr std::uint8_t PRIORITY = 146;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view MARKER = "$JSON|";
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config";

    JsonSettings config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals() { return {{"{", "["}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using JsonPlugin = PluginOf<JsonDescription>;

// Whether only white space stands before byte `at` on its line.
bool begins_its_line(std::string_view text, std::size_t at);

// Tells of places asked in increasing order, each a character boundary,
// whether each begins its line, reading every byte of the text at most once:
// asked at every opener of a long line, begins_its_line would read the line
// back to its start each time.
class LineBeginnings {
public:
    explicit LineBeginnings(std::string_view text) : text_(text) {}
    bool begins_its_line(std::size_t at);

private:
    std::string_view text_;
    // The text before `read_` is read; whether only white space stands
    // between the start of its line and there.
    std::size_t read_ = 0;
    bool blank_so_far_ = true;
};

// Whether the bytes from `begin` to `end` have nothing but white space beside
// them on their first and last lines: a value standing as lines of its own,
// not one inside a line of code or prose.
bool stands_on_its_own_lines(std::string_view text, std::size_t begin, std::size_t end);

// The one balanced object of the text, standing on lines of its own, when it parses and the text around
// it holds no other object and no error, fatal, panic or exception word.
std::optional<JsonNode> read_single_object(std::string_view text);

// The value the slice stands for: the whole slice as one document, else its
// one balanced object when no other object and no error word lies around it.
std::optional<JsonNode> read_json_slice(std::string_view text);

// Compacts the value in place, so that a large document is not held twice:
// long strings tokenized as paths, keys interned as macros, object members
// taken in input-key order and left sorted by their compacted keys (a later
// equal key replaces the earlier one).
void compact_json_value(JsonNode& value, const JsonSettings& settings, const PluginContext& context);

// Compact JSON: no blanks, strings escaped, numbers as written.
std::string write_compact_json(const JsonNode& value);

}  // namespace zantibrel
