#include "plugins/yaml_plugin/unreadable_lines.hpp"

#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/yaml_plugin/look_alikes.hpp"
#include "sample_slices.hpp"

namespace zantibrel {
namespace {

TEST(YamlUnreadableLines, SecondValueOnAPlainLineBeforeAnythingElse) {
    const std::pair<std::string, bool> cases[] = {
        {"cvs update: Updating .\ncvs update: Updating src: done\n", true},
        {"name: app\nimage: web: latest\n", true},
        {"name: app\nurl: http:\n", true},  // the indicator at the line's end
        {"  nested:\n    key: value: more\n", true},
        {"name: app\nimage: web:latest\n", false},  // ":" inside a word is text
        {"at src/lib.rs:17:9: panicked\n", false},  // one indicator only
        {"name: app\nnote: \"a: b: c\"\n", false},  // a quoted value
        {"text: |\n  a: b: c\n", false},            // inside a block scalar
        {"list: [a,\n  b: c: d]\n", false},         // inside a flow collection
        {"key: 'open\n  a: b: c'\n", false},        // inside a quoted scalar over lines
        {"- item: a: b\n", false},                  // after a list indicator, never taken as proof
        {"# a: b: c\n", false},                     // a comment
        {"key: v # x: y: z\n", false},
        {"---\na: b: c\n", false},  // another document may begin
        {"a: 1\n...\nb: c: d\n", false},
        {"a:\tb: c\n", false},       // tabs are left to the reader
        {"a: b\rc: d: e\n", false},  // so are carriage returns inside a line
        {"", false},
        {"   from src/a.cpp:1:\n/usr/include/map:846:9: note: candidate: x\n", false},  // the first mapping ended
        {"plain text\na: b: c\n", true},                                                // a key over two lines
        {"at run (node:internal/test:796:25)\n  at x {\n    generated: true,\n", true},
        {"plain text\n- item: a\n", false},
        {"plain text\n# note: x: y\nmore\n", false},  // a comment within the text
        {"a: b #1 | x: y\n", false},                  // the rest of the line is a comment
        {"a: b#1: c\n", true},                        // "#" inside a word is text
        {"-----x: y: z\n", true},                     // "-" before a word is text
        {"a: 1\nb: *ref\n", true},                    // an alias to no anchor
        {"a: &ref 1\nb: *ref\n", false},
        {"a: b\n  * c\n", false},                               // the value goes on: "*" is text there
        {"\xEF\xBB\xBF\na: b\nc: d: e\n", true},                // a byte order mark opens the text
        {"1/4 Test #1: sum\n    Start 2: sum_large\n", false},  // a comment ends the opening scalar
        {"text\n  # note\nkey: value\n", false},
        {"a: " + std::string(1200, 'x') + ": y\n", false},  // a long line is left to the reader
        {"- a\nb: c: d\n", false},
        {"\n\na: b\n  c: d: e\n", true},
        {"a: b\r\nc: d: e\r\n", true},
        {"x: 1\n=== summary ===\nFAILED a::b - Err: d\n", true},  // plain text where a key goes, then a key
        {"a:\n  b: c\nd\n\nmore\ne: f\n", true},
        {"a: b\nd\n", false},          // the reader takes a last line of text as a key
        {"a: b\n  c\nd: e\n", false},  // text indented past the mapping goes on with a value
        {"a: b\nd # note\ne: f\n", true},
        {"a: b\nd\n- e\n", false},
        {"  a: b\n  d\ne: f\n", false},
        {"\x1b[90mat x\x1b[0m\n  b: c\n", true},  // a colour code is text to the reader
        {"a: \x1b[31mred\x1b[0m\nb: c\n", false},
        {"a: b\nd\n# x\n", true},  // a comment after text where a key goes
        {"a: b\nd #c\n", true},
        {"k:\nd #c\nk: \"q\"\n", false},  // a key waiting for its value takes the text
        {"a: b\n?\nd #c\n", false},       // and so does a complex key
        {"k:\nd\n  left: 99\n", true},    // a value over lines, then a key
        {"k:\nd\n# c\ne: f\n", false},    // a comment ends the value
        {"text\nk: |\n", true},
        {"a: \"q\"\nb: c: d\n", true},  // a quoted value closed on its line
        {"a: 'it''s'\nb: c: d\n", true},
        {"a: 'q' x\nb: c: d\n", false},       // text after the quote is left to the reader
        {"a: \"q\\\"x\"\nb: c: d\n", false},  // and so are escapes
        {"a: | }\n", true},                   // text after a block scalar's header
        {"a: |+ x\n", true},
        {"a: |#x\nb: c: d\n", false},
        {"a: |2\n  x\nb: c: d\n", false},       // a header naming its indentation
        {"a: |\n  x\n\n  y\nb: c: d\n", true},  // a block scalar's lines are passed over
        {"  code: 'E'\n  stack: |-\n    at x (a:1:2)\n  ...\n# Subtest: y\n", true},
        {"a: |-\n    x\n  y\nb: c: d\n", false},  // a line between the key's and the lines' columns
        {"a: |\n  x\n\ty\nb: c: d\n", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(has_line_no_yaml_reader_accepts(text), expected) << text;
}

TEST(YamlUnreadableLines, LogEntryKeyOpensTheText) {
    const std::pair<std::string_view, bool> cases[] = {
        {"changeset:   2:db7c8d44283b\nuser: dev\n", true},
        {"revno: 3\ncommitter: dev\n", true},
        {"changesets: 2\n", false},
        {" changeset: 2\n", false},
        {"changeset:2\n", false},
        {"user: dev\nchangeset: 2\n", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(opens_with_log_entry_key(text), expected) << text;
}

bool reader_accepts(const std::string& text) {
    try {
        YAML::Load(text);
        return true;
    } catch (const YAML::Exception&) {
        return false;
    }
}

// Five and twelve lines from each line start of the text's first 64 KiB.
std::vector<std::string> line_windows(const std::string& text) {
    std::vector<std::string> windows;
    for (const std::size_t lines : {5, 12}) {
        for (std::size_t start = 0; start < std::min<std::size_t>(text.size(), 64 * 1024);) {
            std::size_t end = start;
            for (std::size_t taken = 0; taken < lines && end != std::string::npos; ++taken) {
                end = text.find('\n', end);
                if (end != std::string::npos) ++end;
            }
            windows.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            const std::size_t next = text.find('\n', start);
            if (next == std::string::npos) break;
            start = next + 1;
        }
    }
    return windows;
}

// The reading is only a shortcut: wherever it says no reader accepts a
// text, the reader indeed refuses it, over every slice of every sample and
// windows of lines from every line of its opening.
TEST(YamlUnreadableLines, TheReaderRefusesEveryTextTheReadingTurnsAway) {
    constexpr std::size_t kMostBytes = 64 * 1024;
    std::size_t turned_away = 0;
    const auto check = [&](const std::string& text, const std::string& where) {
        if (text.size() > kMostBytes || !has_line_no_yaml_reader_accepts(text)) return;
        ++turned_away;
        EXPECT_FALSE(reader_accepts(text)) << where << "\n" << text.substr(0, 400);
    };
    for (const auto& [path, content] : testing::fixture_and_generated_samples()) {
        for (const std::string& window : line_windows(content)) check(window, path);
        for (const SliceInput& slice : testing::paragraph_slices(content.substr(0, 256 * 1024))) {
            check(std::string(slice.text()), path);
        }
    }
    EXPECT_GT(turned_away, 300u);
}

}  // namespace
}  // namespace zantibrel
