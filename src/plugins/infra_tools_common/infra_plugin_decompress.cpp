/*
 * Restores a text by expanding the placeholder tokens its dictionary knows; a text without a
 * dollar sign gives no result.
 */
#include "plugins/infra_tools_common/infra_plugin_decompress.hpp"

#include "plugins/infra_tools_common/infra_tools_common.hpp"

namespace zantibrel {

std::optional<std::string> infra_plugin_decompress(std::string_view text, const Dictionary& dict) {
    if (text.find('$') == std::string_view::npos) return std::nullopt;
    return expand_known_placeholder_tokens(text, dict);
}

}  // namespace zantibrel
