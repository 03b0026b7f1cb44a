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
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/command_word.hpp"
#include "plugins/plugin_support/counted_lines.hpp"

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
    blank,     // goes, as blank lines do
    command,   // the first line, which heads the output, or a helm command line: kept
    status,    // a status field or a failure: a part of the status line
    resource,  // a name in the resource line
    document,  // a line of a rendered document or of the values: content, kept as written
    left_out,  // counted where it stood, as a line of its section
};

struct HelmLine {
    std::string_view line;
    Role role;
    // The kind of lines a note counts it among, where it is left out.
    std::string_view left_out_kind;
};

// Which section of the output a line stands in: a heading at the line's
// start opens the next.
enum class Section { status, documents, notes, resources };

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

Section section_opened_by(std::string_view line, Section section) {
    const std::string_view heading = trim_end_unicode_space(line);
    if (heading == kNotesHeading) return Section::notes;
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

// Every line's role, the status parts and the resources, in one pass.
struct HelmReading {
    std::vector<HelmLine> lines;
    std::vector<std::string> status_parts;
    std::set<std::string, std::less<>> resources;
    bool holds_documents = false;
};

HelmReading read_helm_output(std::string_view text) {
    HelmReading reading;
    Section section = Section::status;
    bool first_seen = false;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        section = section_opened_by(line, section);
        const std::string_view t = trim_unicode_space(line);
        Role role = Role::left_out;
        if (section == Section::documents) {
            role = Role::document;
            reading.holds_documents = true;
        } else if (t.empty()) {
            role = Role::blank;
        } else if (t.size() >= 5 && starts_with_any(t, kStatusPrefixes)) {
            role = Role::status;
            reading.status_parts.push_back(collapse_space_runs(t));
        } else if (starts_with_any(t, kResourcePrefixes)) {
            role = Role::resource;
            reading.resources.emplace(text_before_space(t));
        } else if (is_failure_line(t)) {
            role = Role::status;
            reading.status_parts.emplace_back(t);
        } else if (!first_seen || command_name(t) == "helm") {
            role = Role::command;
        }
        first_seen = first_seen || role != Role::blank;
        reading.lines.push_back({line, role, left_out_kind(section)});
    }
    return reading;
}

}  // namespace

std::string compact_helm(std::string_view text) {
    HelmReading reading = read_helm_output(text);
    // The one-line forms speak of output without a status block, resources
    // or rendered documents (whose lines they would read as their own).
    const bool only_lines = reading.status_parts.empty() && reading.resources.empty() && !reading.holds_documents;
    std::optional<StatuslessLine> statusless;
    if (only_lines) statusless = statusless_line(text);
    if (only_lines && !statusless) return std::string(text);
    // A line that stands for lines spread over the output stands where the
    // first of them stood (a count of none, at the end); every line left out
    // is counted where it stood.
    CountedLines out;
    bool status_written = false;
    bool resources_written = false;
    bool statusless_written = false;
    for (const HelmLine& line : reading.lines) {
        if (statusless && line.role != Role::blank && statusless->stands_for(line.line)) {
            if (!std::exchange(statusless_written, true)) out.keep(std::move(statusless->line));
            continue;
        }
        switch (line.role) {
            case Role::blank:
                break;
            case Role::command:
                out.keep(std::string(trim_unicode_space(line.line)));
                break;
            case Role::status:
                if (!std::exchange(status_written, true)) out.keep(join_with(reading.status_parts, " | "));
                break;
            case Role::resource:
                if (!std::exchange(resources_written, true)) out.keep("RES: " + join_with(reading.resources, ","));
                break;
            case Role::document:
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
