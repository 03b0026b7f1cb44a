// The Pulumi compaction: operations counted by kind, each resource as a path placeholder, diagnostics kept.
#include "plugins/pulumi_plugin/pulumi_plugin.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/json/json_document.hpp"
#include "base/utils/command_prompt.hpp"
#include "base/utils/pulumi_run_lines.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tool_plugin.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/counted_lines.hpp"
#include "plugins/plugin_support/rest_as_written.hpp"
#include "plugins/pulumi_plugin/diff_layout.hpp"
#include "plugins/pulumi_plugin/resource_operations.hpp"

namespace zantibrel {

namespace {

// A resource's header in the diagnostics: its type, its name in brackets, a colon.
const Regex& resource_header_regex() {
    static const Regex regex(unicode_pattern("^[\\w./-]+:[\\w:./-]+ \\(.*\\):$"));
    return regex;
}

bool is_resource_header(std::string_view trimmed) {
    return trimmed.ends_with("):") && resource_header_regex().is_match(trimmed);
}

constexpr std::string_view kDiagnosticsHeading = "Diagnostics:";
constexpr std::string_view kResourcesHeading = "Resources:";
constexpr std::string_view kOutputsHeading = "Outputs:";

// Operations by kind, as the run's summary counts them: added, modified,
// deleted and, where there are any, replaced.
struct OperationCounts {
    std::size_t added = 0;
    std::size_t modified = 0;
    std::size_t deleted = 0;
    std::size_t replaced = 0;

    void count(std::string_view symbol, std::size_t operations = 1) {
        if (symbol == "A") added += operations;
        if (symbol == "M") modified += operations;
        if (symbol == "D") deleted += operations;
        if (symbol == "R") replaced += operations;
    }
    bool any() const { return added + modified + deleted + replaced > 0; }
    std::string line() const {
        std::string line =
            "OPS: +" + std::to_string(added) + " ~" + std::to_string(modified) + " -" + std::to_string(deleted);
        if (replaced > 0) line += " +-" + std::to_string(replaced);
        return line;
    }
};

// A line of the run's summary that counts one kind of operation ("+ 2
// created", "~ 1 to update", "+-1 replaced"): its sign and its count.
const Regex& summary_count_regex() {
    static const Regex regex(unicode_pattern("^(\\+-|[+~-])\\s*([0-9]+) "));
    return regex;
}

std::size_t indentation(std::string_view line) { return line.size() - trim_start_unicode_space(line).size(); }

// The sections pulumi writes whole. Under "Diagnostics:", a header per
// resource ("  aws:ec2:Instance (web):") and, deeper, every line that
// resource reported (its errors, the causes of a multi-error and their
// continuations); under "Resources:", the run's summary ("+ 2 created",
// "3 changes. 12 unchanged"); under "Outputs:", the stack's outputs, which
// are what the run made, not notes of its progress. A section runs up to
// the next line no deeper than its heading; a resource's header opens one
// too, where a slice begins past the heading. Up to its first blank line, a
// section holds another tool's line too, printed in between: in the
// outputs a line no part of pulumi's run opens with ("---", "diff --git
// …"), elsewhere such a line at the margin, where pulumi writes only the
// parts of its run. The lines after it are the section's still (a
// diagnostic's continuation under its resource's header).
class WholeSection {
public:
    // Whether the line is a heading or stands under one.
    bool holds(std::string_view line) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.empty()) {
            unbroken_ = false;
            return open_;
        }
        if (open_ && indentation(line) > heading_indentation_) return true;
        if (open_ && unbroken_ && (outputs_ || indentation(line) == 0) && !opens_part_of_run(line)) return true;
        open_ = trimmed == kDiagnosticsHeading || trimmed == kResourcesHeading || trimmed == kOutputsHeading ||
                is_resource_header(trimmed);
        unbroken_ = open_;
        outputs_ = trimmed == kOutputsHeading;
        heading_indentation_ = indentation(line);
        return open_;
    }

private:
    // A part of the run, or the one-line summary of its resources
    // ("Resources: +3 ~1").
    static bool opens_part_of_run(std::string_view line) {
        return goes_on_with_pulumi_run(line) || opens_pulumi_run(line) ||
               trim_unicode_space(line).starts_with(kResourcesHeading);
    }

    bool open_ = false;
    // No blank line stood since the section's heading.
    bool unbroken_ = false;
    bool outputs_ = false;
    std::size_t heading_indentation_ = 0;
};

// The run's summary: the lines deeper than its "Resources:" heading.
class SummarySection {
public:
    bool holds(std::string_view line) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.empty()) return false;
        if (trimmed == kResourcesHeading) {
            open_ = true;
            heading_indentation_ = indentation(line);
            return false;
        }
        open_ = open_ && indentation(line) > heading_indentation_;
        return open_;
    }

private:
    bool open_ = false;
    std::size_t heading_indentation_ = 0;
};

// What the compaction makes of one line.
enum class Role {
    blank,      // goes, as blank lines do
    operation,  // a resource's latest row: counted by kind and listed after the kept lines
    kept,       // written as `kept` holds it
    left_out,   // counted where it stood
};

struct PulumiLine {
    std::string_view line;
    Role role;
    std::string kept;
};

// Every line's role and the operations, in one pass; whether a line past
// the first was kept for what it says.
struct PulumiReading {
    std::vector<PulumiLine> lines;
    ResourceOperations operations;
    // A diff display's changed step and where it stands, until its URN line
    // names its resource; the steps no URN names, counted by kind.
    std::optional<std::pair<DiffStep, std::size_t>> open_step;
    OperationCounts unnamed_steps;
    DiffLayout diff_layout;
    // The operations the run's own summary counts, where it counts any: the
    // totals pulumi states.
    std::optional<OperationCounts> stated;
    // How many summaries the output holds, and whether rows were read after
    // the last: the totals one summary states after all the rows are the
    // run's, else only the rows tell the whole output's.
    std::size_t summaries = 0;
    bool rows_since_summary = false;
    bool keeps_more_than_first = false;
    // Where each run's heading stands, and the lines each run prints over
    // its resources' rows (its link, its table's header), in order.
    std::vector<std::size_t> run_headings;
    std::vector<std::size_t> frame_lines;
};

// A resource's row read as its operation; its earlier row of the run, if it
// printed one, is left out.
void read_operation(const OperationRow& row, std::size_t at, PulumiReading& reading, const PluginContext& context) {
    reading.rows_since_summary = true;
    const auto earlier = reading.operations.read(row, at, context);
    if (earlier && reading.lines[*earlier].role == Role::operation) reading.lines[*earlier].role = Role::left_out;
}

// What the compaction lists of an operation: its symbol, its resource and
// its latest status.
std::string operation_line(const ResourceOperation& operation) {
    std::string line = std::string(operation.symbol) + " " + operation.resource;
    if (!operation.status.empty()) {
        line.push_back(' ');
        line += collapse_space_runs(operation.status);
    }
    return line;
}

// A diff display's step is its resource's operation once its URN, among the
// bracketed lines under it ("[id=…]", "[urn=…]"), names the resource: the
// operation's line is written where the step's heading stands, over the
// properties it heads. Any other line closes the step unnamed: its heading
// stays as written, and its operation is counted by its sign.
void close_step(std::string_view trimmed, PulumiReading& reading, const PluginContext& context) {
    if (!reading.open_step) return;
    const auto name = read_urn_name(trimmed);
    if (!name && trimmed.starts_with('[') && trimmed.ends_with(']')) return;
    const auto step = std::exchange(reading.open_step, std::nullopt);
    const auto& [read, at] = *step;
    if (!name) {
        reading.unnamed_steps.count(operation_symbol(read.sign));
        return;
    }
    read_operation({read.sign, read.type, *name, read.operation}, at, reading, context);
    reading.lines[at].kept = operation_line(reading.operations.last_read());
}

// The role of a line that is not the first one nor in a whole section. A
// resource's earlier row of the run is left out: its latest stands for it.
Role role_of(std::string_view line, PulumiReading& reading, std::string& kept, const PluginContext& context) {
    const std::string_view trimmed = trim_unicode_space(line);
    close_step(trimmed, reading, context);
    if (const auto row = read_operation_row(trimmed)) {
        read_operation(*row, reading.lines.size(), reading, context);
        return Role::operation;
    }
    // A diff display's step: a changed one's heading is written, an
    // unchanged one's only over a line kept under it.
    if (const auto step = read_diff_step(trimmed)) {
        const bool changes = !step->sign.empty();
        reading.diff_layout.open_step(line, reading.lines.size(), changes);
        if (!changes) return Role::left_out;
        reading.open_step.emplace(*step, reading.lines.size());
        kept = trim_end_unicode_space(line);
        return Role::kept;
    }
    // The run's heading, after the command line that ran it.
    if (opens_pulumi_run(trimmed)) {
        reading.run_headings.push_back(reading.lines.size());
        kept = std::string(trimmed);
        return Role::kept;
    }
    if (frames_pulumi_resources(line)) reading.frame_lines.push_back(reading.lines.size());
    if (trimmed.size() >= 10 && trimmed.starts_with(kResourcesHeading)) {
        kept = collapse_space_runs(trimmed);
        return Role::kept;
    }
    // The run's time, after its summary.
    if (is_failure_line(trimmed) || trimmed.starts_with("Duration:")) {
        kept = std::string(trimmed);
        return Role::kept;
    }
    return Role::left_out;
}

// A count line of the run's summary added to the totals pulumi states.
void read_stated_count(std::string_view trimmed, PulumiReading& reading) {
    const auto found = summary_count_regex().find(trimmed);
    if (!found) return;
    const std::string_view sign = *found->groups[1];
    const std::string_view digits = *found->groups[2];
    std::size_t operations = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), operations).ec != std::errc()) return;
    if (!reading.stated) reading.stated.emplace();
    reading.stated->count(sign == "+-" ? "R" : sign == "+" ? "A" : sign == "~" ? "M" : "D", operations);
}

PulumiReading read_pulumi_output(std::string_view text, const PluginContext& context) {
    PulumiReading reading;
    WholeSection whole;
    SummarySection summary;
    bool first_seen = false;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.starts_with(kResourcesHeading)) {
            reading.operations.close_run();
            reading.rows_since_summary = false;
            ++reading.summaries;
        }
        PulumiLine read{line, Role::blank, {}};
        if (summary.holds(line)) read_stated_count(trimmed, reading);
        const bool property = reading.diff_layout.holds(line);
        if (const auto heading = reading.diff_layout.take_heading_to_write();
            heading && reading.lines[*heading].role != Role::kept) {
            PulumiLine& written = reading.lines[*heading];
            written.role = Role::kept;
            written.kept = trim_end_unicode_space(written.line);
        }
        if ((whole.holds(line) || property) && !trimmed.empty()) {
            read.role = Role::kept;
            read.kept = trim_end_unicode_space(line);
        } else if (!trimmed.empty()) {
            read.role = role_of(line, reading, read.kept, context);
        }
        // The first line heads the output as it stands, an operation too.
        if (!first_seen && !trimmed.empty()) {
            read.role = Role::kept;
            read.kept = trimmed;
            first_seen = true;
        } else if (read.role == Role::kept || read.role == Role::operation) {
            reading.keeps_more_than_first = true;
        }
        reading.lines.push_back(std::move(read));
    }
    close_step({}, reading, context);
    return reading;
}

// A row kept as written stands under the lines its run prints over the
// rows (its link, its table's header), which are kept over it too.
void keep_frame_over(std::size_t row, PulumiReading& reading) {
    const auto heading = std::upper_bound(reading.run_headings.begin(), reading.run_headings.end(), row);
    const std::size_t run_start = heading == reading.run_headings.begin() ? 0 : *std::prev(heading);
    const auto first = std::lower_bound(reading.frame_lines.begin(), reading.frame_lines.end(), run_start);
    const auto last = std::lower_bound(first, reading.frame_lines.end(), row);
    for (auto at = first; at != last; ++at) {
        PulumiLine& frame = reading.lines[*at];
        if (frame.role != Role::left_out) continue;
        frame.role = Role::kept;
        frame.kept = trim_end_unicode_space(frame.line);
    }
}

// Each operation the run did counted by kind; each listed with its latest
// status, unless its latest row is kept already or is failing: a failing
// row stays as written, where it stood, under its run's frame.
std::vector<std::string> settle_operations(PulumiReading& reading, OperationCounts& counts) {
    std::vector<std::string> listed;
    for (ResourceOperation& operation : reading.operations.operations()) {
        PulumiLine& row = reading.lines[operation.row];
        if (operation.done()) counts.count(operation.symbol);
        if (operation.failing()) {
            row.role = Role::kept;
            row.kept = trim_end_unicode_space(row.line);
            keep_frame_over(operation.row, reading);
        }
        if (row.role == Role::operation) listed.push_back(operation_line(operation));
    }
    return listed;
}

// The one line said about a run without operations (an unchanged summary,
// the stack outputs, a plugin installation or the version) and the lines it
// stands for.
struct QuietRunLine {
    std::string line;
    std::unordered_set<const char*> stands_for;
};

std::optional<QuietRunLine> made_of(std::optional<std::string> line, std::optional<std::string_view> found) {
    if (!line) return std::nullopt;
    return QuietRunLine{std::move(*line), {found->data()}};
}

std::optional<QuietRunLine> quiet_run_line(std::string_view text) {
    if (contains_ignoring_ascii_case(text, "unchanged")) {
        const auto found = first_line_containing(text, "unchanged");
        return made_of(collapsed_line(found), found);
    }
    if (contains_ignoring_ascii_case(text, "current stack outputs")) {
        QuietRunLine outputs;
        std::size_t count = 0;
        for (const std::string_view line : split_lines_crlf_or_lf(text)) {
            const bool output = trim_start_unicode_space(line).find(" : ") != std::string_view::npos;
            if (output) ++count;
            if (output || contains_ignoring_ascii_case(line, "current stack outputs")) {
                outputs.stands_for.insert(line.data());
            }
        }
        outputs.line = "OUTPUTS: " + std::to_string(count);
        return outputs;
    }
    if (contains_ignoring_ascii_case(text, "successfully installed plugin")) {
        const auto found = first_line_containing(text, "Successfully installed");
        return made_of(collapsed_line(found), found);
    }
    const auto found = first_line_starting_with(text, "v");
    return made_of(as_line(found), found);
}

// One run of pulumi compacted.
std::string compact_run(std::string_view text, const PluginContext& context) {
    PulumiReading reading = read_pulumi_output(text, context);
    OperationCounts counts = reading.unnamed_steps;
    std::vector<std::string> operations = settle_operations(reading, counts);
    if (reading.stated && reading.summaries == 1 && !reading.rows_since_summary) counts = *reading.stated;
    std::optional<QuietRunLine> quiet;
    if (!reading.keeps_more_than_first) quiet = quiet_run_line(text);
    // A line that stands for lines spread over the output stands where the
    // first of them stood; every line left out is counted where it stood.
    CountedLines out;
    bool quiet_written = false;
    for (PulumiLine& line : reading.lines) {
        if (line.role == Role::kept) {
            out.keep(std::move(line.kept));
        } else if (line.role != Role::left_out) {
            continue;
        } else if (quiet && quiet->stands_for.contains(line.line.data())) {
            if (!std::exchange(quiet_written, true)) out.keep(std::move(quiet->line));
        } else {
            out.leave_out("other");
        }
    }
    // Nothing said past the first line: the input itself.
    if (!reading.keeps_more_than_first && !quiet_written) return std::string(text);
    std::vector<std::string> lines = std::move(out).take();
    if (counts.any()) lines.push_back(counts.line());
    append_lines(lines, std::move(operations));
    return join_lines_or_original(std::move(lines), text);
}

// Where pulumi's output ends: at the first line past its summary (the
// "Resources:" section and the lines deeper than its heading) that is
// neither its time nor the heading of a next run. What follows is another
// tool's.
std::size_t end_of_run(std::string_view text) {
    bool past_summary_heading = false;
    std::size_t summary_indentation = 0;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        const std::string_view trimmed = trim_unicode_space(cut->line);
        if (trimmed.empty() || ends_pulumi_run(trimmed)) continue;
        if (trimmed.starts_with(kResourcesHeading)) {
            past_summary_heading = true;
            summary_indentation = indentation(cut->line);
        } else if (past_summary_heading && indentation(cut->line) <= summary_indentation) {
            if (!opens_pulumi_run(trimmed)) return static_cast<std::size_t>(cut->line.data() - text.data());
            past_summary_heading = false;
        }
    }
    return text.size();
}

// A plan printed as JSON (`pulumi preview --json`) after its command line:
// a document, which comes back as written.
bool prints_a_document(std::string_view output) {
    const std::optional<LineCut> first = next_line_crlf_or_lf(output, 0);
    return first && is_command_line(first->line) && is_json_document(output.substr(first->next));
}

bool holds_pulumi_keyword(std::string_view output) {
    return std::any_of(PulumiTool::KEYWORDS.begin(), PulumiTool::KEYWORDS.end(),
                       [&](std::string_view word) { return holds_tool_keyword({}, output, word); });
}

// Whether a line, the first after a run's heading, goes on with the run:
// a part pulumi prints (its link, its table, a resource's row, a section),
// a diff display's step, or the heading of a run that follows.
bool goes_on_after_heading(std::string_view line) {
    return goes_on_with_pulumi_run(line) || opens_pulumi_run(line) ||
           read_diff_step(trim_unicode_space(line)).has_value();
}

// Whether a line is a part of pulumi's run that an excerpt with no heading
// may begin past: a part pulumi prints (its link, its table, a resource's
// row, a section), or a bracketed line naming a diff display's step, deeper
// than the step's heading right above it (`step_indentation`). A step's
// heading alone is one line shaped like pulumi's, no run.
bool is_part_of_run(std::string_view line, std::optional<std::size_t> step_indentation) {
    const std::string_view trimmed = trim_unicode_space(line);
    if (step_indentation && indentation(line) > *step_indentation && trimmed.starts_with('[') && trimmed.ends_with(']'))
        return true;
    return goes_on_with_pulumi_run(line) && !read_diff_step(trimmed);
}

// Whether a command line runs pulumi ("$ pulumi stack output").
bool runs_pulumi(std::string_view command_line) {
    const std::string_view command = command_line_command(command_line).value_or("");
    return command == "pulumi" || command.starts_with("pulumi ");
}

// Where pulumi's run begins in one command's output: at the first heading
// ("Updating (dev)") that the run goes on after (or that ends the output);
// the heading takes no line above it, which is another tool's. A command
// line alone above the heading ran the run, and heads it. None where the
// output holds headings but no run goes on after one, or holds no heading
// and no part of a run nor a command line running pulumi above it: one line
// shaped like pulumi's does not make the lines around it pulumi's.
std::optional<std::size_t> start_of_run(std::string_view output) {
    std::optional<std::size_t> command_line_end;
    std::optional<std::size_t> heading;
    bool holds_heading = false;
    bool holds_part_of_run = false;
    std::optional<std::size_t> step_indentation;
    for (auto cut = next_line_crlf_or_lf(output, 0); cut; cut = next_line_crlf_or_lf(output, cut->next)) {
        const auto at = static_cast<std::size_t>(cut->line.data() - output.data());
        if (trim_unicode_space(cut->line).empty()) continue;
        if (heading && goes_on_after_heading(cut->line)) return command_line_end == heading ? 0 : *heading;
        heading.reset();
        if (opens_pulumi_run(cut->line)) {
            heading = at;
            holds_heading = true;
        }
        if (at == 0 && is_command_line(cut->line)) {
            command_line_end = cut->next;
            holds_part_of_run = runs_pulumi(cut->line);
        }
        if (holds_part_of_run) continue;
        holds_part_of_run = is_part_of_run(cut->line, step_indentation);
        step_indentation.reset();
        if (read_diff_step(trim_unicode_space(cut->line))) step_indentation = indentation(cut->line);
    }
    if (heading) return command_line_end == heading ? 0 : *heading;
    if (holds_heading || !holds_part_of_run) return std::nullopt;
    return 0;
}

// One command's output: pulumi's run compacted from its heading to its end,
// and what stands above and after it as written; a document as written, and
// so a command's output among others that holds none of pulumi's words
// (another tool's), and one where no run goes on after a heading.
std::string compact_command_output(std::string_view output, bool among_others, const PluginContext& context) {
    if ((among_others && !holds_pulumi_keyword(output)) || prints_a_document(output)) return std::string(output);
    const std::optional<std::size_t> start = start_of_run(output);
    if (!start) return std::string(output);
    const std::string_view run = output.substr(*start);
    const std::size_t end = end_of_run(run);
    // The lines above end with their line feed: the run stands on the next.
    return std::string(output.substr(0, *start)) +
           followed_as_written(compact_run(run.substr(0, end), context), run.substr(end));
}

}  // namespace

bool is_pulumi_resource_row(std::string_view trimmed) { return read_operation_row(trimmed).has_value(); }

// Each command's output read on its own: a command line ends the one before
// it, and a line of another command's is never counted among pulumi's.
std::string compact_pulumi(std::string_view text, const PluginContext& context) {
    const bool several = start_of_next_command(text) < text.size();
    return compact_each_command_output(
        text, [&](std::string_view output) { return compact_command_output(output, several, context); });
}

}  // namespace zantibrel
