// The json plugin: a slice that is one JSON document becomes one "$JSON|" block.
#pragma once

#include <string>
#include <string_view>

#include "base/json/json_document.hpp"
#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/json_plugin/types.hpp"

namespace zantibrel {

// A slice that is one JSON document becomes one "$JSON|" block: the value
// written compactly with its object members in the document's order, long
// string values as path placeholders and long keys as macro placeholders.
// Its restore removes the marker and puts the values back.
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

// Tells of places asked in increasing order, each a character boundary,
// whether only white space stands before each on its line, reading every byte
// of the text at most once: asked at every opener of a long line, a reading of
// the line back to its start each time would be quadratic.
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

}  // namespace zantibrel
