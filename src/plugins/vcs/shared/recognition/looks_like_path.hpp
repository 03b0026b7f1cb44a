// Whether a token of version-control output names a file.
#pragma once

#include <string_view>

namespace zantibrel {

// Whether a token (double quotes at its ends ignored) names a file: it holds
// a separator, or is a dotted name that is no version number, no dotfile
// and no plain "name.ext". URLs, addresses and code-like tokens are not
// paths.
bool looks_like_path(std::string_view token);

}  // namespace zantibrel
