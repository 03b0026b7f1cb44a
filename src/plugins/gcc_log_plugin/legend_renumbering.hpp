// gcc_log's path legend renumbered so that a restore expands it through the dictionary.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/dictionary_manager/dictionary_manager.hpp"

namespace zantibrel::gcc_log {

// The path legend numbers its placeholders from 1, while a restore expands
// every "$P{n}" through the dictionary. This gives each legend entry the
// manager's own placeholder for its fully expanded directory instead,
// rewriting the text and the legend values in one pass, so the restored text
// names the right paths. A directory too short to intern is written out and
// loses its entry; the entries are listed once each, by number. The text
// comes back as it is when it ends in no legend line, and none comes back
// when its legend cannot be read entry by entry.
std::optional<std::string> renumber_path_legend(std::string_view text, DictionaryManager& manager);

}  // namespace zantibrel::gcc_log
