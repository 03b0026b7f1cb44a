// The placeholders the line rewrite of one slice writes for its user agents and paths.
#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin_context.hpp"
#include "plugins/web_log_plugin/memo_by_text.hpp"

namespace zantibrel::web_log {

// The placeholders the line rewrite of one slice writes for its values. A
// slice's lines name a few user agents and paths again and again, and the
// context gives a value the same placeholder however often it is asked, so
// each distinct agent and path is asked once; addresses vary more and are
// asked every time. The values are views into the slice, which outlives this.
class RewriteValues {
public:
    explicit RewriteValues(const PluginContext& context) : context_(context) {}

    std::string address(std::string_view ip) const { return context_.intern_macro(ip); }
    const std::string& agent(std::string_view ua) {
        return agents_.of(ua, [this](std::string_view text) { return context_.intern_macro(text); });
    }
    const std::string& path(std::string_view path) {
        return paths_.of(path, [this](std::string_view text) { return context_.tokenize_path(text); });
    }

private:
    const PluginContext& context_;
    MemoByText<std::string> agents_;
    MemoByText<std::string> paths_;
};

}  // namespace zantibrel::web_log
