// The fossil AI-road compactors: status, log, diff and other output through the fossil parsers.
#include "plugins/vcs/tools/fossil/fossil_ai_compactors.hpp"

#include <array>
#include <optional>

#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/block_support/problem_lines.hpp"
#include "plugins/vcs/shared/block_support/subcommand_dispatch.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"
#include "plugins/vcs/tools/fossil/command_compactors.hpp"
#include "plugins/vcs/tools/fossil/line_tests.hpp"
#include "plugins/vcs/tools/fossil/parser.hpp"

namespace zantibrel::vcs_fossil {
namespace {

// Shorter output is already about as short as its compact form.
constexpr std::size_t kMinCompactedBytes = 50;

constexpr std::array<SubcommandCompactor, 8> kFossilCompactors{{
    {"log", compact_fossil_timeline},
    {"timeline", compact_fossil_timeline},
    {"status", compact_fossil_status_lines},
    {"changes", compact_fossil_status_lines},
    {"undo", compact_fossil_undo},
    {"sync", compact_fossil_sync},
    {"stash", compact_fossil_stash},
    {"merge", compact_fossil_merge},
}};

// Output of a fossil command without a compactor of its own: the first
// fossil line kept, progress and the checkout summary dropped, trouble
// marked with "!", change words as "ST:" lines.
std::string compact_fossil_generic_lines(std::string_view text) {
    return pass_after_first_command_line(text, "fossil ", [](std::string_view line, JoinedLines& kept) {
        if (const std::optional<std::string_view> kind = fossil_left_out_kind(line)) return kept.leave_out(*kind, line);
        // A line marked as trouble, or one that was marked already, is no
        // change line: change words never open with "!".
        std::string marked = mark_problem_line(line);
        if (marked.size() == line.size()) {
            if (std::optional<std::string> status = fossil_change_to_status_line(line)) marked = std::move(*status);
        }
        kept.add(marked);
    });
}

// Whether fossil's change words ("ADDED ", "MODIFIED ", "DELETED ",
// "EDITED ") stand anywhere in the text. All four end in "ED ", so one
// search for that ending finds every candidate.
bool holds_change_word(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kStems{"ADD", "MODIFI", "DELET", "EDIT"};
    for (std::size_t at = text.find("ED "); at != std::string_view::npos; at = text.find("ED ", at + 1)) {
        const std::string_view before = text.substr(0, at);
        for (const std::string_view stem : kStems) {
            if (before.ends_with(stem)) return true;
        }
    }
    return false;
}

}  // namespace

std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    return run_doc_parser(parser, text, render_cvs_doc_line, "");
}

std::string compact_fossil_output(std::string_view text) { return compact_fossil_output(read_vcs_block_input(text)); }

std::string compact_fossil_output(const VcsBlockInput& input) {
    return compact_by_echoed_subcommand(input, "fossil", kFossilCompactors, compact_fossil_generic_lines,
                                        kMinCompactedBytes);
}

std::string keep_fossil_first_line(std::string_view text) { return keep_fossil_first_line(read_vcs_block_input(text)); }

std::string keep_fossil_first_line(const VcsBlockInput& input) {
    return apply_echo_line_rule(input.text, compact_fossil_output(input));
}

std::string compact_fossil_status_for_ai(std::string_view text) { return keep_fossil_first_line(text); }

std::string compact_fossil_status_for_ai(const VcsBlockInput& input) { return keep_fossil_first_line(input); }

std::string compact_fossil_log_family_for_ai(std::string_view text) { return compact_fossil_log_for_ai(text); }

std::string compact_fossil_log_family_for_ai(const VcsBlockInput& input) { return compact_fossil_log_for_ai(input); }

std::string compact_fossil_log_for_ai(std::string_view text) { return keep_fossil_first_line(text); }

std::string compact_fossil_log_for_ai(const VcsBlockInput& input) { return keep_fossil_first_line(input); }

std::string compact_fossil_diff_for_ai(std::string_view text) {
    static const FossilDiffParser kParser;
    std::string compacted = holds_change_word(text) ? compact_fossil_status_lines(text) : process_parser(kParser, text);
    return apply_echo_line_rule(text, std::move(compacted));
}

std::string compact_fossil_diff_for_ai(const VcsBlockInput& input) { return compact_fossil_diff_for_ai(input.text); }

std::string compact_fossil_other_for_ai(std::string_view text) { return compact_fossil_output(text); }

std::string compact_fossil_other_for_ai(const VcsBlockInput& input) { return compact_fossil_output(input); }

}  // namespace zantibrel::vcs_fossil
