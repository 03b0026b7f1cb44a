#include "core/compression_pipeline/placeholder_words.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/utils/thread_stop_check.hpp"
#include "counting_stop.hpp"

namespace zantibrel {
namespace {

// New names longer, shorter and as long as the words they replace; any other
// word is left as it is.
const std::map<std::string, std::string, std::less<>> kNewNames = {
    {"$M1", "$M7"},
    {"$M2", "$M1234567"},
    {"$P10", "$P3"},
    {"$PK4", "$PK44444444444444444444444444444444"},
};

const std::string* new_name(std::string_view word) {
    const auto found = kNewNames.find(word);
    return found == kNewNames.end() ? nullptr : &found->second;
}

// The plain way: every word's text in turn, renamed or kept.
std::string renamed_plainly(std::string_view text) {
    std::string out;
    std::size_t copied = 0;
    for_each_placeholder(text, [&](std::string_view word) {
        const std::size_t at = static_cast<std::size_t>(word.data() - text.data());
        const std::string* name = new_name(word);
        out.append(text.substr(copied, at - copied)).append(name ? *name : std::string(word));
        copied = at + word.size();
    });
    return out.append(text.substr(copied));
}

void expect_renamed_plainly(const std::string& original, std::string& scratch) {
    std::string text = original;
    rename_placeholders(text, new_name, scratch);
    EXPECT_EQ(text, renamed_plainly(original)) << original;
}

TEST(PlaceholderWords, RenamesAsThePlainWay) {
    std::string scratch = "left over from an earlier text";
    for (const std::string text : {
             "",
             "no words",
             "$",
             "$M1",
             "$M2",
             "$M3",
             "$M1$M2",
             "$M1 $M3 $M2",
             "open $P10/main.c and $PK4\n",
             "$M10 is not $M1",
             "$M1$M1$M1",
             "$$M1",
             "$M1_ $M1",
             "a $M3 b $M2",
             "$M2 tail after the only one",
             "\xc3\xa9$M1\xc3\xa9 $M1\xc3\xa9",
             "$PK4 $PK4 $PK4 $PK4",
         }) {
        expect_renamed_plainly(text, scratch);
    }
}

// A text whose new names, each with those before it, reach no further than
// the words they replace is renamed in its own buffer, taking no scratch
// room: a large output's text is not held twice. Others take the room.
TEST(PlaceholderWords, RenamesInPlaceWhereNoNameReachesPastItsWord) {
    struct Case {
        std::string text;
        bool in_place;
    };
    const std::string long_run = [] {
        std::string run;
        for (int i = 0; i < 2000; ++i) run += "$P10/a.so $M1 x\n";
        return run;
    }();
    for (const Case& c : std::vector<Case>{{"$P10 $M1 $P10 tail", true},
                                           {"$P10 $P10 $P10 $P10 $P10 $P10 then $M2", true},
                                           {"$P10$P10$M1", true},
                                           {long_run, true},
                                           {long_run + "$PK4", true},
                                           {"$M2 first, then $P10", false},
                                           {"$M1 then $P10 then $M2", false},
                                           {"$PK4", false}}) {
        std::string text = c.text;
        text.shrink_to_fit();
        const char* buffer = text.data();
        std::string scratch;
        rename_placeholders(text, new_name, scratch);
        EXPECT_EQ(text, renamed_plainly(c.text)) << c.text.substr(0, 40);
        EXPECT_EQ(scratch.capacity() == std::string().capacity() && text.data() == buffer, c.in_place)
            << c.text.substr(0, 40);
    }
}

// A text whose new names reach past their words is built once, in room of
// its renamed size, and its old room is what the next text is renamed in:
// a large text is held at most twice while it is renamed.
TEST(PlaceholderWords, AGrowingTextTakesItsRenamedRoomOnce) {
    std::string original;
    for (int i = 0; i < 3000; ++i) original += "$M2 first, then $P10 and $PK4\n";
    std::string text = original;
    text.shrink_to_fit();
    const char* old_room = text.data();
    std::string scratch;
    rename_placeholders(text, new_name, scratch);
    EXPECT_EQ(text, renamed_plainly(original));
    EXPECT_GT(text.size(), original.size());
    EXPECT_EQ(text.capacity(), text.size());
    EXPECT_EQ(scratch.data(), old_room);
}

// A text of many megabytes hands its old pages back while it is built
// anew: every part of it still to be read is read whole, whether a word
// ends a step of handed-back room or the text's last steps hold no word.
TEST(PlaceholderWords, ALargeGrowingTextRenamesWholeWhileItsOldPagesGoBack) {
    std::string original;
    while (original.size() < (std::size_t{17} << 20)) original += "first $M1, then $P10 and $PK4 at line 12345\n";
    original += "$M2 after which the name grows past its word\n";
    while (original.size() < (std::size_t{20} << 20)) original += "no word in these lines, only text\n";
    std::string text = original;
    std::string scratch;
    rename_placeholders(text, new_name, scratch);
    EXPECT_TRUE(text == renamed_plainly(original));
}

TEST(PlaceholderWords, RandomTextsRenameAsThePlainWay) {
    const std::vector<std::string> pieces = {"$M1", "$M2", "$M3", "$P10", "$PK4", "$", " ", "x", "/", "1", "\n"};
    std::mt19937 random(1214);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<std::size_t> count(0, 12);
    std::string scratch;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t i = count(random); i > 0; --i) text += pieces[pick(random)];
        expect_renamed_plainly(text, scratch);
    }
}

// The walks over a large result's placeholder words and token texts are
// long work: each word and each text is a step, so they ask the stop check.
TEST(PlaceholderWords, WalkingManyWordsOrTokensAsksTheStopCheck) {
    std::string text;
    for (int i = 0; i < 3 * 4096; ++i) text.append("$P").append(std::to_string(i)).push_back(' ');
    testing::CountingStop never(0);
    const ScopedStopCheck scope(&never);
    std::size_t words = 0;
    for_each_placeholder(text, [&](std::string_view) { ++words; });
    EXPECT_EQ(words, 3u * 4096);
    EXPECT_EQ(never.questions(), 3);
    std::vector<Token> tokens(2 * 4096, Token::text("no placeholder here"));
    std::size_t texts = 0;
    for (Token& token : tokens) for_each_token_text(token, [&](std::string&) { ++texts; });
    EXPECT_EQ(texts, tokens.size());
    EXPECT_EQ(never.questions(), 5);
}

}  // namespace
}  // namespace zantibrel
