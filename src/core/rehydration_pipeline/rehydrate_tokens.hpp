#pragma once

#include <string>
#include <vector>

#include "core/dictionary_engine/placeholder_expander.hpp"
#include "core/rehydration_pipeline/rehydration_error.hpp"
#include "base/utils/result.hpp"
#include "result/token.hpp"

namespace zantibrel {

// The text of a token stream: Text as it is, DictRef expanded through the
// dictionary, Repeat its inner token's text `count` times (nested repeats
// multiply), Marker its value, Diff its expanded base with the patch applied.
// Every piece is written straight into the one result. Fails rather than
// build more than the restore bound or spend more than the work budget,
// checking every size before the memory for it is taken.
Result<std::string, RehydrationError> rehydrate_tokens(PlaceholderExpander& expander, const std::vector<Token>& tokens);

// Appends `base` expanded through the dictionary with `patch` applied: the
// restore of a Diff token and of a near-duplicate line. Builds at most the
// expanded base and the result. Fails (leaving `out` as it was) past the
// restore bound or the work budget.
bool append_patched(PlaceholderExpander& expander, std::string& out, std::string_view base, std::string_view patch);

// As append_patched, for a base already expanded.
bool append_patch_of(PlaceholderExpander& expander, std::string& out, std::string_view expanded_base,
                     std::string_view patch);

}  // namespace zantibrel
