/*
 * Checks how compress_paths_in_text puts placeholders from a DictionaryManager in place of the
 * directory part of long paths, and which texts it must leave alone. The tests wrap a manager, or
 * none, in a PluginContext, run a text through and look at the resulting bytes and at who holds
 * them. A result is a new string it owns, a view of the caller's own text, or a view into an arena
 * the caller passed in. The last test covers is_vcs_diff_header_line, the rule that picks out the
 * header lines of a diff.
 */
#include "core/path_compressor/path_compressor.hpp"

#include <memory_resource>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(PathCompressor, ReplacesPathsLineByLine) {
    // {value} in an expected text stands for the placeholder of that value.
    struct Case {
        std::string input;
        // A literal brace can't be expected here: the loop below reads '{' as the start of a value
        // to intern.
        std::string expected;
    };
    // The last separator and the file name stay outside the placeholder, so
    // "--prefix=/usr/local/lib" interns "/usr/local" and keeps "/lib". Each row holds at least one
    // path that changes, which the ownership check below relies on.
    const Case cases[] = {
        {"main.c:12: error at /home/user/project/src/main.c:12: boom",
         "main.c:12: error at {/home/user/project/src}/main.c:12: boom"},
        {"--prefix=/usr/local/lib", "--prefix={/usr/local}/lib"},
        {"C:\\Users\\someone\\project\\main.c", "{C:\\Users\\someone\\project}\\main.c"},
        {"cd ../build/output/objects/x.o", "cd {../build/output/objects}/x.o"},
        // Line endings come out as they came in.
        {"a /home/user/project/a.c\r\nb /home/user/project/b.c\nc /home/user/project/c.c\r",
         "a {/home/user/project}/a.c\r\nb {/home/user/project}/b.c\nc {/home/user/project}/c.c\r"},
        {"\n\n/home/user/project/a.c\n\n", "\n\n{/home/user/project}/a.c\n\n"},
        // Lines without a separator between and around the lines with paths,
        // with every kind of ending, a lone carriage return inside one.
        {"plain\r\nmore\rinside\n/home/user/project/a.c\nmiddle\r\n\r\nx /home/user/project/b.c\r\ntail\r",
         "plain\r\nmore\rinside\n{/home/user/project}/a.c\nmiddle\r\n\r\nx {/home/user/project}/b.c\r\ntail\r"},
        {"first\nx /home/user/project/b.c", "first\nx {/home/user/project}/b.c"},
        // Headers of a diff keep their paths; the lines between them do not.
        {"diff --git a/lib/long/directory/f.c b/lib/long/directory/f.c\n"
         "--- a/lib/long/directory/f.c\n"
         "+++ b/lib/long/directory/f.c\n"
         " see a/lib/long/directory/f.c\n",
         "diff --git a/lib/long/directory/f.c b/lib/long/directory/f.c\n"
         "--- a/lib/long/directory/f.c\n"
         "+++ b/lib/long/directory/f.c\n"
         " see {a/lib/long/directory}/f.c\n"},
        {"fetch https://example.com/very/long/path/x.js then /srv/www/static/y.js",
         "fetch https://example.com/very/long/path/x.js then {/srv/www/static}/y.js"},
        // A web log's dates are no paths, also inside a report's time window;
        // a month's name that goes on to more of a path is one.
        {"window=12/Dec/2026:11:15:13..12/Dec/2026:11:15:40 at /srv/www/static/y.js",
         "window=12/Dec/2026:11:15:13..12/Dec/2026:11:15:40 at {/srv/www/static}/y.js"},
        {"see 1977..12/Dec/2026/archive.txt", "see {1977..12/Dec/2026}/archive.txt"},
        // A placeholder stands for a path only: no rate, product version or colour code's tail.
        {"540.6 assertions/s in /home/dev/shop/test/unit/cart_test",
         "540.6 assertions/s in {/home/dev/shop/test/unit}/cart_test"},
        // Of any precision, also where it ends a sentence.
        {"Finished in 0.004761s, 210.0399 runs/s, 2100.8514 assertions/s. /home/dev/shop/test/unit/cart_test",
         "Finished in 0.004761s, 210.0399 runs/s, 2100.8514 assertions/s. {/home/dev/shop/test/unit}/cart_test"},
        {"at 3.75 transactions/s; 12 connections/min. /srv/www/static/y.js",
         "at 3.75 transactions/s; 12 connections/min. {/srv/www/static}/y.js"},
        {"\"python-requests/2.31.0\" \"Mozilla/5.0 (X11)\" /srv/www/static/y.js",
         "\"python-requests/2.31.0\" \"Mozilla/5.0 (X11)\" {/srv/www/static}/y.js"},
        {"  \x1b[96msrc/web/components/cart/item.ts\x1b[0m:\x1b[93m1\x1b[0m",
         "  \x1b[96m{src/web/components/cart}/item.ts\x1b[0m:\x1b[93m1\x1b[0m"},
        {"\x1b[96m/home/dev/shop/src/model/item.ts\x1b[0m", "\x1b[96m{/home/dev/shop/src/model}/item.ts\x1b[0m"},
        {"3 src/web/components/cart/b", "3 {src/web/components/cart}/b"},
    };
    for (const auto& c : cases) {
        // A new manager for each row keeps the values interned by one row from affecting the next.
        auto manager = std::make_shared<DictionaryManager>();
        const PluginContext context(manager);
        const MaybeOwnedText result = compress_paths_in_text(c.input, context);
        // No arena is passed and the text changes, so the result has to hold its own string.
        EXPECT_TRUE(result.is_owned()) << c.input;
        // Interning a value again gives its placeholder again.
        std::string expected;
        // Copies the plain text and turns each braced value into its placeholder. For "see
        // {1977..12/Dec/2026}/archive.txt", open is 4 and close is 22; "see " and the token are
        // appended, pos becomes 23, and the next round finds no brace and appends "/archive.txt".
        for (std::size_t pos = 0; pos < c.expected.size();) {
            const std::size_t open = c.expected.find('{', pos);
            if (open == std::string::npos) {
                expected += c.expected.substr(pos);
                break;
            }
            // Each '{' needs its '}': with close at npos, close + 1 would wrap to 0 and the loop
            // would start over.
            const std::size_t close = c.expected.find('}', open);
            expected += c.expected.substr(pos, open - pos);
            // Has to come after the compression. Had the compressor cut the path at another
            // separator, this value would be new to the manager and get a placeholder that the
            // result does not contain.
            const std::string token = manager->intern_path(c.expected.substr(open + 1, close - open - 1));
            ASSERT_TRUE(token.starts_with("$P")) << token;
            expected += token;
            pos = close + 1;
        }
        EXPECT_EQ(result.text(), expected) << c.input;
    }
}

// Unchanged text must come back as a view of the same bytes, even when it has separators: short
// directories, web addresses, package paths and diff headers all stay.
TEST(PathCompressor, ReturnsTheCallersOwnTextWhenNothingChanges) {
    const std::string cases[] = {
        "",
        "no separators at all, even with a long line",
        "src/main.c:3: short directory parts stay",
        "http://example.com/some/long/path/index.html",
        "https://example.com/some/long/path/index.html",
        "node_modules/@scope/package-name/dist/index.js",
        "a/b=c/d and x/y=/usr/local/share/thing",
        "--- a/some/long/directory/name/file.c\r\n+++ b/some/long/directory/name/file.c\n",
        "Index: some/long/directory/name/file.c",
        "rename from some/long/directory/name/file.c",
    };
    auto manager = std::make_shared<DictionaryManager>();
    const PluginContext context(manager);
    for (const auto& text : cases) {
        const MaybeOwnedText result = compress_paths_in_text(text, context);
        EXPECT_FALSE(result.is_owned()) << text;
        // Comparing pointers catches a needless copy, which would pass a comparison of the
        // contents.
        EXPECT_EQ(result.text().data(), text.data()) << "not copied: " << text;
        EXPECT_EQ(result.text().size(), text.size()) << text;
    }
    // All rows share one manager, so this also fails if a path was interned for any of them and
    // then not used.
    EXPECT_TRUE(manager->build_dictionary().paths.empty());
}

// A name is never written where what follows would join it: a superscript
// digit is no path's but would be read as the name's.
TEST(PathCompressor, APathThatANameWouldRunOnAfterStaysAsWritten) {
    const std::string text = "see /abcdefghijkl\u00b2 and /abcdefghijkl/x.c";
    const PluginContext context(std::make_shared<DictionaryManager>());
    // The result is a temporary, but it lives until the whole comparison is done, so the view from
    // text() stays valid. The directory that does get replaced is the first one in a new manager,
    // hence $P1.
    EXPECT_EQ(compress_paths_in_text(text, context).text(), "see /abcdefghijkl\u00b2 and $P1/x.c");
}

TEST(PathCompressor, WithoutAManagerNothingIsReplaced) {
    // The first test shows this same path being replaced, so the null manager is what makes the
    // difference here.
    const std::string text = "error at /home/user/project/src/main.c:12";
    const PluginContext context(nullptr);
    const MaybeOwnedText result = compress_paths_in_text(text, context);
    EXPECT_FALSE(result.is_owned());
    EXPECT_EQ(result.text().data(), text.data());
}

TEST(PathCompressor, AChangedTextIsPlacedInTheArena) {
    // Declared before the result, and so destroyed after it: the result's view points into this
    // memory.
    std::pmr::monotonic_buffer_resource arena;
    const PluginContext context(std::make_shared<DictionaryManager>());
    const std::string text = "at /home/user/project/src/main.c";
    const MaybeOwnedText result = compress_paths_in_text(text, context, &arena);
    EXPECT_FALSE(result.is_owned()) << "borrowed from the arena";
    // is_owned() is false for unchanged text too; only the different address shows that a new text
    // was written.
    EXPECT_NE(result.text().data(), text.data());
    EXPECT_TRUE(result.text().starts_with("at $P"));
    EXPECT_TRUE(result.text().ends_with("/main.c"));
}

TEST(PathCompressor, RecognisesDiffHeaderLines) {
    // The blank after the marker is part of it: "--- " counts with nothing behind it, "---" does
    // not. The marker must start the line and match in case, and "diff" needs an option after it.
    const std::pair<std::string, bool> cases[] = {
        {"--- a/x", true},       {"+++ b/x", true},     {"*** x", true},
        {"=== x", true},         {"Index: x", true},    {"diff --git a b", true},
        {"diff -r a b", true},   {"copy from x", true}, {"copy to x", true},
        {"rename from x", true}, {"rename to x", true}, {"--- ", true},
        {"---", false},          {"", false},           {"index: x", false},
        {" --- a/x", false},     {"diff a b", false},   {"-- a/x", false},
    };
    for (const auto& [line, header] : cases) {
        EXPECT_EQ(is_vcs_diff_header_line(line), header) << line;
    }
}

}  // namespace
}  // namespace zantibrel
