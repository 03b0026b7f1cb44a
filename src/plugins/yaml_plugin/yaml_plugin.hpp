// The YAML plugin (`YamlDescription`): a YAML document as a "$YAML|" block.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "base/utils/line_rules.hpp"
#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/yaml_plugin/draft.hpp"
#include "plugins/yaml_plugin/types.hpp"

namespace zantibrel {

// A YAML document becomes a "$YAML|" block: the document written again with
// nesting and sequence length limited, long strings as path placeholders and
// long keys as macro placeholders, each value in the style and at the column
// it was read in. The block stands only where a reader reads it as the
// slice's data. Its restore removes the marker line and puts the values back.
struct YamlDescription {
    static constexpr std::string_view NAME = "yaml";
    static constexpr std::uint8_t PRIORITY = 145;
    static constexpr bool LENGTH_GUARDED = true;
    // Its rewrite is read back against the draft, the limits' cuts counted.
    static constexpr bool JUDGES_ITS_OWN_DOCUMENTS = true;
    static constexpr std::array<std::string_view, 1> DELEGATES = {"smart_path"};
    static constexpr std::string_view MARKER = "$YAML|\n";
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    // Configure takes a whole YamlSettings and refuses anything else.
    YamlSettings config;

    static Detection detect(const SliceInput& slice);
    // Every counted line holds a key's colon or an item's hyphen.
    static DetectLiterals detect_literals() { return {{":", "-"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
    static std::string normalize(std::string_view text);
};
using YamlPlugin = PluginOf<YamlDescription>;

// Calls `fn` on each of the first twenty lines of the text, which detection
// looks at (a carriage return before a line feed is no part of a line), until
// it answers true; whether it did. Detection runs on every slice the
// pre-filter lets through, so the lines are not gathered in a list.
template <typename Fn>
bool any_line_looked_at(std::string_view text, Fn&& fn) {
    constexpr std::size_t kLinesLooked = 20;
    std::size_t start = 0;
    for (std::size_t looked = 0; looked < kLinesLooked && start < text.size(); ++looked) {
        const LinePiece piece = line_piece_at(text, start);
        if (fn(piece.content)) return true;
        start += piece.raw.size();
    }
    return false;
}

// At least four of the first twenty lines are key lines or list items.
bool has_yaml_lines(std::string_view text);

// The document of the text when it is one this plugin may rewrite: the
// text's only document, at most 256 KiB of text that does not read as log
// lines, a mapping or sequence that is no tool's record and sets no anchor,
// nested at most 128 deep, no key repeated in a mapping nor looking like a
// macro placeholder or a sentence, and no more nodes (aliases expanded) than
// the text has bytes, nor than 20000.
std::optional<YAML::Node> read_yaml_document(std::string_view text);

// The document read from `text`, compacted as the settings say, with each
// value's style and column; empty when two keys of one mapping come out
// equal or a key is a collection.
std::optional<YamlDraft> compact_yaml_value(const YAML::Node& value, std::string_view text,
                                            const YamlSettings& settings, const PluginContext& context);

}  // namespace zantibrel
