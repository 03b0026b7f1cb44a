// The choice of road for a version-control slice.
#include "plugins/vcs/plugin/road_choice.hpp"

namespace zantibrel {

namespace {

// Tries status, diff, log and other in that order, and the first match wins. A known command
// family decides directly; block tests and the forced family count only for a known tool with an
// Unknown family.
constexpr std::uint8_t kForcedStatus = 1;
constexpr std::uint8_t kForcedLog = 2;
constexpr std::uint8_t kForcedDiff = 3;
constexpr std::uint8_t kForcedOther = 4;

}  // namespace

VcsRoadChoice choose_vcs_road(const VcsRoadFacts& facts, const VcsBlockTests& tests) {
    const bool known = facts.tool != VcsKind::Unknown;
    const bool by_tests = known && facts.family == VcsCommandFamily::Unknown;
    if (facts.tool == VcsKind::Cvs && facts.cvs_history) return {VcsRoad::CvsHistory, false};

    // Only git with diff forced asks not_path_list(). A path listing there closes the status road
    // even to a Status family, which then ends at Generic.
    const bool gate = facts.tool != VcsKind::Git || facts.forced_family != kForcedDiff || tests.not_path_list();
    if (gate && (facts.family == VcsCommandFamily::Status ||
                 (by_tests && (tests.status() || facts.forced_family == kForcedStatus)))) {
        return {VcsRoad::Status, false};
    }
    const bool show = known && tests.show();
    // A forced diff yields to a positive show test, and the slice goes on to log and other.
    if (facts.family == VcsCommandFamily::Diff ||
        (by_tests && (tests.diff() || (facts.forced_family == kForcedDiff && !show)))) {
        return {VcsRoad::Diff, show};
    }
    if (facts.family == VcsCommandFamily::Log || (by_tests && (tests.log() || facts.forced_family == kForcedLog))) {
        return {VcsRoad::Log, show};
    }
    if (facts.family == VcsCommandFamily::Other ||
        (by_tests && (tests.other() || facts.forced_family == kForcedOther))) {
        return {VcsRoad::Other, show};
    }
    return {VcsRoad::Generic, show};
}

}  // namespace zantibrel
