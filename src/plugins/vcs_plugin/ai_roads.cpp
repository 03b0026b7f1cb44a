#include "plugins/vcs_plugin/ai_roads.hpp"

#include "core/utils/fatal_error.hpp"

namespace zantibrel {

// The AI-compaction roads are not part of this build. Reaching this is a
// programming error: nothing in the module turns the switch on, and
// answering with the text unchanged would pass for a compaction.
std::string run_vcs_ai_road(const VcsAiRoadInput& /*input*/, std::map<std::string, std::string>& /*metadata*/) {
    throw FatalError("AI-compaction roads not built");
}

}  // namespace zantibrel
