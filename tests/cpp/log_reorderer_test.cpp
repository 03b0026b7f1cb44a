/*
 * Checks the grouping of interleaved log lines by the job they belong to. A line's key is read
 * from its text, a line without a key or a continuation line is placed by what came before it or
 * in the default group, and the groups are held until a flush or an overflow lets them go. The
 * tests first hold the key and continuation rules to tables, then push whole logs through a
 * reorderer and compare what leaves during the pushes with what the flush returns.
 */
#include "core/log_reorderer/log_reorderer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zantibrel {
namespace {

using Lines = std::vector<std::string>;

// A default config has the reorderer switched off, so a test of grouping that forgot this would
// only see its lines handed straight back.
LogReordererConfig enabled_config() {
    LogReordererConfig config;
    config.enabled = true;
    return config;
}

// Pushes every line, then flushes; returns what each push released and what
// the flush returned.
struct ReorderRun {
    // Releases of separate pushes run together here in the order they left, so this shows the
    // order but not which push let a line go.
    Lines released_by_pushes;
    Lines flushed;
};

// The flush has to come after the last push, since it empties the reorderer. Lines that overflowed
// earlier are in the first list only, so the two lists together hold the whole output.
ReorderRun push_all(LogReorderer& reorderer, const Lines& lines) {
    ReorderRun run;
    for (const std::string& line : lines) {
        for (std::string& out : reorderer.push_line(line)) run.released_by_pushes.push_back(std::move(out));
    }
    run.flushed = reorderer.flush_all();
    return run;
}

// A build line's key joins target and source with a bar, so two tools working on the same pair
// share a group. With no target named, the source stands alone. The job patterns put a fixed
// prefix before the part they pick out: "make[2]: ..." gives "make_id:2", and the Android line
// gives 1234, the first of its two ids, not 1250.
TEST(LogReorderer, KeysLinesByBuildTargetThenByJobPattern) {
    struct Case {
        std::string line;
        // Empty where the line names no job. Which group such a line joins is then up to the
        // reorderer and its config, not to reorder_key.
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"gcc -c main.c -o main.o", "build_target:main.o|main.c"},
        {"ar rcs libfoo.a foo.o", "build_target:libfoo.a|foo.o"},
        {"jar cvf app.jar Main.java", "build_target:app.jar|Main.java"},
        {"cl.exe /c x.cpp /Fobuild\\x.obj", "build_target:build\\x.obj|x.cpp"},
        {"link.exe /OUT:app.exe a.obj", "build_target:app.exe|a.obj"},
        {"clang -oapp -o final main.c", "build_target:final|main.c"},  // a later target wins
        {"rustc src/lib.rs", "build_target:src/lib.rs"},               // source only
        {"gcc --output", std::nullopt},                                // no word after the option
        {"build succeeded", std::nullopt},                             // "cc" inside a word, nothing named
        {"make[2]: Entering directory '/src'", "make_id:2"},
        {"[app] started", "bracket_tag:app"},
        {"+ cmake --build .", "shell_trace:cmake"},
        {"01-02 03:04:05.678  1234  1250 I Tag: hi", "android_log:1234"},
        {"CompileSwift normal arm64 (in target 'Core' from project 'P')", "xcode_task:Core"},
        {"world peace", std::nullopt},
        {"plain text", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(reorder_key(c.line), c.key) << c.line;
}

// An indent of four blanks is enough by itself, as in "    note: here", while three blanks before
// plain text are not. A bar or a caret makes a continuation with less indent, or with none, as
// "|x" shows.
TEST(LogReorderer, ContinuationLinesAreRecognised) {
    struct Case {
        std::string line;
        bool continuation;
    };
    const Case cases[] = {
        {"    note: here", true},   {"  | ^~~~", true}, {"\t^", true}, {"|x", true},
        {"   three blanks", false}, {"[app] x", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_continuation_line(c.line), c.continuation) << c.line;
}

// A keyed line moves the current key and the lines after it stay there until the next keyed line.
// The continuation check goes before the key: the indented "[zeta] looks keyed" stays with alpha
// although its text holds a tag.
TEST(LogReorderer, InterleavedJobsComeOutGroupedByKey) {
    const Lines interleaved = {
        "gcc -c alpha.c -o alpha.o",    // build_target:alpha.o|alpha.c
        "[zeta] compiling",             // bracket_tag:zeta
        "clang -c alpha.c -o alpha.o",  // the same target again
        "    [zeta] looks keyed",       // indented: stays with alpha
        "[zeta] linking",
        "unkeyed after zeta",  // keeps the current key
        "  ^ caret",           // continuation of zeta
        "make[1]: done",       // make_id:1
    };
    struct Case {
        bool sort_keys;
        Lines expected;
    };
    const Case cases[] = {
        // bracket_tag: < build_target: < make_id:
        {true,
         {"[zeta] compiling", "[zeta] linking", "unkeyed after zeta", "  ^ caret", "gcc -c alpha.c -o alpha.o",
          "clang -c alpha.c -o alpha.o", "    [zeta] looks keyed", "make[1]: done"}},
        // the order in which the groups were opened
        {false,
         {"gcc -c alpha.c -o alpha.o", "clang -c alpha.c -o alpha.o", "    [zeta] looks keyed", "[zeta] compiling",
          "[zeta] linking", "unkeyed after zeta", "  ^ caret", "make[1]: done"}},
    };
    for (const Case& c : cases) {
        LogReordererConfig config = enabled_config();
        config.sort_keys_on_flush = c.sort_keys;
        LogReorderer reorderer(config);
        const ReorderRun run = push_all(reorderer, interleaved);
        // Eight lines stay within the default limit, so the order seen below comes from the flush
        // alone and not from an overflow.
        EXPECT_TRUE(run.released_by_pushes.empty());
        EXPECT_EQ(run.flushed, c.expected) << "sort " << c.sort_keys;
    }
}

// With keep_key_for_unkeyed off, "unkeyed" opens the default group, which sorts between
// "build_target:" and "make_id:". With it on, the line joins the group of "make[3]: a" and moves
// along with it to the end.
TEST(LogReorderer, FlushOrderFollowsKeyBytesOrOpeningOrder) {
    const Lines lines = {"make[3]: a", "unkeyed", "gcc -c b.c -o b.o", "[tag] t"};
    struct Case {
        bool sort_keys;
        bool keep_key_for_unkeyed;
        Lines expected;
    };
    const Case cases[] = {
        // bracket_tag: < build_target: < default < make_id:
        {true, false, {"[tag] t", "gcc -c b.c -o b.o", "unkeyed", "make[3]: a"}},
        {false, false, {"make[3]: a", "unkeyed", "gcc -c b.c -o b.o", "[tag] t"}},
        {true, true, {"[tag] t", "gcc -c b.c -o b.o", "make[3]: a", "unkeyed"}},
    };
    for (const Case& c : cases) {
        LogReordererConfig config = enabled_config();
        config.sort_keys_on_flush = c.sort_keys;
        config.keep_key_for_unkeyed = c.keep_key_for_unkeyed;
        LogReorderer reorderer(config);
        EXPECT_EQ(push_all(reorderer, lines).flushed, c.expected) << c.sort_keys << c.keep_key_for_unkeyed;
    }
}

// A group leaves whole, so in the second case "[a] 3" comes out ahead of "[b] 2" although it was
// pushed later. The limit is no hard bound: the last case holds three lines against a limit of
// one, because a single current group has nothing older to give up.
TEST(LogReorderer, OverflowReleasesOldestGroupsButNeverTheCurrentOne) {
    struct Case {
        std::uint64_t max_buffered;
        Lines lines;
        Lines released_by_pushes;
        Lines flushed;
    };
    const Case cases[] = {
        {2, {"[a] x", "[b] y", "[c] z"}, {"[a] x"}, {"[b] y", "[c] z"}},
        // Five groups open: two rounds release the two oldest groups.
        {4, {"[a] 1", "[b] 2", "[a] 3", "[c] 4", "[d] 5"}, {"[a] 1", "[a] 3", "[b] 2"}, {"[c] 4", "[d] 5"}},
        // The only group is the current one: it is put back, nothing leaves.
        {1, {"x", "y", "z"}, {}, {"x", "y", "z"}},
    };
    for (const Case& c : cases) {
        LogReordererConfig config = enabled_config();
        config.max_buffered_lines = c.max_buffered;
        LogReorderer reorderer(config);
        const ReorderRun run = push_all(reorderer, c.lines);
        EXPECT_EQ(run.released_by_pushes, c.released_by_pushes) << c.max_buffered;
        EXPECT_EQ(run.flushed, c.flushed) << c.max_buffered;
    }
}

// The tags are pushed in falling order, so any sorting or holding back would show. Each push
// returns its own line, and nothing is left for the flush.
TEST(LogReorderer, DisabledHandsEveryLineStraightBack) {
    LogReorderer reorderer(LogReordererConfig{});
    EXPECT_EQ(reorderer.push_line("[b] later"), Lines{"[b] later"});
    EXPECT_EQ(reorderer.push_line("[a] earlier"), Lines{"[a] earlier"});
    EXPECT_TRUE(reorderer.flush_all().empty());
}

TEST(LogReorderer, FlushLeavesTheReordererEmptyAndKeyedToDefault) {
    LogReordererConfig config = enabled_config();
    LogReorderer reorderer(config);
    // One reorderer serves both rounds: pushing may go on after a flush, and the second flush must
    // not return "[z] one" again.
    reorderer.push_line("[z] one");
    EXPECT_EQ(reorderer.flush_all(), Lines{"[z] one"});
    // After the flush an unkeyed line no longer joins "z".
    reorderer.push_line("unkeyed");
    reorderer.push_line("[a] two");
    // "[a] two" was pushed second yet comes first, as the default config sorts the groups by key.
    EXPECT_EQ(reorderer.flush_all(), (Lines{"[a] two", "unkeyed"}));
}

}  // namespace
}  // namespace zantibrel
