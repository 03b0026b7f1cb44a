// helm's compactor: a release command's status, failures and resources, its rendered documents as written.

#include "plugins/helm_plugin/helm_plugin.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/yaml/yaml_lines.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/infra_tools_common/resource_state_table.hpp"
#include "base/utils/command_prompt.hpp"
#include "plugins/plugin_support/command_word.hpp"
#include "plugins/plugin_support/counted_lines.hpp"
#include "plugins/plugin_support/tool_opening_line.hpp"

namespace zantibrel {

namespace {

constexpr std::array<std::string_view, 9> kStatusPrefixes = {
    "NAME:",       "LAST DEPLOYED:", "NAMESPACE:",      "STATUS:", "REVISION:",
    "TEST SUITE:", "Last Started:",  "Last Completed:", "Phase:",
};
constexpr std::array<std::string_view, 4> kResourcePrefixes = {"deployment/", "service/", "configmap/", "secret/"};
// The headings of what a dry run (and --debug) prints as its result: the
// chart's values and its rendered hooks and manifests, each a YAML stream
// that runs on up to the notes.
constexpr std::array<std::string_view, 4> kDocumentHeadings = {
    "HOOKS:", "MANIFEST:", "USER-SUPPLIED VALUES:", "COMPUTED VALUES:"};
constexpr std::string_view kNotesHeading = "NOTES:";
constexpr std::string_view kResourcesHeading = "RESOURCES:";

// What the compaction makes of one line of the output.
enum class Role {
    blank,       // goes, as blank lines do
    command,     // the first line, which heads the output, or a command line: kept
    status,      // a status field or a failure: a part of its command's status line
    resource,    // a name in its command's resource line
    as_written,  // content (a rendered document, the values), another tool's output, a row in a failing state
    left_out,    // counted where it stood, as a line of its section
};

struct HelmLine {
    std::string_view line;
    Role role;
    // The kind of lines a note counts it among, where it is left out.
    std::string_view left_out_kind;
    // The helm command whose output holds the line.
    std::size_t block = 0;
};

// Which section of the output a line stands in: a heading at the line's
// start opens the next; a command line opens a helm command's output, or
// another tool's, which is none of helm's sections.
enum class Section { status, documents, notes, resources, other_tool };

// The one line said about output without a status block (a rollback, a
// repository update, a dependency download, an uninstall or the version),
// and the lines it stands for: those holding the phrase it counts, or the
// one line it is made of.
struct StatuslessLine {
    std::string line;
    std::string_view counted_phrase;
    bool any_case = false;
    const char* made_of = nullptr;

    bool stands_for(std::string_view input_line) const {
        if (made_of != nullptr) return input_line.data() == made_of;
        return any_case ? contains_ignoring_ascii_case(input_line, counted_phrase)
                        : input_line.find(counted_phrase) != std::string_view::npos;
    }
};

std::optional<StatuslessLine> made_of_line(std::optional<std::string_view> found) {
    if (!found) return std::nullopt;
    return StatuslessLine{collapse_space_runs(*found), {}, false, found->data()};
}

std::optional<StatuslessLine> statusless_line(std::string_view text) {
    if (contains_ignoring_ascii_case(text, "rollback was a success")) {
        return StatuslessLine{"ROLLBACK: success", "rollback was a success", true};
    }
    if (contains_ignoring_ascii_case(text, "update complete")) {
        constexpr std::string_view kUpdated = "Successfully got an update";
        return StatuslessLine{"REPO_UPDATE: repos=" + std::to_string(count_occurrences(text, kUpdated)), kUpdated};
    }
    if (contains_ignoring_ascii_case(text, "saving ") && contains_ignoring_ascii_case(text, "charts")) {
        constexpr std::string_view kDownloading = "Downloading ";
        return StatuslessLine{"DEPS: downloads=" + std::to_string(count_occurrences(text, kDownloading)), kDownloading};
    }
    if (contains_ignoring_ascii_case(text, "uninstalled")) {
        return made_of_line(first_line_containing(text, "uninstalled"));
    }
    return made_of_line(first_line_containing(text, "Version:"));
}

// Whether a line of the documents shows that they go on: a document's mark,
// or a heading helm prints once, its notes' last of all.
bool documents_go_on_with(std::string_view line) {
    const std::string_view heading = trim_end_unicode_space(line);
    return is_yaml_document_mark_line(line) || heading == kNotesHeading ||
           std::ranges::find(kDocumentHeadings, heading) != kDocumentHeadings.end();
}

bool opens_with_blank(std::string_view line) { return line.starts_with(' ') || line.starts_with('\t'); }

// Whether a line ends helm's output: the next command line, or another
// tool's first line.
bool ends_helm_output(std::string_view line) { return command_line_command(line) || opens_a_tools_output(line); }

// For each line, whether it is a "NOTES:" key of a rendered document rather
// than helm's heading. helm prints its notes last, trimmed: a "NOTES:" line
// the documents go on after (up to the end of helm's output), or one an
// indented line follows, is a document's key.
std::vector<bool> notes_keys_of_documents(const std::vector<std::string_view>& lines) {
    std::vector<bool> keys(lines.size(), false);
    bool documents_go_on = false;
    for (std::size_t i = lines.size(); i-- > 0;) {
        const bool indented_after = i + 1 < lines.size() && opens_with_blank(lines[i + 1]);
        keys[i] = trim_end_unicode_space(lines[i]) == kNotesHeading && (documents_go_on || indented_after);
        documents_go_on = !ends_helm_output(lines[i]) && (documents_go_on || documents_go_on_with(lines[i]));
    }
    return keys;
}

Section section_opened_by(std::string_view line, Section section, bool notes_key_of_documents) {
    if (section == Section::other_tool) return section;
    const std::string_view heading = trim_end_unicode_space(line);
    if (heading == kNotesHeading && !(section == Section::documents && notes_key_of_documents)) return Section::notes;
    if (section == Section::documents) return section;
    if (std::ranges::find(kDocumentHeadings, heading) != kDocumentHeadings.end()) return Section::documents;
    if (heading == kResourcesHeading) return Section::resources;
    return section;
}

std::string_view left_out_kind(Section section) {
    switch (section) {
        case Section::notes:
            return "notes";
        case Section::resources:
            return "resource table";
        default:
            return "other";
    }
}

// One helm command's status line and resources, each written where the
// first of its lines stood.
struct HelmBlock {
    std::vector<std::string> status_parts;
    std::set<std::string, std::less<>> resources;
};

// Every line's role, each command's status parts and resources, in one pass.
struct HelmReading {
    std::vector<HelmLine> lines;
    std::vector<HelmBlock> blocks{1};
    bool holds_documents = false;
};

// The role of a line of helm's own output (no document, no command line),
// its status part or resource noted in `block`. A row of a resource table
// in a state that is not a healthy one stays as written, where it stood.
Role helm_line_role(std::string_view line, bool unhealthy_row, HelmBlock& block) {
    const std::string_view t = trim_unicode_space(line);
    if (t.empty()) return Role::blank;
    if (t.size() >= 5 && starts_with_any(t, kStatusPrefixes)) {
        block.status_parts.push_back(collapse_space_runs(t));
        return Role::status;
    }
    if (starts_with_any(t, kResourcePrefixes)) {
        block.resources.emplace(text_before_space(t));
        return Role::resource;
    }
    if (is_failure_line(t)) {
        block.status_parts.emplace_back(t);
        return Role::status;
    }
    if (command_name(t) == "helm") return Role::command;
    return unhealthy_row ? Role::as_written : Role::left_out;
}

// Reads the lines of one output in order: the section each stands in and
// the resource table it belongs to.
class HelmReader {
public:
    explicit HelmReader(std::string_view text)
        : lines_(split_lines_crlf_or_lf(text)), notes_keys_(notes_keys_of_documents(lines_)) {}

    HelmReading read() && {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Role role = role_of(i);
            first_seen_ = first_seen_ || role != Role::blank;
            reading_.lines.push_back({lines_[i], role, left_out_kind(section_), reading_.blocks.size() - 1});
        }
        return std::move(reading_);
    }

private:
    Role role_of(std::size_t i) {
        const std::string_view line = lines_[i];
        // A command line ends the section it stands in: a helm command's
        // output reads as helm's, any other command's as that tool's own.
        // The first line heads the output whatever it is.
        if (const std::optional<std::string_view> command = command_line_command(line); command && first_seen_) {
            enter(command_name(*command) == "helm" ? Section::status : Section::other_tool);
            if (section_ == Section::status) reading_.blocks.emplace_back();
            return Role::command;
        }
        // Another tool's first line ends helm's output as a command line
        // does: its notes, printed last, run on up to the next tool's. A
        // rendered document is content, which no such line ends.
        if (first_seen_ && section_ != Section::documents && opens_a_tools_output(line)) enter(Section::other_tool);
        enter(section_opened_by(line, section_, notes_keys_[i]));
        if (section_ == Section::other_tool) return Role::as_written;
        if (section_ == Section::documents) {
            reading_.holds_documents = true;
            return Role::as_written;
        }
        const bool header = follow_tables(line);
        const Role role = helm_line_role(line, !header && table_.row_unhealthy(line), reading_.blocks.back());
        if (!first_seen_ && role != Role::blank && role != Role::status && role != Role::resource) return Role::command;
        return role;
    }

    void enter(Section section) {
        if (section != section_) table_.reset();
        section_ = section;
    }

    // A table ends at a blank line or at the heading of helm's next kind of
    // resource; a header opens the next. Returns whether the line is one.
    bool follow_tables(std::string_view line) {
        if (trim_unicode_space(line).empty() || line.starts_with("==>")) {
            table_.reset();
            return false;
        }
        return table_.read_header(line);
    }

    std::vector<std::string_view> lines_;
    std::vector<bool> notes_keys_;
    HelmReading reading_;
    Section section_ = Section::status;
    ResourceStateTable table_;
    bool first_seen_ = false;
};

}  // namespace

std::string compact_helm(std::string_view text) {
    HelmReading reading = HelmReader(text).read();
    // The one-line forms speak of output without a status block, resources
    // or rendered documents (whose lines they would read as their own).
    const bool only_lines = !reading.holds_documents && std::ranges::all_of(reading.blocks, [](const HelmBlock& block) {
        return block.status_parts.empty() && block.resources.empty();
    });
    std::optional<StatuslessLine> statusless;
    if (only_lines) statusless = statusless_line(text);
    if (only_lines && !statusless) return std::string(text);
    // A line that stands for lines spread over the output stands where the
    // first of them stood (a count of none, at the end); every line left out
    // is counted where it stood.
    CountedLines out;
    // The block whose status line, and whose resource line, were written last.
    std::optional<std::size_t> status_written;
    std::optional<std::size_t> resources_written;
    bool statusless_written = false;
    for (const HelmLine& line : reading.lines) {
        if (statusless && line.role != Role::blank && statusless->stands_for(line.line)) {
            if (!std::exchange(statusless_written, true)) out.keep(std::move(statusless->line));
            continue;
        }
        const HelmBlock& block = reading.blocks[line.block];
        switch (line.role) {
            case Role::blank:
                break;
            case Role::command:
                out.keep(std::string(trim_unicode_space(line.line)));
                break;
            case Role::status:
                if (std::exchange(status_written, line.block) != line.block) {
                    out.keep(join_with(block.status_parts, " | "));
                }
                break;
            case Role::resource:
                if (std::exchange(resources_written, line.block) != line.block) {
                    out.keep("RES: " + join_with(block.resources, ","));
                }
                break;
            case Role::as_written:
                out.keep(std::string(line.line));
                break;
            case Role::left_out:
                out.leave_out(line.left_out_kind);
                break;
        }
    }
    if (statusless && !statusless_written) out.keep(std::move(statusless->line));
    std::vector<std::string> lines = std::move(out).take();
    if (lines.size() < 2) return std::string(text);
    return join_lines(lines);
}

}  // namespace zantibrel
