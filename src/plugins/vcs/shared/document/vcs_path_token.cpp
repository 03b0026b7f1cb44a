// Whether a word or a line of a tool's output names a file or directory.
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

#include <algorithm>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {
namespace {

// Judges paths by spelling alone, without asking the file system. looks_like_vcs_path first drops
// the surrounding double quotes, then refuses what cannot be a path, and only then looks for signs
// of one; is_vcs_path_line adds limits that apply to a whole line.
bool is_dotfile_name(std::string_view token) {
    return token.starts_with('.') && token.find_first_of("/\\") == std::string_view::npos &&
           std::all_of(token.begin() + 1, token.end(), is_ascii_word_char);
}

bool ends_with_known_suffix(std::string_view token) {
    return token.ends_with(".rs") || token.ends_with(".md") || token.ends_with(".txt") || token.ends_with(".lock");
}

}  // namespace

bool looks_like_vcs_path(std::string_view token) {
    token = without_surrounding_double_quotes(token);
    // These refusals must come before the separator test, because a web link or a call such as
    // "f(a/b)" holds a slash too.
    if (contains(token, "@") || token.starts_with("http://") || token.starts_with("https://") ||
        token.find_first_of("();=<>") != std::string_view::npos || is_dotfile_name(token)) {
        return false;
    }
    if (token.find_first_of("/\\") != std::string_view::npos || ends_with_known_suffix(token)) return true;
    // With no separator and no known suffix, a text with blanks in it passes only when it opens
    // with a dot.
    if (contains(token, " ")) return token.starts_with('.');
    // The letter tells a name from a version number: "1.2.3" fails, "a.b" passes.
    if (contains(token, ".")) return token.starts_with('.') || std::any_of(token.begin(), token.end(), is_ascii_letter);
    return false;
}

bool opens_like_vcs_path(std::string_view text) {
    if (text.empty()) return false;
    const char first = text.front();
    // The cast is needed because char may be signed, and a byte past ASCII would then compare as
    // negative.
    return is_ascii_letter(first) || is_ascii_digit(first) || static_cast<unsigned char>(first) >= 0x80 ||
           std::string_view("./_~\\\"'@-+").find(first) != std::string_view::npos;
}

bool is_vcs_path_line(std::string_view line, std::size_t max_bytes) {
    return line.size() <= max_bytes && !contains(line, ":") && looks_like_vcs_path(line);
}

}  // namespace zantibrel
