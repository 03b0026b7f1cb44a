#include "base/utils/regex.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/utils/fatal_error.hpp"

namespace zantibrel {
namespace {

TEST(Regex, UnicodeClassesAndGroups) {
    const Regex digits(std::string(re::kDigit) + "+");
    auto m = digits.find("line \xD9\xA3\xD9\xA4 end");  // Arabic-Indic digits
    ASSERT_TRUE(m);
    EXPECT_EQ(m->whole(), "\xD9\xA3\xD9\xA4");

    const Regex optional_group("a(b)?(?P<tail>c*)");
    auto g = optional_group.find("a");
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->groups[1].has_value());
    ASSERT_TRUE(g->groups[2].has_value());
    EXPECT_EQ(*g->groups[2], "");
    EXPECT_EQ(optional_group.group_index("tail"), 2);
}

TEST(Regex, TemplateExpansion) {
    const Regex re("(?P<key>\\w+)=(\\w+)");
    EXPECT_EQ(re.replace_all("a=1 b=2", "$2:$key"), "1:a 2:b");
    EXPECT_EQ(re.replace_all("a=1", "${key}x$$"), "ax$");
    EXPECT_EQ(re.replace_all("a=1", "${key $2"), "${key 1");
    EXPECT_EQ(re.replace_all("nothing here", "$1"), "nothing here");
}

TEST(Regex, BadFixedPatternIsFatalButConfiguredOneIsSkipped) {
    EXPECT_THROW(Regex("(unclosed"), FatalError);
    EXPECT_FALSE(Regex::try_compile("(unclosed").has_value());
}

TEST(Regex, UnicodeWordBoundary) {
    const std::string text = "\xC3\xA9t\xC3\xA9 x";
    EXPECT_TRUE(is_word_boundary(text, 0));
    EXPECT_FALSE(is_word_boundary(text, 2));
    EXPECT_TRUE(is_word_boundary(text, 5));
}

TEST(Regex, WholeWordSearchSkipsMatchesInsideWords) {
    struct Case {
        const char* text;
        std::optional<std::string_view> expected;
    };
    const Regex keyword("(for|format|if)");
    const std::vector<Case> cases = {
        {"format for", "for"},    {"information before", std::nullopt},
        {"uniform; if so", "if"}, {"\xC3\xA9if for", "for"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = keyword.find_whole_word(c.text);
        EXPECT_EQ(found ? std::optional(found->whole()) : std::nullopt, c.expected) << c.text;
        EXPECT_EQ(keyword.contains_whole_word(c.text), c.expected.has_value()) << c.text;
    }
}

TEST(Regex, RejectedLongMatchesAreNotRescannedAtEachCharacter) {
    // Each retry once rescanned the whole run of letters: quadratic in it.
    const std::string run(40000, 'a');
    const Regex letters("a+");
    EXPECT_FALSE(letters.find_whole_word("x" + run).has_value());
    const std::string text = "x" + run + " aaa";
    const auto found = letters.find_whole_word(text);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->begin_in(text), run.size() + 2);
    EXPECT_EQ(found->whole(), "aaa");
}

TEST(Regex, ManyGroupsAreAllCaptured) {
    const Regex twelve("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)?");
    const auto m = twelve.find("-abcdefghijk-");
    ASSERT_TRUE(m);
    ASSERT_EQ(m->groups.size(), 13u);
    EXPECT_EQ(*m->groups[1], "a");
    EXPECT_EQ(*m->groups[11], "k");
    EXPECT_FALSE(m->groups[12].has_value());
}

TEST(Regex, ConcurrentMatchesAgreeWithOneThread) {
    const Regex key("(?P<key>[a-z]+)=(?P<value>\\p{Nd}+)");
    const std::string text = "alpha=1 beta=22 gamma=333";
    const std::vector<std::string_view> expected = key.find_all_whole(text);
    std::vector<std::vector<std::string_view>> seen(4);
    std::vector<std::thread> threads;
    for (auto& out : seen) {
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round) out = key.find_all_whole(text);
        });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& out : seen) EXPECT_EQ(out, expected);
}

TEST(Regex, APatternMadeAfterAnotherDiedMatchesItsOwnText) {
    // The second pattern may take the first one's slot; every thread that
    // matched the first must still match the second with the second.
    const auto match_on_new_thread = [](const Regex& re, std::string_view text) {
        bool matched = false;
        std::thread([&] { matched = re.is_match(text); }).join();
        return matched;
    };
    std::optional<Regex> first(std::in_place, "first");
    EXPECT_TRUE(first->is_match("the first"));
    EXPECT_TRUE(match_on_new_thread(*first, "the first"));
    first.reset();
    const Regex second("second");
    EXPECT_FALSE(second.is_match("the first"));
    EXPECT_TRUE(second.is_match("the second"));
    EXPECT_TRUE(match_on_new_thread(second, "the second"));
}

TEST(Regex, EverySingleByteIsAWordCharacterExactlyWhenTheClassSaysSo) {
    const Regex word_class(re::kWord);
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(is_word_char_at(text, 0), word_class.full_match(text)) << byte;
    }
}

TEST(Regex, EmptyMatchesAdvance) {
    const Regex re("x*");
    EXPECT_EQ(re.replace_all("ab", "-"), "-a-b-");
    EXPECT_EQ(re.replace_all("xxa", "-"), "-a-");
    EXPECT_EQ(re.replace_all("axx", "-"), "-a-");
}

TEST(Regex, WholeMatchesAreThoseOfTheFullSearch) {
    struct Case {
        const char* pattern;
        const char* text;
        std::vector<std::string_view> expected;
    };
    const std::vector<Case> cases = {
        {"(-[DIW](\\w+))", "gcc -DX=1 -Wall -Iinc -c", {"-DX", "-Wall", "-Iinc"}},
        {"x*", "xxa", {"xx", ""}},
        {"(a)|(b)", "abc", {"a", "b"}},
        {"(?:at|in) (\\w+)", "no frames", {}},
        {"\\p{Nd}+", "\xD9\xA3\xD9\xA4 and 7", {"\xD9\xA3\xD9\xA4", "7"}},
    };
    for (const Case& c : cases) {
        const Regex re(c.pattern);
        EXPECT_EQ(re.find_all_whole(c.text), c.expected) << c.pattern;
        std::vector<std::string_view> from_groups;
        for (const RegexMatch& m : re.find_all(c.text)) from_groups.push_back(m.whole());
        EXPECT_EQ(from_groups, c.expected) << c.pattern;
        // The first match from each place, without its groups, is the one
        // the full search finds there.
        const std::string_view text = c.text;
        for (std::size_t from = 0; from <= text.size(); ++from) {
            const auto whole = re.find_whole(text, from);
            const auto full = re.find(text, from);
            ASSERT_EQ(whole.has_value(), full.has_value()) << c.pattern << " from " << from;
            if (!full) continue;
            EXPECT_EQ(whole->begin_in(text), full->begin_in(text)) << c.pattern << " from " << from;
            EXPECT_EQ(whole->whole(), full->whole()) << c.pattern << " from " << from;
        }
    }
}

}  // namespace
}  // namespace zantibrel
