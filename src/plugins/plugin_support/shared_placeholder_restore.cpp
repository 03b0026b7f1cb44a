// The restore step that expands every placeholder the dictionary knows, shared by many plugins.
#include "plugins/plugin_support/shared_placeholder_restore.hpp"

#include "core/restore_memo/restore_memo.hpp"
#include "plugins/plugin_support/placeholder_tokens.hpp"

namespace zantibrel {

namespace {

// Names this restore step to the rehydration's memo of "unchanged" answers.
constexpr char kStep = 0;

}  // namespace

std::optional<std::string> shared_placeholder_restore(std::string_view text, const Dictionary& dict) {
    if (find_marker(text, "$") == std::string_view::npos || answered_unchanged(text, &kStep)) return std::nullopt;
    auto expanded = expand_known_placeholder_tokens(text, dict);
    if (!expanded) remember_unchanged(text, &kStep);
    return expanded;
}

}  // namespace zantibrel
