#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/vcs/tools/git/parser_line_helpers.hpp"
#include "vcs_git_test_support.hpp"

namespace zantibrel::vcs_git {
namespace {

using namespace test;

struct LineAnswer {
    std::string line;
    bool expected;
};

TEST(VcsGitLineHelpers, HintLines) {
    const LineAnswer cases[] = {
        {"hint: Use git add", true}, {"hint:x", false},        {"(use \"git restore <file>...\" to discard)", true},
        {"(use \"gi", false},        {"(use git add)", false}, {"Hint: Use git add", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(is_git_hint_line(line), expected) << line;
}

TEST(VcsGitLineHelpers, TransferNoise) {
    const LineAnswer cases[] = {
        {"Total 3 (delta 0), reused 0 (delta 0)", true},
        {"remote: Total 5", true},
        {"remote: Counting objects: 5, done.", true},
        {"Receiving objects: 100% (5/5)", true},
        {"Resolving deltas: 100%", true},
        {"remote: Enumerating objects: 5", false},
        {"Total", false},
        {"Totals 3", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(is_git_transfer_noise(line), expected) << line;
}

TEST(VcsGitLineHelpers, ErrorLinesAreShortened) {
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
    const LineAnswer cases[] = {
        {"", false},   {"README", false},    {"Makefile", false}, {"docs/README", true}, {"a\\b", true},
        {"/", true},   {"a.RS", true},       {"notes.txt", true}, {"x.md", true},        {".rs", true},
        {"rs", false}, {"a.txt.bak", false}, {"NOTES.TXT", true}, {"main.c", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(looks_like_status_path(line), expected) << line;
}

struct ShortStatusCase {
    std::string line;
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
        // A code byte above ASCII is written as the character of its value:
        // the first byte of "\u00e9" (0xC3) as "\u00c3".
        {"\u00e9 x/y", ShortStatusEntry{"\u00c3", "x/y"}},
    };
    for (const auto& [line, entry] : cases) EXPECT_EQ(parse_short_status_line(line), entry) << line;
}

TEST(VcsGitLineHelpers, ShortStatusFormKeepsAnyPath) {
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

TEST(VcsGitLineHelpers, PullLinesLoseEchoAndProgress) {
    EXPECT_EQ(collect_git_pull_lines("GIT PULL origin\nremote: Counting objects: 3\nTotal 3 (delta 0)\n"), Lines{});
    EXPECT_EQ(collect_git_pull_lines("git pull\r\nUpdating 1a2b3c4..5d6e7f8\r\n  Fast-forward \r\n\r\n"),
              (Lines{raw("Updating 1a2b3c4..5d6e7f8"), raw("Fast-forward")}));
}

TEST(VcsGitLineHelpers, RefUpdateLinesKeepTheFirstHeader) {
    EXPECT_EQ(collect_git_ref_update_lines("From host:org/repo\n   a1b2c3d..e4f5a6b  main -> origin/main\nFrom other\n",
                                           "From "),
              (Lines{raw("From host:org/repo"), raw("a1b2c3d..e4f5a6b  main -> origin/main")}));
    EXPECT_EQ(collect_git_ref_update_lines("Git push\nWriting objects: 100%\nTo host:r.git\n"
                                           " * [new branch]      topic -> topic\nTo again\n"
                                           " + 1a2b..3c4d main -> main (forced update)\n",
                                           "To "),
              (Lines{raw("To host:r.git"), raw("* [new branch]      topic -> topic"),
                     raw("+ 1a2b..3c4d main -> main (forced update)")}));
}

}  // namespace
}  // namespace zantibrel::vcs_git
