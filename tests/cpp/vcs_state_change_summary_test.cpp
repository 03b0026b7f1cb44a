/*
 * Pins the text that summarize_vcs_state_change gives for single lines of version control output.
 * Tables that pair a line with its summary go through expect_summaries, and lines that must come
 * back as they are go through expect_unchanged. Each call gets one line and nothing about its
 * neighbours. The last two tests cut whole sample texts into lines with for_each_line_piece, first
 * against exact results, then against two general rules: no line grows and valid UTF-8 stays
 * valid.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>

#include "base/utils/line_rules.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/vcs/plugin/state_change_summary.hpp"
#include "sample_files.hpp"

namespace zantibrel {
namespace {

// An empty summary means the line is dropped to nothing, which is not the same as a line left
// unchanged.
struct SummaryCase {
    const char* line;
    const char* summary;
};

// A failed comparison does not stop the loop, so one run reports each wrong row, and the printed
// input tells which row it was.
void expect_summaries(std::span<const SummaryCase> cases) {
    for (const auto& [line, summary] : cases) EXPECT_EQ(summarize_vcs_state_change(line), summary) << line;
}

// Every line of the text summarised, each followed by a line feed.
std::string summarized_lines(std::string_view text) {
    std::string out;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        out += summarize_vcs_state_change(piece.content);
        // Added even after an empty summary, so a dropped line stays visible as an empty one.
        out += '\n';
    });
    return out;
}

// Expects the fallback: a line that no row shortens comes back byte for byte, case and blanks
// included.
void expect_unchanged(std::span<const char* const> lines) {
    for (const char* line : lines) EXPECT_EQ(summarize_vcs_state_change(line), line);
}

// A line that opens with git or hg is left alone, so "git x = y" keeps the blanks that a bare "x =
// y" loses. A colon after the second word lifts this, and "git commit: x = y" is tightened. The
// name must be the whole first word, hence "gitx x = y" is tightened as well.
TEST(VcsStateChangeSummary, EchoedCommandsGoOnOnlyWithAColonAfterTheirSecondWord) {
    const char* const unchanged[] = {"git status", "git grep foo", "hg purge",
                                     "git x = y",  "hg = x",       "svn: E155007: not a working copy"};
    expect_unchanged(unchanged);
    const SummaryCase cases[] = {
        {"cvs checkout: Updating src", "updating src"},
        {"cvs tag: Tagging `lib'", "tagging lib"},
        {"git commit: x = y", "git commit: x=y"},
        {"gitx x = y", "gitx x=y"},
    };
    expect_summaries(cases);
}

// Options with a short form shrink while their values stay: "--target-branch main" becomes "-b
// main". The az delete row touches the first occurrence alone, so a second "az repos delete" in
// the line stays whole.
TEST(VcsStateChangeSummary, ToolMessageAndFieldRows) {
    const SummaryCase cases[] = {
        {"Amending patch for: fix typo", "amend: fix typo"},
        {"Old message: wip", "old: wip"},
        {"New message: Add parser", "new: Add parser"},
        {"Modified files: a.c b.c", "M a.c b.c"},
        {"gh pr create --title Fix --body Details", "gh pr create -t Fix -b Details"},
        {"gh issue create --title Bug --body Steps", "gh issue create -t Bug -b Steps"},
        {"glab mr create --title T --description D --target-branch main", "glab mr create -t T -d D -b main"},
        {"glab issue create --title T --description D", "glab issue create -t T -d D"},
        {"bitbucket pr create --title T --description D", "bitbucket pr create -t T -d D"},
        {"az repos create --name r --project p --source-control git", "az repos create -n r -p p -s git"},
        {"az repos delete --id 7 --project p --yes", "az repos del --id 7 -p p -y"},
        {"az repos delete x az repos delete y", "az repos del x az repos delete y"},
        {"issue #12 closed", "i#12 closed"},
        {"Labels: bug, ui", "labels:bug, ui"},
        {"Assignees: al", "asg:al"},
        {"Author: Al", "au:Al"},
        {"State: open", "st:open"},
        {"Description: text", "desc:text"},
        {"Files: 3", "files:3"},
        {"Public: true", "public:y"},
        {"Public: false", "public:n"},
        {"Created: 2024-01-15", "created:2024-01-15"},
        {"URL: x", "url x"},
        {"Source: main", "src main"},
    };
    expect_summaries(cases);
}

// The HEAD@{n} selector stays and only the action after it is rewritten. A checkout needs both
// ends of the move: "moving from main to feature" gives "co main->feature", while "moving from
// main" has no target and stays.
TEST(VcsStateChangeSummary, ReflogEntries) {
    const SummaryCase cases[] = {
        {"HEAD@{3}: checkout: moving from main to feature", "HEAD@{3}: co main->feature"},
        {"HEAD@{4}: commit (merge): Merge branch 'dev' into main", "HEAD@{4}: merge dev->main"},
        {"HEAD@{5}: commit: Fix bug", "HEAD@{5}: c Fix bug"},
        {"HEAD@{6}: reset: moving to HEAD~1", "HEAD@{6}: reset: moving to HEAD~1"},
        {"HEAD@{7}: checkout: moving from main", "HEAD@{7}: checkout: moving from main"},
    };
    expect_summaries(cases);
}

// The leading mark or indent is what lets these rows apply; it is taken off before the match and
// does not return in the summary.
TEST(VcsStateChangeSummary, DecoratedMessagesAreReadWithoutTheirDecoration) {
    const SummaryCase cases[] = {
        {"\xE2\x9C\x93 Created pull request #5 for main", "pr+ #5 for main"},
        {"- Labeled as bug", "label bug"},
        {"* Created issue #9", "issue+ #9"},
        {"\xE2\x9C\x93 Merged pull request #5", "merged #5"},
        {"- Deleted branch feat", "del-branch feat"},
        {"! Created merge request !3", "mr+ !3"},
        {"\xE2\x9C\x93 Repository created: org/r", "repo+ org/r"},
        {"\xE2\x9C\x93 Repository deleted: org/r", "repo- org/r"},
        {"  Created PR #7", "pr+ #7"},
        // Undecorated, or decorated only with the '#' that stays: no row applies.
        {"Created pull request #5", "Created pull request #5"},
        {"# Deleted branch feat", "# Deleted branch feat"},
    };
    expect_summaries(cases);
}

// The project row drops all slashes at the end of the path, as in "lib//", and takes the state
// from the last parentheses, so the branch "x (y)" keeps its own. A Change line loses its seconds,
// 10:20:30 to 10:20. The depot move swaps its ends: the old path stands before the arrow, the new
// one after it.
TEST(VcsStateChangeSummary, PerFileTagEditAndRecordRows) {
    const SummaryCase cases[] = {
        {"repo status", "repo st"},
        {" - Modified: a.c", "M a.c"},
        {" - Added: b.c", "A b.c"},
        {"project src/ branch main (clean)", "p src@main c"},
        {"project lib// branch dev (dirty))", "p lib@dev d"},
        {"project a branch x (y) (dirty)", "p a@x (y) d"},
        {"Change 2024/01/15 10:20:30 by 'x'", "Change 2024/01/15 10:20 by 'x'"},
        {"Change 2024/01/15 10:20:30 by 'x''", "Change 2024/01/15 10:20 by 'x'"},
        {"Sync completed.", "sync done"},
        {"a.c - updated", "U a.c"},
        {"b.c - added", "A b.c"},
        {"//depot/a.c - resolved using 'theirs'", "resolved(theirs) //depot/a.c"},
        {"c.c - reverted", "R c.c"},
        {"//depot/a.c#3 - opened for edit", "E //depot/a.c#3"},
        {"//depot/n.c#1 - added for add", "A //depot/n.c#1"},
        {"//depot/o.c#2 - deleted for delete", "D //depot/o.c#2"},
        {"//depot/a.c - skipped (locked)", "skip(locked) //depot/a.c"},
        {"p4 branches: none", "branches: none"},
        {"//depot/b.c#1 - moved from //depot/a.c#3", "mv //depot/a.c#3 -> //depot/b.c#1"},
        {"Tag v1 marked on rev 5", "tag v1 on rev 5"},
        {"Password updated.", "passwd updated"},
        {"cvs checkout: Checking out a.c", "checkout: Checking out a.c"},
        {"cvs edit: `a.c' is already marked as being edited by bob", "a.c edited by bob"},
        {"You have no outstanding edits to a.c", "no edits: a.c"},
        {"M 2024-01-15 10:20 +0000 bob 1.2 a.c", "M 2024-01-15 +0000 bob 1.2 a.c"},
        {"M  2024-01-15   10:20 +0000 bob", "M 2024-01-15 +0000 bob"},
        {"Checking in a.c;", "checkin a.c;"},
        {"initial version", "init"},
    };
    expect_summaries(cases);
}

TEST(VcsStateChangeSummary, RevisionMergePullPushAndSyncRows) {
    const SummaryCase cases[] = {
        {"bzr merge: ../trunk", "merge: ../trunk"},
        {"Merging from: ../trunk", "from: ../trunk"},
        {"All changes applied successfully.", "merged ok"},
        {"Branched 12 revisions.", "branched 12 revs"},
        {" reverted a.c", "R a.c"},
        {"Committing to: /srv/repo/", "to: /srv/repo/"},
        {"modified a.c", "M a.c"},
        {"Committed revision 42.", "r42"},
        {"Pulled 3 revisions.", "pulled 3 revs"},
        {"Total 5 revisions in branch", "total 5 revs"},
        {"Stash changes:", "stash:"},
        {"These commits are missing from main", "missing from main"},
        {"Undo successful: r5", "undo: r5"},
        {"Pulling from https://h/r...", "pull https://h/r"},
        {"Merging differences between repository URLs", "repo-merge"},
        {"Merging r5 through r9 into .", "merge r5..r9 into ."},
        {"Merging branch x", "merge branch x"},
        {"3 files updated, 1 files merged", "3 updated,1 merged"},
        {"fossil sync: done", "sync: done"},
        {"Sync with https://h/r.", "sync https://h/r"},
        {"Pull: 3 commits, 2 files, 1 file", "Pull: 3c,2f,1 file"},
        {"Push: 3 commits, 2 files, 1 file", "Push: 3c,2f,1f"},
        {"... #3 change 12 edit on 2024/01/15 by bob@ws", "#3 ch12 edit on 2024/01/15 bob@ws"},
        {"Done.", "done"},
    };
    expect_summaries(cases);
}

// Only the first " = " is tightened, so "a = b = c" keeps the blanks around the second. A known
// state in parentheses becomes its first letter, "(draft)" to d. A tag name is trimmed inside its
// quotes.
TEST(VcsStateChangeSummary, CopyMoveCheckTransferAndCommitRows) {
    const SummaryCase cases[] = {
        {"x = y", "x=y"},
        {"a = b = c", "a=b = c"},
        {"removed: a.c", "rm a.c"},
        {"copying a.c to b.c", "cp a.c -> b.c"},
        {"moving a.c to b.c", "mv a.c -> b.c"},
        {"archive created: r.tar", "archive: r.tar"},
        {"verified 12 changesets", "verified 12 csets"},
        {"checking manifests", "check manifests"},
        {"crosschecking files in changesets and manifests", "crosscheck files in changesets and manifests"},
        {"Reverted x (draft)", "Reverted x d"},
        {"feature (inactive)", "feature i"},
        {"5 (public)", "5 p"},
        {"Components: 3 revisions, 2 files", "Components:3 revs,2 files"},
        {"transplanting 1a2b", "xplant 1a2b"},
        {"transplanted 3 revisions", "transplanted 3 revs"},
        {"property 'svn:ignore' set on 'dir'", "prop svn:ignore set dir"},
        {"cloning from https://h/r", "clone: https://h/r"},
        {"requesting all changes", "requesting changes"},
        {"destination directory: r", "dest: r"},
        {"adding changesets", "adding csets"},
        {"pulling from https://h/r", "pull: https://h/r"},
        {"searching for changes", "searching changes"},
        {"no changes found", "no changes"},
        {"pushing to https://h/r", "push: https://h/r"},
        {"committing files:", "commit files:"},
        {"updating to changeset 5", "update: 5"},
        {"working directory now at 1a2b", "wd: 1a2b"},
        {"committed changeset 5:1a2b", "committed: 5:1a2b"},
        {"merging with 1a2b", "merge 1a2b"},
        {"Merge completed", "merge"},
        {"rollback completed", "rollback done"},
        {"backing out changeset 5", "backout: 5"},
        {"backed out changeset 5", "backed-out: 5"},
        {"shelved as default", "shelved:default"},
        {"tag 'v1.0' created", "tag:v1.0 created"},
        {"tag ' v1.0 '", "tag:v1.0"},
        {"Export complete.", "export done"},
        {"Cleanup completed.", "cleanup done"},
        {"Updating '.':", ""},
        {"Updating \".\":", ""},
    };
    expect_summaries(cases);
}

TEST(VcsStateChangeSummary, SwitchMergeRevertUpdateSubmoduleAndLockRows) {
    const SummaryCase cases[] = {
        {"Switched to new URL: https://h/r", "switched"},
        {"Relocated 'https://a' to new URL 'https://b'", "relocated: https://a"},
        {"-- Non-conflicting: a.c", "ok: a.c"},
        {"Importing into r", "import: r"},
        {"Importing a.c", "I a.c"},
        {"Sending        a.c", "M a.c"},
        {"Adding         b.c ", "A b.c"},
        {"Deleting       c.c", "D c.c"},
        {"Transmitting file data .done", ""},
        {"Merge made by the 'ort' strategy.", "merge: ort"},
        {"Auto-merging a.c", "auto:a.c"},
        {"*  main  @  1a2b ", "*main@1a2b"},
        {"    This reverts commit abc.", "This reverts commit abc."},
        {"CONFLICT (content): Merge conflict in a.c", "conflict(content): a.c"},
        {"Automatic merge failed; fix conflicts and then commit the result.",
         "merge failed: fix conflicts then commit"},
        {"Switched to branch 'dev'", "branch: dev"},
        {"Switched to branch \"dev\"", "branch: dev"},
        {"Switched to branch 'dev' in x", "branch: dev @ x"},
        {"Switched to a new branch 'feat'", "new-branch: feat"},
        {"Previous HEAD position was 1a2b Fix", "prev-head: 1a2b Fix"},
        {"Bisecting: 5 revisions left to test after this (roughly 3 steps)", "bisecting: 5 revs left (~3 steps)"},
        {"Current branch main is up to date.", "up-to-date: main"},
        {"Your branch is up to date with 'origin/main'.", "up-to-date: origin/main"},
        {"Reverting commit 1a2b:", "revert: 1a2b"},
        {"\tThis reverts commit abc.", ""},
        {"This reverts commit abc.", ""},
        {"which was originally committed on 2024-01-15", ""},
        {"Automatic revert of commit 1a2b completed successfully.", "revert ok: 1a2b"},
        {"Changes made:", ""},
        {"Commit '1a2b' reset to HEAD.", "reset: 1a2b -> HEAD"},
        {"Restored path: a.c", "restored: a.c"},
        {"Discarded changes in a.c", "discarded: a.c"},
        {"Updated to revision 42.", "rev: 42"},
        {"Updated 3 files.", "files: +3"},
        {"Reverted 'a.c'", "R 'a.c'"},
        {"Submodule path 'lib': checked out '1a2b'", "submodule: lib @ 1a2b"},
        {"Submodule 'lib' (../lib)", "submodule: lib <../lib>"},
        {"Resolved conflict at a.c", "resolved: a.c"},
        {"'a.c' unlocked.", "unlock a.c"},
        {"'a.c' locked by user 'bob'.", "lock a.c by bob"},
    };
    expect_summaries(cases);
}

// Both lines end in a quote, so reading up to the last one would give the name "dev' in 'x". The
// quote before " in " ends the name instead, and the rest, quotes included, is the place. In 'a'b'
// no " in " follows the inner quote, and the line stays.
TEST(VcsStateChangeSummary, ABranchNameClosedBeforeTheEndIsReadAsBranchAndPlace) {
    const SummaryCase cases[] = {
        {"Switched to branch 'dev' in 'x'", "branch: dev @ 'x'"},
        {"Switched to branch 'a'b'", "Switched to branch 'a'b'"},
    };
    expect_summaries(cases);
}

// A matching row is not enough: its result counts only when strictly shorter, else the line itself
// is returned. "Total 3=4" would be two characters shorter than the last line, so getting that
// line back shows that a losing row ends the search.
TEST(VcsStateChangeSummary, ACandidateMustBeShorterThanTheWholeLine) {
    const char* const unchanged[] = {
        "Submodule 'lib' (../lib) registered for path 'lib'",
        "Total 3 (delta 1), reused 0 (delta 0)",
        // Row "Total " applies and loses; the walk stops there, so " = " is not reached.
        "Total 3 = 4",
    };
    expect_unchanged(unchanged);
}

// Near misses of rows tested above. "Committed revision 42" lacks the full stop, "Public: truex"
// runs on past the value, and "M 2024-01-15 10:20 +0000" has four words where the row with five
// applies. A name must not be empty, as in "tag ''", and one quote cannot both open and close it,
// as in the strategy line.
TEST(VcsStateChangeSummary, RowsApplyOnlyWhenTheirWholeConditionHolds) {
    const char* const unchanged[] = {
        "",
        "Committed revision 42",
        "Resolved: a.c",
        "added 3 changesets",
        "pushed 3",
        "nothing to commit",
        "  leading: colon",
        " - item",
        "5 (secret)",
        "Updating '.': x",
        "Public: truex",
        "Merge made by the ' strategy.",
        "//depot/a.c#1 - opened for add",
        "M 2024-01-15 10:20 +0000",
        "tag ''",
        "Switched to branch \"",
    };
    expect_unchanged(unchanged);
}

// Keeping five bytes instead of five characters would cut the time one character early, since its
// second character takes two bytes. The M line is split at multi-byte spaces and joined with plain
// ones. Its literal is written in pieces because a hex escape takes in all hex digits after it, so
// "\xA0" directly before 2024 would be read as one escape.
TEST(VcsStateChangeSummary, RecordRowsCountCharactersAndUnicodeWhiteSpace) {
    const SummaryCase cases[] = {
        // The time word is 8 bytes, its ':' the 3rd and 6th characters; five characters are kept.
        {"Change 2024/01/15 1\xC3\xA9:20:3 by 'x'", "Change 2024/01/15 1\xC3\xA9:20 by 'x'"},
        {"M\xC2\xA0"
         "2024-01-15\xE3\x80\x80"
         "10:20 +0000 bob",
         "M 2024-01-15 +0000 bob"},
    };
    expect_summaries(cases);
}

// The svn text opens with an empty line for a dropped one. The bzr line goes on after its revision
// number, so the row for "Updated to revision 42." does not apply and it passes through whole.
TEST(VcsStateChangeSummary, RealStateChangeOutput) {
    const std::filesystem::path real = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real";
    const SummaryCase samples[] = {
        {"git/merge_conflict.txt",
         "auto:settings.ini\nconflict(content): settings.ini\nmerge failed: fix conflicts then commit\n"},
        {"svn/update.txt", "\nU    parser.c\nrev: 6\n"},
        {"bzr/update.txt",
         "M  parser.c\nmerged ok\nUpdated to revision 3 of branch /tmp/zantibrel-samples/bzr/trunk\n"},
        {"darcs/update.txt", "pull \"/tmp/zantibrel-samples/darcs/trunk\"\nFinished pulling.\n"},
    };
    for (const auto& [sample, summary] : samples) {
        EXPECT_EQ(summarized_lines(testing::read_file(real / sample)), summary) << sample;
    }
}

// Holds for whatever samples the helpers supply, so a row with an unforeseen effect can be caught
// without a table entry for it.
TEST(VcsStateChangeSummary, NoLineOfAnySampleGrowsOrLosesItsEncoding) {
    for (const auto& sample : testing::fixture_and_generated_samples()) {
        const std::string& path = sample.first;
        // Other input is passed over: a line returned unchanged would carry its bad bytes along
        // and fail the encoding check with no row at fault.
        if (!is_valid_utf8(sample.second)) continue;
        for_each_line_piece(sample.second, [&](const LinePiece& piece) {
            const std::string summary = summarize_vcs_state_change(piece.content);
            // Equal size is allowed because an unchanged line is as long as itself.
            EXPECT_LE(summary.size(), piece.content.size()) << path << ": " << piece.content;
            // Catches a row that cuts inside a multi-byte character.
            EXPECT_TRUE(is_valid_utf8(summary)) << path << ": " << piece.content;
        });
    }
}

}  // namespace
}  // namespace zantibrel
