#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "plugins/plugin.hpp"
#include "plugins/plugin_context.hpp"

namespace zantibrel {

// The result of compress_paths_in_text. When nothing was replaced it is a view
// of the caller's own text: no copy is made. Otherwise it is a view into the
// caller's arena (when one was given) or a string owned here.
struct PathCompressedText {
    std::variant<std::string_view, std::string> storage;
    bool changed = false;

    std::string_view text() const {
        if (const auto* view = std::get_if<std::string_view>(&storage)) return *view;
        return std::get<std::string>(storage);
    }
    // The text as an owned string, moved out when it is owned here.
    std::string into_string() && {
        if (auto* owned = std::get_if<std::string>(&storage)) return std::move(*owned);
        return std::string(std::get<std::string_view>(storage));
    }
};

// Replaces the path-like words of every line by their placeholder form
// (tokenize_path through the context's dictionary manager). Diff and patch
// header lines, the rest of http and https addresses, and words holding "@"
// (scoped packages) or "=" (assignments) are left as written. Line endings
// come out exactly as they came in. Never fails.
PathCompressedText compress_paths_in_text(std::string_view text, const PluginContext& context,
                                          Arena* arena = nullptr);

// Is this line (without its line ending) a header line of a diff or patch?
bool is_vcs_diff_header_line(std::string_view line);

}  // namespace zantibrel
