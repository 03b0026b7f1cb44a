// The Pulumi compaction: operations counted by kind, each resource as a path placeholder, diagnostics kept.
#include "plugins/pulumi_plugin/pulumi_plugin.hpp"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/utils/regex.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/counted_lines.hpp"

namespace zantibrel {

namespace {

const Regex& operation_regex() {
    static const Regex regex(unicode_pattern("^\\s*([+\\-~])\\s+([\\w./-]+:[\\w:./-]+)\\s+([\\w./-]+)"));
    return regex;
}

// A resource's header in the diagnostics: its type, its name in brackets, a colon.
const Regex& resource_header_regex() {
    static const Regex regex(unicode_pattern("^[\\w./-]+:[\\w:./-]+ \\(.*\\):$"));
    return regex;
}

bool is_resource_header(std::string_view trimmed) {
    return trimmed.ends_with("):") && resource_header_regex().is_match(trimmed);
}

constexpr std::string_view kDiagnosticsHeading = "Diagnostics:";

// Operations by kind: "+" adds, "~" modifies, "-" deletes.
struct OperationCounts {
    std::size_t added = 0;
    std::size_t modified = 0;
    std::size_t deleted = 0;

    // The symbol of the sign, counted.
    std::string_view count(char sign) {
        if (sign == '+') {
            ++added;
            return "A";
        }
        if (sign == '~') {
            ++modified;
            return "M";
        }
        ++deleted;
        return "D";
    }
    bool any() const { return added + modified + deleted > 0; }
    std::string line() const {
        return "OPS: +" + std::to_string(added) + " ~" + std::to_string(modified) + " -" + std::to_string(deleted);
    }
};

std::size_t indentation(std::string_view line) { return line.size() - trim_start_unicode_space(line).size(); }

// The section pulumi heads "Diagnostics:": under it, a header per resource
// ("  aws:ec2:Instance (web):") and, deeper, every line that resource
// reported (its errors, the causes of a multi-error and their
// continuations). It runs up to the next line no deeper than its heading;
// a resource's header opens one too, where a slice begins past the heading.
class DiagnosticsSection {
public:
    // Whether the line is a heading or stands under one.
    bool holds(std::string_view line) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.empty()) return open_;
        if (open_ && indentation(line) > heading_indentation_) return true;
        open_ = trimmed == kDiagnosticsHeading || is_resource_header(trimmed);
        heading_indentation_ = indentation(line);
        return open_;
    }

private:
    bool open_ = false;
    std::size_t heading_indentation_ = 0;
};

// What the compaction makes of one line.
enum class Role {
    blank,      // goes, as blank lines do
    operation,  // counted by kind and listed after the kept lines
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
    OutputLines operations;
    OperationCounts counts;
    bool keeps_more_than_first = false;
};

// The role of a line that is not the first one nor in the diagnostics.
Role role_of(std::string_view trimmed, PulumiReading& reading, std::string& kept, const PluginContext& context) {
    if (const auto operation = operation_regex().find(trimmed)) {
        const std::string_view symbol = reading.counts.count(operation->groups[1]->front());
        const std::string resource = std::string(*operation->groups[2]) + " " + std::string(*operation->groups[3]);
        reading.operations.push_back(std::string(symbol) + " " + context.tokenize_path(resource));
        return Role::operation;
    }
    if (trimmed.size() >= 10 && trimmed.starts_with("Resources:")) {
        kept = collapse_space_runs(trimmed);
        return Role::kept;
    }
    if (is_failure_line(trimmed)) {
        kept = std::string(trimmed);
        return Role::kept;
    }
    return Role::left_out;
}

PulumiReading read_pulumi_output(std::string_view text, const PluginContext& context) {
    PulumiReading reading;
    DiagnosticsSection diagnostics;
    bool first_seen = false;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const std::string_view trimmed = trim_unicode_space(line);
        PulumiLine read{line, Role::blank, {}};
        if (diagnostics.holds(line) && !trimmed.empty()) {
            read.role = Role::kept;
            read.kept = trim_end_unicode_space(line);
        } else if (!trimmed.empty()) {
            read.role = role_of(trimmed, reading, read.kept, context);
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
    return reading;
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

}  // namespace

std::string compact_pulumi(std::string_view text, const PluginContext& context) {
    PulumiReading reading = read_pulumi_output(text, context);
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
    if (reading.counts.any()) lines.push_back(reading.counts.line());
    append_lines(lines, std::move(reading.operations));
    return join_lines_or_original(std::move(lines), text);
}

}  // namespace zantibrel
