/*
 * Holds PathTokenFinder, which reads bytes, to the results of the regular expression it stands in
 * for. Both are asked for the first path at or after a start, and their spans are compared for
 * every start in fixed and random texts. The helper that finds where path components end is
 * checked on its own.
 */
#include "core/path_compressor/path_token.hpp"

#include <gtest/gtest.h>

#include "random_text.hpp"

namespace zantibrel {
namespace {

// What the pattern itself finds from `start`.
std::optional<TextSpan> pattern_find(std::string_view text, std::size_t start) {
    const auto match = path_token_regex().find(text, start);
    if (!match) return std::nullopt;
    return TextSpan{match->begin_in(text), match->end_in(text)};
}

// The byte reader must give the pattern's answer from every start.
void expect_same_as_pattern(std::string_view text) {
    const PathTokenFinder finder(text);
    // The start runs up to and including the text's length, so the search with nothing left to
    // read is compared too.
    for (std::size_t start = 0; start <= text.size(); ++start) {
        EXPECT_EQ(finder.find(start), pattern_find(text, start)) << "text: " << text << " start: " << start;
    }
}

TEST(PathToken, FindsTheWordsThePatternFinds) {
    struct Case {
        std::string text;
        std::optional<TextSpan> first;
    };
    // Spans are half open: in the first text the path begins at 4 and its 13 bytes end before 17.
    // A drive or a separator with no component after it gives no path.
    const Case cases[] = {
        {"see /usr/lib/x.so now", TextSpan{4, 17}},
        {"C:\\Users\\me\\a.c", TextSpan{0, 15}},
        {"at src/main.c:12", TextSpan{3, 13}},
        {"../build/x.o", TextSpan{0, 12}},
        {"./run", TextSpan{0, 5}},
        {"//host/share", TextSpan{0, 12}},
        {"a//b", TextSpan{1, 4}},
        {"end/", std::nullopt},
        {"no separator here", std::nullopt},
        {"x:\\", std::nullopt},
        {"--prefix=/usr/local", TextSpan{9, 19}},
        {"http://example.com/a", TextSpan{5, 20}},
        {"a /\\b", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // The hand-written span catches a mistake that the pattern and the finder share, which the
        // comparison below cannot.
        EXPECT_EQ(PathTokenFinder(c.text).find(0), c.first) << c.text;
        expect_same_as_pattern(c.text);
    }
}

TEST(PathToken, MatchesThePatternOnRandomTexts) {
    // Bytes that start, continue or end a path, and some that do neither;
    // the two-byte letter sends its texts to the pattern.
    const std::vector<std::string> pieces = {"a", "Z",  "7", "_", ".",  "-", "+",  "~",  "=",    "@",       "#",
                                             "/", "\\", ":", " ", "\t", "(", "..", "//", "C:\\", "\xC3\xA9"};
    // The fixed seed makes the generator yield the same numbers in each run.
    std::mt19937 random(12);
    for (int round = 0; round < 3000; ++round) expect_same_as_pattern(testing::random_text(random, pieces, 24));
}

TEST(PathToken, ComponentsEndWhereNoComponentFollows) {
    // The end is the offset just past the last component, 7 here. A separator with no component
    // behind it is left out, hence 2 below, and npos means that no component begins at the given
    // offset.
    EXPECT_EQ(ascii_path_components_end("ab/cd\\e f", 0), 7u);
    EXPECT_EQ(ascii_path_components_end("ab/ /c", 0), 2u);
    EXPECT_EQ(ascii_path_components_end("/ab", 0), std::string_view::npos);
    EXPECT_EQ(ascii_path_components_end("ab", 2), std::string_view::npos);
}

}  // namespace
}  // namespace zantibrel
