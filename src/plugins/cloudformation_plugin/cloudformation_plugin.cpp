// cloudformation's compactor: a stack event listing counted by state, with its failures.

#include "plugins/cloudformation_plugin/cloudformation_plugin.hpp"

#include <algorithm>
#include <map>

#include "base/utils/ascii.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"

namespace zantibrel {

namespace {

// Long listings repeat a handful of states; this much of them is enough.
constexpr std::size_t kMaxBodyLines = 80;
constexpr std::size_t kMaxFailureLines = 8;

// Any snake-case word followed by white space is taken as a state.
const Regex& event_regex() {
    static const Regex regex(unicode_pattern("([A-Z0-9]+_[A-Z0-9_]+)\\s+([A-Za-z0-9-]+)?\\s*(.*)$"), true);
    return regex;
}

bool is_table_border(std::string_view t) { return t.find_first_not_of("|-") == std::string_view::npos; }

std::string_view first_nonblank_line(const std::vector<std::string_view>& lines) {
    const auto found = std::find_if(lines.begin(), lines.end(), [](std::string_view line) { return !is_blank(line); });
    return found == lines.end() ? std::string_view{} : *found;
}

// What one pass over an event listing collects.
struct EventListing {
    std::map<std::string, std::size_t> state_counts;
    OutputLines body;
    OutputLines failures;

    void read_line(std::string_view t) {
        if (const auto event = event_regex().find(t)) {
            const std::string state = ascii_upper(*event->groups[1]);
            ++state_counts[state];
            body.push_back(collapse_space_runs(t));
            if (state.find("FAILED") != std::string::npos || state.find("ROLLBACK") != std::string::npos) {
                failures.push_back(body.back());
            }
        } else if (is_failure_line(t)) {
            failures.emplace_back(t);
        } else {
            body.push_back(collapse_space_runs(t));
        }
    }

    std::string events_line() const {
        std::vector<std::string> entries;
        for (const auto& [state, count] : state_counts) entries.push_back(state + "=" + std::to_string(count));
        return "EVENTS: " + join_with(entries, " ");
    }
};

}  // namespace

std::string compact_cloudformation(std::string_view text) {
    OutputLines lines;
    push_first_nonempty_line(lines, text);
    const std::vector<std::string_view> text_lines = split_lines_crlf_or_lf(text);
    const std::string_view first_line = first_nonblank_line(text_lines);
    EventListing listing;
    for (const std::string_view line : text_lines) {
        const std::string_view t = trim_unicode_space(line);
        if (t.empty() || t == first_line || is_table_border(t)) continue;
        listing.read_line(t);
    }
    if (!listing.state_counts.empty()) lines.push_back(listing.events_line());
    const std::size_t body_kept = std::min(listing.body.size(), kMaxBodyLines);
    lines.insert(lines.end(), std::make_move_iterator(listing.body.begin()),
                 std::make_move_iterator(listing.body.begin() + static_cast<std::ptrdiff_t>(body_kept)));
    const std::size_t failures_kept = std::min(listing.failures.size(), kMaxFailureLines);
    for (std::size_t i = 0; i < failures_kept; ++i) {
        if (std::find(lines.begin(), lines.end(), listing.failures[i]) == lines.end()) {
            lines.push_back(std::move(listing.failures[i]));
        }
    }
    if (lines.size() < 2) {
        std::size_t taken = 0;
        for (const std::string_view line : text_lines) {
            if (taken == kMaxBodyLines) break;
            if (is_blank(line)) continue;
            lines.push_back(collapse_space_runs(line));
            ++taken;
        }
    }
    return join_lines_or_original(std::move(lines), text);
}

}  // namespace zantibrel
