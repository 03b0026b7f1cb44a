// Runs of lines a text repeats, found by comparing blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zantibrel {

// A restore that rewrites a text line by line meets, in a text built by a
// repeat, the same line millions of times over. What it makes of a line
// depends on the line's bytes alone, so a run of copies is restored once
// and its result written again, at the speed of memory rather than a line
// at a time.

// How many copies of the lines from `at` to `next` (their endings
// included) stand right after them, byte for byte: compared a block at a
// time, as a text that repeats them with this period.
std::uint64_t copies_following(std::string_view text, std::size_t at, std::size_t next);

// The runs a restore meets as it goes from line start to line start, in
// order: at each, whether the text from there on repeats the lines since
// one of the last few line starts it met, and how often. A text built by repeating a
// block of lines (a small stored result may say "these four lines ten
// million times") is then restored a block at a time.
class LineRuns {
public:
    struct Run {
        // How many copies of `lines` stand from the line start on.
        std::uint64_t copies = 0;
        std::string_view lines;
        // Where the last copy ends.
        std::size_t end = 0;
    };

    // A block of as many lines as this, each met by the restore, is found.
    static constexpr std::size_t kLinesRemembered = 8;

    explicit LineRuns(std::string_view text) : text_(text) { forget(); }

    // At the next line start the restore reaches. After a run, the line
    // start that follows it is the first met again.
    Run at(std::size_t line_start);

private:
    void forget() { met_.fill(std::string_view::npos); }

    std::string_view text_;
    // The last line starts met, the latest at `latest_`; npos where none.
    std::array<std::size_t, kLinesRemembered> met_;
    std::size_t latest_ = 0;
};

}  // namespace zantibrel
