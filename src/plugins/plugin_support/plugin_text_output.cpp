// A plugin's output of one text: one Text token named after the plugin, or none when not shorter.
#include "plugins/plugin_support/plugin_text_output.hpp"

#include <utility>

#include "plugins/plugin_support/keep_shorter_text.hpp"

namespace zantibrel {

PluginOutput text_output(std::string_view plugin_name, std::string text) {
    PluginOutput out;
    out.tokens.push_back(Token::text(std::move(text)));
    out.plugin_name = plugin_name;
    return out;
}

PluginOutput shorter_text_output(std::string_view plugin_name, std::string_view source, std::string compacted) {
    return text_output(plugin_name, keep_shorter_text(source, std::move(compacted)));
}

}  // namespace zantibrel
