// The confidence version-control output earns from its status, revision and command words.
#include "plugins/vcs/plugin/detect_score.hpp"

#include <algorithm>

#include "base/utils/text_search.hpp"

namespace zantibrel {

float score_vcs_output(std::string_view lowered, std::optional<std::size_t> command_word_hits) {
    float score = contains(lowered, "status") || contains(lowered, "changes not staged") ? 0.65f : 0.45f;
    if (contains(lowered, "revision") || contains(lowered, "changeset")) score += 0.1f;
    if (command_word_hits) score += std::min(0.04f * static_cast<float>(*command_word_hits), 0.2f);
    if (contains(lowered, "diff --git")) score = std::min(score, 0.55f);
    return std::min(score, 0.95f);
}

}  // namespace zantibrel
