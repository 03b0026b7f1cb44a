// Author texts of version-control output: labels stripped, the local part taken.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// The author text without every leading "Author:" and without white space at
// either end.
std::string_view strip_author_label(std::string_view text);

// The local part of the author's address: what stands between the first "<"
// and the first ">" after it, cut before its first "@" (empty when the "@"
// comes first); the author text of strip_author_label when there is no such
// pair, a ">" before the first "<" included.
std::string extract_author_local(std::string_view text);

}  // namespace zantibrel
