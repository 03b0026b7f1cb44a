#include "base/utils/unicode_space.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {
namespace {

TEST(UnicodeSpace, TrimsUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::string input;
        std::string trimmed;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"\xC2\xA0x\xC2\xA0", "x"},              // no-break space
        {"\xE3\x80\x80x y\xE2\x80\x8A", "x y"},  // ideographic space, hair space
        {"\xC2\x85\xE2\x80\xA8x\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F\xE1\x9A\x80", "x"},
        // Characters that share bytes with white space but are not white space.
        {"\xE2\x80\x8B", "\xE2\x80\x8B"},  // zero-width space
        {"\xE2\x80\x85", ""},              // four-per-em space
        {"x\xC3\xA0", "x\xC3\xA0"},        // a-grave ends in 0xA0
        {"\xE2\x80\x94", "\xE2\x80\x94"},  // em dash
        // ASCII controls beside the ASCII spaces are not white space.
        {"\x08\x1C a\x0B\x1F\x7F", "\x08\x1C a\x0B\x1F\x7F"},
        {"\x0E\v x\t\x1D", "\x0E\v x\t\x1D"},
        {"\r\x1F\x0E\n", "\x1F\x0E"},
        {" \xC2\xA0\t x \xE3\x80\x80\n", "x"},  // ASCII and other spaces mixed
        {"\x1C x \x1F", "\x1C x \x1F"},         // separators are no white space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim_unicode_space(c.input), c.trimmed) << c.input;
        EXPECT_EQ(is_blank(c.input), c.trimmed.empty()) << c.input;
    }
}

TEST(UnicodeSpace, SplitsIntoTheWordsBetweenWhiteSpace) {
    struct Case {
        std::string input;
        std::vector<std::string_view> words;
    };
    const Case cases[] = {
        {"", {}},
        {" \t\n ", {}},
        {"  a\tbc\n d  ", {"a", "bc", "d"}},
        {"a\xC2\xA0"
         "b\xE3\x80\x80",
         {"a", "b"}},                                   // no-break and ideographic space
        {"x\xE2\x80\x8By z", {"x\xE2\x80\x8By", "z"}},  // zero-width space joins
        {"a\x80 b\x80\x80", {"a\x80", "b\x80\x80"}},    // stray continuation bytes stay
        {"\x1F\x1C", {"\x1F\x1C"}},                     // separators are no white space
    };
    for (const auto& c : cases) EXPECT_EQ(split_unicode_space(c.input), c.words) << c.input;
}

TEST(UnicodeSpace, TextBeforeTheFirstWhiteSpace) {
    struct Case {
        std::string_view text;
        std::size_t space_at;
    };
    const Case cases[] = {
        {"", std::string_view::npos},
        {"deployment/web", std::string_view::npos},
        {"a b", 1},
        {" lead", 0},
        {"x\xC2\xA0y", 1},             // no-break space
        {"\xC3\xA0\xE3\x80\x80z", 2},  // a-grave (ends in 0xA0), then an ideographic space
        {"\xE2\x80\x8B\tz", 3},        // a zero-width space is no white space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_unicode_space(c.text), c.space_at) << c.text;
        EXPECT_EQ(text_before_space(c.text), c.text.substr(0, c.space_at)) << c.text;
    }
}

}  // namespace
}  // namespace zantibrel
