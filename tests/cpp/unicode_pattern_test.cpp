/*
 * Runs patterns through unicode_pattern and then Regex, to check that shorthand classes such as
 * \d, \s and \w, and their negations, also cover characters beyond ASCII.
 */
#include "base/utils/unicode_pattern.hpp"

#include <gtest/gtest.h>

#include "base/utils/regex.hpp"

namespace zantibrel {
namespace {

TEST(UnicodePattern, ShorthandClassesKeepTheirUnicodeMeaning) {
    struct Case {
        std::string_view pattern;
        std::string_view text;
        bool matches;
    };
    // The bracket rows guard the parsing: a "]" placed first in a class is a literal, "\\[" opens
    // no class, and an escaped backslash before "s" leaves a plain letter.
    const Case cases[] = {
        {"^\\d+$", "\u0661\u0662", true},
        {"^a\\sb$", "a\u00a0b", true},
        {"^\\S+$", "a\u00a0b", false},
        {"^\\S+$", "\u00e9t\u00e9", true},
        {"^[\\w./-]+$", "caf\u00e9/x-1.y", true},
        {"^[^:\\s]+$", "a\u3000b", false},
        {"^\\W$", "\u00e9", false},
        {"^[]\\d]+$", "]\u0661", true},
        {"^[^]\\s]+$", "a]", false},
        {"^\\[\\d\\]$", "[\u0663]", true},
        {"^a\\.b\\\\s$", "a.b\\s", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Regex(unicode_pattern(c.pattern)).is_match(c.text), c.matches) << c.pattern << " on " << c.text;
    }
}

}  // namespace
}  // namespace zantibrel
