// bzr log in its long form, one line per entry.
#include "plugins/vcs/tools/bzr/log_compactor.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/tools/bzr/line_filters.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"

namespace zantibrel::vcs_bzr {

namespace {

constexpr std::string_view kRevno = "revno:";

bool is_long_rule(std::string_view line) {
    return line.size() > 2 && std::all_of(line.begin(), line.end(), [](char c) { return c == '-'; });
}

// The value of a "field: value" line, trimmed, when the line opens with `field`.
std::optional<std::string_view> field_value(std::string_view line, std::string_view field) {
    if (!line.starts_with(field)) return std::nullopt;
    return trim_unicode_space(line.substr(field.size()));
}

// One entry of the log, written as its line once it ends. The fields point
// into the text; the message is gathered in one buffer for every entry.
class LogEntryWriter {
public:
    explicit LogEntryWriter(JoinedLines& out) : out_(out) {}

    bool open() const { return revno_.has_value(); }
    bool wrote_any() const { return wrote_any_; }

    void start(std::string_view revno) {
        revno_ = revno;
        committer_.reset();
        timestamp_.reset();
        branch_.reset();
        message_.clear();
        others_.clear();
    }

    // Reads one line of the entry: `raw` as written, `line` trimmed.
    void read(std::string_view raw, std::string_view line) {
        if (const auto committer = field_value(line, "committer:")) {
            committer_ = committer;
            return;
        }
        if (const auto timestamp = field_value(line, "timestamp:")) {
            timestamp_ = timestamp;
            return;
        }
        if (const auto branch = field_value(line, "branch nick:")) {
            branch_ = branch;
            return;
        }
        // The label of the message the indented lines after it hold.
        if (equals_ignoring_ascii_case(line, "message:")) return;
        // An indented line is message text; an unindented one continues a
        // message already begun unless it is a field this writer does not
        // read, which stands as written after the entry's line.
        const bool indented = raw.starts_with("  ") || raw.starts_with('\t');
        if (indented || (!message_.empty() && !contains(line, ":"))) return append_to_message(line);
        others_.push_back(line);
    }

    void finish() {
        if (!revno_) return;
        std::string& entry = out_.open_line();
        entry.append("r").append(*revno_);
        if (timestamp_) entry.append(" ").append(*timestamp_);
        if (committer_) entry.append(" OW:@").append(trim_unicode_space(committer_->substr(0, committer_->find('<'))));
        if (branch_) entry.append(" BR:").append(*branch_);
        if (!message_.empty()) entry.append(" CM:").append(message_);
        for (const std::string_view other : others_) out_.add(other);
        revno_.reset();
        wrote_any_ = true;
    }

private:
    void append_to_message(std::string_view line) {
        if (!message_.empty()) message_ += ' ';
        message_ += quoted_text(line);
    }

    JoinedLines& out_;
    std::optional<std::string_view> revno_;
    std::optional<std::string_view> committer_;
    std::optional<std::string_view> timestamp_;
    std::optional<std::string_view> branch_;
    std::string message_;
    std::vector<std::string_view> others_;
    bool wrote_any_ = false;
};

// Output without entries: the first "bzr " line, then every line but the
// rules, noise counted.
std::string compact_bzr_log_lines(std::string_view text) {
    return pass_after_first_command_line(text, "bzr ", [](std::string_view line, JoinedLines& out) {
        if (is_long_rule(line)) return;
        if (is_bzr_noise_line(line)) return out.leave_out(kBzrNoteLines, line);
        out.add(line);
    });
}

}  // namespace

std::string compact_bzr_log(std::string_view text) {
    JoinedLines out(text.size());
    const std::string_view echoed = echoed_line(text);
    out.add(echoed);
    LogEntryWriter entry(out);
    bool echo_read = false;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::string_view line = trim_unicode_space(piece.content);
        if (line.starts_with(kRevno)) {
            // A "revno:" line right after an entry ends it and opens the next,
            // so no entry is lost for a missing separator.
            entry.finish();
            entry.start(trim_unicode_space(line.substr(kRevno.size())));
            return;
        }
        if (line.empty() || is_long_rule(line)) return entry.finish();
        if (entry.open()) return entry.read(piece.content, line);
        // A line outside the entries stands as written; the echoed command
        // stands once, on top.
        if (!std::exchange(echo_read, true) && line == echoed) return;
        out.add(line);
    });
    entry.finish();
    if (!entry.wrote_any()) return compact_bzr_log_lines(text);
    return std::move(out).take();
}

}  // namespace zantibrel::vcs_bzr
