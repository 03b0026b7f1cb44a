#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugins/vcs/tools/p4/line_classifiers.hpp"

namespace zantibrel::vcs_p4 {
namespace {

// A compaction visits every line of p4's output but its echoed command and
// a section title, which it counts: p4's confirmations and the counts they
// state are its results, and stay.
TEST(P4LineClassifiers, OnlySectionTitlesAreCounted) {
    struct Case {
        const char* line;
        bool counted;
    };
    const Case cases[] = {
        // Mended: a confirmation names the change, a count is the tool's own.
        {"Change 42 created.", false},
        {"Change 42 submitted.", false},
        {"Submitting change 42.", false},
        {"Shelving files for change 5. Shelve change 5 created.", false},
        {"Sync completed.", false},
        {"3 files would be updated.", false},
        {"2 files reverted.", false},
        {"1 conflict remaining", false},
        {"a.c - opened in default change", false},
        {"Affected files ...", true},
        {"differences ...", true},
        {"Shelved files ...", true},
        {"Updated files ...", true},
        {"//depot/a.c#1 - edit default change (text)", false},
        // A later command line is output of the block's.
        {"p4 sync", false},
    };
    for (const auto& c : cases) {
        JoinedLines out(0);
        std::vector<std::string> visited;
        const std::string text = "p4 opened\n" + std::string(c.line) + "\n";
        for_each_p4_output_line(text, out, [&](std::string_view line) { visited.emplace_back(line); });
        EXPECT_EQ(visited.empty(), c.counted) << c.line;
        // A title no longer than its count stands as written where it stood.
        EXPECT_EQ(std::move(out).take(), c.counted ? c.line : "") << c.line;
    }
}

TEST(P4LineClassifiers, DiffHeaders) {
    struct Case {
        const char* line;
        std::optional<std::string> compact;
    };
    const Case cases[] = {
        {"==== //depot/a.c#3 - /ws/a.c ====", "DIFF://depot/a.c"},
        {"  ==== //depot/a.c#3 (text) ====  ", "DIFF://depot/a.c"},
        {"==== //depot/a.c ====", "DIFF://depot/a.c"},
        {"==== /ws/a.c - //depot/a.c ====", std::nullopt},
        {"==== /ws/a.c ====", std::nullopt},
        {"==== //depot/a.c#1 (text) - //depot/b.c#2 (text) ==== content", "DIFF2://depot/a.c - //depot/b.c"},
        {"==== //depot/a.c#1 - /ws/a.c", "DIFF2://depot/a.c#1"},
        {"==== /ws/a.c - //depot/b.c", std::nullopt},
        {"==== //depot/a.c#1", std::nullopt},
        {"=== //depot/a.c ===", std::nullopt},
        {"==== ====", std::nullopt},
        {"====  ====", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compact_p4_diff_header(c.line), c.compact) << c.line;
    }
}

TEST(P4LineClassifiers, ActionLetterReadsTheWordsAroundTheDepotPath) {
    struct Case {
        const char* line;
        const char* letter;
    };
    const Case cases[] = {
        {"//depot/a.c#1 - move/delete change 3", "D"},
        {"//depot/a.c#1 - move/add change 3", "A"},
        {"//depot/a.c#1 - move change 3", "R"},
        {"//depot/a.c#1 - edit change 3", "M"},
        {"... //depot/a.c#3 Delete", "D"},
        // The path's own letters decide nothing.
        {"//depot/src/remove_user.c#2 - edit change 3 (text)", "M"},
        {"//depot/address.c#1 - edit", "M"},
        {"//depot/moved/deleted.c#1 - add default change", "A"},
        {"x//depot/add.c - edit //depot/delete.c", "A"},
        // A line without a depot path is read whole.
        {"/ws/deleted.c - edit", "D"},
        {"", "M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p4_action_letter(c.line), c.letter) << c.line;
    }
}

}  // namespace
}  // namespace zantibrel::vcs_p4
