// A stop asked while a restore step reads one long line that it writes little of.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/utils/stop_check.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "core/rehydration_pipeline/fuzzy_patch.hpp"
#include "counting_stop.hpp"
#include "plugins/plugin_support/compact_line.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"
#include "plugins/plugin_support/placeholder_tokens.hpp"

namespace zantibrel {
namespace {

std::string times(std::string_view piece, std::size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

// Names no section holds, fields that are only split, a patch's items that
// are only read and sorted: a step walks the whole line writing little, so
// only what it reads can make it ask. A check that never stops is asked once
// for every few mebibytes read, and one that stops at once ends the step.
TEST(LongLineStop, AStepReadingALongLineAsksAsItReads) {
    constexpr std::size_t kMebibytes = 16;
    const Dictionary empty;
    const std::string names = times("$P9", (kMebibytes << 20) / 3);
    const std::string spaced_names = times("$P9 ", (kMebibytes << 20) / 4);
    const std::string fields = "$PY|" + times("a|", (kMebibytes << 20) / 2);
    const std::string patch = times("1:a->b,", (kMebibytes << 20) / 7);
    struct Case {
        std::string name;
        std::function<void()> step;
    };
    const std::vector<Case> cases = {
        {"placeholder tokens the dictionary lacks",
         [&] { static_cast<void>(expand_placeholder_tokens(names, empty)); }},
        {"path and macro tokens the dictionary lacks",
         [&] { static_cast<void>(restore_path_and_macro_tokens(spaced_names, empty)); }},
        {"a compact line of millions of fields", [&] { static_cast<void>(parse_compact_line(fields, "$PY")); }},
        {"a near duplicate's patch of millions of items", [&] { static_cast<void>(apply_fuzzy_patch("a b", patch)); }},
    };
    for (const Case& c : cases) {
        testing::CountingStop never(0);
        {
            const ScopedStopCheck asked(&never);
            c.step();
        }
        EXPECT_GE(static_cast<std::size_t>(never.questions()), kMebibytes / 4) << c.name;
        testing::CountingStop at_once(1);
        const ScopedStopCheck asked(&at_once);
        EXPECT_THROW(c.step(), CallStopped) << c.name;
    }
}

}  // namespace
}  // namespace zantibrel
