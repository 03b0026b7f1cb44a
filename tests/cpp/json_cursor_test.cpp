#include "base/json/json_cursor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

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

// After an escape, a run is copied while it is scanned, a block at a time
// into room that grows as it fills: runs of every length up to several
// blocks, and longer than the room a first string leaves, must come through
// whole, and a byte that ends the run must stop it where it stands.
TEST(JsonCursor, RunsAfterAnEscapeOfAnyLengthAreCopiedWhole) {
    for (std::size_t length = 0; length < 300; ++length) {
        std::string run;
        for (std::size_t i = 0; i < length; ++i) run += static_cast<char>('a' + i % 26);
        const std::string text = "\"x\\n" + run + "\\t" + run + "\" \"\\u0041" + run + "\"";
        JsonCursor cursor(text);
        std::string first;
        std::string second;
        ASSERT_TRUE(cursor.parse_string(first)) << length;
        EXPECT_EQ(first, "x\n" + run + "\t" + run);
        ASSERT_EQ(cursor.peek_after_whitespace(), '"');
        ASSERT_TRUE(cursor.parse_string(second)) << length;
        EXPECT_EQ(second, "A" + run);

        const std::string broken_text = "\"\\n" + run + "\x01" + run + "\"";
        JsonCursor broken(broken_text);
        EXPECT_FALSE(broken.parse_string(first));
        ASSERT_TRUE(broken.error().has_value());
        EXPECT_EQ(broken.error()->column, length + 4) << length;
    }
}

// A string is read in runs between escapes, the common escapes apart from
// \u and broken ones, and a string without escapes is copied whole: for any
// mix of good and broken pieces the text must be that of its pieces, and
// reading and skipping must stop with the same error at the same place.
TEST(JsonCursor, UnescapingAgreesWithTheCheckOnMixedPieces) {
    struct Piece {
        std::string_view raw;
        std::optional<std::string_view> text;  // none for a broken piece
    };
    const std::array<Piece, 17> pieces = {{
        {"plain words ", "plain words "},
        {"\\n", "\n"},
        {"\\\"", "\""},
        {"\\\\", "\\"},
        {"\\/\\b\\f\\r\\t", "/\b\f\r\t"},
        {"\\u00e9\\u20AC", "\u00e9\u20ac"},
        {"\\uD83D\\uDE00", "\U0001F600"},
        {"\xc3\xa9", "\xc3\xa9"},
        {"\\x", std::nullopt},
        {"\\u12", std::nullopt},
        {"\\uDC00", std::nullopt},
        {"\\uD800", std::nullopt},
        {"\\uD800\\u0041", std::nullopt},
        {"\\uD800x", std::nullopt},
        {"\x01", std::nullopt},
        {"\n", std::nullopt},
        {"\\", std::nullopt},
    }};
    std::mt19937 random(12);
    for (int round = 0; round < 4000; ++round) {
        std::string raw = "\"";
        std::string expected;
        bool valid = true;
        const int count = static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) {
            const Piece& piece = pieces[random() % pieces.size()];
            raw += piece.raw;
            if (piece.text) expected += *piece.text;
            valid = valid && piece.text.has_value();
        }
        const bool closed = random() % 8 != 0;
        if (closed) raw += "\"]";
        JsonCursor unescaping(raw);
        JsonCursor checking(raw);
        std::string read;
        const bool read_ok = unescaping.parse_string(read);
        ASSERT_EQ(read_ok, checking.skip_string()) << raw;
        EXPECT_EQ(unescaping.error(), checking.error()) << raw;
        if (valid && closed) {
            ASSERT_TRUE(read_ok) << raw;
            EXPECT_EQ(read, expected) << raw;
            EXPECT_EQ(unescaping.peek(), ']') << raw;
        }
    }
}

// The common escapes are unescaped inside the loop over sixty-four-byte
// chunks, and a byte at a time in the text's last bytes: each one must come
// out right wherever it stands against a chunk's edge and the text's end,
// its backslash and letter in different chunks included.
TEST(JsonCursor, CommonEscapesAreReadAtEveryPlace) {
    const std::array<std::pair<std::string_view, char>, 8> escapes = {{
        {"\\\"", '"'},
        {"\\\\", '\\'},
        {"\\/", '/'},
        {"\\b", '\b'},
        {"\\f", '\f'},
        {"\\n", '\n'},
        {"\\r", '\r'},
        {"\\t", '\t'},
    }};
    for (std::size_t before = 0; before < 140; ++before) {
        for (std::size_t after = 0; after < 20; ++after) {
            for (const auto& [raw, stands_for] : escapes) {
                const std::string head(before, 'h');
                const std::string tail(after, 't');
                // With text after the string, the chunks reach its escape.
                for (const std::size_t after_string : {0, 130}) {
                    const std::string string = "\"\\n" + head + std::string(raw) + tail + "\"";
                    const std::string text = string + std::string(after_string, ' ');
                    JsonCursor cursor(text);
                    std::string read;
                    ASSERT_TRUE(cursor.parse_string(read)) << string;
                    EXPECT_EQ(read, "\n" + head + stands_for + tail) << string;
                    EXPECT_EQ(cursor.position(), string.size()) << string;
                }
            }
        }
    }
}

// The escapes of one chunk are taken one after another from the chunk's
// scan: texts dense with them (several in a chunk, side by side, an escaped
// backslash before a quote or a letter, an escape across a chunk's edge and
// at the text's end) must read as the escapes read one at a time, a string
// must end at its first unescaped quote and a control character must stop
// it where it stands.
TEST(JsonCursor, DenseEscapesReadAsOneAtATime) {
    const std::array<std::pair<std::string_view, char>, 5> escapes = {{
        {"\\\"", '"'},
        {"\\\\", '\\'},
        {"\\n", '\n'},
        {"\\t", '\t'},
        {"\\/", '/'},
    }};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string raw = "\"";
        std::string expected;
        const std::size_t pieces = random() % 120;
        for (std::size_t i = 0; i < pieces; ++i) {
            if (random() % 2 == 0) {
                const auto& [escape, stands_for] = escapes[random() % escapes.size()];
                raw += escape;
                expected += stands_for;
            } else {
                const std::string plain(random() % 5, static_cast<char>('a' + random() % 26));
                raw += plain;
                expected += plain;
            }
        }
        const std::string tail(random() % 150, 'x');
        if (random() % 4 == 0) {
            // A control character ends the reading where it stands.
            const std::size_t control_at = raw.size();
            const std::string text = raw + '\x01' + tail + "\"";
            JsonCursor broken(text);
            std::string read;
            EXPECT_FALSE(broken.parse_string(read)) << text;
            ASSERT_TRUE(broken.error().has_value());
            EXPECT_EQ(broken.error()->column, control_at + 1) << text;
            continue;
        }
        raw += "\"";
        const std::string text = raw + tail;
        JsonCursor cursor(text);
        std::string read;
        ASSERT_TRUE(cursor.parse_string(read)) << text;
        EXPECT_EQ(read, expected) << text;
        EXPECT_EQ(cursor.position(), raw.size()) << text;
    }
}

}  // namespace
}  // namespace zantibrel
