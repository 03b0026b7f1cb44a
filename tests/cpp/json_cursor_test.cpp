#include "core/json/json_cursor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zantibrel {
namespace {

// A string's plain bytes are read sixteen or eight at a time: every byte that
// ends the run (quote, backslash, control character) must be found wherever
// it stands in such a group, and no other byte may end it, high bytes
// included.
TEST(JsonCursor, StringsEndWhereTheFirstSpecialByteStands) {
    const std::array<char, 7> fillers = {'a', ' ', '!', '[', ']', '\x7f', '\xff'};
    const std::array<char, 3> others = {'\x80', '\x9f', '\xa0'};
    for (std::size_t length = 0; length < 40; ++length) {
        for (const char filler : fillers) {
            std::string run(length, filler);
            if (length > 2) run[length / 2] = others[length % others.size()];
            std::string read;
            const std::string closed_text = "\"" + run + "\"  ";
            JsonCursor closed(closed_text);
            ASSERT_TRUE(closed.parse_string(read)) << length;
            EXPECT_EQ(read, run);

            read.clear();
            const std::string escaped_text = "\"" + run + "\\n" + run + "\"";
            JsonCursor escaped(escaped_text);
            ASSERT_TRUE(escaped.parse_string(read)) << length;
            EXPECT_EQ(read, run + "\n" + run);

            for (const char control : {'\x00', '\x01', '\x1f', '\n'}) {
                const std::string broken_text = "\"" + run + std::string(1, control) + run + "\"";
                JsonCursor broken(broken_text);
                EXPECT_FALSE(broken.parse_string(read));
                ASSERT_TRUE(broken.error().has_value());
                EXPECT_EQ(broken.error()->message, "control character (\\u0000-\\u001F) found while parsing a string");
                EXPECT_EQ(broken.error()->column, control == '\n' ? 0 : length + 2) << length;
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
