/*
 * Pins down how a text is recognised as the output of one version-control command, and how a tool
 * is chosen when several could fit. The early tests run single recognisers over tables of short
 * texts, each text both with and without a lowered view supplied by the caller. Later ones cover
 * the line helpers, then detect_vcs_kind_from_output, which weighs the first line, the body and
 * word lists, and last the parsing of an echoed command line. Rows come in near-miss pairs, so a
 * changed expectation usually moves a boundary that its neighbour also marks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/vcs/shared/route_capability/route_capability_loader.hpp"
#include "plugins/vcs/plugin/block_recognisers.hpp"
#include "plugins/vcs/plugin/block_recognisers_command.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/recognise_vcs_kind.hpp"

namespace zantibrel {
namespace {

using namespace std::literals;

using Recogniser = bool (*)(const VcsText&);

struct NamedRecogniser {
    const char* name;
    Recogniser recognise;
};

// Only the blank-text test walks this table, so a new recogniser gets that check only once it is
// added here by hand.
const NamedRecogniser kAllRecognisers[] = {
    {"git_status", looks_like_git_status},
    {"git_status_long", looks_like_git_status_long},
    {"git_diff", looks_like_git_diff},
    {"git_show", looks_like_git_show},
    {"git_commit_list", looks_like_git_commit_list},
    {"svn_status", looks_like_svn_status},
    {"svn_diff", looks_like_svn_diff},
    {"svn_log", looks_like_svn_log},
    {"svn_info", looks_like_svn_info},
    {"svn_list", looks_like_svn_list},
    {"svn_prop", looks_like_svn_prop},
    {"svn_blame", looks_like_svn_blame},
    {"hg_status", looks_like_hg_status},
    {"hg_diff", looks_like_hg_diff},
    {"hg_log", looks_like_hg_log},
    {"p4_opened", looks_like_p4_opened},
    {"p4_changes", looks_like_p4_changes},
    {"p4_describe", looks_like_p4_describe},
    {"p4_labels", looks_like_p4_labels},
    {"p4_fstat", looks_like_p4_fstat},
    {"p4_where", looks_like_p4_where},
    {"p4_info", looks_like_p4_info},
    {"p4_dirs", looks_like_p4_dirs},
    {"cvs_status", looks_like_cvs_status},
    {"cvs_diff", looks_like_cvs_diff},
    {"cvs_log", looks_like_cvs_log},
    {"bzr_status", looks_like_bzr_status},
    {"bzr_diff", looks_like_bzr_diff},
    {"bzr_log", looks_like_bzr_log},
    {"fossil_status", looks_like_fossil_status},
    {"fossil_diff", looks_like_fossil_diff},
    {"fossil_timeline", looks_like_fossil_timeline},
    {"darcs_whatsnew", looks_like_darcs_whatsnew},
    {"darcs_diff", looks_like_darcs_diff},
    {"darcs_changes", looks_like_darcs_changes},
};

// A rule of the form "every line fits" is true of a text with no lines. Recognisers built that
// way, such as the one for p4 dirs, need a separate demand for at least one line, and this test
// holds them to it.
TEST(VcsRecognisers, EmptyOrBlankTextIsNothing) {
    for (const std::string_view text : {""sv, "\n\n"sv, " \t\r\n"sv}) {
        for (const auto& [name, recognise] : kAllRecognisers) {
            EXPECT_FALSE(recognise(VcsText(text))) << name << " on " << ::testing::PrintToString(text);
        }
    }
}

// The text is an owned string because some rows are joined at run time and must outlive the
// expression that built them.
struct Case {
    Recogniser recognise;
    std::string text;
    bool expected;
};

// Both ways of handing a text over: lowered here, and with a view the caller lowered.
void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Copied into its own string because the temporary VcsText ends with this statement, while
        // the second call below still reads the lowered text.
        const std::string lowered(VcsText(c.text).lower());
        EXPECT_EQ(c.recognise(VcsText(c.text)), c.expected) << ::testing::PrintToString(c.text);
        EXPECT_EQ(c.recognise(VcsText(c.text, lowered)), c.expected) << ::testing::PrintToString(c.text);
    }
}

// These phrases count anywhere in the text and in any case, but "on branch" with nothing after it
// is not enough for git status.
TEST(VcsRecognisers, PhrasesNeedNoLineStartNorCase) {
    expect_cases({
        {looks_like_svn_log, "see svn logs", true},
        {looks_like_svn_log, "SVN LOG", true},
        {looks_like_hg_log, "x Changeset: 4:abc", true},
        {looks_like_git_status, "# ON BRANCH main", true},
        {looks_like_git_status, "on branch", false},
        {looks_like_git_status_long, "  (use \"git restore <file>...\" to discard)", true},
        {looks_like_svn_diff, "INDEX: a.c", true},
        {looks_like_p4_opened, "... //depot/a.c", true},
        {looks_like_bzr_status, "ran bzr st here", true},
    });
}

// A label needs a path after it, so "modified:" alone fails. In these short-code rows the path has
// a directory: " M src/lib.rs" passes and "M  notes.txt" does not. An unknown code such as X fails
// even with a directory.
TEST(VcsRecognisers, GitStatusLines) {
    expect_cases({
        {looks_like_git_status_long, "\tmodified:   src/lib.rs\r\r", true},
        {looks_like_git_status_long, "  new file:   x", true},
        {looks_like_git_status_long, "modified:", false},
        {looks_like_git_status_long, " M src/lib.rs", true},
        {looks_like_git_status_long, "?? docs/notes.txt", true},
        {looks_like_git_status_long, "M  notes.txt", false},
        {looks_like_git_status_long, "X  src/lib.rs", false},
        {looks_like_git_status_long, "Your branch is up to date.", false},
    });
}

// The hash needs at least seven hex digits of either case: 1a2b3c has six and fails, 1a2b3c4
// passes. The word "commit" must be lower case and open its line, so mentions in mid-sentence do
// not count.
TEST(VcsRecognisers, GitCommitList) {
    // The last row puts a no-break space before "commit". Its literal is split in two because c is
    // a hex digit and would otherwise be read as part of the \xA0 escape.
    expect_cases({
        {looks_like_git_commit_list, "commit 1a2b3c4", true},
        {looks_like_git_commit_list, "commit 1a2b3c", false},
        {looks_like_git_commit_list, "commit (ABCDEF0)", true},
        {looks_like_git_commit_list, "commit 1a2b3cg", false},
        {looks_like_git_commit_list, "Commit 1a2b3c4", false},
        {looks_like_git_commit_list, "  git rebase -i HEAD~3", true},
        {looks_like_git_commit_list, "see commit 1a2b3c4\nmerge commit 9f8e7d6", false},
        {looks_like_git_commit_list,
         "x\n\xC2\xA0"
         "commit 9f8e7d6c\n",
         true},
    });
}

// The commit line is needed but not sufficient. A diff, a count of changed files or an indented
// path must come with it; a header and message alone could be a plain log.
TEST(VcsRecognisers, GitShowNeedsACommitLine) {
    const std::string diff = "diff --git a/a.c b/a.c\n--- a/a.c\n+++ b/a.c\n@@ -1 +1 @@\n-x\n+y\n";
    expect_cases({
        {looks_like_git_show, diff, false},
        {looks_like_git_show, "commit 1a2b3c4\n" + diff, true},
        {looks_like_git_show, "commit 1a2b3c4\nAuthor: a\n\n    fix\n\n 2 files changed, 3 insertions(+)\n", true},
        {looks_like_git_show, "commit 1a2b3c4\nAuthor: a\n\n    fix\n src/a.c\n", true},
        {looks_like_git_show, "commit 1a2b3c4\nAuthor: a\n\n    fix\n", false},
    });
}

// A single "--- a/x.c" line settles it. Without such a mark, every non-blank line has to be a
// path, with or without a status code, and one line of plain words spoils the listing.
TEST(VcsRecognisers, GitDiffFallsBackOnPathListing) {
    expect_cases({
        {looks_like_git_diff, "--- a/x.c", true},
        {looks_like_git_diff, "src/a.c\nM  src/b.c\n\n", true},
        {looks_like_git_diff, "src/a.c\nplain words\n", false},
    });
}

// Status lines alone are too common to mean svn, so "A  src/a.c" needs a phrase such as "Checked
// out revision 5." beside it. Blame wants a revision or dash, an author and then content, so "12
// alice" fails. Info counts key lines rather than distinct keys, so two Path: lines are enough.
TEST(VcsRecognisers, SvnLines) {
    expect_cases({
        {looks_like_svn_log, "r42 | alice | 2024-01-02 | 1 line", true},
        {looks_like_svn_log, "  r7 bob\n", false},
        {looks_like_svn_log, "x r7 | bob\n", false},
        {looks_like_svn_status, "A  src/a.c\n", false},
        {looks_like_svn_status, "A  src/a.c\nChecked out revision 5.\n", true},
        {looks_like_svn_status, "svn: W155007: x\n? docs/b.txt\n", true},
        {looks_like_svn_blame, "   12    alice   int x;", true},
        {looks_like_svn_blame, "12 alice", false},
        {looks_like_svn_blame, "- - x", true},
        {looks_like_svn_blame, "12a alice x", false},
        {looks_like_svn_list, "trunk/", true},
        {looks_like_svn_list, "2024-01-31 12:00 alice dir/", true},
        {looks_like_svn_list, "- 12:00 alice src/a.c", true},
        {looks_like_svn_list, "2024-1-31 a b dir/", false},
        {looks_like_svn_list, "2024-01-31 12:00 alice notes", false},
        {looks_like_svn_list, "README", false},
        {looks_like_svn_prop, "Properties on 'a.c':\n  svn:eol-style", true},
        {looks_like_svn_prop, "properties on 'a.c':", false},
        {looks_like_svn_info, "Path: x", false},
        {looks_like_svn_info, "Path: x\n URL: y", true},
        {looks_like_svn_info, "Path: x\nPath: y", true},
    });
}

// A code without a path, a run of three codes and "! lost/x.txt" are all refused, so a stray
// letter at a line start does not become hg status.
TEST(VcsRecognisers, HgLines) {
    expect_cases({
        {looks_like_hg_status, "M src/a.c\n", true},
        {looks_like_hg_status, "! lost/x.txt\n", false},
        {looks_like_hg_status, "MMM src/a.c\n", false},
        {looks_like_hg_status, "M\n", false},
        {looks_like_hg_diff, "diff -r 1a2b a.c", true},
        {looks_like_hg_log, "summary:     fix", true},
    });
}

// Several rows guard the search itself. "x Change 1 on a by b" misses because the phrase is not at
// the line start, yet the search must go on and find Change 2 on the next line. For p4 dirs every
// non-blank line must be one depot path, so "//depot/b c" rejects the whole text. The label row
// starts with a no-break and an ideographic space, which are trimmed like ordinary indentation.
TEST(VcsRecognisers, P4Lines) {
    expect_cases({
        {looks_like_p4_changes, "Change 123 on 2024/01/02 by alice@ws 'fix'", true},
        {looks_like_p4_changes, "Change 123 by alice@ws", false},
        {looks_like_p4_changes, "x Change 1 on a by b\n", false},
        {looks_like_p4_changes, "x Change 1 on a by b\nChange 2 on c by d\n", true},
        {looks_like_p4_describe, "Change 5 by a@b on 2024/01/02\n\nAffected files ...\n", true},
        {looks_like_p4_describe, "Change 5 by a@b on 2024/01/02\n", false},
        {looks_like_p4_labels, "\xC2\xA0\xE3\x80\x80Label rel1 2024/01/01 'x'", true},
        {looks_like_p4_fstat, "... depotFile //depot/a.c", true},
        {looks_like_p4_fstat, "... action \n", false},
        {looks_like_p4_where, "//depot/a //ws/a /home/a", true},
        {looks_like_p4_where, "//depot/a //ws/a", false},
        {looks_like_p4_where, "//depot/a /ws/a /home/a", false},
        {looks_like_p4_info, "User name: a\nClient name: b\n", true},
        {looks_like_p4_info, "User name: a\n", false},
        {looks_like_p4_dirs, "//depot/a\n//depot/b c", false},
        {looks_like_p4_dirs, "\n\n", false},
        {looks_like_p4_dirs, "//depot/a\n\n  //depot/b\r\n", true},
        {looks_like_p4_opened, "//depot/a.c#1 - edit", false},
    });
}

// Unlike the git rows, "M hello.c" needs no directory here. In the log, "revision" is matched in
// lower case only while "date:" may have any case, and the date has to open its line.
TEST(VcsRecognisers, CvsLines) {
    expect_cases({
        {looks_like_cvs_status, "M hello.c", true},
        {looks_like_cvs_status, "U hello.c", false},
        {looks_like_cvs_status, "M", false},
        {looks_like_cvs_status, "M\r\n", false},
        {looks_like_cvs_status, "  ?\thello.c", true},
        {looks_like_cvs_diff, "Index: a.c\n*** a.c\n", true},
        {looks_like_cvs_diff, "Index: a.c\n", false},
        {looks_like_cvs_log, "REVISION 1.2\ndate: 2024/01/02", false},
        {looks_like_cvs_log, "revision 1.2\nDATE: 2024/01/02", true},
        {looks_like_cvs_log, "revision 1.2\nthe date: x", false},
    });
}

// Half of the evidence is refused throughout: a bzr diff header without its ---/+++ lines, a revno
// without a committer, an Author: without a Date:. Case is not uniform, since fossil's EDITED must
// be in capitals while REVNO: may be in either.
TEST(VcsRecognisers, BzrFossilDarcsLines) {
    expect_cases({
        {looks_like_bzr_status, "modified:\n  a.c\n", true},
        {looks_like_bzr_status, "Modified:\n", false},
        {looks_like_bzr_diff, "=== modified file 'a.c'\n--- a.c\n+++ a.c\n", true},
        {looks_like_bzr_diff, "=== modified file 'a.c'\n", false},
        {looks_like_bzr_log, "REVNO: 5\n  Committer: x\n", true},
        {looks_like_bzr_log, "revno: 5\n", false},
        {looks_like_fossil_status, "EDITED     src/a.c\n", true},
        {looks_like_fossil_status, "edited src/a.c\n", false},
        {looks_like_fossil_diff, "Index: a.c\n+++ a.c\n", true},
        {looks_like_fossil_timeline, "12:00:00 [abc123] fix (USER: alice)", true},
        {looks_like_fossil_timeline, "[abc123] fix\nuser alice", false},
        {looks_like_darcs_whatsnew, "hunk ./a.c 3\nM ./a.c -1 +1\n", true},
        {looks_like_darcs_whatsnew, "M\n", false},
        {looks_like_darcs_diff, "--- a.c\n+++ a.c\n", true},
        {looks_like_darcs_diff, "--- a.c\n", false},
        {looks_like_darcs_changes, "Author: a\nDate: b\n", true},
        {looks_like_darcs_changes, "Author: a\n", false},
    });
}

// Line prefixes are found by searching the text, not by cutting it into
// lines; both must give the same answer.
TEST(VcsRecognisers, SearchedLinePrefixesAgreeWithLineByLine) {
    // The slow but plain reference: cut into lines, trim Unicode space, compare the start. The
    // faster search must match it.
    const auto line_by_line = [](std::string_view text, std::string_view prefix) {
        return any_line(text,
                        [&](std::string_view line) { return trim_start_unicode_space(line).starts_with(prefix); });
    };
    // Chosen to trip a search that stops too early or trims too much: a hit in mid-line before a
    // true one, a prefix broken by a line end, a lone \r, and a two-byte letter that must not pass
    // for space.
    const std::string_view texts[] = {
        "",
        "Index: a",
        "x Index: a\nIndex: b",
        "x Index: a\ny Index: b\n",
        " \t\xC2\xA0\xE3\x80\x80Index: a",
        "\xC3\xA9Index: a",
        "\r\n\rIndex:",
        "Index\n: a",
        "a\n\n  \n",
        "Index:Index: a\nzz",
    };
    for (const std::string_view text : texts) {
        for (const std::string_view prefix : {"Index:"sv, "a"sv, "y"sv, "zz"sv}) {
            EXPECT_EQ(any_line_starting_with(text, {prefix}), line_by_line(text, prefix))
                << ::testing::PrintToString(text) << " / " << prefix;
        }
    }
}

// Opened as binary so that line ends arrive unchanged. ASSERT_TRUE cannot be used in a function
// that returns a value, so a missing file records a failure here and the caller goes on with an
// empty string.
std::string real_sample(std::string_view name) {
    std::ifstream in(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real" / "git" / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Recognisers do not exclude each other: the log with patches is both a git show and a commit
// list. A bare diff is neither, as it has no commit line.
TEST(VcsRecognisers, RealGitOutput) {
    struct Row {
        std::string_view sample;
        Recogniser recognise;
        bool expected;
    };
    const Row rows[] = {
        {"status.txt", looks_like_git_status, true},
        {"status.txt", looks_like_git_status_long, true},
        {"status.txt", looks_like_git_show, false},
        {"conflict_status.txt", looks_like_git_status, true},
        {"diff.txt", looks_like_git_diff, true},
        {"diff.txt", looks_like_git_show, false},
        {"diff.txt", looks_like_git_commit_list, false},
        {"log_patches.txt", looks_like_git_show, true},
        {"log_patches.txt", looks_like_git_commit_list, true},
        {"merge_conflict.txt", looks_like_git_diff, false},
    };
    for (const Row& row : rows) {
        const std::string text = real_sample(row.sample);
        EXPECT_EQ(row.recognise(VcsText(text)), row.expected) << row.sample;
    }
}

TEST(VcsRecognisers, StatusCodePathLines) {
    struct Row {
        std::string_view line;
        bool expected;
    };
    const Row rows[] = {
        {"?? notes/a.txt", true},   {"MM src/a.c", true}, {"! lost/x.txt", false},
        {"MMM src/a.c", false},     {"M", false},         {"M notes.txt", false},
        {"T\tsrc/a.c extra", true}, {"m src/a.c", false},
    };
    for (const Row& row : rows) EXPECT_EQ(is_status_code_path_line(row.line), row.expected) << row.line;
}

// Blank lines are skipped, but a text made only of them is no list. A bare "Makefile" counts
// without a directory.
TEST(VcsRecognisers, PathListOutput) {
    struct Row {
        std::string_view text;
        bool expected;
    };
    const Row rows[] = {
        {"src/a.c\n?? docs/b.md\r\n\n  lib/c.rs  \n", true},
        {"src/a.c\nnot a path\n", false},
        {"", false},
        {" \n\t\n", false},
        {"Makefile", true},
    };
    for (const Row& row : rows) EXPECT_EQ(is_path_list_output(row.text), row.expected) << row.text;
}

// The number is the least count of lines that open with one of the keys, after indentation and in
// matching case. "Path: x" reaches 1 and so fails for 2.
TEST(VcsRecognisers, KeyLines) {
    struct Row {
        std::string_view text;
        std::size_t n;
        bool expected;
    };
    const Row rows[] = {
        {"", 1, false},           {"Path: x", 2, false},           {"Path: x\n URL: y\n", 2, true},
        {"  Path: x\n", 1, true}, {"path: x\nurl: y\n", 1, false}, {"x Path: y\n", 1, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(has_key_lines(row.text, {"Path:", "URL:"}, row.n), row.expected) << row.text << " n=" << row.n;
    }
}

// A word counts between two spaces, between a space and a line end, or between a line start after
// a break and a space. In "status of log\n" only log counts, since nothing precedes status;
// "x\nlog\n" gives 0. The words are lowered before the search but the text is not, so the caller
// must pass it lowered already.
TEST(VcsRecognisers, CommandWordHits) {
    struct Row {
        std::string_view lowered;
        std::vector<std::string> words;
        std::size_t expected;
    };
    const Row rows[] = {
        {"status of log\n", {"status", "log"}, 1},
        {"", {"status"}, 0},
        {"a status b", {}, 0},
        {"$ git STATUS\n", {"STATUS"}, 0},
        {"$ git status\n", {"STATUS"}, 1},
        {"x\nlog y", {"log"}, 1},
        {"x\nlog\n", {"log"}, 0},
        {"a statuses b", {"status"}, 0},
        {"a status b diff\nlog x", {"status", "diff", "log", "push"}, 3},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(count_command_word_hits(row.lowered, row.words), row.expected) << row.lowered;
    }
}

TEST(VcsRecognisers, SliceAndCallerViewsAgree) {
    SliceInput slice;
    slice.text_storage = std::string_view("Path: x\n URL: y\nSVN INFO\n");
    EXPECT_TRUE(looks_like_svn_info(VcsText(slice)));
    EXPECT_EQ(VcsText(slice).lower(), slice.lower_text());
    // Only ASCII letters are lowered: the two bytes of the accented capital stay as they are.
    EXPECT_EQ(VcsText("A-Z \xC3\x89").lower(), "a-z \xC3\x89");
}

// Builds a table indexed by the tool's enum value. Tools without a row keep an untouched slot, and
// a tool given twice would keep its last list.
VcsToolWordLists tool_lists(std::initializer_list<std::pair<VcsKind, std::vector<std::string>>> rows) {
    VcsToolWordLists lists;
    for (const auto& [tool, words] : rows) {
        lists[static_cast<std::size_t>(tool)] = std::make_shared<const std::vector<std::string>>(words);
    }
    return lists;
}

struct KindCase {
    std::string text;
    VcsKind expected;
};

// Both tables have the same type, so swapping signatures and whitelists would compile; the
// signatures come first.
void expect_kinds(const VcsToolWordLists& signatures, const VcsToolWordLists& whitelists,
                  const std::vector<KindCase>& cases) {
    for (const KindCase& c : cases) {
        EXPECT_EQ(detect_vcs_kind_from_output(signatures, whitelists, c.text), c.expected)
            << ::testing::PrintToString(c.text);
    }
}

// A first line that reads as a command ends the matter: "npm install" gives Unknown despite the
// diff below it. Many rows therefore start with a lone quote, which cannot be read as a command
// and leaves the decision to the body. There the path decides between tools sharing a letter: "M
// hello.c" is Cvs, "M src/hello.c" is Git.
TEST(VcsKindFromOutput, FirstLineThenBodyInOrder) {
    const VcsToolWordLists none;
    expect_kinds(none, none,
                 {
                     {"git status\nr42 | alice | 2024-01-02 | 1 line\n", VcsKind::Git},
                     {"  \"C:\\Program Files\\Hg\\HG.EXE\" log\n", VcsKind::Hg},
                     {"npm install\ndiff --git a/x b/x\n", VcsKind::Unknown},
                     // git status opens with its own record, though its first line reads as a command
                     {"On branch main\nChanges not staged for commit:\n", VcsKind::Git},
                     {"On the main branch\nChanges not staged for commit:\n", VcsKind::Unknown},
                     {"changeset:   4:24f0f6ee512b\nuser:        a\n", VcsKind::Hg},
                     {"Don't panic\nr42 | alice | 2024-01-02 | 1 line\n", VcsKind::Svn},
                     {"'\ndiff --git a/x b/x\n", VcsKind::Git},
                     // a history line of one tool outranks a status line of another
                     {"'\n\tmodified:   src/a.c\nr42 | alice\n", VcsKind::Svn},
                     {"'\n\tmodified:   src/a.c\n", VcsKind::Git},
                     {"'\n... depotFile //depot/a.c\n", VcsKind::P4},
                     {"'\nM hello.c\n", VcsKind::Cvs},
                     {"'\nM src/hello.c\n", VcsKind::Git},
                     {"'\nX src/hello.c\n", VcsKind::Hg},
                     {"'\nDon't know\n", VcsKind::Unknown},
                     {"", VcsKind::Unknown},
                 });
}

// The lists hold "Alpha" and "GO" in capitals while the texts are in lower case, so case must not
// matter. Without whitelists "go" is worth nothing, and alpha against beta is a tie that Git wins.
TEST(VcsKindFromOutput, SignaturesScoreWithCommandWordPoint) {
    const VcsToolWordLists signatures =
        tool_lists({{VcsKind::Git, {"Alpha"}}, {VcsKind::Svn, {"beta"}}, {VcsKind::Hg, {"gamma", "delta"}}});
    const VcsToolWordLists whitelists = tool_lists({{VcsKind::Svn, {"GO"}}});
    expect_kinds(signatures, {},
                 {
                     {"'\nbeta alpha go now", VcsKind::Git},  // a tie keeps the earlier tool
                     {"'\nnothing known", VcsKind::Unknown},
                     {"'\nalpha gamma delta", VcsKind::Hg},
                 });
    // Now "go" adds to Svn and breaks that tie. It only helps a tool so far: in the last row gamma
    // and delta, both signatures of Hg, still win over beta with "go".
    expect_kinds(signatures, whitelists,
                 {
                     {"'\nbeta alpha go now", VcsKind::Svn},
                     {"'\nbeta alpha go", VcsKind::Git},  // a word at the very end does not count
                     {"'\nalpha beta go gamma delta", VcsKind::Hg},
                 });
}

// With the shipped lists, "bazaar darcs" goes to Bzr, and the added "no repository present" tips
// the same words to Darcs.
TEST(VcsKindFromOutput, BuiltInTables) {
    expect_kinds(builtin_vcs_output_signatures(), builtin_vcs_command_whitelists(),
                 {
                     {"'\nChecked out revision 5.\n", VcsKind::Svn},
                     {"'\nbazaar darcs\n", VcsKind::Bzr},
                     {"'\nbazaar darcs no repository present\n", VcsKind::Darcs},
                     {"'\nfatal: not a git repository\n", VcsKind::Git},
                 });
}

// A capability that lists every tool, so that echoed command lines are read.
const std::filesystem::path kVcsRoutes =
    std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_aliases";

// The tables make "gitx" an alias of git. With empty tables the line is still a command, only of
// no known tool, so the result is Unknown and the svn history line below it is not used.
TEST(VcsKindFromOutput, FirstLineReadWithTheGivenAliases) {
    const VcsRouteTables aliases =
        make_vcs_route_tables(find_vcs_route_capability(load_route_capabilities(kVcsRoutes)));
    const std::string text = "gitx status\nr42 | alice | 2024-01-02 | 1 line\n";
    EXPECT_EQ(detect_vcs_kind_from_output({}, {}, VcsText(text), aliases), VcsKind::Git);
    EXPECT_EQ(detect_vcs_kind_from_output({}, {}, VcsText(text), VcsRouteTables{}), VcsKind::Unknown);
}

// The tool name is normalised, so GIT.EXE matches git, but the subcommand keeps its case and
// "Status" is not "status". A bare "git" is no match even when the subcommand asked for is empty.
TEST(VcsEchoedCommand, ToolAndSubcommandByteForByte) {
    struct Row {
        std::string_view text;
        std::string_view tool;
        std::string_view subcommand;
        bool expected;
    };
    const Row rows[] = {
        {"git status\nOn branch main\n", "git", "status", true},
        {"  GIT.EXE  status\r\n", "git", "status", true},
        {"git Status\n", "git", "status", false},
        {"git status\n", "hg", "status", false},
        {"git\n", "git", "", false},
        {"npm install\n", "git", "install", false},
        {"On branch main\n", "git", "status", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(is_vcs_command(parse_vcs_command_line(row.text, kVcsRoutes), row.tool, row.subcommand), row.expected)
            << row.text;
    }
    // Without a capability no command line is read.
    EXPECT_FALSE(is_vcs_command(parse_vcs_command_line("git status\n", std::nullopt), "git", "status"));
}

// The argument must come directly after the subcommand: "stash -q list" fails, while "stash list
// --all" passes because later arguments are ignored. The tool must be git.
TEST(VcsEchoedCommand, FirstArgumentOfAGitCommand) {
    struct Row {
        std::string_view text;
        bool expected;
    };
    const Row rows[] = {
        {"git stash list\n", true}, {"git stash list --all\n", true}, {"git stash -q list\n", false},
        {"git stash\n", false},     {"hg stash list\n", false},       {"git stash List\n", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(is_vcs_command_with_arg(parse_vcs_command_line(row.text, kVcsRoutes), "stash", "list"), row.expected)
            << row.text;
    }
}

// The body looks like whatsnew in every row, so only the echoed first line can change the answer.
// "darcs changes" and "darcs log" veto it; "darcs Changes" does not, because subcommands are
// compared with their case, and neither does another tool's log.
TEST(VcsEchoedCommand, DarcsHistoryIsNoWhatsnew) {
    struct Row {
        std::string text;
        bool expected;
    };
    const std::string body = "darcs whatsnew\nM ./a.c -1 +1\n";
    const Row rows[] = {
        {"darcs changes\n" + body, false}, {"darcs log -v\n" + body, false}, {"darcs whatsnew\n" + body, true},
        {"darcs Changes\n" + body, true},  {"hg log\n" + body, true},
    };
    for (const Row& row : rows) {
        const VcsText text(row.text);
        EXPECT_EQ(looks_like_darcs_whatsnew(text, parse_vcs_command_line(row.text, kVcsRoutes)), row.expected)
            << row.text;
    }
}

}  // namespace
}  // namespace zantibrel
