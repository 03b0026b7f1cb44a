#include "plugins/plugin_support/placeholder_restore.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "plugins/plugin_support/placeholder_tokens.hpp"

namespace zantibrel {
namespace {

using Span = std::pair<std::size_t, std::size_t>;

std::vector<Span> tokens_by_scanner(std::string_view text) {
    std::vector<Span> tokens;
    std::size_t pos = 0;
    while (const auto token = find_path_or_macro_token(text, pos)) {
        tokens.push_back(*token);
        pos = token->second;
    }
    return tokens;
}

std::vector<Span> tokens_by_pattern(std::string_view text) {
    static const Regex pattern(unicode_pattern("\\$[MP]\\d+"));
    std::vector<Span> tokens;
    std::size_t pos = 0;
    while (const auto match = pattern.find(text, pos)) {
        tokens.emplace_back(match->begin_in(text), match->end_in(text));
        pos = match->end_in(text);
    }
    return tokens;
}

TEST(PlaceholderRestore, FindPathOrMacroTokenEqualsThePattern) {
    const std::pair<std::string_view, std::vector<Span>> cases[] = {
        {"$M1 and $P12x $PK3 $X4", {{0, 3}, {8, 12}}},
        {"$$M7 $M $ 9 $MP1", {{1, 4}}},
        {"$M\u0661\u0662 $P\u0661", {{0, 6}, {7, 11}}},
        {"$P12\u0663.", {{0, 6}}},
        {"$M\u00b2 $M1\u00b2 $\u00e91", {{5, 8}}},
        {"$M1\xd9 $P\xff"
         "2 $M3",
         {{0, 3}, {10, 13}}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(tokens_by_scanner(text), expected) << text;
        EXPECT_EQ(tokens_by_pattern(text), expected) << text;
    }
    // Random texts built from the pieces that decide a token's ends.
    const std::array<std::string_view, 12> pieces = {"$",      "M",      "P",      "K",  "0",    "9",
                                                     "\u0661", "\u00b2", "\u00e9", "\n", "\xd9", "\xff"};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t n = random() % 16; n > 0; --n) text += pieces[random() % pieces.size()];
        ASSERT_EQ(tokens_by_scanner(text), tokens_by_pattern(text)) << text;
    }
}

// Lines a text repeats are expanded once for the whole run: the text comes
// back as its lines expanded one by one would, the markers of blocks taken
// from the lines they open, runs with tokens, without and after others.
TEST(PlaceholderRestore, LinesOfARunComeBackAsEachLineAlone) {
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/a/b");
    dict.macros.insert_or_assign("$M2", "x\ny");
    const auto times = [](std::string_view lines, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += lines;
        return out;
    };
    constexpr std::string_view marker = "$JSON|";
    // Each line restored alone; the block markers go from the first on.
    const auto line_by_line = [&](std::string_view text, bool blocks) {
        const std::size_t feed_before = text.find("\n" + std::string(marker));
        const std::size_t first = text.starts_with(marker)                ? 0
                                  : feed_before == std::string_view::npos ? text.size()
                                                                          : feed_before + 1;
        std::string out;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t feed = text.find('\n', at);
            const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
            std::string line(text.substr(at, end - at));
            if (!blocks || at >= first) {
                line = restore_path_and_macro_tokens(line, dict).value_or(line);
            }
            if (blocks && line.starts_with(marker)) line.erase(0, marker.size());
            out += line;
            at = end;
        }
        return out;
    };
    const std::vector<std::string> texts = {
        times("see $P1 and $M2\n$JSON|k $P1\n", 500) + "$P1",
        "pre $M2\n" + times("$Q|$P1\r\n", 2000) + "end $M2",
        times("$M2 $M2\n", 100),
        times("plain $\n", 1000) + "$P1\n" + times("$JSON|$M2\n", 3),
        times("$JSON|a\n$JSON|b\nc\n", 300),
        // The marker inside lines a hundred thousand times before one opens a line.
        times("a $JSON|k $P1\n", 100000) + "$JSON|$M2\n",
        times("a $JSON|k $P1\n\t$JSON|\n", 50000) + "end\n" + times("$JSON|$P1\n", 3),
        // One long line holding the marker before one opens a line.
        "x " + times("$JSON|k ", 20000) + "\n$JSON|$M2\n" + times("y $JSON|", 3),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 24));
        EXPECT_EQ(restore_path_and_macro_tokens(text, dict).value_or(text), line_by_line(text, false));
        EXPECT_EQ(restore_blocks_after_markers(text, marker, dict).value_or(text), line_by_line(text, true));
    }
}

// A line of tens of thousands of names is read as a block from a '$' and its
// copies: it comes back as the same text cut at '$' bytes into stretches
// restored one by one would, whatever follows the last copy (a digit, a
// letter or a digit of another script running on the last name).
TEST(PlaceholderRestore, NamesOfALongLineComeBackAsEachStretchAlone) {
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/a/b");
    dict.paths.insert_or_assign("$P11", "/eleven");
    dict.macros.insert_or_assign("$M2", "x $P1 y");
    dict.macros.insert_or_assign("$M3", "");
    using Restore = std::optional<std::string> (*)(std::string_view, const Dictionary&);
    const std::array<Restore, 3> restores = {
        restore_path_and_macro_tokens,
        expand_known_placeholder_tokens,
        [](std::string_view text, const Dictionary& dictionary) { return expand_if_changed(dictionary, text); },
    };
    // Cut before a '$' once a stretch holds a few hundred bytes: no run is
    // looked for in a text that short.
    const auto stretch_by_stretch = [&](Restore restore, std::string_view text) {
        std::string out;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('$', std::min(text.size(), at + 300));
            if (end == std::string_view::npos) end = text.size();
            const std::string_view stretch = text.substr(at, end - at);
            out += restore(stretch, dict).value_or(std::string(stretch));
            at = end;
        }
        return out;
    };
    const std::array<std::string_view, 7> blocks = {"$P1", "$P9", "$M2$M", "$M3 ", "$P1x$", "$P\u0661 $P1", "\t$M2|"};
    const std::array<std::string_view, 5> tails = {"", "1", "x", "\u0662", " $P1"};
    for (const std::string_view block : blocks) {
        for (const std::string_view tail : tails) {
            std::string text = "lead ";
            for (int copy = 0; copy < 30000; ++copy) text += block;
            text += tail;
            for (const Restore restore : restores) {
                ASSERT_EQ(restore(text, dict).value_or(text), stretch_by_stretch(restore, text)) << block << tail;
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
