#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// XML or HTML markup loses the white space between adjacent tags, so an
// indented document becomes one line; text inside elements is untouched.
// Nothing to restore: the change is meant to stay.
class XmlHtmlPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "xml_html";
    static constexpr std::uint8_t PRIORITY = 140;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override { return {{"</"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    std::vector<std::string_view> delegate_plugins() const override { return {"smart_path"}; }
    // Takes a PluginConfig record and keeps it; nothing reads it.
    std::optional<std::string> configure(const std::any& config) override;

    const std::optional<PluginConfig>& config() const { return config_; }

private:
    std::optional<PluginConfig> config_;
};

// Whether the first construct of the head reads cleanly as XML: text before
// any markup counts as a text event; a tag, comment, declaration or
// processing instruction must be complete and well formed.
bool first_markup_event_reads(std::string_view head);

// Every run of white space between a ">" and a "<" removed.
std::string join_adjacent_tags(std::string_view text);

}  // namespace zantibrel
