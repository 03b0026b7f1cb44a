// The PHP and Ruby plugin (`PhpRubyDescription`): fatal errors, traces, rake aborts and HTML error pages.
#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/php_ruby_plugin/types.hpp"

namespace zantibrel {

// PHP and Ruby errors: fatal errors, stack traces, aborted rake tasks and
// the HTML error pages of their web frameworks. A page is stripped to its
// text; plain-text errors pass through unchanged.
struct PhpRubyDescription {
    static constexpr std::string_view NAME = "php_ruby";
    static constexpr std::uint8_t PRIORITY = 85;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    PhpRubyConfig config;

    // The first phrase of its table found decides the confidence.
    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // Tags stripped (when configured) and 32-digit ids as a fixed mark.
    std::string normalize(std::string_view text) const;
};
using PhpRubyPlugin = PluginOf<PhpRubyDescription>;

// The text without its markup. A tag begins at "<" followed by an ASCII
// letter, "/", "!" or "?" and ends at the next ">", lines apart or not; a
// "<" in prose ("5 < 10") stays with the text after it.
std::string strip_html_tags(std::string_view text);

}  // namespace zantibrel
