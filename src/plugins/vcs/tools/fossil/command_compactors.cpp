// The fossil per-command compactors: timeline, status, undo, sync, stash, merge.
#include "plugins/vcs/tools/fossil/command_compactors.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "base/utils/text_search.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/tools/fossil/line_tests.hpp"
#include "plugins/vcs/tools/fossil/timeline_entries.hpp"

namespace zantibrel::vcs_fossil {
namespace {

// The echoed command of a compactor's own subcommand stays once, at its
// first appearance; every other fossil command line goes.
class EchoedCommandOnce {
public:
    explicit EchoedCommandOnce(std::span<const std::string_view> commands) : commands_(commands) {}

    // Whether the line is the first echoed command, added to `kept`; a later
    // command line is output of the block's, for the caller.
    bool take(std::string_view line, JoinedLines& kept) {
        if (!seen_ && std::any_of(commands_.begin(), commands_.end(),
                                  [&](std::string_view command) { return line.starts_with(command); })) {
            seen_ = true;
            kept.add(line);
            return true;
        }
        return false;
    }

private:
    std::span<const std::string_view> commands_;
    bool seen_ = false;
};

// A timeline entry as "@hash moment OW:@user comment", the user and the
// comment where it has them: "[hash] date time [user] comment" and "date
// user hash comment" alike.
std::string tagged_entry(const TimelineEntry& entry) {
    std::string tagged = "@";
    tagged += entry.hash;
    tagged.push_back(' ');
    tagged += entry.moment;
    if (!entry.user.empty()) {
        tagged += " OW:@";
        tagged += entry.user;
    }
    if (!entry.comment.empty()) {
        tagged.push_back(' ');
        tagged += quoted_text(entry.comment);
    }
    return tagged;
}

// "M   path" as "M:path": one of the letters A, D, M or R, white space, a
// path. A word that merely begins with such a letter ("MISSING", "Makefile")
// is no status letter and stays as written.
std::optional<std::string> compact_status_letter_line(std::string_view line) {
    if (line.size() <= 2 || !contains("ADMR", line.substr(0, 1)) || unicode_space_length(line, 1) == 0) {
        return std::nullopt;
    }
    std::string status(line.substr(0, 1));
    status.push_back(':');
    status += trim_unicode_space(line.substr(1));
    return status;
}

// The command line kept, progress dropped, every other line kept.
std::string keep_all_but_noise(std::string_view text, std::string_view command) {
    JoinedLines kept(text.size());
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (!line.starts_with(command) && is_fossil_noise_line(line)) return kept.leave_out(kFossilNoteLines, line);
        kept.add(line);
    });
    return std::move(kept).take();
}

// Keeps a line, or counts it where it stood when `left_out` names a kind for
// it.
void keep_or_count(JoinedLines& kept, std::string_view line, std::optional<std::string_view> left_out) {
    if (left_out) return kept.leave_out(*left_out, line);
    kept.add(line);
}

}  // namespace

std::string compact_fossil_timeline(std::string_view text) {
    JoinedLines kept(text.size());
    static constexpr std::array<std::string_view, 2> kCommands{"fossil timeline", "fossil log"};
    EchoedCommandOnce command(kCommands);
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (command.take(line, kept)) return;
        if (const std::optional<TimelineEntry> entry = read_timeline_entry(line)) {
            kept.add(tagged_entry(*entry));
        } else {
            kept.add(line);
        }
    });
    return std::move(kept).take();
}

std::string compact_fossil_status_lines(std::string_view text) {
    JoinedLines kept(text.size());
    static constexpr std::array<std::string_view, 2> kCommands{"fossil status", "fossil changes"};
    EchoedCommandOnce command(kCommands);
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (command.take(line, kept)) return;
        if (is_fossil_checkout_header(line)) return kept.leave_out(kFossilCheckoutLines, line);
        std::optional<std::string> status = fossil_change_to_status_line(line);
        if (!status) status = compact_status_letter_line(line);
        kept.add(status ? std::string_view(*status) : line);
    });
    return std::move(kept).take();
}

std::string compact_fossil_undo(std::string_view text) {
    static constexpr std::string_view kVersion = "version ";
    JoinedLines kept(text.size());
    for_each_trimmed_line(text, [&](std::string_view line) {
        const std::size_t version = line.find(kVersion);
        if (line.starts_with("fossil undo")) {
            kept.add(line);
        } else if (version != std::string_view::npos) {
            kept.add("REVERT:@", trim_unicode_space(line.substr(version + kVersion.size())));
        } else {
            keep_or_count(kept, line, fossil_left_out_kind(line));
        }
    });
    return std::move(kept).take();
}

std::string compact_fossil_sync(std::string_view text) {
    JoinedLines kept(text.size());
    for_each_trimmed_line(text, [&](std::string_view line) {
        // The counts a sync reports, and why it failed, stay as written.
        keep_or_count(kept, line, line.starts_with("fossil sync") ? std::nullopt : fossil_left_out_kind(line));
    });
    return std::move(kept).take();
}

std::string compact_fossil_stash(std::string_view text) { return keep_all_but_noise(text, "fossil stash"); }

std::string compact_fossil_merge(std::string_view text) { return keep_all_but_noise(text, "fossil merge"); }

}  // namespace zantibrel::vcs_fossil
