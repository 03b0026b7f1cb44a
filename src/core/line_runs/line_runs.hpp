// Runs of lines a text repeats, found by comparing blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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
    // Where the blocks a run repeats may begin: at line starts, or at '$'
    // bytes (for a step that reads names, each ended by the next '$', within
    // one long line).
    enum class Starts : std::uint8_t { lines, dollars };

    struct Run {
        // How many copies of `lines` stand from the line start on.
        std::uint64_t copies = 0;
        // The first of those copies, in the text.
        std::string_view lines;
        // Where the last copy ends.
        std::size_t end = 0;
    };

    // A block of as many lines as this, each met by the restore, is found.
    static constexpr std::size_t kLinesRemembered = 32;

    explicit LineRuns(std::string_view text, Starts starts = Starts::lines) : text_(text), starts_(starts) { forget(); }

    // At the next line start (or '$') the restore reaches. After a run, the
    // start that follows it is the first met again.
    Run at(std::size_t line_start);

private:
    void forget() {
        met_.fill(std::string_view::npos);
        keys_.fill(kNoKey);
        counts_.fill(0);
    }

    // The line at `at` told by its length and first bytes (at most eight):
    // a line start whose line is not an earlier one's begins no copy of the
    // lines since.
    std::uint64_t key_at(std::size_t at) const;
    // Whether `copies` of a block of `period` bytes found at `line_start` are
    // taken as its run, rather than a longer block looked for.
    bool worth_taking(std::uint64_t copies, std::size_t period, std::size_t line_start) const;
    // How far the line (or the stretch up to the next '$') at `at` reaches.
    std::size_t piece_length(std::size_t at) const;
    static std::size_t bucket_of(std::uint64_t key) { return static_cast<std::size_t>((key * kSpread) >> 58); }

    static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
    // An odd multiplier that spreads a word's bytes over its high bits.
    static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;

    std::string_view text_;
    Starts starts_;
    // The last line starts met and their lines' keys, the latest at
    // `latest_`, the one before it at the next slot round the ring; npos
    // where none.
    std::array<std::size_t, kLinesRemembered> met_;
    std::array<std::uint64_t, kLinesRemembered> keys_;
    // How many of the keys remembered fall in each of 64 buckets: a line
    // whose bucket holds none is told at once to begin no copy.
    std::array<std::uint8_t, 64> counts_;
    std::size_t latest_ = 0;
};

// A run found by looking ahead: the line start where its copies begin.
struct RunAhead {
    std::size_t start = 0;
    LineRuns::Run run;
};

// A step that walks a text by what it looks for (a marker, a token) rather
// than line by line may meet no line of a run before its copies: it looks
// ahead now and then instead, at the lines that follow `from`, as many as a
// run's block may hold and one more, each sought within kLookAheadBytes.
// The first run among them, or none.
//
// A step that reads only names ("$" and what follows it up to a byte no
// name holds, never a "$", and nothing before the "$") takes instead,
// inside a line longer than a look ahead, a run of a block that begins at a
// "$": one line of a hundred million names is then read as one
// block and its copies. The last copy found is left out of such a run, as
// the bytes after it may run on the name it ends with.
inline constexpr std::size_t kLookAheadBytes = std::size_t{1} << 16;
enum class RunBlocks : std::uint8_t { of_lines, of_lines_or_names };
std::optional<RunAhead> run_ahead(std::string_view text, std::size_t from, RunBlocks blocks = RunBlocks::of_lines);

// The runs met by a step that searches for what it rewrites, looked for
// ahead every kLookAheadBytes of its way while at least as much is left:
// each search reads the text up to the next run ahead, and the step then
// restores the run once.
class RunsAhead {
public:
    explicit RunsAhead(std::string_view text, RunBlocks blocks = RunBlocks::of_lines) : text_(text), blocks_(blocks) {}

    // What a search from `from` reads: the text up to the next run ahead,
    // or all of it.
    std::string_view searched(std::size_t from);
    // The run ahead, once a search of what it read found nothing more; the
    // next search looks ahead from the run's end.
    std::optional<RunAhead> take();

private:
    std::string_view text_;
    RunBlocks blocks_;
    std::optional<RunAhead> ahead_;
    std::size_t next_look_ = 0;
};

}  // namespace zantibrel
