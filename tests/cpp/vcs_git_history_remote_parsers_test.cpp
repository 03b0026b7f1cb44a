/*
 * Feeds short pieces of git output to the parsers for merge, rebase, revert, cherry-pick, bisect,
 * fetch, remote, submodule and clean, and compares what comes back. Apart from one call to
 * process_parser and the direct calls to shorten_full_commit_ids, the checks go through
 * expect_parses, whose cases hold a name, the input and the expected lines in output order. There,
 * raw stands for a line that is written out and left_out for a label with the lines it replaces. A
 * command echoed at the head of the input has no entry among the expected lines. The tests share
 * nothing but a constant id, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/git/parsers.hpp"
#include "plugins/vcs/tools/git/process_parser.hpp"
#include "vcs_git_test_support.hpp"

namespace zantibrel::vcs_git {
namespace {

using namespace test;

// Exactly 40 hex digits, in both cases on purpose: the tests below cut it, lengthen it and double
// it, so its length must stay 40 and its first ten digits 0123456789.
const std::string kFullId = "0123456789abcdef0123456789ABCDEF01234567";

TEST(VcsGitHistoryParsers, MergeWritesConflictsShort) {
    // The whole text form is checked here, so the echoed command is back on the first line and the
    // final newline is gone. The conflict line shrinks to a mark and its path, while the sentence
    // about the failed merge stays word for word.
    EXPECT_EQ(process_parser(kGitMergeParser,
                             "git merge topic\nAuto-merging src/a.rs\nCONFLICT (content): Merge "
                             "conflict in src/a.rs\nAutomatic merge failed; fix conflicts and then "
                             "commit the result.\n"),
              "git merge topic\nAuto-merging src/a.rs\n!CONFLICT:src/a.rs\nAutomatic merge failed; fix conflicts and "
              "then commit the result.");
    // The blank after the colon decides whether an error is marked: "error:x" stays as it is,
    // "fatal: y" becomes "!fatal:y". Neither input opens with a command, so the first line is
    // treated as output and must not be lost.
    expect_parses(kGitMergeParser,
                  {
                      {"error without its blank", "error:x\nfatal: y\n", {raw("error:x"), raw("!fatal:y")}},
                      {"auto-merging trimmed, hints counted",
                       "Auto-merging   a.c\nhint: x\nFast-forward\n",
                       {raw("Auto-merging a.c"), left_out("git hint", {"hint: x"}), raw("Fast-forward")}},
                  });
}

TEST(VcsGitHistoryParsers, RebaseAppliesAndSucceeds) {
    // The success line is replaced whole, so the ref it names does not appear in the result.
    // "Applying:" loses the run of blanks after it: "Applying:   Fix bug" gives "AP:Fix bug".
    // Instruction comments carry a label of their own, apart from the one used for git hints.
    expect_parses(kGitRebaseParser, {
                                        {"success",
                                         "git rebase main\nFirst, rewinding head\nApplying:   Fix bug\n"
                                         "Successfully rebased and updated refs/heads/topic.\n",
                                         {raw("First, rewinding head"), raw("AP:Fix bug"), raw("OK:rebase")}},
                                        // Mended: the commented help is counted where it stood.
                                        {"instruction comments",
                                         "pick 1a2b Fix\n# Commands:\n",
                                         {raw("pick 1a2b Fix"), left_out("git rebase help", {"# Commands:"})}},
                                        {"error without its blank",
                                         "error:x\nCONFLICT (content): Merge conflict in a.c\n",
                                         {raw("error:x"), raw("!CONFLICT:a.c")}},
                                    });
}

TEST(VcsGitHistoryParsers, RevertCutsFullIds) {
    // Ids are cut to ten digits only on the lines that report a revert; a bare id on its own line
    // stays whole. The cut works on blocks of 40 digits: 39 digits are left alone, 45 give ten
    // digits plus the five left over, and 80 give two tens side by side. Errors are marked here,
    // but a conflict line keeps its sentence, unlike in the merge, rebase and cherry-pick parsers.
    expect_parses(
        kGitRevertParser,
        {
            {"40 digits",
             "git revert HEAD\nReverting commit " + kFullId + " (Fix)\n",
             {raw("Reverting commit 0123456789 (Fix)")}},
            {"39 digits", "Reverted commit " + kFullId.substr(1) + "\n", {raw("Reverted commit " + kFullId.substr(1))}},
            {"45 digits keep their tail",
             "Reverted commit " + kFullId + "abcde\n",
             {raw("Reverted commit 0123456789abcde")}},
            {"80 digits are two ids",
             "Reverted commit " + kFullId + kFullId + "\n",
             {raw("Reverted commit 01234567890123456789")}},
            {"ids elsewhere stay", kFullId + "\n", {raw(kFullId)}},
            {"diffstat", "2 files changed, 3 insertions(+), 1 deletion(-)\n", {raw("2 files, 3 ins, 1 del")}},
            {"conflict not rewritten",
             "CONFLICT (content): Merge conflict in a.c\nerror: could not revert\n",
             {raw("CONFLICT (content): Merge conflict in a.c"), raw("!error:could not revert")}},
        });
}

// Calls the shortening directly, without the line prefixes the revert parser asks for, so an id is
// cut wherever it stands in the text.
TEST(VcsGitHistoryParsers, ShorteningFullIdsWalksCharacters) {
    // A run needs 40 digits without a break: 20, a dash and 20 more stay as they are. No word
    // boundary is needed, so a "g" straight after the id is kept behind the ten digits. The
    // accented letters on both sides must come through whole, which a cut at a wrong byte would
    // break.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"\u00e9" + kFullId + "\u00e9", "\u00e90123456789\u00e9"},
        {kFullId.substr(0, 20) + "-" + kFullId.substr(20), kFullId.substr(0, 20) + "-" + kFullId.substr(20)},
        {kFullId + "g", "0123456789g"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(shorten_full_commit_ids(text), expected) << text;
}

// Mended: every line of a cherry-pick stays, the lines it knows written
// short; hints are counted where they stood.
TEST(VcsGitHistoryParsers, CherryPickKeepsEveryLine) {
    // Outer blanks are trimmed but the two blanks inside "1a2b..3c4d  main -> main" stay, since
    // only known lines are rewritten. "Auto-merging  a.c" is such a line and comes out with a
    // single blank.
    expect_parses(kGitCherryPickParser, {
                                            {"summary",
                                             "git cherry-pick 1a2b\nCounting objects: 3\nPlease commit your changes\n"
                                             "[main 1a2b3c4] Fix the parser\nOn branch main\n",
                                             {raw("Counting objects: 3"), raw("Please commit your changes"),
                                              raw("[main 1a2b3c4] Fix the parser"), raw("On branch main")}},
                                            {"headers",
                                             "From host:r\nTo other\n   1a2b..3c4d  main -> main\n",
                                             {raw("From host:r"), raw("To other"), raw("1a2b..3c4d  main -> main")}},
                                            {"errors and merges",
                                             "error: could not apply 1a2b... Fix\nAuto-merging  a.c\n"
                                             "CONFLICT (content): Merge conflict in a.c\nhint: after resolving\n",
                                             {raw("!error:could not apply 1a2b... Fix"), raw("Auto-merging a.c"),
                                              raw("!CONFLICT:a.c"), left_out("git hint", {"hint: after resolving"})}},
                                        });
}

TEST(VcsGitHistoryParsers, BisectNamesTheBranch) {
    // The name is the text after "branch '" up to the next "branch '" or the end of the line, and
    // it counts only if that piece ends in a quote. For 'a'branch 'b' the piece is "a'", which
    // gives BR:a; for 'a' then branch 'b' it is "a' then ", so the line stays. When nothing
    // follows the marker there is no closing quote, and the line stays too.
    expect_parses(kGitBisectParser,
                  {
                      {"branch", "git bisect reset\nWe are now on branch 'main'\n", {raw("BR:main")}},
                      {"steps stay",
                       "Bisecting: 3 revisions left to test after this (roughly 2 steps)\n",
                       {raw("Bisecting: 3 revisions left to test after this (roughly 2 steps)")}},
                      {"no closing quote", "We are now on branch 'main\n", {raw("We are now on branch 'main")}},
                      {"empty name", "We are now on branch branch '\n", {raw("We are now on branch branch '")}},
                      {"up to the next occurrence", "Bisecting: branch 'a'branch 'b'\n", {raw("BR:a")}},
                      {"the text before the next occurrence must end in the quote",
                       "Bisecting: branch 'a' then branch 'b'\n",
                       {raw("Bisecting: branch 'a' then branch 'b'")}},
                  });
}

TEST(VcsGitRemoteParsers, FetchAndRemote) {
    // The last header has no updates below it and must still come out. The indent of the update
    // lines goes, while the column blanks inside them stay.
    expect_parses(kGitFetchParser, {
                                       // Mended: a total stays; every header stays.
                                       {"a total",
                                        "git fetch origin\nremote: Counting objects: 5, done.\n",
                                        {raw("remote: Counting objects: 5, done.")}},
                                       {"headers and updates",
                                        "From host:org/repo\n * [new branch]      topic -> origin/topic\n"
                                        "   a1b2c3d..e4f5a6b  main -> origin/main\nFrom other\n",
                                        {raw("From host:org/repo"), raw("* [new branch]      topic -> origin/topic"),
                                         raw("a1b2c3d..e4f5a6b  main -> origin/main"), raw("From other")}},
                                   });
    // Tabs and runs of blanks between words become one blank, so both spellings of the separator
    // give the same form. The fetch and push lines remain two lines although they name one
    // address.
    expect_parses(kGitRemoteParser,
                  {{"words",
                    "git remote -v\norigin\thost:org/repo.git (fetch)\norigin  host:org/repo.git (push)\n",
                    {raw("origin host:org/repo.git (fetch)"), raw("origin host:org/repo.git (push)")}}});
}

// Numbers the lines from 1, so an expected list shows exactly which ones were left out: a count of
// 2 gives Change 1 and Change 2, a count of 0 gives empty text.
std::string summary_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "  > Change " + std::to_string(i) + "\n";
    return text;
}

TEST(VcsGitRemoteParsers, SubmoduleSummariesCountPastFive) {
    // The two-blank indent written by summary_lines is absent here, because the parser trims it.
    const Lines five = {raw("> Change 1"), raw("> Change 2"), raw("> Change 3"), raw("> Change 4"), raw("> Change 5")};
    // Built in output order: a header, its five kept lines, then the entry for the rest.
    Lines two_headers = {raw("Submodule lib/core 1a2b3c4...5d6e7f8 (8):")};
    two_headers.insert(two_headers.end(), five.begin(), five.end());
    // Mended: the lines past the first five are counted, every one of them.
    two_headers.push_back(left_out("git submodule summary", {"> Change 6", "> Change 7", "> Change 8"}));
    // The limit starts afresh at a new header: of eight lines three are left out, and of the
    // following six just one. A count carried over from the first submodule would leave out all
    // six.
    two_headers.push_back(raw("Submodule lib/util 1a2b3c4...5d6e7f8 (6):"));
    two_headers.insert(two_headers.end(), five.begin(), five.end());
    two_headers.push_back(left_out("git submodule summary", {"> Change 6"}));
    // In the registered line the name loses its quotes and two blanks stand before the
    // parenthesis, while the path keeps its quotes; the comparison is exact, so both blanks
    // matter. Five lines without a header are the boundary: they stay whole and no left_out entry
    // is added.
    expect_parses(kGitSubmoduleParser, {
                                           {"checked out",
                                            "git submodule update\nSubmodule path 'lib/core': checked out '0123abcd'\n",
                                            {raw("lib/core @0123abcd")}},
                                           {"registered",
                                            "Submodule 'core' (host:org/core.git) registered for path 'lib/core'\n",
                                            {raw("core  (host:org/core.git) registered for path 'lib/core'")}},
                                           {"eight then six",
                                            "Submodule lib/core 1a2b3c4...5d6e7f8 (8):\n" + summary_lines(8) +
                                                "Submodule lib/util 1a2b3c4...5d6e7f8 (6):\n" + summary_lines(6),
                                            two_headers},
                                           {"five stay whole", summary_lines(5), five},
                                       });
}

TEST(VcsGitRemoteParsers, CleanMarksPaths) {
    // The capital in "git Clean" shows that the echo is recognised whatever its case. A path a dry
    // run would remove is marked "?", one being removed "D". "Removed x" does not have the prefix
    // "Removing" and stays as written.
    expect_parses(kGitCleanParser, {
                                       {"dry run",
                                        "git Clean -n\nWould remove build/\nWould remove notes.txt\n"
                                        "Dry run complete\n",
                                        {raw("? build/"), raw("? notes.txt"), raw("Dry run complete")}},
                                       {"removal", "Removing build/\nRemoved x\n", {raw("D build/"), raw("Removed x")}},
                                   });
}

}  // namespace
}  // namespace zantibrel::vcs_git
