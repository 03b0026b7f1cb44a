#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "result/token.hpp"

namespace zantibrel {

// Calls `visit` with every placeholder-like word of `text`: a '$' and the
// identifier characters after it.
void for_each_placeholder(std::string_view text, const std::function<void(std::string_view)>& visit);

// Calls `visit` with every text a token holds, in the order they restore.
void for_each_token_text(Token& token, const std::function<void(std::string&)>& visit);

// The new name of a placeholder word, or null to leave the word as it is.
using PlaceholderRename = std::function<const std::string*(std::string_view word)>;

// Renames the placeholder words of `text`. The new text is built in
// `scratch` and copied back into the text's own buffer where it fits, so
// renaming a large output allocates next to nothing.
void rename_placeholders(std::string& text, const PlaceholderRename& rename, std::string& scratch);

}  // namespace zantibrel
