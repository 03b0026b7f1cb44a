// The built-in per-tool word lists (command whitelists, output signatures) that overrides replace.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// One tool's list of words. Lists are never changed once made, only
// replaced, so the built-in ones are shared read-only by every plugin built.
using VcsToolWords = std::shared_ptr<const std::vector<std::string>>;

// Per tool (indexed by VcsKind, Git to Darcs), its list of words, or null
// when the tool has none.
using VcsToolWordLists = std::array<VcsToolWords, std::size(kAllVcsKinds)>;

// The list a tool has, or null (always null for Unknown).
const std::vector<std::string>* vcs_tool_words(const VcsToolWordLists& lists, VcsKind tool);

// One row of a built-in table.
struct VcsBuiltinToolWords {
    VcsKind tool;
    std::span<const std::string_view> words;
};

// The built-in tables, one row per tool, Git to Darcs: the command words
// and the lower-case output signatures.
extern const std::span<const VcsBuiltinToolWords> VCS_COMMAND_WHITELISTS;
extern const std::span<const VcsBuiltinToolWords> VCS_OUTPUT_SIGNATURES;

// Stores a copy of each row's words under its tool, replacing any list the
// tool had.
void insert_tool_string_lists(std::span<const VcsBuiltinToolWords> rows, VcsToolWordLists& target);

// The two built-in tables as lists, made once per process.
const VcsToolWordLists& builtin_vcs_command_whitelists();
const VcsToolWordLists& builtin_vcs_output_signatures();

}  // namespace zantibrel
