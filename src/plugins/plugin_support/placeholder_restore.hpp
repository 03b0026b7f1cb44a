#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "result/dictionary.hpp"

namespace zantibrel {

// Every "$M{n}" and "$P{n}" placeholder of the text replaced by its value
// from the dictionary; a placeholder the dictionary does not know stays.
// None when nothing was replaced. Throws RestoreBoundExceeded past the
// restore bound.
std::optional<std::string> restore_path_and_macro_tokens(std::string_view text, const Dictionary& dict);

}  // namespace zantibrel
