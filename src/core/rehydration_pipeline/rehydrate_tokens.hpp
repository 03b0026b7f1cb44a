// rehydrate_tokens: the text of a token stream, placeholders expanded and repeats unrolled.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary_engine/placeholder_expander.hpp"
#include "core/rehydration_pipeline/rehydration_error.hpp"
#include "base/utils/result.hpp"
#include "result/token.hpp"
#include "result/token_runs.hpp"

namespace zantibrel {

// The text of a token stream: Text as it is, DictRef expanded through the
// dictionary, Repeat its inner token's text `count` times (nested repeats
// multiply), Marker its value, Diff its expanded base with the patch applied.
// Every piece is written straight into the one result. Fails rather than
// build more than the restore bound or spend more than the work budget,
// checking every size before the memory for it is taken.
Result<std::string, RehydrationError> rehydrate_tokens(PlaceholderExpander& expander, const TokenRuns& tokens);

// A restore step asked about one piece of the text: what it makes of the
// piece, none where it leaves the piece as it is.
using PieceRestore = std::function<std::optional<std::string>(std::string_view piece)>;

// The token walk's text with a restore step that restores by pieces (see
// RestoreDescription::restores_by_pieces) already applied, written once
// instead of written and then copied whole by the step. Taken only for a
// stream whose every token stands for a piece known up front (a Text or a
// Marker as it is, a dictionary reference to one whole placeholder whose
// value holds no '$'), where no placeholder runs from one piece into the
// next (after the last '$' before each cut comes an ASCII byte other than a
// letter or a digit), and where the walk and the step would both succeed
// (each text at most a quarter of the bound and the budget enough for
// both): the budget is then charged what the walk and the step would
// charge. None, with nothing charged, for any other stream.
std::optional<std::string> rehydrate_restoring_pieces(PlaceholderExpander& expander, const TokenRuns& tokens,
                                                      const PieceRestore& restore);

// Appends `base` expanded through the dictionary with `patch` applied: the
// restore of a Diff token and of a near-duplicate line. Builds at most the
// expanded base and the result. Fails (leaving `out` as it was) past the
// restore bound or the work budget.
bool append_patched(PlaceholderExpander& expander, std::string& out, std::string_view base, std::string_view patch);

// As append_patched, for a base whose expansion is sized: one of many
// megabytes is read a piece at a time rather than built.
bool append_patched(PlaceholderExpander& expander, std::string& out, const PlaceholderExpander::Expansion& base,
                    std::string_view patch);

// As append_patched, for a base already expanded.
bool append_patch_of(PlaceholderExpander& expander, std::string& out, std::string_view expanded_base,
                     std::string_view patch);

}  // namespace zantibrel
