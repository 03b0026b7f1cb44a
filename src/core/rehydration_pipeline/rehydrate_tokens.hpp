#pragma once

#include <string>
#include <vector>

#include "core/rehydration_pipeline/rehydration_error.hpp"
#include "core/utils/result.hpp"
#include "result/dictionary.hpp"
#include "result/token.hpp"

namespace zantibrel {

// The text of a token stream: Text as it is, DictRef expanded through the
// dictionary, Repeat its inner token's text `count` times (nested repeats
// multiply), Marker its value, Diff its expanded base with the patch applied.
// Fails rather than build more than the restore bound, checking every size
// before the memory for it is taken.
Result<std::string, RehydrationError> rehydrate_tokens(const Dictionary& dict, const std::vector<Token>& tokens);

}  // namespace zantibrel
