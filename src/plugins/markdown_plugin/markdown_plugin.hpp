#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/markdown_plugin/types.hpp"

namespace zantibrel {

// Markdown, known by its headings, web links, web images and list items,
// loses its one-line HTML comments. Nothing to restore: they are not meant
// to come back.
class MarkdownPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "markdown";
    static constexpr std::uint8_t PRIORITY = 110;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    // Without a heading or a web link the score stays at or below 0.3.
    DetectLiterals detect_literals() const override { return {{"# ", "](http"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // Link targets lose their query strings.
    std::string normalize(std::string_view text) const override;
    // Takes a whole MarkdownSettings; refuses anything else.
    std::optional<std::string> configure(const std::any& config) override;

    const MarkdownSettings& settings() const { return settings_; }

private:
    MarkdownSettings settings_;
};

// Heading 0.4, web link 0.3, web image 0.3 more, list items 0.2.
float markdown_score(std::string_view text);

// Every HTML comment that opens and closes on one line removed.
std::string strip_one_line_comments(std::string_view text);

}  // namespace zantibrel
