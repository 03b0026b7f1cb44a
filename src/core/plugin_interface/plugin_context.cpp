// PluginContext's ways into the shared dictionary: packages, paths and macros.

#include "core/plugin_interface/plugin_context.hpp"

#include <algorithm>
#include <vector>

namespace zantibrel {

PluginContext::PluginContext() : dict_manager_(std::make_shared<DictionaryManager>()) {}

PluginContext::PluginContext(std::shared_ptr<DictionaryManager> manager) : dict_manager_(std::move(manager)) {}

std::string PluginContext::intern_package(std::string_view text) const {
    return dict_manager_ ? dict_manager_->intern_package(text) : std::string(text);
}

std::string PluginContext::tokenize_path(std::string_view path) const {
    // The qualifier is needed: inside the class, the bare name would find this one-argument member
    // and hide the free function that takes the manager.
    return dict_manager_ ? zantibrel::tokenize_path(*dict_manager_, path) : std::string(path);
}

std::string PluginContext::intern_macro(std::string_view text) const {
    return dict_manager_ ? dict_manager_->intern_macro(text) : std::string(text);
}

std::string PluginContext::abbreviate_path_token(std::string_view token) const {
    if (token.size() < 2 || !token.starts_with("$P") || !dict_manager_) return std::string(token);
    auto path = dict_manager_->path_for_token(token);
    if (!path) return std::string(token);
    // Backslashes become slashes first, so that one separator splits both path styles; the parts
    // below are views into this string, which must not change or go away before the result is
    // built.
    std::replace(path->begin(), path->end(), '\\', '/');
    std::vector<std::string_view> parts;
    std::string_view rest = *path;
    for (;;) {
        const auto slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    // Two parts or fewer leave no middle to drop, so "src/a.cpp" keeps its token, while
    // "src/core/a.cpp" gives "src/.../a.cpp". A leading slash counts as an empty first part:
    // "/usr/lib" gives "/.../lib".
    if (parts.size() <= 2) return std::string(token);
    std::string out(parts.front());
    out += "/.../";
    out += parts.back();
    return out;
}

}  // namespace zantibrel
