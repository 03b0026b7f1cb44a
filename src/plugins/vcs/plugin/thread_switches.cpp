// The two per-thread switches of the version-control plugin: AI compaction and a forced family.
#include "plugins/vcs/plugin/thread_switches.hpp"

namespace zantibrel {

namespace {

thread_local bool VCS_AI_COMPACT_ENABLED = false;
thread_local std::uint8_t VCS_FORCED_FAMILY = 0;

}  // namespace

bool vcs_ai_compact_enabled() { return VCS_AI_COMPACT_ENABLED; }

std::uint8_t vcs_forced_family() { return VCS_FORCED_FAMILY; }

ScopedVcsThreadSwitches::ScopedVcsThreadSwitches(bool ai_compact_enabled, std::uint8_t forced_family)
    : previous_ai_compact_enabled_(VCS_AI_COMPACT_ENABLED), previous_forced_family_(VCS_FORCED_FAMILY) {
    VCS_AI_COMPACT_ENABLED = ai_compact_enabled;
    VCS_FORCED_FAMILY = forced_family;
}

ScopedVcsThreadSwitches::~ScopedVcsThreadSwitches() {
    VCS_AI_COMPACT_ENABLED = previous_ai_compact_enabled_;
    VCS_FORCED_FAMILY = previous_forced_family_;
}

}  // namespace zantibrel
