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

bool holds_line(const OutputLines& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// What one pass over an event listing collects. Every line stays where it
// stood, another tool's too: table borders, repeats of the heading and
// repeats of a failure line are left out and counted there; a body line
// stands for one input line, a note for the lines it counts.
struct EventListing {
    std::map<std::string, std::size_t> state_counts;
    OutputLines body;
    std::vector<std::size_t> body_stands_for;
    // The body lines that tell of a failure: a failed or rolled back row, or
    // a failure line outside the rows.
    std::vector<std::size_t> failures;
    LeftOutLines table_frame{"table frame"};
    LeftOutLines repeated_failures{"repeated failure"};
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

    // `line` as written, `t` without its blanks at both ends. A row is written with its space runs
    // made one; every other line stands as written, a code frame's caret at its column.
    void read_line(std::string_view line, std::string_view t) {
        ++lines_read;
        if (const auto state = count_state(t)) {
            push_body(collapse_space_runs(t));
            if (state->find("FAILED") != std::string::npos || state->find("ROLLBACK") != std::string::npos) {
                failures.push_back(body.size() - 1);
            }
        } else if (is_failure_line(t)) {
            if (holds_line(body, line)) {
                repeated_failures.leave_out();
                return;
            }
            push_body(std::string(line));
            failures.push_back(body.size() - 1);
        } else {
            push_body(std::string(line));
        }
    }

    // The notes for the lines left out since the last body line.
    void end_left_out_runs() {
        for (LeftOutLines* run : {&table_frame, &repeated_failures}) {
            const std::size_t counted = run->count();
            if (std::optional<std::string> note = run->take_note()) {
                body.push_back(std::move(*note));
                body_stands_for.push_back(counted);
            }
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
        end_left_out_runs();
        body.push_back(std::move(line));
        body_stands_for.push_back(1);
    }
};

// The first lines of `kept`, as many as a body holds, appended, and in
// place of the rest a note counting them: no line is left out unsaid.
void append_first_lines(OutputLines& lines, const OutputLines& kept, std::string_view kind) {
    const std::size_t taken = std::min(kept.size(), kMaxBodyLines);
    lines.insert(lines.end(), kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(taken));
    if (kept.size() > taken) lines.push_back(suppressed_lines_note(kept.size() - taken, kind));
}

// The first body lines, a note counting the rest that no failure line shows
// after them, and the first failure lines the body does not show, each once.
void append_body_and_failures(OutputLines& lines, const EventListing& listing) {
    const std::size_t body_kept = std::min(listing.body.size(), kMaxBodyLines);
    lines.insert(lines.end(), listing.body.begin(), listing.body.begin() + static_cast<std::ptrdiff_t>(body_kept));
    OutputLines failures;
    std::size_t body_left_out = listing.lines_from(body_kept);
    for (const std::size_t at : listing.failures) {
        const std::string& failure = listing.body[at];
        if (at < body_kept || failures.size() == kMaxFailureLines || holds_line(lines, failure) ||
            holds_line(failures, failure)) {
            continue;
        }
        failures.push_back(failure);
        --body_left_out;
    }
    if (body_left_out > 0) lines.push_back(suppressed_lines_note(body_left_out, "further listing"));
    lines.insert(lines.end(), failures.begin(), failures.end());
}

// The listing below its heading, the first nonblank line, which is written
// apart; where that line is an event (a listing with no heading), its state
// is counted among the others.
EventListing read_listing(const std::vector<std::string_view>& text_lines) {
    const std::string_view first_line = trim_unicode_space(first_nonblank_line(text_lines));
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
            listing.read_line(line, t);
        }
    }
    listing.end_left_out_runs();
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
