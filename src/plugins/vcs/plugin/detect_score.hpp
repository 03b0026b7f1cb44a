// The confidence version-control output earns from its status, revision and command words.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zantibrel {

// The confidence that version-control output of a recognised tool earns
// from its lowered text: status and revision words and the tool's command
// words raise it, a git diff header caps it so that a diff plugin is
// preferred. `command_word_hits` is absent when the tool has no command
// words. Always between 0.45 and 0.95.
float score_vcs_output(std::string_view lowered, std::optional<std::size_t> command_word_hits);

}  // namespace zantibrel
