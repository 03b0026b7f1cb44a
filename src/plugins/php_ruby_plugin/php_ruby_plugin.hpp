#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/php_ruby_plugin/types.hpp"

namespace zantibrel {

// PHP and Ruby errors: fatal errors, stack traces, aborted rake tasks and
// the HTML error pages of their web frameworks. A page is stripped to its
// text; plain-text errors pass through unchanged.
class PhpRubyPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "php_ruby";
    static constexpr std::uint8_t PRIORITY = 85;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    // The first phrase of its table found decides the confidence.
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override;
    // Tags stripped (when configured) and 32-digit ids as a fixed mark.
    std::string normalize(std::string_view text) const override;
    std::optional<std::string> configure(const std::any& config) override;

    const PhpRubyConfig& config() const { return config_; }

private:
    PhpRubyConfig config_;
};

// The text without its markup. A tag begins at "<" followed by an ASCII
// letter, "/", "!" or "?" and ends at the next ">", lines apart or not; a
// "<" in prose ("5 < 10") stays with the text after it.
std::string strip_html_tags(std::string_view text);

}  // namespace zantibrel
