/*
 * Pins down when a pattern is compiled in full and that the answers do not depend on it. The first
 * test watches holds_full on TwinnedPattern itself; the others go through Regex and see only
 * matches, group data and errors. The order of calls matters in them, because a text with a letter
 * beyond ASCII is what brings the full pattern into play.
 */
#include "base/utils/twinned_pattern.hpp"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "quiet_re2_options.hpp"

#include "base/utils/fatal_error.hpp"
#include "base/utils/regex.hpp"

namespace zantibrel {
namespace {

// A run of word characters, chosen because its matches depend on which letters count:
// "caf\xC3\xA9" must come out whole and not end at "caf".
const std::string kWordRun = std::string(re::kWord) + "+";

// Bytes beyond ASCII do not by themselves force the full pattern: curly quotes leave it
// uncompiled, an accented letter does not. Length alone can, as the last row shows with 1,048,577
// plain letters, one more than 2^20.
TEST(TwinnedPattern, CompilesTheFullPatternOnlyForTextTheTwinCannotRead) {
    const struct {
        const char* name;
        std::string text;
        bool full_after;
    } cases[] = {
        {"ascii", "plain words", false},
        {"class-free quotes", "\xE2\x80\x98main\xE2\x80\x99", false},
        {"a letter beyond ASCII", "caf\xC3\xA9", true},
        {"more than the twin's share of bytes", std::string((1 << 20) + 1, 'a'), true},
    };
    for (const auto& c : cases) {
        // A new object for each row, so that a full compile caused by one text cannot show up in
        // the next.
        const TwinnedPattern pattern(kWordRun, quiet_options(), TwinnedPattern::Origin::fixed);
        EXPECT_FALSE(pattern.holds_full()) << c.name;
        pattern.for_text(c.text);
        EXPECT_EQ(pattern.holds_full(), c.full_after) << c.name;
    }
    const TwinnedPattern without_twin(kWordRun, quiet_options(), TwinnedPattern::Origin::configuration);
    EXPECT_FALSE(without_twin.holds_full()) << "nothing is compiled before it is used";
    // The same plain text left the full pattern uncompiled in the first row above; only the origin
    // differs here.
    without_twin.for_text("plain words");
    EXPECT_TRUE(without_twin.holds_full());
}

TEST(TwinnedPattern, AnswersAsTheFullPatternBeforeAndAfterItIsCompiled) {
    const Regex word(kWordRun);
    const auto matches = [&](std::string_view text) {
        std::vector<std::string> found;
        for (const std::string_view m : word.find_all_whole(text)) found.emplace_back(m);
        return found;
    };
    const std::vector<std::string> quoted = {"main", "x"};
    // Asked before and again after the accented text, on the same object, so both states must give
    // the same words.
    EXPECT_EQ(matches("\xE2\x80\x98main\xE2\x80\x99 x"), quoted);
    EXPECT_EQ(matches("caf\xC3\xA9 ok"), (std::vector<std::string>{"caf\xC3\xA9", "ok"}));
    EXPECT_EQ(matches("\xE2\x80\x98main\xE2\x80\x99 x"), quoted);
    EXPECT_EQ(word.group_count(), 0);
    EXPECT_EQ(word.pattern(), kWordRun);
}

TEST(TwinnedPattern, ADeferredPatternIsCompiledOnItsFirstUse) {
    // Construction must not throw; the fault surfaces at is_match, the first use.
    const Regex faulty = Regex::deferred("(unclosed" + kWordRun);
    EXPECT_THROW(faulty.is_match("text"), FatalError);
    EXPECT_THROW(Regex("(unclosed"), FatalError) << "a pattern made at once fails at once";
    const Regex digits = Regex::deferred("(?P<n>\\p{Nd}+)");
    // Asking for a group index is already a use. Group 0 is the whole match, so the first named
    // group is 1.
    EXPECT_EQ(digits.group_index("n"), 1);
    EXPECT_EQ(*digits.find("ab 42")->groups[1], "42");
}

// Threads meet the pattern while one of them makes it compile in full.
TEST(TwinnedPatternConcurrency, ThreadsMatchAlikeWhileTheFullPatternIsCompiled) {
    for (int round = 0; round < 20; ++round) {
        // Made anew each round, since an object already compiled in full would leave the threads
        // nothing to race for.
        const Regex word("(?P<w>" + kWordRun + ")=");
        std::vector<std::thread> threads;
        // Each thread writes only its own element and the vector is never resized, so no lock is
        // needed; the counts are read after the joins.
        std::vector<int> wrong(8, 0);
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 200; ++i) {
                    // Staggers the accented text across threads: threads 0 and 7 meet it at i = 0,
                    // thread 1 at i = 6, thread 2 at i = 5.
                    const bool letter = (i + t) % 7 == 0;
                    const std::string text = letter ? "\xC3\xA9t\xC3\xA9=1" : "\xE2\x86\x92 key=1";
                    const auto m = word.find(text);
                    if (!m || *m->groups[1] != (letter ? "\xC3\xA9t\xC3\xA9" : "key")) ++wrong[t];
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
    }
}

}  // namespace
}  // namespace zantibrel
