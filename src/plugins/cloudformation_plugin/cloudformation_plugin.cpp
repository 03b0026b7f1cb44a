// cloudformation's compactor: a stack event listing counted by state, with its failures.

#include "plugins/cloudformation_plugin/cloudformation_plugin.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "base/utils/ascii.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

// Long listings repeat a handful of states; this much of them is enough.
constexpr std::size_t kMaxBodyLines = 80;
constexpr std::size_t kMaxFailureLines = 8;

// A state is a snake-case word that ends in a phase of an operation
// (CREATE_IN_PROGRESS, UPDATE_ROLLBACK_COMPLETE, DELETE_SKIPPED), followed by
// white space or ending its line: a row with no reason after its state ends
// with it, and another snake-case word (a variable, a name) is no state.
const Regex& event_regex() {
    static const Regex regex(
        unicode_pattern("([A-Z0-9]+(?:_[A-Z0-9]+)*_(?:IN_PROGRESS|COMPLETE|FAILED|SKIPPED))(?:\\s|$)"), true);
    return regex;
}

bool is_table_border(std::string_view t) { return t.find_first_not_of("|-") == std::string_view::npos; }

std::string_view first_nonblank_line(const std::vector<std::string_view>& lines) {
    const auto found = std::find_if(lines.begin(), lines.end(), [](std::string_view line) { return !is_blank(line); });
    return found == lines.end() ? std::string_view{} : *found;
}

// A failure line, and where it stands among the body lines when it is one.
struct FailureLine {
    std::string text;
    std::size_t body_index = std::string::npos;
};

// What one pass over an event listing collects. Table borders and repeats
// of the heading are left out and counted where they stood: a body line
// stands for one input line, a note for the lines it counts.
struct EventListing {
    std::map<std::string, std::size_t> state_counts;
    OutputLines body;
    std::vector<std::size_t> body_stands_for;
    std::vector<FailureLine> failures;
    LeftOutLines table_frame{"table frame"};
    std::size_t lines_read = 0;

    void leave_out_frame_line() { table_frame.leave_out(); }

    // The state of an event line, counted; none for another line.
    std::optional<std::string> count_state(std::string_view t) {
        const auto event = event_regex().find(t);
        if (!event) return std::nullopt;
        std::string state = ascii_upper(*event->groups[1]);
        ++state_counts[state];
        return state;
    }

    void read_line(std::string_view t) {
        ++lines_read;
        if (const auto state = count_state(t)) {
            push_body(collapse_space_runs(t));
            if (state->find("FAILED") != std::string::npos || state->find("ROLLBACK") != std::string::npos) {
                failures.push_back({body.back(), body.size() - 1});
            }
        } else if (is_failure_line(t)) {
            failures.push_back({std::string(t)});
        } else {
            push_body(collapse_space_runs(t));
        }
    }

    // The note for the frame lines left out since the last body line.
    void end_frame_run() {
        const std::size_t counted = table_frame.count();
        if (std::optional<std::string> note = table_frame.take_note()) {
            body.push_back(std::move(*note));
            body_stands_for.push_back(counted);
        }
    }

    // The input lines the body lines from `first` on stand for.
    std::size_t lines_from(std::size_t first) const {
        std::size_t lines = 0;
        for (std::size_t i = first; i < body_stands_for.size(); ++i) lines += body_stands_for[i];
        return lines;
    }

    std::string events_line() const {
        std::vector<std::string> entries;
        for (const auto& [state, count] : state_counts) entries.push_back(state + "=" + std::to_string(count));
        return "EVENTS: " + join_with(entries, " ");
    }

private:
    void push_body(std::string line) {
        end_frame_run();
        body.push_back(std::move(line));
        body_stands_for.push_back(1);
    }
};

bool holds_line(const OutputLines& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The first lines of `kept`, as many as a body holds, appended, and in
// place of the rest a note counting them: no line is left out unsaid.
void append_first_lines(OutputLines& lines, const OutputLines& kept, std::string_view kind) {
    const std::size_t taken = std::min(kept.size(), kMaxBodyLines);
    lines.insert(lines.end(), kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(taken));
    if (kept.size() > taken) lines.push_back(suppressed_lines_note(kept.size() - taken, kind));
}

// The first body lines, a note counting the rest that no failure line shows
// after them, and the first failure lines not shown yet, with a note
// counting those past them that no line shows.
void append_body_and_failures(OutputLines& lines, const EventListing& listing) {
    const std::size_t body_kept = std::min(listing.body.size(), kMaxBodyLines);
    lines.insert(lines.end(), listing.body.begin(), listing.body.begin() + static_cast<std::ptrdiff_t>(body_kept));
    OutputLines failures;
    std::size_t body_left_out = listing.lines_from(body_kept);
    std::size_t failures_left_out = 0;
    // A failure line outside the rows that repeats a line written is
    // counted where it stood; a row stays counted among the listing's.
    LeftOutLines repeats("repeated failure");
    for (std::size_t i = 0; i < listing.failures.size(); ++i) {
        const FailureLine& failure = listing.failures[i];
        const bool body_row = failure.body_index != std::string::npos;
        if (holds_line(lines, failure.text) || holds_line(failures, failure.text)) {
            if (!body_row) repeats.leave_out();
            continue;
        }
        if (i < kMaxFailureLines) {
            repeats.push_note(failures);
            failures.push_back(failure.text);
            if (body_row && failure.body_index >= body_kept) --body_left_out;
        } else if (!body_row) {
            ++failures_left_out;
        }
    }
    repeats.push_note(failures);
    if (body_left_out > 0) lines.push_back(suppressed_lines_note(body_left_out, "further listing"));
    lines.insert(lines.end(), failures.begin(), failures.end());
    if (failures_left_out > 0) lines.push_back(suppressed_lines_note(failures_left_out, "further failure"));
}

// The listing below its heading, the first nonblank line, which is written
// apart; where that line is an event (a listing with no heading), its state
// is counted among the others.
EventListing read_listing(const std::vector<std::string_view>& text_lines) {
    const std::string_view first_line = first_nonblank_line(text_lines);
    EventListing listing;
    bool heading_passed = false;
    for (const std::string_view line : text_lines) {
        const std::string_view t = trim_unicode_space(line);
        if (t.empty()) continue;
        if (t == first_line && !heading_passed) {
            heading_passed = true;
            listing.count_state(t);
        } else if (t == first_line || is_table_border(t)) {
            listing.leave_out_frame_line();
        } else {
            listing.read_line(t);
        }
    }
    listing.end_frame_run();
    return listing;
}

}  // namespace

std::string compact_cloudformation(std::string_view text) {
    OutputLines lines;
    push_first_nonempty_line(lines, text);
    const std::vector<std::string_view> text_lines = split_lines_crlf_or_lf(text);
    const EventListing listing = read_listing(text_lines);
    if (listing.lines_read > 0) {
        if (!listing.state_counts.empty()) lines.push_back(listing.events_line());
        append_body_and_failures(lines, listing);
    } else {
        OutputLines nonblank;
        for (const std::string_view line : text_lines) {
            if (!is_blank(line)) nonblank.push_back(collapse_space_runs(line));
        }
        append_first_lines(lines, nonblank, "further listing");
    }
    return join_lines_or_original(std::move(lines), text);
}

}  // namespace zantibrel
