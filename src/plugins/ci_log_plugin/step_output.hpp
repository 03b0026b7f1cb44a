// The output lines of one CI step, held until the step's end tells whether they come back as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// A tool says why it failed in its own words, mostly in its last lines, and
// no rule of words knows them all: a step that did not end well keeps its
// output as the tool printed it. A long step keeps every line of trouble and
// its last lines, a run of identical lines may come back once, and every
// line left out is counted where it stood.
class StepOutput {
public:
    // Past this many lines a step keeps its lines of trouble and its last lines only.
    static constexpr std::size_t kWholeLines = 200;
    static constexpr std::size_t kLastLines = 100;

    // A content line of the step, as it stands in the log (the text it
    // points into outlives the step), and whether it names trouble.
    void add(std::string_view written, bool trouble) { lines_.push_back({written, trouble}); }

    // The lines that come back, in the log's order, with the notes counting
    // the rest where they stood.
    std::vector<std::string> kept_lines() const;

private:
    struct Line {
        std::string_view written;
        bool trouble;
    };

    // Where the run of lines identical to the one at `first` ends.
    std::size_t identical_run_end(std::size_t first) const;

    std::vector<Line> lines_;
};

}  // namespace zantibrel
