/*
 * Parses svn info text with SvnInfoParser and compares the kind and the text of each resulting
 * document line. For one target the parser gathers the fields first and then writes them in a
 * fixed order: path and working copy root, location, revision data, and last the fields without a
 * slot of their own. The tables go through expect_parses, where a missing list means that the
 * parser made no document.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/tools/svn/parser_info.hpp"
#include "vcs_svn_test_support.hpp"

namespace zantibrel::vcs_svn {
namespace {

using testing::expect_parses;

// Holds both the absolute and the relative URL as well as a field without a slot, so one input
// reaches all five output lines.
constexpr const char* kWorkingCopyInfo =
    "Path: src\nWorking Copy Root Path: /home/ann/wc\nURL: file:///srv/repo/trunk/src\nRelative URL: ^/trunk/src\n"
    "Repository Root: file:///srv/repo\nRepository UUID: 5e7d134a-54fb-0310-bd04-b611643e5c25\nRevision: 42\n"
    "Node Kind: directory\nSchedule: normal\nLast Changed Author: ann\nLast Changed Rev: 40\n"
    "Last Changed Date: 2024-03-01 09:15:00 +0100 (Fri, 01 Mar 2024)\n";

// With a relative URL present the absolute one is left out; alone, it is written under its own
// name. "Node Kind: file" and "Schedule: normal" are dropped as the usual case, whereas "none" and
// "add" are kept.
TEST(SvnInfoParser, FieldsFoldIntoAtMostFiveLines) {
    expect_parses(SvnInfoParser{},
                  {
                      {kWorkingCopyInfo,
                       {{"StatusWord:Path|src", "StatusWord:WCRoot|/home/ann/wc",
                         "Text:RelURL: ^/trunk/src | Repo: file:///srv/repo",
                         "Text:Rev: 42 | Kind: dir | Author: ann | LastRev: 40 | Date: 2024-03-01 09:15:00",
                         // Mended: a field of no slot stays with the other fields.
                         "Text:Repository UUID: 5e7d134a-54fb-0310-bd04-b611643e5c25"}}},
                      {"URL: ^/a\nNode Kind: file\nSchedule: normal\n", {{"Text:URL: ^/a"}}},
                      {"Node Kind: Symlink\nSchedule: add\n", {{"Text:Kind: link | Sched: add"}}},
                      {"Node Kind: none\n", {{"Text:Kind: none"}}},
                  });
}

// Mended: svn prints one record for each target; a field the record holds
// already opens the next, so no target's values are lost.
TEST(SvnInfoParser, TwoTargetsMakeTwoRecords) {
    // In the second row no blank line parts the targets, so the repeated "Path" alone closes a's
    // record. Its kind, file, is left out, and only b gets a "Kind" line.
    expect_parses(SvnInfoParser{},
                  {
                      {"Path: a\nName: a\nChecksum: 1f\nRevision: 3\n\nPath: b\nName: b\nRevision: 4\n",
                       {{"StatusWord:Path|a", "Text:Rev: 3", "Text:Name: a | Checksum: 1f", "StatusWord:Path|b",
                         "Text:Rev: 4", "Text:Name: b"}}},
                      {"Path: a\nNode Kind: file\nPath: b\nNode Kind: directory\n",
                       {{"StatusWord:Path|a", "StatusWord:Path|b", "Text:Kind: dir"}}},
                  });
}

TEST(SvnInfoParser, OtherLinesAndTheirValues) {
    expect_parses(SvnInfoParser{},
                  {
                      // Only the first line is the echoed command.
                      {"svn info\nSVN INFO foo\n", {{"Text:SVN INFO foo"}}},
                      {"", std::nullopt},
                      {"Text Last Updated: 2024-03-01 09:15:00 +0100 (Fri)\n"
                       "Commit Date: 2024-03-01 09:15:00 +0100 (Fri)\n"
                       "Size: 2048 bytes\nSize in kB: 12 kB\n",
                       {{"Text:Text Last Updated: 2024-03-01 09:15:00 +0100 (Fri) | Commit Date: 2024-03-01 09:15:00 | "
                         "Size: 2K | Size in kB: 12 kB"}}},
                      {"$ svn info\nsvn: E155007: '/x' is not a working copy\nfile:///srv/repo\nFILE:///srv/repo\n"
                       "Lock Comment:\nFoo :  bar\n",
                       {{"Text:$ svn info | svn: E155007: '/x' is not a working copy | file:///srv/repo | "
                         "FILE: ///srv/repo | Lock Comment: | Foo: bar"}}},
                  });
}

}  // namespace
}  // namespace zantibrel::vcs_svn
