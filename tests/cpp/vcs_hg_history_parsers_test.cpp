/*
 * Checks the parsers for hg commands that show or move history, by comparing the compact text each
 * one renders with the expected text. Each parser drops its own echoed command from the first
 * line, shortens the lines it knows and passes the others on in their old order. The record
 * parsers share one table because they treat a changeset record alike; pull, push and clone have
 * tables of their own for their progress and target lines.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/tools/hg/parser_history.hpp"
#include "vcs_hg_parser_test_support.hpp"

namespace zantibrel::vcs_hg {
namespace {

using testing::expect_hg_renderings;

TEST(HgHistoryParsers, RecordParsersDropTheirOwnEchoOnly) {
    // A record's changeset and summary are rendered together on one line, so these two input lines
    // become "CH:2:b2 CM:s".
    const char* record = "changeset: 2:b2\nsummary: s\n";
    // The parser is held by reference, so each row runs the shared constant itself.
    struct Case {
        const VcsCommandParser& parser;
        const char* echo;
    };
    const Case cases[] = {
        {kHgLogParser, "hg log"},           {kHgHeadsParser, "hg heads"},       {kHgParentsParser, "hg parents"},
        {kHgIncomingParser, "hg incoming"}, {kHgOutgoingParser, "hg outgoing"},
    };
    for (const Case& c : cases) {
        // The added " -v" shows that an echo is dropped together with its arguments.
        EXPECT_EQ(testing::hg_rendering(c.parser, std::string(c.echo) + " -v\n" + record), "CH:2:b2 CM:s\n") << c.echo;
        // Another command's echo is a line of its own.
        const bool is_log = std::string_view(c.echo) == "hg log";
        // The foreign echo must differ from the parser's own, so the log parser is given "hg
        // heads" and the others "hg log". The line has to survive in front of the record.
        EXPECT_EQ(testing::hg_rendering(c.parser, std::string(is_log ? "hg heads" : "hg log") + "\n" + record),
                  std::string(is_log ? "hg heads" : "hg log") + "\nCH:2:b2 CM:s\n")
            << c.echo;
    }
    // Lines before and after the record keep their places, and a trailing "no changes found" is
    // not drawn into the record. It also keeps its full wording here, whereas the pull parser
    // shortens it.
    expect_hg_renderings(
        kHgIncomingParser,
        {{"hg incoming\ncomparing with ../up\nsearching for changes\nchangeset: 4:d4\nno changes found\n",
          "comparing with ../up\nsearching for changes\nCH:4:d4\nno changes found\n"}});
}

TEST(HgHistoryParsers, Pull) {
    // Two kinds of match are at work. "no changes found" must be the whole line but may be in any
    // case, so an added full stop defeats it. "pulling from" is matched by exact case and needs a
    // target after it, so "Pulling from x" and a bare "pulling from" pass through unchanged.
    expect_hg_renderings(
        kHgPullParser,
        {
            {"hg pull\npulling from ../upstream\nsearching for changes\nadding changesets\nadding manifests\n"
             "adding file changes\nadded 2 changesets with 3 changes to 1 files\n(run 'hg update' to get a working "
             "copy)\n",
             "pull: ../upstream\nsearching for changes\nadding changesets\nadding manifests\n"
             "adding file changes\n"
             "added 2 changesets with 3 changes to 1 files\n(run 'hg update' to get a working copy)\n"},
            {"no changes found\n", "no changes\n"},
            // Mended: "no changes found" stands where it stood, whatever follows.
            {"pulling from x\nno changes found\nadded 1 changesets with 1 changes to 1 files\n",
             "pull: x\nno changes\nadded 1 changesets with 1 changes to 1 files\n"},
            {"no changes found\nadded 1 changes\n", "no changes\nadded 1 changes\n"},
            {"NO CHANGES FOUND\n", "no changes\n"},
            {"no changes found.\n", "no changes found.\n"},
            {"pulling from\nupdated to\nPulling from x\n", "pulling from\nupdated to\nPulling from x\n"},
            {"updated to 5:1a2b\n", "updated: 5:1a2b\n"},
            // Only the first line is the echoed command; a note stays where it
            // stood, no longer than a count of it.
            {"hg pull -u\nHG PULL\nhg pulls\n", "HG PULL\nhg pulls\n"},
            {"hg pull\nsearching for changes\n", "searching for changes\n"},
        });
}

TEST(HgHistoryParsers, Push) {
    // Push rewrites its target line but leaves "no changes found" in full, unlike pull. A second
    // target gets a line of its own rather than replacing the first, and "pushing to" without a
    // target stays as it is.
    expect_hg_renderings(kHgPushParser,
                         {
                             {"hg push\npushing to ../upstream\nsearching for changes\nno changes found\n",
                              "push: ../upstream\nsearching for changes\nno changes found\n"},
                             {"pushing to ../upstream\n", "push: ../upstream\n"},
                             // Mended: each target stands where it stood.
                             {"remote: ok\npushing to a\npushing to b\n", "remote: ok\npush: a\npush: b\n"},
                             {"pushing to\n", "pushing to\n"},
                             {"hg push -f\nHG PUSH\n", "HG PUSH\n"},
                         });
}

TEST(HgHistoryParsers, Clone) {
    // The four lines from "requesting all changes" to "adding file changes" fold into one counted
    // note, placed where they stood. The match is exact: "Adding Manifests" and "adding
    // manifests." are kept as ordinary lines. Labels with no value after them are kept too, so no
    // line ends up as an empty "dest:" or "branch:".
    expect_hg_renderings(
        kHgCloneParser,
        {
            {"hg clone ../src proj\ndestination directory: proj\nrequesting all changes\nadding changesets\n"
             "adding manifests\nadding file changes\nadded 5 changesets with 9 changes to 4 files\n"
             "updating to branch default\n4 files updated, 0 files merged, 0 files removed, 0 files unresolved\n",
             "dest: proj\n(4 hg transfer note lines suppressed)\nadded 5 changesets with 9 changes to 4 files\n"
             "branch: default\n4 updated, 0 merged, 0 removed, 0 unresolved\n"},
            // Mended: every line stays or is counted where it stood.
            {"destination directory:\n", "destination directory:\n"},
            {"Adding Manifests\nadding manifests.\n", "Adding Manifests\nadding manifests.\n"},
            {"updating to branch\n", "updating to branch\n"},
            {"cloning from ../src\n1 files updated, 0 files merged, 0 files removed, 0 files unresolved\n",
             "cloning from ../src\n1 updated, 0 merged, 0 removed, 0 unresolved\n"},
        });
}

}  // namespace
}  // namespace zantibrel::vcs_hg
