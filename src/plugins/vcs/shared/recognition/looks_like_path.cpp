// Whether a token of version-control output names a file.
#include "plugins/vcs/shared/recognition/looks_like_path.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/path_separator.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {

namespace {

// Judges a token by its spelling through a chain of early returns, so the order of the tests in
// looks_like_path is part of the rule. Links and code-like text are refused first, since they may
// hold separators that would otherwise pass them.
bool is_url_or_code(std::string_view t) {
    if (t.starts_with("http://") || t.starts_with("https://")) return true;
    return t.find_first_of("@();=<>") != std::string_view::npos;
}

// ".gitignore", ".env_local": a dotfile name, not a path.
bool is_plain_dotfile(std::string_view t) {
    // Skipping the first character needs a text that is not empty; the caller makes sure by
    // testing for the leading dot first.
    return std::all_of(t.begin() + 1, t.end(),
                       [](char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '_'; });
}

// Well-known file names that carry no directory and no telling extension.
bool is_special_file_name(std::string_view t) {
    static constexpr std::array<std::string_view, 4> kNames{"package.json", "Dockerfile", "Cargo.toml", "Makefile"};
    return std::find(kNames.begin(), kNames.end(), t) != kNames.end();
}

}  // namespace

bool looks_like_path(std::string_view token) {
    const std::string_view t = without_surrounding_double_quotes(token);
    if (is_url_or_code(t)) return false;
    const bool separator = contains_path_separator(t);
    if (t.starts_with('.') && !separator && is_plain_dotfile(t)) return false;
    const bool special = is_special_file_name(t);
    const std::size_t dots = count_occurrences(t, ".");
    // One dot alone is settled before the suffix test: "notes.md" is refused, "Cargo.toml" goes on
    // as a special name, and "app.test.js" goes on with its two dots.
    if (dots == 1 && !separator && !special) return false;
    if (separator) return true;
    if (t.ends_with(".rs") || t.ends_with(".md") || t.ends_with(".lock")) return true;
    // "Makefile" has no dot and passes here as a special name.
    if (contains(t, " ") || dots == 0) return special || t.starts_with('.');
    // Two or more dots remain at this point, so "1.2.3" fails for want of a letter.
    return std::any_of(t.begin(), t.end(), is_ascii_letter) || special || t.starts_with('.');
}

}  // namespace zantibrel
