// What a path-like word is, and PathTokenFinder, which finds them in a text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_span.hpp"

namespace zantibrel {

// A path-like word: a start ("C:\", "//", "./", "../", "/" or a word
// followed by "/") and then components of word characters and . - + _ ~ = @ #,
// separated by / or \. Every match holds a separator.
const Regex& path_token_regex();

// Over ASCII text: where the components that begin at `pos` end (one or
// more component bytes, then any number of a separator followed by one or
// more component bytes, each run as long as it goes), or npos where no
// component byte stands at `pos`.
std::size_t ascii_path_components_end(std::string_view text, std::size_t pos);

// The matches of `path_token_regex` in one text, found by a byte reader
// where the text is ASCII (the common case) and by the pattern elsewhere,
// with the same result.
class PathTokenFinder {
public:
    explicit PathTokenFinder(std::string_view text) : text_(text), ascii_(is_ascii_text(text)) {}

    // The first match that begins at or after `start`.
    std::optional<TextSpan> find(std::size_t start) const;

private:
    std::optional<TextSpan> find_in_ascii(std::size_t start) const;
    std::size_t ascii_match_end_at(std::size_t pos, std::size_t& word_run_end) const;

    std::string_view text_;
    bool ascii_;
};

}  // namespace zantibrel
