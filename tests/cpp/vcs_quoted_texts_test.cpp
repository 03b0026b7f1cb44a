#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "plugins/vcs/shared/block_support/quoted_texts.hpp"

namespace zantibrel {
namespace {

std::string private_use(char32_t c) {
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

std::string every_private_use_but(std::vector<char32_t> left_out) {
    std::string text;
    for (char32_t c = 0xE000; c <= 0xF8FF; ++c) {
        if (std::find(left_out.begin(), left_out.end(), c) == left_out.end()) text += private_use(c);
    }
    return text;
}

// The marks are the first two private-use characters the text does not
// hold, wherever its bytes hold them; none when fewer than two are free or
// when the text is no UTF-8.
TEST(VcsQuotedTexts, TheMarksAreTwoTheTextDoesNotHold) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::pair<char32_t, char32_t>> marks;
    };
    const std::vector<Case> cases = {
        {"plain text", "buffer is 2048 bytes", std::pair{0xE000, 0xE001}},
        {"the first taken", "a" + private_use(0xE000) + "b", std::pair{0xE001, 0xE002}},
        {"the second taken", private_use(0xE001), std::pair{0xE000, 0xE002}},
        {"the first three taken", private_use(0xE002) + private_use(0xE000) + private_use(0xE001),
         std::pair{0xE003, 0xE004}},
        {"the last of the area free", every_private_use_but({0xF8FE, 0xF8FF}), std::pair{0xF8FE, 0xF8FF}},
        {"one left free", every_private_use_but({0xE123}), std::nullopt},
        {"none free", every_private_use_but({}), std::nullopt},
        {"no UTF-8", "a\xEE\x80", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QuoteMarks> marks = quote_marks_absent_from(c.text);
        ASSERT_EQ(marks.has_value(), c.marks.has_value()) << c.name;
        if (!marks) continue;
        EXPECT_EQ(marks->open, private_use(c.marks->first)) << c.name;
        EXPECT_EQ(marks->close, private_use(c.marks->second)) << c.name;
    }
}

// Outside a scope, or inside one that found no free marks, a reader's
// quoted text is the text itself; an inner scope's marks end with it.
TEST(VcsQuotedTexts, OnlyAScopeWithMarksMarks) {
    EXPECT_EQ(quoted_text("Fix  2048 bytes"), "Fix  2048 bytes");
    {
        const ScopedQuoteMarks outer("Fix");
        const std::string marked = private_use(0xE000) + "Fix" + private_use(0xE001);
        EXPECT_EQ(quoted_text("Fix"), marked);
        {
            const ScopedQuoteMarks inner(every_private_use_but({0xE005}));
            EXPECT_EQ(quoted_text("Fix"), "Fix");
            EXPECT_EQ(without_quote_marks(marked), marked);
        }
        EXPECT_EQ(quoted_text("Fix"), marked);
        EXPECT_EQ(without_quote_marks("a " + marked + " b" + private_use(0xE001)), "a Fix b");
    }
    EXPECT_EQ(quoted_text("Fix"), "Fix");
}

// A pass run outside the quoted texts never sees them, and each comes back
// marked where its stand-in came out, however the pass moved it.
TEST(VcsQuotedTexts, APassRunsOutsideTheQuotedTexts) {
    const ScopedQuoteMarks marks("text");
    const std::string first = quoted_text("2048 bytes");
    const std::string second = quoted_text("on 2024-01-15");
    std::string seen;
    const std::string out =
        outside_quoted_texts("r1 " + first + "\nr2 " + second + " 4096 bytes", [&](std::string text) {
            seen = text;
            const std::size_t line_end = text.find('\n');
            return text.substr(line_end + 1) + "\n" + text.substr(0, line_end);
        });
    EXPECT_EQ(seen.find("2048"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("2024"), std::string::npos) << seen;
    EXPECT_EQ(out, "r2 " + second + " 4096 bytes\nr1 " + first);
}

// A compaction longer than its source gives way to the source, quoted
// whole where marks are active, so that no later pass reads what no reader
// marked; outside a scope the guard is keep_shorter_text's.
TEST(VcsQuotedTexts, TheGuardGivesBackItsSourceQuotedWhole) {
    const std::string source = "r1\n2048 bytes\n";
    const std::string longer = "r1 CM:2048 bytes  and more\n";
    EXPECT_EQ(keep_shorter_quoted_text(source, longer), source);
    const ScopedQuoteMarks marks(source);
    EXPECT_EQ(keep_shorter_quoted_text(source, longer), quoted_text(source));
    const std::string kept = "r1 " + quoted_text("2048 bytes") + "\n";
    EXPECT_EQ(keep_shorter_quoted_text(source, kept), kept);
}

}  // namespace
}  // namespace zantibrel
