// The bzr line tests and per-command filters: status letters, noise, pull, push, merge, commit.
#include "plugins/vcs/tools/bzr/line_filters.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_bzr {

namespace {

struct ChangePrefix {
    std::string_view lower_prefix;
    char letter;
};

constexpr std::array<ChangePrefix, 13> kChangePrefixes = {{
    {"modified:", 'M'},
    {"added:", 'A'},
    {"removed:", 'D'},
    {"deleted:", 'D'},
    {"unknown:", '?'},
    {"renamed:", 'R'},
    {"reverted:", 'R'},
    {"reverted ", 'R'},
    {"modified ", 'M'},
    {"added ", 'A'},
    {"removed ", 'D'},
    {"deleted ", 'D'},
    {"renamed ", 'R'},
}};

std::string status_line(char letter, std::string_view path) {
    std::string out = "ST:";
    out.reserve(out.size() + 2 + path.size());
    out += letter;
    out += ' ';
    out += path;
    return out;
}

// The letter a short status line's first character stands for.
std::optional<char> short_status_letter(char first) {
    if (first == '?' || first == 'D' || first == 'M' || first == 'R') return first;
    if (first == '+' || first == 'A') return 'A';
    return std::nullopt;
}

// "M  a.c" or "+N a.c" as "ST:M a.c" or "ST:A a.c": the code's first
// character, at most one capital of bzr's second column, then blanks before
// the path. A word such as "README.md" has no blank after its second letter,
// so it stays a word.
std::optional<std::string> short_status_to_status_line(std::string_view line) {
    if (line.size() < 3) return std::nullopt;
    const auto letter = short_status_letter(line[0]);
    if (!letter) return std::nullopt;
    std::size_t at = 1;
    if (is_ascii_upper(line[at])) ++at;
    if (at >= line.size() || line[at] != ' ') return std::nullopt;
    const std::string_view path = trim_unicode_space(line.substr(at));
    if (path.empty()) return std::nullopt;
    return status_line(*letter, path);
}

// Every line starting with `echoed` passes, noise goes, change lines are
// rewritten when `rewrite_changes`, the rest passes.
std::string filter_command_lines(std::string_view text, std::string_view echoed, bool rewrite_changes) {
    JoinedLines out(text.size());
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (line.starts_with(echoed)) {
            out.add(line);
            return;
        }
        if (is_bzr_noise_line(line)) return out.leave_out(kBzrNoteLines, line);
        if (rewrite_changes) {
            if (auto status = bzr_change_to_status_line(line)) {
                out.add(*status);
                return;
            }
        }
        out.add(line);
    });
    return std::move(out).take();
}

}  // namespace

bool is_bzr_noise_line(std::string_view line) {
    static constexpr std::array<std::string_view, 2> kOpenings = {"committing to:", "to push to a branch"};
    return std::any_of(kOpenings.begin(), kOpenings.end(),
                       [&](std::string_view opening) { return starts_with_ignoring_ascii_case(line, opening); });
}

std::optional<std::string> bzr_change_to_status_line(std::string_view line) {
    if (line.size() < 6) return std::nullopt;
    for (const auto& [prefix, letter] : kChangePrefixes) {
        if (starts_with_ignoring_ascii_case(line, prefix)) {
            return status_line(letter, trim_unicode_space(line.substr(prefix.size())));
        }
    }
    return std::nullopt;
}

std::string compact_bzr_pull(std::string_view text) { return filter_command_lines(text, "bzr pull", false); }

std::string compact_bzr_push(std::string_view text) {
    // A later "bzr push" line is another command's, and stays.
    return pass_after_first_command_line(text, "bzr push", [](std::string_view line, JoinedLines& out) {
        if (is_bzr_noise_line(line)) return out.leave_out(kBzrNoteLines, line);
        out.add(line);
    });
}

std::string compact_bzr_merge(std::string_view text) { return filter_command_lines(text, "bzr merge", false); }

std::string compact_bzr_commit(std::string_view text) { return filter_command_lines(text, "bzr commit", true); }

std::string compact_bzr_revert(std::string_view text) {
    static constexpr std::string_view kReverted = "reverted";
    JoinedLines out(text.size());
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (line.starts_with("bzr revert")) {
            out.add(line);
        } else if (line.starts_with(kReverted)) {
            out.add(status_line('R', trim_unicode_space(line.substr(kReverted.size()))));
        } else if (is_bzr_noise_line(line)) {
            out.leave_out(kBzrNoteLines, line);
        } else {
            out.add(line);
        }
    });
    return std::move(out).take();
}

std::string compact_bzr_status_lines(std::string_view text) {
    return pass_after_first_command_line(text, "bzr ", [](std::string_view line, JoinedLines& out) {
        if (is_bzr_noise_line(line)) return out.leave_out(kBzrNoteLines, line);
        if (auto status = bzr_change_to_status_line(line)) {
            out.add(*status);
        } else if (auto short_status = short_status_to_status_line(line)) {
            out.add(*short_status);
        } else {
            out.add(line);
        }
    });
}

}  // namespace zantibrel::vcs_bzr
