// Author texts of version-control output: labels stripped, the local part taken.
#include "plugins/vcs/shared/document/vcs_authors.hpp"

#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/document/label_strip.hpp"

namespace zantibrel {

// Cuts an author text down to the part worth showing. extract_author_local first passes its text
// through strip_author_label, whose result is a view into the caller's text and must not outlive
// it.
std::string_view strip_author_label(std::string_view text) {
    return trim_unicode_space(without_leading_labels(text, "Author:"));
}

std::string extract_author_local(std::string_view text) {
    const std::string_view author = strip_author_label(text);
    const std::size_t open = author.find('<');
    const std::size_t close = author.find('>');
    // For "Author: Jo <jo@host>" the stripped text is "Jo <jo@host>", open is 3 and close is 11,
    // so the address is the 7 bytes "jo@host" and the result "jo".
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::string(author);
    }
    const std::string_view address = author.substr(open + 1, close - open - 1);
    // Without an "@" the search gives npos, and substr then keeps the whole address.
    return std::string(address.substr(0, address.find('@')));
}

}  // namespace zantibrel
