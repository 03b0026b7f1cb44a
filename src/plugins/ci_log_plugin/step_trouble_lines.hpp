// The lines of trouble of one CI step, kept as written, with the lines left out counted where they stood.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_support/left_out_lines.hpp"

namespace zantibrel {

// A step's summary says how many lines it held and how many named trouble;
// a reader of a failing step needs what those lines said. Each line of
// trouble is kept as written and in order; a run of identical ones is kept
// once, its copies counted after it; every other line is counted where it
// stood, so the step's lines add up to its count.
class StepTroubleLines {
public:
    // A content line of the step: `written` as it stands in the log,
    // `trimmed` the same without white space at its ends.
    void add(std::string_view written, std::string_view trimmed, bool trouble);

    // A note is written only before or after a line of trouble kept.
    bool holds_trouble() const { return !kept_.empty(); }

    // The kept lines and the notes counting the rest, in the log's order;
    // the notes of the step's last lines close them. Once: the lines move out.
    std::vector<std::string> take_lines();

private:
    std::vector<std::string> kept_;
    LeftOutLines left_out_{"output"};
    LeftOutLines copies_{"repeated"};
    // The last content line, trimmed, where it was a line of trouble kept
    // or counted as its copy; empty otherwise.
    std::string last_trouble_;
};

}  // namespace zantibrel
