// The markdown plugin: Markdown known by its shapes, its one-line HTML comments removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/markdown_plugin/types.hpp"

namespace zantibrel {

// Markdown, known by its headings, web links, web images and list items,
// loses its one-line HTML comments. Nothing to restore: they are not meant
// to come back.
struct MarkdownDescription {
    static constexpr std::string_view NAME = "markdown";
    static constexpr std::uint8_t PRIORITY = 110;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    MarkdownSettings config;

    static Detection detect(const SliceInput& slice);
    // Without a heading or a web link the score stays at or below 0.3.
    static DetectLiterals detect_literals() { return {{"# ", "](http"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // Link targets lose their query strings.
    static std::string normalize(std::string_view text);
};
using MarkdownPlugin = PluginOf<MarkdownDescription>;

// Heading 0.4, web link 0.3, web image 0.3 more, list items 0.2.
float markdown_score(std::string_view text);

// Every HTML comment that opens and closes on one line removed.
std::string strip_one_line_comments(std::string_view text);

}  // namespace zantibrel
