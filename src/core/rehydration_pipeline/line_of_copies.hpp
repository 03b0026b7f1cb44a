// One line of runs of many copies of texts, and what a restore that settles on long lines makes of it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// Copies of a text without line breaks on a line, and what stands after
// them up to the next run.
struct CopiesRun {
    std::string text;
    std::uint64_t copies = 1;
    std::string after = {};
};

// A line that holds runs of copies after a head. What stands after the
// last run ends with the line's line break, or with the text the line ends.
struct CopiesLine {
    std::string head;
    std::vector<CopiesRun> runs = {};

    // The line with `counts[i]` copies in its i-th run.
    std::string with_copies(std::span<const std::uint64_t> counts) const;
    // The line with as many copies as each run holds.
    std::string written() const;
};

// The copies that settle each run of the line (`copies_to_settle`).
std::vector<std::uint64_t> settling_copies(const CopiesLine& line);

// The copies of each run a line is asked about to tell what a restore that
// settles on long lines makes of it: the copies that settle each run
// (`copies_to_settle`), then one more in each run in turn, then, for a
// line of several runs, one more in every run.
std::vector<std::vector<std::uint64_t>> copies_asked(const CopiesLine& line);

// What a restore that settles on long lines makes of `line`, told by what it
// made of the line with each of `copies_asked(line)` (`answers`). Where one
// copy more in a run changes nothing, the run's copies make nothing; where it
// adds one copy of a text, the copies of that text that end there stand for
// the run's copies, but for those the restore took into what stands before
// them. A line where no run's copies make anything is that text alone. None
// where the restore made anything else.
std::optional<CopiesLine> settled_line(const CopiesLine& line, std::span<const std::string> answers);

}  // namespace zantibrel
