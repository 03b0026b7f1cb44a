// The XML and HTML plugin (`XmlHtmlDescription`): markup joined onto one line between its tags.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// XML or HTML markup loses the white space between adjacent tags, so an
// indented document becomes one line; text inside elements is untouched.
// Nothing to restore: the change is meant to stay.
struct XmlHtmlDescription {
    static constexpr std::string_view NAME = "xml_html";
    static constexpr std::uint8_t PRIORITY = 140;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::array<std::string_view, 1> DELEGATES = {"smart_path"};

    // A PluginConfig record, kept; nothing reads it.
    std::optional<PluginConfig> config;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals() { return {{"</"}, {}}; }
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
};
using XmlHtmlPlugin = PluginOf<XmlHtmlDescription>;

// Whether the first construct of the head reads cleanly as XML: text before
// any markup counts as a text event; a tag, comment, declaration or
// processing instruction must be complete and well formed.
bool first_markup_event_reads(std::string_view head);

// Every run of white space between a ">" and a "<" removed.
std::string join_adjacent_tags(std::string_view text);

}  // namespace zantibrel
