#include <array>

#include "plugins/vcs_darcs_plugin/parser_records.hpp"
#include "plugins/vcs_fossil_plugin/parser.hpp"

namespace zantibrel::vcs_fossil {

// Check-in records read as darcs patch records: the same fields, told apart
// from the rest by the same rules.
std::optional<VcsDocument> FossilTimelineParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil timeline"};
    return vcs_darcs::parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilUndoParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil undo"};
    return vcs_darcs::parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilStashParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil stash"};
    return vcs_darcs::parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilMergeParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil merge"};
    return vcs_darcs::parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilSyncParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil sync"};
    return vcs_darcs::parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilChangesParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil changes"};
    // Fossil has no line form of its own beyond the shared status rules.
    return vcs_darcs::parse_status_records(text, kSkip, nullptr);
}

}  // namespace zantibrel::vcs_fossil
