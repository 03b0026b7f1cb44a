// Where a version-control slice's block ends: at the next command line, or where its last diff hunk ends.
#include "plugins/vcs/plugin/vcs_block_end.hpp"

#include "base/utils/line_rules.hpp"
#include "base/utils/command_prompt.hpp"
#include "plugins/vcs/shared/document/hunk_line_tracker.hpp"

namespace zantibrel {

std::optional<std::size_t> vcs_block_end(std::string_view text) {
    // A line a hunk counts is the user's content, whatever it looks like
    // ("+ item" is an added line).
    HunkLines hunks;
    bool in_hunk = false;
    std::optional<std::size_t> after_last_hunk;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        const auto start = static_cast<std::size_t>(cut->line.data() - text.data());
        const bool hunk_line = hunks.step(cut->line);
        if (hunk_line) {
            after_last_hunk.reset();
        } else if (in_hunk) {
            after_last_hunk = start;
        }
        in_hunk = hunk_line;
        // The first line is the slice's own echoed command.
        if (start > 0 && !hunk_line && is_command_line(cut->line)) return start;
    }
    return after_last_hunk;
}

}  // namespace zantibrel
