// CountedLines: the lines a compaction writes, in input order, every run of lines it leaves out counted where it stood.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/plugin_support/left_out_lines.hpp"

namespace zantibrel {

// What a compaction writes as it walks its input line by line: each line it
// keeps, and in place of each run of lines it leaves out, the run's note
// ("(N … lines suppressed)"), written before the next line kept and at the
// end. A run is of one kind: a line of another kind begins a new run.
class CountedLines {
public:
    void keep(std::string line) {
        end_run();
        lines_.push_back(std::move(line));
    }

    void leave_out(std::string_view kind) {
        if (run_.count() > 0 && kind != run_.kind()) end_run();
        if (run_.count() == 0) run_ = LeftOutLines(kind);
        run_.leave_out();
    }

    // The lines written, the last run's note included.
    std::vector<std::string> take() && {
        end_run();
        return std::move(lines_);
    }

private:
    void end_run() { run_.push_note(lines_); }

    std::vector<std::string> lines_;
    LeftOutLines run_{""};
};

}  // namespace zantibrel
