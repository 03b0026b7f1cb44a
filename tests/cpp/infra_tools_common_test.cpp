#include "plugins/infra_tools_common/infra_tools_common.hpp"

#include <array>
#include <random>

#include <gtest/gtest.h>

#include "address_space_cap.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/regex.hpp"
#include "plugin_harness.hpp"
#include "plugins/plugin_support/shared_placeholder_restore.hpp"
#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {
namespace {

TEST(InfraToolsCommon, PushFirstNonemptyLineTakesTheFirstTrimmedLine) {
    // Blank lines are passed over even when they hold spaces or a carriage return, and trimming
    // takes Unicode spaces such as U+3000 and U+00A0 too. A text with no other content appends
    // nothing, so the list stays empty.
    const std::pair<std::string, OutputLines> cases[] = {
        {"\n  \r\n\t$ terraform plan  \r\nsecond\n", {"$ terraform plan"}},
        {"\u3000only\u00a0", {"only"}},
        {"\n \n\t", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        OutputLines lines;
        push_first_nonempty_line(lines, text);
        EXPECT_EQ(lines, expected) << text;
    }
}

TEST(InfraToolsCommon, FailureLinesHoldAnErrorWordOrARollbackInAnyCase) {
    // The words are found inside longer ones: "errors=0" counts although it reports no error, and
    // the rollback is found between underscores.
    const std::pair<std::string_view, bool> cases[] = {
        {"ERROR: boom", true},
        {"fatal: [web1]", true},
        {"kernel Panic", true},
        {"task FAILED", true},
        {"UPDATE_ROLLBACK_IN_PROGRESS", true},
        {"errors=0", true},
        {"Permission denied", true},
        {"connection refused", true},
        {"all good", false},
        {"", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(is_failure_line(line), expected) << line;
}

TEST(InfraToolsCommon, CollapseSpaceRunsTrimsAndShortensBlankRuns) {
    // A run of two or more spaces or tabs becomes one space, while a single tab stays a tab.
    // Unicode spaces are trimmed at the ends but left alone inside, so the two U+00A0 between the
    // words survive.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"  one   two\t\tthree four ", "one two three four"},
        {"one\ttwo", "one\ttwo"},
        {"one \ttwo", "one two"},
        {"\u2003wide\u00a0\u00a0space\u2003", "wide\u00a0\u00a0space"},
        {"   ", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(collapse_space_runs(text), expected) << text;
}

TEST(InfraToolsCommon, RetainFirstErrorLineAppendsOnlyAMissingError) {
    struct Case {
        std::string_view input;
        std::string_view compacted;
        std::string_view expected;
    };
    // At most one line is added, the first with an error word, and it is trimmed: of "x panic
    // here" and "b error" only the former is appended. An error word anywhere in the compacted
    // text is enough to add nothing, even if it belongs to a different line, as "plain Error seen"
    // shows.
    const Case cases[] = {
        {"plain\nFATAL: disk full  \n", "plain", "plain\nFATAL: disk full"},
        {"a\n  x panic here\r\nb error\n", "a", "a\nx panic here"},
        {"plain\nFATAL: disk full\n", "plain Error seen", "plain Error seen"},
        // The kit's error words: a failed task names an error, a rollback alone does not.
        {"plain\ntask failed\nrollback done\n", "plain", "plain\ntask failed"},
        {"plain\nrollback done\n", "plain", "plain"},
        {"nothing wrong\n", "nothing", "nothing"},
        // Kept in another form that names no trouble, the line is not written again.
        {"plain\nE   boom happened\n", "plain\nE boom happened", "plain\nE boom happened"},
        {"plain\nE   boom happened  \n", "plain\nSTEP 2 | E boom happened", "plain\nSTEP 2 | E boom happened"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(retain_first_error_line(c.input, std::string(c.compacted)), c.expected) << c.input;
    }
}

// Stands for a tool's own test of which lines it accounts for. An error line it accepts is left to
// the tool's summary and is not put back.
bool owns_task_lines(std::string_view line) { return line.starts_with("TASK "); }

TEST(InfraToolsCommon, UnownedErrorLinesAreKeptInOrderOnce) {
    struct Case {
        std::string_view why;
        std::string_view input;
        std::string_view compacted;
        std::string_view expected;
    };
    // Lines are compared after trimming and with space runs collapsed. The indented and the flush
    // error[E0308] are therefore one line, and "Error:   bad   input" counts as kept when the
    // compacted text holds "Error: bad input". A compacted text that ends in a line break gets no
    // blank line before the additions.
    const Case cases[] = {
        {"each foreign error line once, in input order, trimmed",
         "head\n  error[E0308]: mismatched types\nnoise\nerror[E0308]: mismatched types\nsshd: connection refused\n",
         "head", "head\nerror[E0308]: mismatched types\nsshd: connection refused"},
        {"every word of the list counts", "a\nFAIL pkg\nPermission Denied\nNullPointerException\nTraceback (x)\n",
         "a\n", "a\nFAIL pkg\nPermission Denied\nNullPointerException\nTraceback (x)"},
        {"a line the tool owns stands for itself", "a\nTASK failed: host\n", "a\nsummary", "a\nsummary"},
        {"a line kept as a line is not repeated", "a\nError:   bad   input\n", "a\nError: bad input",
         "a\nError: bad input"},
        {"a line kept inside a longer line is not repeated", "a\nError: bad input\n", "a\nSTATUS: x | Error: bad input",
         "a\nSTATUS: x | Error: bad input"},
        {"lines without an error word stay out", "a\nall good\n", "a", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keep_unowned_error_lines(c.input, std::string(c.compacted), owns_task_lines), c.expected) << c.why;
    }
}

TEST(InfraToolsCommon, JoinLinesOrOriginalWritesTheFirstLineOnce) {
    EXPECT_EQ(join_lines_or_original({"FAILED x", "count=1", "FAILED x"}, "in"), "FAILED x\ncount=1");
    // Dropping the repeat leaves a single line, which is no compaction, so the input comes back
    // with its line break.
    EXPECT_EQ(join_lines_or_original({"v1", "v1"}, "v1\n"), "v1\n");
    // Only repeats of the first line are dropped; other equal lines may both be meant.
    EXPECT_EQ(join_lines_or_original({"a", "b", "b"}, "in"), "a\nb\nb");
    // A heading line the input holds again later is that later line, not a repeat.
    EXPECT_EQ(join_lines_or_original({"wait", "wait", "TASK [a]", "wait"}, "wait\nTASK [a]\n  wait\n"),
              "wait\nTASK [a]\nwait");
    // The input holds "wait" twice, so both stay. In the case above, three stand against two in
    // the input, and one is dropped.
    EXPECT_EQ(join_lines_or_original({"wait", "TASK [a]", "wait"}, "wait\nTASK [a]\nwait\n"), "wait\nTASK [a]\nwait");
}

// With fewer than two lines the result is the input, unchanged down to its final line break.
TEST(InfraToolsCommon, JoinLinesOrOriginalNeedsTwoLines) {
    EXPECT_EQ(join_lines_or_original({"first", "second", "third"}, "input\n"), "first\nsecond\nthird");
    EXPECT_EQ(join_lines_or_original({"first"}, "input\n"), "input\n");
    EXPECT_EQ(join_lines_or_original({}, "input\n"), "input\n");
}

TEST(InfraToolsCommon, FirstLineFindersAndAppending) {
    const std::string_view text = "$ tool --version\r\n  v1.2   x\nVersion: 3\r";
    // The carriage return goes only as part of a "\r\n" line end. The last line has no "\n" after
    // it, so its "\r" is still there two checks below.
    EXPECT_EQ(first_line_starting_with(text, "$ tool"), "$ tool --version");
    // The prefix is tested against the untrimmed line: "  v1.2   x" starts with spaces, so "v1" is
    // not found.
    EXPECT_EQ(first_line_starting_with(text, "v1"), std::nullopt);
    EXPECT_EQ(first_line_containing(text, "Version:"), "Version: 3\r");
    EXPECT_EQ(collapsed_line(first_line_containing(text, "v1.2")), "v1.2 x");
    EXPECT_EQ(as_line(first_line_containing(text, "absent")), std::nullopt);
    OutputLines lines = {"a"};
    append_lines(lines, {"b", "c"});
    EXPECT_EQ(lines, (OutputLines{"a", "b", "c"}));
}

Dictionary sample_dictionary() {
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/home/user/project");
    dict.paths.insert_or_assign("$P2", "$P1/src");
    dict.packages.insert_or_assign("$PK3", "org.example.tools");
    return dict;
}

TEST(InfraToolsCommon, ExpandPlaceholderTokensReplacesKnownTokensOnly) {
    // A token ends after its last digit, so in "$P1y" the y is plain text. In "$$P1" the first "$"
    // opens no token and stays. Tokens the dictionary does not know are left as written.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$P1/main.c and $P9/x.c", "/home/user/project/main.c and $P9/x.c"},
        {"$P1y", "/home/user/projecty"},
        {"pkg $PK3.", "pkg org.example.tools."},
        {"$P2/a.c", "/home/user/project/src/a.c"},
        {"$p1 $P $X1 $$P1", "$p1 $P $X1 $/home/user/project"},
        {"no tokens", "no tokens"},
        {"", ""},
    };
    const Dictionary dict = sample_dictionary();
    for (const auto& [text, expected] : cases) EXPECT_EQ(expand_placeholder_tokens(text, dict), expected) << text;
    // The first 64 known tokens are held while the result is measured; past
    // that many, the text is searched again to build it. Unknown tokens
    // between them count for nothing.
    for (const int count : {63, 64, 65, 200}) {
        std::string text;
        std::string expected;
        for (int i = 0; i < count; ++i) {
            // Known tokens alternate between two of the dictionary's tables, and the unknown $P9
            // follows each, so a slip in the order of held tokens or in the count of known ones
            // would show in the text.
            text += i % 2 == 0 ? "$P1,$P9 " : "$PK3.$P9 ";
            expected += i % 2 == 0 ? "/home/user/project,$P9 " : "org.example.tools.$P9 ";
        }
        EXPECT_EQ(expand_placeholder_tokens(text + "end", dict), expected + "end") << count;
    }
}

// The placeholder pattern itself, as the reference the scanner must equal.
std::optional<std::pair<std::size_t, std::size_t>> token_by_pattern(std::string_view text, std::size_t from) {
    // The digits are a Unicode class, not just 0 to 9, and there may be no capital letters before
    // them. Being static, the pattern is compiled once for the thousands of random rounds.
    static const Regex pattern(std::string("\\$[A-Z]*") + std::string(re::kDigit) + "+");
    const auto match = pattern.find(text, from);
    if (!match) return std::nullopt;
    return std::pair{match->begin_in(text), match->end_in(text)};
}

// Every token the scanner finds, walking on from each end as a restore does.
std::vector<std::pair<std::size_t, std::size_t>> all_tokens(
    std::string_view text, std::optional<std::pair<std::size_t, std::size_t>> (*find)(std::string_view, std::size_t)) {
    std::vector<std::pair<std::size_t, std::size_t>> tokens;
    std::size_t pos = 0;
    // A token has at least two bytes, the "$" and a digit, so pos moves forward with each one and
    // the walk ends.
    while (const auto token = find(text, pos)) {
        tokens.push_back(*token);
        pos = token->second;
    }
    return tokens;
}

TEST(InfraToolsCommon, FindPlaceholderTokenEqualsThePattern) {
    using Span = std::pair<std::size_t, std::size_t>;
    const std::pair<std::string_view, std::vector<Span>> cases[] = {
        {"$M1 and $PATH12x", {{0, 3}, {8, 15}}},
        {"$$7 $A $ 9 $ab1", {{1, 3}}},
        {"$X\u0661\u0662 $\u0661", {{0, 6}, {7, 10}}},
        {"$X12\u0663.", {{0, 6}}},
        {"$X\u00b2 $X1\u00b2 $\u00e91", {{5, 8}}},
        {"$X1\xd9 $Y\xff"
         "2 $Z3",
         {{0, 3}, {10, 13}}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(all_tokens(text, find_placeholder_token), expected) << text;
        EXPECT_EQ(all_tokens(text, token_by_pattern), expected) << text;
    }
    // Random texts built from the pieces that decide a token's ends.
    const std::array<std::string_view, 12> pieces = {"$",      "A",      "Z",      "a",  "0",    "9",
                                                     "\u0661", "\u00b2", "\u00e9", "\n", "\xd9", "\xff"};
    // The fixed seed makes each run build the same texts, so a failing one can be met again.
    std::mt19937 random(12);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t n = random() % 16; n > 0; --n) text += pieces[random() % pieces.size()];
        ASSERT_EQ(all_tokens(text, find_placeholder_token), all_tokens(text, token_by_pattern)) << text;
    }
}

// In the rehydration's current text the scanner goes from listed '$' to
// listed '$' (or, in a text too dense with them to list, from head to head),
// elsewhere from '$' to '$' as they stand: both must find what the pattern
// finds, in texts sparse with '$' (plain filler between the pieces) and dense.
TEST(InfraToolsCommon, FindPlaceholderTokenInTheCurrentTextEqualsThePattern) {
    const std::array<std::string_view, 12> pieces = {"$",      "A",      "Z",      "a",  "0",    "9",
                                                     "\u0661", "\u00b2", "\u00e9", "\n", "\xd9", "\xff"};
    std::mt19937 random(13);
    for (const std::size_t filler : {0u, 200u}) {
        for (int round = 0; round < 2000; ++round) {
            std::string text;
            for (std::size_t n = random() % 16; n > 0; --n) {
                text += pieces[random() % pieces.size()];
                text.append(filler, ' ');
            }
            // Declared after text, the scope is destroyed before it, so what it holds about the
            // current text does not outlast that text. The text has to be complete before it is
            // announced on the next line, since offsets noted earlier would no longer fit.
            const RestoreMemoScope scope;
            restore_text_replaced(text);
            ASSERT_EQ(all_tokens(text, find_placeholder_token), all_tokens(text, token_by_pattern)) << text;
        }
    }
}

TEST(InfraToolsCommon, ExpandPlaceholderTokensRefusesToPassTheRestoreBound) {
    Dictionary dict;
    dict.macros.insert_or_assign("$M1", std::string(std::size_t{1} << 20, 'x'));
    std::string text;
    // 1100 values of 1 MiB each would come to more than 1 GiB, from a text of only 4400 bytes.
    for (int i = 0; i < 1100; ++i) text += "$M1 ";
    EXPECT_THROW(expand_placeholder_tokens(text, dict), RestoreBoundExceeded);
    // Each "$M1 " is four bytes, so this keeps ten whole tokens. Their result is ten times 1 MiB
    // plus one space, which stays within the bound.
    text.resize(4 * 10);
    EXPECT_EQ(expand_placeholder_tokens(text, dict).size(), 10 * ((std::size_t{1} << 20) + 1));
}

TEST(InfraToolsCommon, ExpandPlaceholderTokensHoldsNoListOfTheTokens) {
    // Millions of three-byte tokens that stand for nothing.
    Dictionary dict;
    dict.macros.insert_or_assign("$M1", "");
    std::string text;
    // 4194304 tokens make a text of 12 MiB. A list with two eight-byte offsets for each would take
    // 64 MiB, the whole figure given to the cap below.
    for (int i = 0; i < (1 << 22); ++i) text += "$M1";
    text += "end";
    // Set only after the text is built, so the growth of the text itself does not run under the
    // cap.
    const testing::AddressSpaceCap cap(std::size_t{64} << 20);
    EXPECT_EQ(expand_placeholder_tokens(text, dict), "end");
}

// An empty result means that nothing was replaced. "$5" has the form of a token, since capital
// letters are optional, but the dictionary does not know it, so a price in the text does not count
// as a change.
TEST(InfraToolsCommon, SharedRestoreAnswersUnchangedWithoutAKnownToken) {
    const Dictionary dict = sample_dictionary();
    EXPECT_FALSE(shared_placeholder_restore("PLAN: +1 ~0 -0\n", dict).has_value());
    EXPECT_FALSE(shared_placeholder_restore("cost $5 and $X1\n", dict).has_value());
    EXPECT_EQ(shared_placeholder_restore("A $P1\n", dict), "A /home/user/project\n");
}

// Written in lower case, as the any_case list below hands them out; detection ignores the case of
// the text.
constexpr std::array<std::string_view, 4> kKeywords = {"play [", "task [", "play recap", "ansible-playbook"};

// A tool whose compactor returns a fixed text, to show the shared road.
struct FixedTextTool {
    static constexpr std::string_view NAME = "fixed";
    static constexpr std::uint8_t PRIORITY = 1;
    static constexpr auto KEYWORDS = kKeywords;
    // Shared by all users of the type, because compact is static and has no object to read from.
    // It has to be set before a run, and it keeps its value until the next case sets it.
    static inline std::string compacted;
    static std::string compact(std::string_view /*text*/, const PluginContext& /*context*/) { return compacted; }
};
using FixedTextPlugin = InfraToolPluginOf<FixedTextTool>;

TEST(InfraToolPlugin, DetectSearchesTheKeywordsIgnoringAsciiCase) {
    const FixedTextPlugin plugin;
    const std::pair<std::string_view, bool> cases[] = {
        {"PLAY [web] ****", true},
        {"x\nRunning Ansible-Playbook site.yml", true},
        {"play", false},
        {"", false},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
    const DetectLiterals literals = plugin.detect_literals();
    EXPECT_TRUE(literals.exact.empty());
    EXPECT_EQ(literals.any_case, (std::vector<std::string_view>{"play [", "task [", "play recap", "ansible-playbook"}));
}

TEST(InfraToolPlugin, CompressKeepsTheShorterOfSliceAndCompactedText) {
    struct Case {
        std::string_view slice;
        std::string compacted;
        std::string_view expected;
    };
    // In the second case the compacted text with its error line put back has 24 characters,
    // against 12 for the slice without its colour codes, so the slice wins. In the first, 8
    // against 23 lets the compacted text through.
    const Case cases[] = {
        {"head\nnoise\nnoise\nnoise\n", "head\nsum", "head\nsum"},
        // The error line the compactor dropped comes back, and the longer
        // result gives way to the slice as a terminal shows it.
        {"\x1b[31mok\x1b[0m\nerror: x\n", "ok\nsummary line", "ok\nerror: x\n"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        testing::PluginHarness harness;
        FixedTextTool::compacted = c.compacted;
        const FixedTextPlugin plugin;
        const PluginOutput out = harness.run(plugin, c.slice);
        EXPECT_EQ(testing::only_text(out), c.expected) << c.slice;
        EXPECT_EQ(out.plugin_name, "fixed");
        EXPECT_FALSE(out.metadata.has_value());
    }
}

}  // namespace
}  // namespace zantibrel
