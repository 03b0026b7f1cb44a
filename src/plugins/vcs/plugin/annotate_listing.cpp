// Blame and annotate listings: told by their echoed command or by a run of the tool's annotate lines.
#include "plugins/vcs/plugin/annotate_listing.hpp"

#include <algorithm>
#include <array>

#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "plugins/vcs/shared/block_support/hunk_lines.hpp"

namespace zantibrel {

namespace {

// Two annotated lines in a row make a listing: one such line may be chance.
constexpr int kLeastAnnotatedRun = 2;

struct AnnotateColumns {
    VcsKind tool;
    Regex columns;
};

// The columns each tool writes before an annotated line's source text, up
// to the blank before it (absent where the source line is empty); none for
// a tool without such a listing.
const Regex* annotate_columns_of(VcsKind tool) {
    static const std::array<AnnotateColumns, 7> kColumns{{
        // "1a2b3c4d (Dev Example 2024-01-05 14:03:09 +0100 12) ": "^" before
        // a boundary commit, a file name before the parenthesis where git
        // writes one, and only the line number with -s. The number stands
        // after a blank or the parenthesis, so a subject ending in "(#42)"
        // is no blame.
        {VcsKind::Git, Regex(R"(^\^?[0-9a-f]{7,40} +(?:\S+ +)?(?:\([^()]*[ (])?\d+\)(?: |$))")},
        // The revision right-aligned in six columns ("-" when uncommitted),
        // then the author.
        {VcsKind::Svn, Regex(R"(^(?: {5}[0-9-]| {4}\d{2}| {3}\d{3}| {2}\d{4}| \d{5}|\d{6,}) +\S+(?: |$))")},
        // "alice 3: ": the chosen columns (user, revision, changeset, date),
        // ending in a revision, a changeset or a zone, and ":line" with -l.
        {VcsKind::Hg, Regex(R"(^ *(?:\S+ +)*?(?:\d+|[0-9a-f]{12}|[+-]\d{4})(?::\d+)?:(?: |$))")},
        // "1.3          (bob      14-Dec-26): ".
        {VcsKind::Cvs, Regex(R"(^\d+(?:\.\d+)+ +\([^)]*\):(?: |$))")},
        // "3   bob@ex | ", or only the bar where a line repeats the one above.
        {VcsKind::Bzr, Regex(R"(^(?:\d+(?:\.\d+)* +\S[^|]*| +)\|(?: |$))")},
        // "6:   author@example.com   #3 | ".
        {VcsKind::Darcs, Regex(R"(^\d+: [^|]*\|(?: |$))")},
        // "2bd9759f4c 2024-01-05     3: ", with the user before the line
        // number where fossil blame writes it.
        {VcsKind::Fossil, Regex(R"(^[0-9a-f]{8,40} \d{4}-\d\d-\d\d +(?:\S+ +)?\d+:(?: |$))")},
    }};
    const auto found = std::find_if(kColumns.begin(), kColumns.end(),
                                    [&](const AnnotateColumns& entry) { return entry.tool == tool; });
    return found == kColumns.end() ? nullptr : &found->columns;
}

bool names_annotate_command(const std::optional<VcsCommandLine>& echoed) {
    return echoed &&
           (echoed->subcommand == "blame" || echoed->subcommand == "annotate" || echoed->subcommand == "praise");
}

// A line of a diff hunk quotes a file, never the tool's columns: a diff of
// a file that holds annotate-shaped lines is no listing.
bool holds_annotated_run(const Regex& columns, std::string_view text) {
    HunkLines hunks;
    int run = 0;
    return any_line_content(text, [&](std::string_view line) {
        run = !hunks.step(line) && columns.is_match(line) ? run + 1 : 0;
        return run >= kLeastAnnotatedRun;
    });
}

}  // namespace

bool is_vcs_annotate_listing(VcsKind tool, const std::optional<VcsCommandLine>& echoed, std::string_view text) {
    if (names_annotate_command(echoed)) return true;
    const Regex* columns = annotate_columns_of(tool);
    return columns != nullptr && holds_annotated_run(*columns, text);
}

}  // namespace zantibrel
