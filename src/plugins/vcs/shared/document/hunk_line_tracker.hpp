// HunkLines: which lines of a text belong to unified-diff hunks, colour codes looked through.
#pragma once

#include <string_view>

#include "base/utils/ansi.hpp"
#include "core/text_slicer/diff_hunk_tracker.hpp"

namespace zantibrel {

// Tells the lines of hunks, header included, line by line, as a terminal
// shows them: a coloured diff's colour codes do not hide its hunks.
class HunkLines {
public:
    bool step(std::string_view line) {
        if (line.find('\x1b') == std::string_view::npos) return tracker_.step(line);
        return tracker_.step(strip_ansi_codes(line));
    }

private:
    DiffHunkTracker tracker_;
};

}  // namespace zantibrel
