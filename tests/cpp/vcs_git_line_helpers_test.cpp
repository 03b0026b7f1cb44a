/*
 * Checks the helpers that judge or rewrite a single line of git output, and then
 * parse_git_report_lines, which turns a whole report into lines. The single-line tests run tables
 * of inputs and answers, with refused lines next to accepted ones to fix where a rule ends. The
 * two short-status tests belong together: one parser asks for a name that looks like a path, the
 * other takes any name after a valid code.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/vcs/tools/git/parser_line_helpers.hpp"
#include "plugins/vcs/tools/git/parser_lines.hpp"
#include "vcs_git_test_support.hpp"

namespace zantibrel::vcs_git {
namespace {

using namespace test;

struct LineAnswer {
    std::string line;
    bool expected;
};

TEST(VcsGitLineHelpers, HintLines) {
    // Prefixes are matched exactly and with their case. "hint:x" lacks the blank, and "(use \"gi"
    // stops one letter short of git, so both are refused; "(use git add)" passes without the
    // quote.
    const LineAnswer cases[] = {
        {"hint: Use git add", true},
        {"hint:x", false},
        {"(use \"git restore <file>...\" to discard)", true},
        {"(fix conflicts and run \"git commit\")", true},
        {"(use \"gi", false},
        {"(use git add)", true},
        {"(3 files)", false},
        {"Hint: Use git add", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(is_git_hint_line(line), expected) << line;
}

TEST(VcsGitLineHelpers, ErrorLinesAreShortened) {
    // Exactly one blank after the colon is taken out, so "fatal:  two blanks" keeps the second
    // one. A bare "error:" has no blank to match and stays unmarked, whereas a bare "CONFLICT"
    // still gets its mark.
    const std::pair<std::string, std::string> cases[] = {
        {"fatal: x", "!fatal:x"},
        {"fatal:  two blanks", "!fatal: two blanks"},
        {"fatal:x", "fatal:x"},
        {"error: x", "!error:x"},
        {"error:", "error:"},
        {"CONFLICT (content): Merge conflict in src/a.rs", "!CONFLICT:src/a.rs"},
        // Mended: a conflict that names no file last keeps its sentence.
        {"CONFLICT (modify/delete): a.txt deleted in HEAD and modified in topic.",
         "!CONFLICT (modify/delete): a.txt deleted in HEAD and modified in topic."},
        {"CONFLICT (add/add): no path here", "!CONFLICT (add/add): no path here"},
        {"CONFLICT", "!CONFLICT"},
        {"Merge made by the 'ort' strategy.", "Merge made by the 'ort' strategy."},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(normalize_error_line(line), expected) << line;
}

TEST(VcsGitLineHelpers, StatusPaths) {
    // A slash or backslash anywhere is enough, even alone. Without one, the name must end in an
    // extension the helper knows, in either case: "a.RS" passes, "main.c" does not, "a.txt.bak"
    // fails because the extension is not last, and "rs" because it has no dot.
    const LineAnswer cases[] = {
        {"", false},   {"README", false},    {"Makefile", false}, {"docs/README", true}, {"a\\b", true},
        {"/", true},   {"a.RS", true},       {"notes.txt", true}, {"x.md", true},        {".rs", true},
        {"rs", false}, {"a.txt.bak", false}, {"NOTES.TXT", true}, {"main.c", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(looks_like_status_path(line), expected) << line;
}

struct ShortStatusCase {
    std::string line;
    // An empty value means the line is no status entry at all, which differs from an entry with an
    // empty path.
    std::optional<ShortStatusEntry> entry;
};

TEST(VcsGitLineHelpers, ShortStatusLinesNeedAPathLikeName) {
    const ShortStatusCase cases[] = {
        {"?? new.txt", ShortStatusEntry{"?", "new.txt"}},
        {"MM src/x.rs", ShortStatusEntry{"M", "src/x.rs"}},
        {"A  a/b", ShortStatusEntry{"A", "a/b"}},
        {"M  src/lib.rs", ShortStatusEntry{"M", "src/lib.rs"}},
        {"D docs/a", ShortStatusEntry{"D", "docs/a"}},
        {"AA src/x.rs", ShortStatusEntry{"AA", "src/x.rs"}},
        {"  M src/a.rs  ", ShortStatusEntry{"M", "src/a.rs"}},
        {"?? notes", std::nullopt},
        {"M  main.c", std::nullopt},
        {"M\tsrc/a.rs", std::nullopt},
        {"M", std::nullopt},
        {"ab", std::nullopt},
        // The codes are git's letters: a word or a letter above ASCII opens
        // a sentence, whatever path it names.
        {"no changes added (use \"git add\" and/or \"git commit -a\")", std::nullopt},
        {"\u00e9 x/y", std::nullopt},
    };
    for (const auto& [line, entry] : cases) EXPECT_EQ(parse_short_status_line(line), entry) << line;
}

TEST(VcsGitLineHelpers, ShortStatusFormKeepsAnyPath) {
    // The name is free here, so the code carries the decision: "Mx" and "X" are refused, and "MM"
    // has no path after it. MU is not one of git's unmerged pairs and folds to M, while UU and DU
    // stay whole.
    const ShortStatusCase cases[] = {
        {"?? notes", ShortStatusEntry{"?", "notes"}},
        {"M  main.c", ShortStatusEntry{"M", "main.c"}},
        {"M main.c", ShortStatusEntry{"M", "main.c"}},
        // Mended: an unmerged path keeps both letters, its kind of conflict.
        {"UU Makefile", ShortStatusEntry{"UU", "Makefile"}},
        {"DU notes", ShortStatusEntry{"DU", "notes"}},
        {"MU notes", ShortStatusEntry{"M", "notes"}},
        // Mended: a make rule is no entry.
        {"CC ?= cc", std::nullopt},
        {"!! build", ShortStatusEntry{"!", "build"}},
        {"Mx main.c", std::nullopt},
        {"X  main.c", std::nullopt},
        {"MM", std::nullopt},
        {"M\tmain.c", std::nullopt},
        {"Your branch is up to date.", std::nullopt},
    };
    for (const auto& [line, entry] : cases) EXPECT_EQ(parse_short_status_form(line), entry) << line;
}

// A report keeps every line where it stood but the echoed command; each
// phase of the transfer keeps its last state, the states before it and the
// hints counted.
TEST(VcsGitLineHelpers, ReportLinesKeepEveryLineAndCountProgressAndHints) {
    // Turns a missing document into an empty list. The cases below expect at least one line, so a
    // parser that finds nothing still fails them. The lines are copied out before doc goes away.
    const auto parsed = [](std::string_view text) {
        const std::optional<VcsDocument> doc = parse_git_report_lines(text);
        return doc ? doc->lines : Lines{};
    };
    // The 50% state is counted and the 100% state of the same phase is written out; the double
    // blank before 50% is part of the counted line.
    EXPECT_EQ(parsed("GIT PULL origin\nremote: Counting objects:  50% (1/2)\nremote: Counting objects: 100% (2/2), "
                     "done.\nTotal 3 (delta 0)\n"),
              (Lines{left_out("transfer progress", {"remote: Counting objects:  50% (1/2)"}),
                     raw("remote: Counting objects: 100% (2/2), done."), raw("Total 3 (delta 0)")}));
    // Carriage returns, outer blanks and empty lines all go, and none of them is counted as left
    // out.
    EXPECT_EQ(parsed("git pull\r\nUpdating 1a2b3c4..5d6e7f8\r\n  Fast-forward \r\n\r\n"),
              (Lines{raw("Updating 1a2b3c4..5d6e7f8"), raw("Fast-forward")}));
    EXPECT_EQ(parsed("git fetch\nFrom host:org/repo\n   a1b2c3d..e4f5a6b  main -> origin/main\nFrom other\n"),
              (Lines{raw("From host:org/repo"), raw("a1b2c3d..e4f5a6b  main -> origin/main"), raw("From other")}));
    // Two hints in a row share one entry, placed between the rejected line and the next header.
    // The transfer opens with its final state, so no progress entry appears.
    EXPECT_EQ(parsed("Git push\nWriting objects: 100% (3/3), done.\nTo host:r.git\n"
                     " ! [rejected]        main -> main (fetch first)\nhint: Updates were rejected\n"
                     "hint: integrate the remote changes\nTo again\n"),
              (Lines{raw("Writing objects: 100% (3/3), done."), raw("To host:r.git"),
                     raw("! [rejected]        main -> main (fetch first)"),
                     left_out("git hint", {"hint: Updates were rejected", "hint: integrate the remote changes"}),
                     raw("To again")}));
}

}  // namespace
}  // namespace zantibrel::vcs_git
