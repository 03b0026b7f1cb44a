// ansible's compactors: a playbook run's summary, syntax errors, task details, hosts and loop items.

#include "plugins/ansible_plugin/ansible_plugin.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_set>

#include "base/utils/command_prompt.hpp"
#include "base/utils/error_words.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/ansible_plugin/parser.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

// What a result's detail says beyond its loop item ("(item=x) => …"): the
// rest after the item and its arrow, or the whole detail where it names no
// item.
std::string_view beyond_the_item(std::string_view detail) {
    const std::string_view trimmed = trim_unicode_space(detail);
    const auto item = ansible::loop_item_regex().find(trimmed);
    if (!item) return trimmed;
    const std::string_view rest = trim_start_unicode_space(trimmed.substr(item->end_in(trimmed)));
    return trim_start_unicode_space(rest.starts_with("=>") ? rest.substr(2) : rest);
}

// Whether a detail holds words: an opening bracket or an empty one says
// nothing of its own.
bool says_something(std::string_view detail) {
    return std::any_of(detail.begin(), detail.end(), [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return std::isalnum(code) != 0 || code >= 0x80;
    });
}

std::size_t indentation(std::string_view line) { return line.size() - trim_start_unicode_space(line).size(); }

// A result and the lines indented deeper than its header, its body: the
// YAML result format ends the header with "=>" and writes the detail below
// it, the community YAML callback writes part of it on the header ("=>
// changed=true") and the rest below, the JSON one opens a bracket there and
// closes it at the header's column. A result with no body is told by its
// one line.
struct ResultBody {
    std::string_view header;
    std::size_t indent = 0;
    std::string status;
    // The host, and its item, as the task's line names them.
    std::string label;
    // What the header says beyond its host and item.
    std::string_view said;
    bool names_item = false;
    bool failing = false;
    bool closes_with_bracket = false;
    // The header already stands as the summary's first line.
    bool header_written = false;
    std::vector<std::string_view> lines;
};

using HostsByStatus = std::map<std::string, std::vector<std::string>>;

// What one pass over a playbook run collects.
class PlaybookSummary {
public:
    explicit PlaybookSummary(OutputLines& lines) : lines_(lines) {}

    void read_line(std::string_view line) {
        const std::string_view t = trim_unicode_space(line);
        reading_first_line_ = !t.empty() && !seen_text_;
        seen_text_ = seen_text_ || !t.empty();
        if (body_ && read_body_line(line, t)) return;
        if (t.size() >= 10 && t.starts_with("PLAY RECAP")) {
            start_recap(t);
        } else if (const auto task = ansible::find_task(t)) {
            start_task(std::string(*task->groups[1]), t);
        } else if (const auto handler = ansible::find_handler(t)) {
            start_task("HANDLER " + std::string(*handler->groups[1]), t);
        } else if (in_recap_) {
            read_recap_line(t);
        } else if (const auto result = ansible::find_result(t)) {
            read_result(*result, line, t);
        } else {
            read_other_line(line, t);
        }
    }

    // Whether the run's own lines gave the summary anything to say: other
    // tools' lines alone make no summary.
    bool read_the_runs_lines() const { return read_the_runs_lines_; }

    void write_summary() {
        if (body_) close_body();
        write_task_lines();
        if (folded_lines_ != 0) lines_.push_back(suppressed_lines_note(folded_lines_, "folded playbook"));
        if (!recap_header_.empty()) lines_.push_back(std::move(recap_header_));
        if (!recap_entries_.empty()) lines_.push_back("RECAP: " + join_with(recap_entries_, " | "));
    }

private:
    // The lines of the tasks whose results were read since the last ones
    // written, where they stood: before the next task's header, the recap,
    // or a line kept as written, so no task's line stands below the lines
    // that followed its results. Results met before any task header are
    // failures too: they are written under no task name rather than left out.
    void write_task_lines() {
        for (const std::string& task : task_order_) {
            const auto results = results_.find(task);
            if (results != results_.end()) {
                const std::string heading = task.empty() ? "RESULTS:" : "TASK [" + task + "]";
                lines_.push_back(heading + status_groups(task, results->second));
            } else if (!task.empty() && !headers_written_.contains(task)) {
                // A task with no result read still stood in the run: an
                // excerpt may end at it, or its hosts wrote nothing of ours.
                lines_.push_back("TASK [" + task + "]");
            }
        }
        task_order_.clear();
        results_.clear();
        details_.clear();
        folds_to_write_ = false;
    }

    // Before a line kept as written: the task lines that tell what was
    // folded above it. Results that stood as written are told at the task's
    // end, so their task's line does not stand between them.
    void write_folded_task_lines() {
        if (folds_to_write_) write_task_lines();
    }

    // A header that is the summary's first line already stands as written.
    void start_task(std::string name, std::string_view header) {
        write_task_lines();
        current_task_ = std::move(name);
        current_header_ = header;
        if (reading_first_line_) headers_written_.insert(current_task_);
        folds_to_write_ = !headers_written_.contains(current_task_);
        note_task(current_task_);
        failure_context_ = false;
    }

    // The recap's header stays as written before its line, unless it already
    // stands as the summary's first line.
    void start_recap(std::string_view t) {
        write_task_lines();
        in_recap_ = true;
        failure_context_ = false;
        if (!reading_first_line_) recap_header_ = std::string(t);
        read_the_runs_lines_ = true;
    }

    void note_task(const std::string& name) {
        if (std::find(task_order_.begin(), task_order_.end(), name) == task_order_.end()) task_order_.push_back(name);
    }

    // The recap holds a counters line per host, and the run ends with them
    // (`run_end`): only they and blank lines reach here.
    void read_recap_line(std::string_view t) {
        if (const auto recap = ansible::find_recap(t)) {
            recap_entries_.push_back(std::string(*recap->groups[1]) + " " + collapse_space_runs(*recap->groups[2]));
            read_the_runs_lines_ = true;
        }
    }

    void read_result(const RegexMatch& result, std::string_view line, std::string_view t) {
        const std::string status(*result.groups[1]);
        std::string label(*result.groups[2]);
        const auto detail = ansible::result_detail(result, t);
        const auto item = detail ? compact_ansible_loop_item(*detail) : std::nullopt;
        if (item) label += "[" + *item + "]";
        read_the_runs_lines_ = true;
        const bool failing = status == "failed" || status == "unreachable";
        const std::string_view said = detail ? beyond_the_item(*detail) : std::string_view();
        const bool opens_bracket = said.ends_with('{') || said.ends_with('[');
        body_ = ResultBody{trim_end_unicode_space(line),
                           indentation(line),
                           status,
                           std::move(label),
                           said,
                           item.has_value(),
                           failing,
                           opens_bracket,
                           reading_first_line_,
                           {}};
    }

    // A result that succeeded, told by its one line: the summary keeps a
    // host's message, or a detail that names trouble.
    void read_one_line_result(const ResultBody& result) {
        const std::string_view said = result.said;
        auto kept = !said.empty() && !result.names_item ? compact_ansible_detail(result.status, said) : std::nullopt;
        if (kept) {
            details_[current_task_].push_back(std::move(*kept));
        } else if (says_something(said)) {
            // The summary keeps the host, its status and its item: a detail
            // it leaves out (`-v`'s result values) is counted as folded.
            ++folded_lines_;
        }
    }

    // A line of the open result's body: one indented deeper than its
    // header, a blank one, or the bracket that closes a JSON detail at the
    // header's column. Any other line closes the body and is read as it comes.
    bool read_body_line(std::string_view line, std::string_view t) {
        const std::size_t indent = indentation(line);
        const bool closing =
            body_->closes_with_bracket && indent == body_->indent && (t.starts_with('}') || t.starts_with(']'));
        if (!t.empty() && indent <= body_->indent && !closing) {
            close_body();
            return false;
        }
        body_->lines.push_back(line);
        if (closing) close_body();
        return true;
    }

    void count_result(ResultBody& body) {
        note_task(current_task_);
        results_[current_task_][body.status].push_back(std::move(body.label));
    }

    // A failing result that says what went wrong, on its header's line or
    // below it, or one whose body names trouble, stands as written, its
    // header (all it says) over its body at the body's indentation, in every
    // result format alike; any other is told by its task's summary line, its
    // header and body counted as folded.
    void close_body() {
        ResultBody body = std::move(*body_);
        body_.reset();
        while (!body.lines.empty() && trim_unicode_space(body.lines.back()).empty()) body.lines.pop_back();
        const bool stands = body.failing ? !body.lines.empty() || says_something(body.said)
                                         : std::any_of(body.lines.begin(), body.lines.end(),
                                                       [](std::string_view line) { return names_trouble(line); });
        if (stands) {
            keep_header_of_failing_task();
            if (!body.header_written) lines_.emplace_back(body.header);
            for (const std::string_view line : body.lines) lines_.emplace_back(trim_end_unicode_space(line));
            // Counted once it stands, so the task's line written above it
            // counts only the results before it.
            count_result(body);
            return;
        }
        count_result(body);
        folds_to_write_ = true;
        if (body.lines.empty()) {
            // A header shaped to stand over a body says nothing on its own.
            if (!body.closes_with_bracket && !body.header.ends_with("=>")) read_one_line_result(body);
            return;
        }
        const auto written = std::count_if(body.lines.begin(), body.lines.end(),
                                           [](std::string_view line) { return !trim_unicode_space(line).empty(); });
        folded_lines_ += static_cast<std::uint64_t>(written) + (body.header_written ? 0 : 1);
    }

    // A line that is no task, handler or result: a failure and what follows
    // it are kept, the run's own framing is folded into the summary, and any
    // other line, which another tool wrote, is kept where it stood. What
    // follows a failure (its code frame, its detail) keeps its indentation,
    // so a frame's caret still points at its column.
    void read_other_line(std::string_view line, std::string_view t) {
        if (is_failure_line(t)) {
            keep_header_of_failing_task();
            keep_as_written(line);
            failure_context_ = true;
            read_the_runs_lines_ = true;
        } else if (failure_context_ && !t.empty()) {
            keep_as_written(line);
        } else if (!folds_playbook_line(t)) {
            keep_as_written(line);
        }
    }

    // The header of the task a failure line stands under comes before it,
    // once, so the failure names its task whatever stood around the header.
    // The task's line for the results read so far follows it, above the
    // failure.
    void keep_header_of_failing_task() {
        if (!current_task_.empty() && headers_written_.insert(current_task_).second) {
            lines_.push_back(current_header_);
        }
        write_folded_task_lines();
    }

    // The summary's first line is the text's first line already.
    void keep_as_written(std::string_view line) {
        if (reading_first_line_) return;
        write_folded_task_lines();
        lines_.emplace_back(trim_end_unicode_space(line));
    }

    // Included files and ignored failures are the run's own and folded, and
    // counted; a play's header, which names the play, stays as written.
    bool folds_playbook_line(std::string_view t) {
        if (t.empty()) return true;
        const bool folded = starts_with_any(t, {"included: ", "...ignoring", "skipping: no hosts matched"});
        if (folded) ++folded_lines_;
        return folded;
    }

    // " status:hosts" for each status, then the task's details.
    std::string status_groups(const std::string& task, const HostsByStatus& hosts) const {
        std::string line;
        for (const auto& [status, labels] : hosts) line += " " + status + ":" + compact_ansible_hosts(labels);
        const auto details = details_.find(task);
        if (details != details_.end() && !details->second.empty()) {
            line += " detail:" + join_with(details->second, "; ");
        }
        return line;
    }

    OutputLines& lines_;
    std::string current_task_;
    std::string current_header_;
    // The tasks whose header line is written as it stood.
    std::unordered_set<std::string> headers_written_;
    // The tasks whose lines are still to be written, in order.
    std::vector<std::string> task_order_;
    std::map<std::string, HostsByStatus> results_;
    std::map<std::string, std::vector<std::string>> details_;
    std::vector<std::string> recap_entries_;
    std::string recap_header_;
    std::uint64_t folded_lines_ = 0;
    std::optional<ResultBody> body_;
    // Whether a task line to write tells of results folded or of a task
    // header left out.
    bool folds_to_write_ = false;
    bool in_recap_ = false;
    bool failure_context_ = false;
    bool seen_text_ = false;
    bool reading_first_line_ = false;
    bool read_the_runs_lines_ = false;
};

using LineIterator = std::vector<std::string_view>::const_iterator;

// A host's counters in the play recap ("web1 : ok=3 changed=1 failed=1").
bool is_recap_counters_line(std::string_view t) {
    return t.find("ok=") != std::string_view::npos && ansible::find_recap(t).has_value();
}

// Whether a line opens a playbook run's output: a play's header, a host's
// fatal result, or a line the run writes (a task's, a result, the recap's).
bool opens_run(std::string_view line) {
    const std::string_view t = trim_unicode_space(line);
    return t.starts_with("PLAY [") || t.starts_with("fatal: [") || ansible_owns_line(t);
}

// Where the run opened at `start` ends: at a command line, which runs the
// next tool, or past its recap, whose host counters lines are the run's last
// (whatever follows them, a later run's tasks too, is another output).
LineIterator run_end(LineIterator start, LineIterator end) {
    bool in_recap = false;
    for (auto line = start; line != end; ++line) {
        const std::string_view t = trim_unicode_space(*line);
        const bool ends = is_command_line(*line) || (in_recap && !t.empty() && !is_recap_counters_line(t));
        if (ends && line != start) return line;
        in_recap = in_recap || t.starts_with("PLAY RECAP");
    }
    return end;
}

// The lines, those not blank, as written.
void keep_as_written(OutputLines& kept, LineIterator from, LineIterator to) {
    for (auto line = from; line != to; ++line) {
        if (!trim_unicode_space(*line).empty()) kept.emplace_back(trim_end_unicode_space(*line));
    }
}

// One run's summary, headed by its first line, appended; its lines as written
// where they gave the summary nothing to say. Whether it summarised.
bool summarise_run(OutputLines& kept, LineIterator start, LineIterator stop) {
    OutputLines lines{std::string(trim_unicode_space(*start))};
    PlaybookSummary summary(lines);
    for (auto line = start; line != stop; ++line) summary.read_line(*line);
    if (!summary.read_the_runs_lines()) {
        keep_as_written(kept, start, stop);
        return false;
    }
    summary.write_summary();
    append_lines(kept, std::move(lines));
    return true;
}

// Whether a result's detail tells of trouble: it names some (the kit's one
// rule) or carries the command's error stream ("stderr": "…").
bool detail_tells_of_trouble(std::string_view detail) {
    return names_trouble(detail) || contains_ignoring_ascii_case(detail, "stderr");
}

// A YAML syntax error report read from its "ERROR!" heading on: the line
// saying what is wrong, and where the report says it is.
struct SyntaxErrorReport {
    std::optional<std::string_view> message_line;
    std::optional<RegexMatch> location;
};

SyntaxErrorReport read_syntax_error_report(std::string_view text, const std::vector<std::string_view>& lines) {
    SyntaxErrorReport report;
    bool seen_error = false;
    for (const std::string_view line : lines) {
        const std::string_view t = trim_unicode_space(line);
        if (!seen_error) {
            seen_error = t.size() >= 6 && t.starts_with("ERROR!");
            continue;
        }
        if (t.empty() || t.starts_with("The ")) continue;
        report.message_line = t;
        break;
    }
    report.location = ansible::syntax_location_regex().find(text);
    return report;
}

std::string syntax_error_line(const SyntaxErrorReport& report) {
    std::string out = "ERROR! YAML syntax: " +
                      (report.message_line ? collapse_space_runs(*report.message_line) : "unknown syntax problem");
    if (report.location) {
        const CaptureList& where = report.location->groups;
        out += " @" + std::string(*where[1]) + ":" + std::string(*where[2]) + ":" + std::string(*where[3]);
    }
    return out;
}

bool lies_within(std::string_view part, std::string_view line) {
    return part.data() >= line.data() && part.data() + part.size() <= line.data() + line.size();
}

// A YAML syntax error report becomes one line, which holds its heading, its
// message and its location: the report's other lines are counted where they
// stood, up to a command line; what stands before the heading and from that
// command line on stays as written.
std::string compact_syntax_error_run(std::string_view text, const std::vector<std::string_view>& lines,
                                     LineIterator heading) {
    const auto report_end = std::find_if(heading + 1, lines.end(), is_command_line);
    const char* report_stop = report_end == lines.end() ? text.data() + text.size() : report_end->data();
    const std::string_view report_text(heading->data(), static_cast<std::size_t>(report_stop - heading->data()));
    const SyntaxErrorReport report = read_syntax_error_report(report_text, {heading, report_end});
    OutputLines kept;
    const bool heading_first =
        std::all_of(lines.begin(), heading, [](std::string_view line) { return trim_unicode_space(line).empty(); });
    keep_as_written(kept, lines.begin(), heading_first ? heading + 1 : heading);
    kept.push_back(syntax_error_line(report));
    const auto left_out = std::count_if(heading + 1, report_end, [&](std::string_view line) {
        const bool held = (report.message_line && lies_within(*report.message_line, line)) ||
                          (report.location && lies_within(report.location->whole(), line));
        return !held && !trim_unicode_space(line).empty();
    });
    if (left_out > 0) kept.push_back(suppressed_lines_note(static_cast<std::uint64_t>(left_out), "syntax error"));
    keep_as_written(kept, report_end, lines.end());
    return join_lines_or_original(std::move(kept), text);
}

}  // namespace

bool ansible_owns_line(std::string_view trimmed_line) {
    return trimmed_line.starts_with("PLAY RECAP") || trimmed_line.starts_with("ERROR!") ||
           trimmed_line.starts_with("The error appears to be in") || ansible::find_task(trimmed_line).has_value() ||
           ansible::find_handler(trimmed_line).has_value() || ansible::find_result(trimmed_line).has_value() ||
           is_recap_counters_line(trimmed_line);
}

std::string compact_ansible(std::string_view text) {
    const std::vector<std::string_view> text_lines = split_lines_crlf_or_lf(text);
    if (text.find("ERROR! Syntax Error") != std::string_view::npos) {
        const auto heading = std::find_if(text_lines.begin(), text_lines.end(), [](std::string_view line) {
            return trim_unicode_space(line).starts_with("ERROR! Syntax Error");
        });
        if (heading != text_lines.end()) return compact_syntax_error_run(text, text_lines, heading);
    }
    // A run opens at the first of ansible's lines; what follows its end goes
    // on as written up to a command line, after which another run may open.
    OutputLines lines;
    bool summarised = false;
    const auto end = text_lines.end();
    for (auto at = text_lines.begin(); at != end;) {
        const auto start = std::find_if(at, end, opens_run);
        keep_as_written(lines, at, start);
        if (start == end) break;
        const auto stop = run_end(start, end);
        summarised = summarise_run(lines, start, stop) || summarised;
        at = std::find_if(stop, end, is_command_line);
        keep_as_written(lines, stop, at);
    }
    if (!summarised) return std::string(text);
    return join_lines_or_original(std::move(lines), text);
}

std::string compact_ansible_syntax_error(std::string_view text) {
    return syntax_error_line(read_syntax_error_report(text, split_lines_crlf_or_lf(text)));
}

std::optional<std::string> compact_ansible_detail(std::string_view status, std::string_view detail) {
    const std::string_view trimmed = trim_unicode_space(detail);
    if (trimmed.empty()) return std::nullopt;
    if (const auto msg = ansible::msg_regex().find(trimmed)) return "msg=" + collapse_space_runs(*msg->groups[1]);
    if (status == "failed" || status == "unreachable" || detail_tells_of_trouble(trimmed)) {
        return collapse_space_runs(trimmed);
    }
    return std::nullopt;
}

std::string compact_ansible_hosts(const std::vector<std::string>& labels) {
    std::vector<std::string> parts;
    std::map<std::string, std::vector<std::string>> items_by_host;
    for (const std::string& label : labels) {
        if (const auto split = ansible::find_host_item(label)) {
            items_by_host[std::string(*split->groups[1])].emplace_back(*split->groups[2]);
        } else {
            parts.push_back(label);
        }
    }
    for (const auto& [host, items] : items_by_host) {
        parts.push_back(host + "[" + join_with(items, ",") + "]");
    }
    return join_with(parts, ",");
}

std::optional<std::string> compact_ansible_loop_item(std::string_view text) {
    const auto item = ansible::loop_item_regex().find(trim_unicode_space(text));
    if (!item) return std::nullopt;
    return collapse_space_runs(*item->groups[1]);
}

}  // namespace zantibrel
