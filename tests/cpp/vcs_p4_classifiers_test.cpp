#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/vcs/tools/p4/line_classifiers.hpp"

namespace zantibrel::vcs_p4 {
namespace {

TEST(P4LineClassifiers, NoiseLines) {
    struct Case {
        const char* line;
        bool noise;
    };
    const Case cases[] = {
        {"Change 42 created.", true},
        {"Change 42 submitted.", true},
        {"CHANGE 42 SUBMITTED.", true},
        {"Change 7 on 2024/01/02 by a@b 'created.'", true},
        {"Submitting change 42.", false},
        {"Shelving files for change 5. Shelve change 5 created.", true},
        {"Unshelved change 9", true},
        {"Sync completed.", true},
        {"SYNC COMPLETED.", true},
        {"Sync completed", false},
        {"Affected files ...", true},
        {"differences ...", true},
        {"Shelved files ...", true},
        {"Updated files ...", true},
        {"3 files would be updated.", true},
        {"2 files reverted.", true},
        {"4 Files Restored.", true},
        {"1 files updated.", true},
        {"5 files resolved", true},
        {"1 conflict remaining", true},
        {"//depot/a.c#1 - edit default change (text)", false},
        {"... //depot/a.c#1 - edit default change (text)", false},
        {"\u2026 //depot/a.c#1 - edit default change (text)", false},
        {"a.c - opened in default change", true},
        {"//depot/a.c#1 - edit change 3 (text)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_p4_noise_line(c.line), c.noise) << c.line;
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
