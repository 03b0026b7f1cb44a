// A Maven artifact download line ("Downloaded from central: URL"), its address shortened and its words kept.
#include "plugins/plugin_support/artifact_download_line.hpp"

#include "base/utils/unicode_pattern.hpp"

namespace zantibrel {

const Regex& artifact_download_regex() {
    static const Regex regex(
        unicode_pattern("^(?P<from>Download(?:ing|ed)\\s+from\\s+[\\w\\-]+:\\s+)(?P<url>https?://.*)$"));
    return regex;
}

std::optional<std::string> shortened_download_line(std::string_view line, const PluginContext& context) {
    const auto match = artifact_download_regex().find(line);
    if (!match) return std::nullopt;
    return std::string(*match->groups[1]) + context.tokenize_path(*match->groups[2]);
}

}  // namespace zantibrel
