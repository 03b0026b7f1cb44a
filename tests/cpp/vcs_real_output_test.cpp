/*
 * Checks where version-control output goes when nothing names the command behind it. One test cuts
 * sample files from the fixtures folder into paragraph slices and asks a dispatcher built from the
 * built-in plugins who takes each slice. The other skips the dispatcher and hands short texts
 * straight to vcs_kind_of_opening_record, which must name the tool or answer Unknown. The two
 * share no state, and only the first needs files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "plugins/registry.hpp"
#include "plugins/vcs/plugin/record_openings.hpp"
#include "sample_slices.hpp"

namespace zantibrel {
namespace {

const std::filesystem::path kReal = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real";
// Handed to taking_plugin as the name for a slice nobody takes, so that the sets of takers can
// allow that outcome like any plugin.
constexpr const char* kNoPlugin = "(no plugin)";

// Real output of the version-control tools, printed without the command
// that ran it and cut into paragraphs as the sequential road cuts it: every
// paragraph goes to the plugin named, never to a data-format or code plugin.
TEST(VcsRealOutput, EveryParagraphGoesToTheVersionControlPlugin) {
    struct Case {
        const char* sample;
        std::set<std::string> takers;
    };
    // A set lists the takers allowed, not those required: the row with three names still passes if
    // all its slices go to vcs.
    const Case cases[] = {
        {"hg/log.txt", {"vcs"}},
        {"bzr/log.txt", {"vcs"}},
        {"darcs/log.txt", {"vcs"}},
        {"darcs/annotate.txt", {"vcs"}},
        {"svn/log.txt", {"vcs"}},
        {"cvs/log.txt", {"vcs"}},
        {"fossil/log.txt", {"vcs"}},
        {"git/status.txt", {"vcs"}},
        {"git/docs_status.txt", {"vcs"}},
        {"git/conflict_status.txt", {"vcs"}},
        {"git/merge_conflict.txt", {"vcs"}},
        // A commit message stands alone between blank lines with nothing that
        // tells it: it goes to no plugin and so stays as it was.
        {"git/docs_log.txt", {"vcs", kNoPlugin}},
        {"git/docs_log_patches.txt", {"vcs", "git_diff", kNoPlugin}},
    };
    const PluginDispatcher dispatcher(builtin_plugins());
    for (const Case& c : cases) {
        const std::string text = testing::read_file(kReal / c.sample);
        // An empty sample would have no paragraph to judge and prove nothing. The assertion ends
        // the whole test, so the samples after it are not tried.
        ASSERT_FALSE(text.empty()) << c.sample;
        for (const SliceInput& slice : testing::paragraph_slices(text)) {
            const std::string taker = testing::taking_plugin(dispatcher, slice, kNoPlugin);
            // An expectation rather than an assertion, so one run reports every misrouted
            // paragraph with its line and text.
            EXPECT_TRUE(c.takers.contains(taker))
                << c.sample << " line " << slice.start_line << " went to " << taker << ":\n"
                << slice.text();
        }
    }
}

// Most accepted openings stand beside a near miss. "commit 0b78f8f" counts with a Merge: line
// below it but not with "some words", and "=== 2024-01-05 ===" counts where "=== 2024-1-05 ==="
// does not.
TEST(VcsRecordOpening, NamesTheToolWhoseRecordOpensTheText) {
    struct Case {
        std::string text;
        VcsKind expected;
    };
    // The length of the rule matters: 72 dashes above a revision line mean Svn, while the row that
    // adds one more dash expects Unknown.
    const std::string svn_rule(72, '-');
    const std::string bzr_rule(60, '-');
    const std::string hash40 = "7afd8f232225b34de6bab291af17800eaea7801e";
    // A log cut at blank lines can end a paragraph on the rule itself. Message text followed by
    // the 72 dashes as the last line is therefore Svn, but the same with "and more" below the rule
    // is Unknown.
    const Case cases[] = {
        {"commit 0b78f8f94efd8fca6e9e\nAuthor: A <a@example.com>\n", VcsKind::Git},
        {"\n\ncommit 0b78f8f (HEAD -> main)\r\nMerge: 1a2b3c4 5d6e7f8\r\n", VcsKind::Git},
        {"commit 0b78f8f\nsome words\n", VcsKind::Unknown},
        {"commit to the plan\nAuthor: A\n", VcsKind::Unknown},
        {"On branch main\nChanges not staged for commit:\n", VcsKind::Git},
        {"On branch main\nYou have unmerged paths.\n", VcsKind::Git},
        {"On branch main we keep the notes.\nSee below.\n", VcsKind::Unknown},
        {"Auto-merging a.c\nCONFLICT (content): Merge conflict in a.c\n", VcsKind::Git},
        {"Untracked files:\n  (use \"git add <file>...\" to include in what will be committed)\n\ta.txt\n",
         VcsKind::Git},
        {"Unmerged paths:\n\tboth modified:   a.ini\n", VcsKind::Git},
        {"Untracked files:\n  none that we know of\n", VcsKind::Unknown},
        {"no changes added to commit (use \"git add\" and/or \"git commit -a\")\n", VcsKind::Git},
        {"no changes added to commit (use \"git add\")\nand more\n", VcsKind::Unknown},
        {"changeset:   4:24f0f6ee512b\nuser:        a\n", VcsKind::Hg},
        {"changeset: 4\nuser: a\n", VcsKind::Unknown},
        {bzr_rule + "\nrevno: 3\ncommitter: a\n", VcsKind::Bzr},
        {bzr_rule + "\nrevision 3\n", VcsKind::Unknown},
        {"RCS file: /repo/parser/parser.c,v\nWorking file: parser.c\n", VcsKind::Cvs},
        {"RCS file: missing\n", VcsKind::Unknown},
        {"=== 2024-01-05 ===\n10:00:00 [2bd9759f4c] Lower the limit (user: a tags: trunk)\n", VcsKind::Fossil},
        {"=== 2024-1-05 ===\n", VcsKind::Unknown},
        {"patch " + hash40 + "\nAuthor: A <a@example.com>\n", VcsKind::Darcs},
        {"patch " + hash40 + "\nfixes the build\n", VcsKind::Unknown},
        {"1: patch " + hash40 + "\nAuthor: A\n", VcsKind::Darcs},
        {"1:   a@example.org   #1 | /* parser.c */\n2:                  | #include <stdio.h>\n", VcsKind::Darcs},
        {"2:                  | #include <stdio.h>\n", VcsKind::Darcs},
        {"1: a b | c\n", VcsKind::Unknown},
        {"Creating a patch index, please wait.\nCreated patch index.\n", VcsKind::Darcs},
        {"Lower the limit\n" + svn_rule + "\nr3 | author | 2026-12-13 12:33:43 +0000 (Sun, 13 Dec 2026) | 1 line\n",
         VcsKind::Svn},
        {svn_rule + "\r\nr3 | a | 2024-01-02 | 2 lines\r\n", VcsKind::Svn},
        {svn_rule + "-\nr3 | a | 2024-01-02 | 1 line\n", VcsKind::Unknown},
        {"Lay out trunk and branches\n" + svn_rule, VcsKind::Svn},
        {"Lay out trunk\n" + svn_rule + "\nand more\n", VcsKind::Unknown},
        {svn_rule + "\nr3 | a | 2024-01-02\n", VcsKind::Unknown},
        {"- 1117838570 2005.06.03 R02-M1-N0-C:J12-U11 RAS KERNEL INFO\n", VcsKind::Unknown},
        {"", VcsKind::Unknown},
        {"\n \n", VcsKind::Unknown},
    };
    for (const Case& c : cases) {
        // PrintToString escapes line breaks and control characters, so a failing text with \r\n in
        // it can be told from one with \n.
        EXPECT_EQ(vcs_kind_of_opening_record(c.text), c.expected) << ::testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace zantibrel
