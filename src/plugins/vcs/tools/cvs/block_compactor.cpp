// The cvs block compactor: update, checkout, annotate, diff and any other output compacted.
#include "plugins/vcs/tools/cvs/block_compactor.hpp"

#include <array>
#include <utility>

#include "plugins/vcs/shared/block_support/problem_lines.hpp"
#include "plugins/vcs/tools/cvs/command_compactors.hpp"
#include "plugins/vcs/tools/cvs/line_tests.hpp"
#include "plugins/vcs/shared/block_support/subcommand_dispatch.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_cvs {

namespace {

// Shorter output is already about as short as its compact form.
constexpr std::size_t kMinCompactedBytes = 30;

// cvs update and cvs checkout: status letters rewritten, noise gone.
std::string compact_cvs_update_output(std::string_view text) {
    return pass_after_echoed_line(text, [](std::string_view line, JoinedLines& out) {
        if (is_cvs_noise_line(line)) return out.leave_out(kCvsNoteLines, line);
        if (auto status = format_cvs_status_line(line)) {
            out.add(*status);
        } else {
            out.add(line);
        }
    });
}

// Whether mark_problem_line marks the line, or would were it not marked
// already: such a line goes out as written, never squeezed.
bool holds_mark_word(std::string_view line) {
    if (!line.starts_with('!')) return mark_problem_line(line).size() != line.size();
    std::string unmarked(line);
    unmarked.front() = ' ';
    return mark_problem_line(unmarked).size() != unmarked.size();
}

// Output of any other command: noise counted, rules gone, status letters
// rewritten, problem lines marked, the rest squeezed.
std::string compact_cvs_general_output(std::string_view text) {
    return pass_after_first_command_line(text, "cvs ", [](std::string_view line, JoinedLines& out) {
        if (is_cvs_noise_line(line)) return out.leave_out(kCvsNoteLines, line);
        if (is_cvs_rule_line(line, '=')) return;
        if (auto status = format_cvs_status_line(line)) {
            out.add(*status);
            return;
        }
        if (holds_mark_word(line)) {
            out.add(mark_problem_line(line));
        } else {
            out.add(squeeze_cvs_line(line));
        }
    });
}

constexpr std::array<SubcommandCompactor, 9> kSubcommandCompactors = {{
    {"annotate", compact_cvs_annotate_output},
    {"tag", compact_cvs_tag_output},
    {"log", compact_cvs_log_output},
    {"edit", compact_cvs_status_output},
    {"status", compact_cvs_status_output},
    {"commit", compact_cvs_commit_output},
    {"unedit", compact_cvs_unedit_output},
    {"update", compact_cvs_update_output},
    {"checkout", compact_cvs_update_output},
}};

}  // namespace

std::string compact_cvs_annotate_output(std::string_view text) {
    return pass_after_first_command_line(
        text, "cvs ", [](std::string_view raw, std::string_view line, JoinedLines& out) {
            // The source text is read from the raw line, blanks at its end and
            // all, and one of blanks only is still source.
            const std::size_t source = raw.find("): ");
            if (source != std::string_view::npos) {
                const std::string_view columns = trim_start_unicode_space(raw.substr(0, source + 2));
                return out.add(squeeze_cvs_line(columns), raw.substr(source + 2));
            }
            if (is_cvs_noise_line(line)) return out.leave_out(kCvsNoteLines, line);
            if (!is_cvs_rule_line(line, '=')) out.add(squeeze_cvs_line(line));
        });
}

std::string compact_cvs_output(std::string_view text) { return compact_cvs_output(read_vcs_block_input(text)); }

std::string compact_cvs_output(const VcsBlockInput& input) {
    return compact_by_echoed_subcommand(input, "cvs", kSubcommandCompactors, compact_cvs_general_output,
                                        kMinCompactedBytes);
}

std::string compact_cvs_diff_output(std::string_view text) {
    // A line under 4 bytes is neither a command line, a rule, an "Index: "
    // line nor a header, so it passes unchanged without a rule of its own.
    bool after_index = false;
    return pass_after_echoed_line(text, [&](std::string_view line, JoinedLines& out) {
        if (is_cvs_rule_line(line, '=')) return;
        if (line.starts_with("Index: ")) {
            after_index = true;
            out.add(line);
        } else if (after_index && (line.starts_with("--- ") || line.starts_with("+++ "))) {
            after_index = false;
        } else {
            out.add(line);
        }
    });
}

}  // namespace zantibrel::vcs_cvs
