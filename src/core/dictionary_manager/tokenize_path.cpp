// tokenize_path: a path written with the manager's path and directory placeholders.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/utils/path_separator.hpp"
#include "core/dictionary_manager/dictionary_manager.hpp"

namespace zantibrel {

// Interns the directory part of a path and appends the rest unchanged, so `src/a.txt` becomes what
// intern_path returns for `src`, followed by `/a.txt`.
std::string tokenize_path(DictionaryManager& manager, std::string_view path) {
    if (path.starts_with('$')) return std::string(path);
    if (path.empty() || path.ends_with('/') || path.ends_with('\\')) return manager.intern_path(path);
    const std::size_t separator = find_last_path_separator(path);
    // A separator at 0 leaves no directory part to intern, so `/a.txt` goes in whole.
    if (separator == std::string_view::npos || separator == 0) return manager.intern_path(path);
    std::string out = manager.intern_path(path.substr(0, separator));
    out += path.substr(separator);
    return out;
}

}  // namespace zantibrel
