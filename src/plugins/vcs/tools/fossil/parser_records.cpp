// The fossil timeline, undo, stash, merge, sync and changes command parsers.
#include <array>

#include "plugins/vcs/shared/block_support/record_parsers.hpp"
#include "plugins/vcs/tools/fossil/parser.hpp"

namespace zantibrel::vcs_fossil {

// Check-in records read as darcs patch records: the same fields, told apart
// from the rest by the same rules.
std::optional<VcsDocument> FossilTimelineParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil timeline"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilUndoParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil undo"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilStashParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil stash"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilMergeParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil merge"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilSyncParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil sync"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilChangesParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil changes"};
    // Fossil has no line form of its own beyond the shared status rules.
    return parse_status_records(text, kSkip, nullptr);
}

}  // namespace zantibrel::vcs_fossil
