// The bzr block compactor: each subcommand's filter picked by the echoed command, any other output cleaned.
#include "plugins/vcs/tools/bzr/block_compactor.hpp"

#include <array>
#include <utility>

#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/echoed_block_words.hpp"
#include "plugins/vcs/shared/block_support/problem_lines.hpp"
#include "plugins/vcs/tools/bzr/line_filters.hpp"
#include "plugins/vcs/tools/bzr/log_compactor.hpp"
#include "plugins/vcs/tools/bzr/bzr_ai_compactors.hpp"
#include "plugins/vcs/shared/block_support/subcommand_dispatch.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_bzr {

namespace {

// Shorter output is already about as short as its compact form.
constexpr std::size_t kMinCompactedBytes = 30;

// Output of any other command: the first "bzr " line, noise counted, change
// lines as status lines, problem lines marked.
std::string compact_bzr_generic_lines(std::string_view text) {
    return pass_after_first_command_line(text, "bzr ", [](std::string_view line, JoinedLines& out) {
        if (is_bzr_noise_line(line)) return out.leave_out(kBzrNoteLines, line);
        // Change lines are tried before problem marking, so "modified: error.c" becomes "ST:M
        // error.c" and its path is never looked at as a problem message.
        if (auto status = bzr_change_to_status_line(line)) {
            out.add(*status);
        } else {
            out.add(mark_problem_line(line));
        }
    });
}

// A subcommand without a row here, such as diff, falls to compact_bzr_generic_lines. "resolve"
// shares the status filter because its output is read as the same change lines.
constexpr std::array<SubcommandCompactor, 8> kSubcommandFilters = {{
    {"push", compact_bzr_push},
    {"pull", compact_bzr_pull},
    {"merge", compact_bzr_merge},
    {"status", compact_bzr_status_lines},
    {"resolve", compact_bzr_status_lines},
    {"revert", compact_bzr_revert},
    {"commit", compact_bzr_commit},
    {"log", compact_bzr_log},
}};

}  // namespace

std::string compact_bzr_block(std::string_view text) { return compact_bzr_block(read_vcs_block_input(text)); }

std::string compact_bzr_block(const VcsBlockInput& input) {
    return compact_by_echoed_subcommand(input, "bzr", kSubcommandFilters, compact_bzr_generic_lines,
                                        kMinCompactedBytes);
}

std::string clean_status_text(std::string_view heading) {
    std::string clean(heading);
    return clean.append("\nST:[CLEAN]");
}

std::string restore_bzr_echoed_command(std::string_view text, std::string body) {
    return restore_bzr_echoed_command(read_vcs_block_input(text), std::move(body));
}

std::string restore_bzr_echoed_command(const VcsBlockInput& input, std::string body) {
    const std::string_view heading = echoed_line(input.text);
    const std::string_view kept = body;
    // With the heading "bzr status", a body of that line alone becomes "bzr status" and
    // "ST:[CLEAN]", while one that goes on with "ST:M a.c" is returned as it is. An empty heading
    // matches every body, so no blank line is put on top.
    if (kept.starts_with(heading)) {
        // Only a status block may be called clean; for another command, a heading with nothing
        // after it is no statement about the tree.
        if (!is_blank(kept.substr(heading.size())) || !is_echoed_block(input, "bzr", EchoedBlock::Status)) return body;
        return clean_status_text(heading);
    }
    // An empty body stays empty rather than turning into a lone heading, and a body equal to the
    // input was not compacted, so it has lost nothing to put back.
    if (body.empty() || kept == input.text) return body;
    std::string restored(heading);
    // Blanks at the start of the body go, so its first line follows the heading directly.
    return restored.append("\n").append(trim_start_unicode_space(kept));
}

}  // namespace zantibrel::vcs_bzr
