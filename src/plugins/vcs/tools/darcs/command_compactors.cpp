// The darcs line compactors: amend, rebase, record, obliterate, status and other commands.
#include "plugins/vcs/tools/darcs/command_compactors.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/block_support/problem_lines.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_darcs {
namespace {

template <std::size_t N>
bool any_phrase(const std::array<std::string_view, N>& phrases, auto&& holds) {
    return std::any_of(phrases.begin(), phrases.end(), holds);
}

// The value after the label that starts the line, trimmed; none when the
// line does not start with the label.
std::optional<std::string_view> labelled_value(std::string_view line, std::string_view label) {
    if (!line.starts_with(label)) return std::nullopt;
    return trim_unicode_space(line.substr(label.size()));
}

// Two values a compactor collects from the lines that open with their
// labels, written as one last line "{tag}{first}->{second}". Only where the
// text holds both labelled lines are they taken, each once: a value alone,
// or a second line of the same label, stays as written where it stood.
class PairSummary {
public:
    PairSummary(std::string_view text, std::string_view first_label, std::string_view second_label)
        : first_label_(first_label), second_label_(second_label) {
        bool first_seen = false;
        bool second_seen = false;
        for_each_trimmed_line(text, [&](std::string_view line) {
            first_seen = first_seen || line.starts_with(first_label);
            second_seen = second_seen || line.starts_with(second_label);
        });
        complete_ = first_seen && second_seen;
    }

    // Whether the line is one of the pair's, taken.
    bool take(std::string_view line) {
        if (!complete_) return false;
        return take(first_, labelled_value(line, first_label_)) || take(second_, labelled_value(line, second_label_));
    }

    void append_to(JoinedLines& kept, std::string_view tag) const {
        if (!first_ || !second_) return;
        std::string summary(tag);
        summary += *first_;
        summary += "->";
        summary += *second_;
        kept.add(summary);
    }

private:
    static bool take(std::optional<std::string_view>& part, std::optional<std::string_view> value) {
        if (!value || part) return false;
        part = value;
        return true;
    }

    std::string_view first_label_;
    std::string_view second_label_;
    bool complete_ = false;
    std::optional<std::string_view> first_;
    std::optional<std::string_view> second_;
};

// The pass most darcs commands share: their echoed command kept, noise
// counted, every other line kept unless `take_value` consumed it.
template <class TakeValue>
JoinedLines keep_command_lines(std::string_view text, std::string_view command, TakeValue&& take_value) {
    JoinedLines kept(text.size());
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (line.starts_with(command)) {
            kept.add(line);
        } else if (is_darcs_noise_line(line)) {
            kept.leave_out(kDarcsNoteLines, line);
        } else if (!take_value(line)) {
            kept.add(line);
        }
    });
    return kept;
}

bool takes_no_value(std::string_view) { return false; }

// A patch name or hash short enough to stand before ": " on an obliterate
// line: letters and digits of any script, at most 12 bytes.
bool is_patch_head(std::string_view head) {
    static constexpr std::size_t kMaxHeadBytes = 12;
    static const Regex kLettersAndDigits("^[\\p{L}\\p{N}]*$");
    return head.size() <= kMaxHeadBytes && kLettersAndDigits.is_match(head);
}

bool names_obliterated_patch(std::string_view line) {
    return contains(line, ": ") && is_patch_head(line.substr(0, line.find(':')));
}

}  // namespace

bool is_darcs_noise_line(std::string_view line) {
    static constexpr std::array<std::string_view, 6> kContained{
        "about to delete", "really delete", "(yes/no)", "patch applied", "rebase in progress", "rebasing in progress"};
    static constexpr std::array<std::string_view, 1> kWhole{"yes"};
    static constexpr std::array<std::string_view, 4> kOpeners{"recording patch", "recording changes", "amending patch",
                                                              "deleted "};
    return any_phrase(kContained, [&](std::string_view p) { return contains_ignoring_ascii_case(line, p); }) ||
           any_phrase(kWhole, [&](std::string_view p) { return equals_ignoring_ascii_case(line, p); }) ||
           starts_with_any_ignoring_ascii_case(line, kOpeners);
}

std::string compact_darcs_general_lines(std::string_view text) {
    return pass_after_first_command_line(text, "darcs ", [](std::string_view line, JoinedLines& kept) {
        if (is_darcs_noise_line(line)) return kept.leave_out(kDarcsNoteLines, line);
        kept.add(mark_problem_line(line));
    });
}

std::string compact_darcs_amend_output(std::string_view text) {
    PairSummary messages(text, "Old message:", "New message:");
    JoinedLines kept =
        keep_command_lines(text, "darcs amend", [&](std::string_view line) { return messages.take(line); });
    messages.append_to(kept, "AMEND:");
    return std::move(kept).take();
}

std::string compact_darcs_rebase_output(std::string_view text) {
    PairSummary ends(text, "Rebasing from:", "Rebasing to:");
    JoinedLines kept(text.size());
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (line.starts_with("darcs rebase")) {
            kept.add(line);
        } else if (ends.take(line)) {
            return;
        } else if (is_darcs_noise_line(line)) {
            kept.leave_out(kDarcsNoteLines, line);
        } else {
            kept.add(line);
        }
    });
    ends.append_to(kept, "REBASE:");
    return std::move(kept).take();
}

std::string compact_darcs_record_output(std::string_view text) {
    return std::move(keep_command_lines(text, "darcs record", takes_no_value)).take();
}

std::string compact_darcs_status_output(std::string_view text) {
    JoinedLines kept(text.size());
    bool command_pending = true;
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (command_pending && starts_with_any(line, {"darcs status", "darcs whatsnew"})) {
            command_pending = false;
            kept.add(line);
        } else if (starts_with_any(line, {"M ", "A ", "R ", "D "})) {
            std::string letter(line.substr(0, 1));
            letter.push_back(':');
            kept.add(letter, trim_unicode_space(line.substr(2)));
        } else {
            kept.add(line);
        }
    });
    return std::move(kept).take();
}

std::string compact_darcs_obliterate_output(std::string_view text) {
    JoinedLines kept(text.size() + text.size() / 8);
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (line.starts_with("darcs obliterate")) {
            kept.add(line);
        } else if (is_darcs_noise_line(line)) {
            kept.leave_out(kDarcsNoteLines, line);
        } else {
            kept.add(names_obliterated_patch(line) ? "D:" : "", line);
        }
    });
    return std::move(kept).take();
}

}  // namespace zantibrel::vcs_darcs
