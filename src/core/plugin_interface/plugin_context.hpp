// PluginContext: the per-run context through which plugins reach the shared dictionary.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/dictionary_manager/dictionary_manager.hpp"

namespace zantibrel {

// The per-run context through which plugins reach the shared dictionary. A
// context without a manager is legal: every operation then returns its input.
class PluginContext {
public:
    // A context with a fresh manager of its own.
    PluginContext();
    explicit PluginContext(std::shared_ptr<DictionaryManager> manager);

    const std::shared_ptr<DictionaryManager>& dict_manager() const { return dict_manager_; }
    void set_dict_manager(std::shared_ptr<DictionaryManager> manager) { dict_manager_ = std::move(manager); }

    std::string intern_package(std::string_view text) const;
    std::string tokenize_path(std::string_view path) const;
    std::string intern_macro(std::string_view text) const;
    // The short display form "first/.../last" of a bare "$P{n}" token.
    std::string abbreviate_path_token(std::string_view token) const;

private:
    std::shared_ptr<DictionaryManager> dict_manager_;
};

}  // namespace zantibrel
