// HunkLines: which lines of a text belong to unified-diff hunks or a merge's combined ones, colour codes looked
// through.
#pragma once

#include <string_view>

#include "base/utils/ansi.hpp"
#include "core/text_slicer/diff_hunk_tracker.hpp"
#include "plugins/vcs/shared/document/combined_hunk_tracker.hpp"

namespace zantibrel {

// Tells the lines of hunks (unified, or a merge's combined ones), header
// included, line by line, as a terminal shows them: a coloured diff's colour codes do not hide its hunks.
class HunkLines {
public:
    bool step(std::string_view line) {
        if (line.find('\x1b') == std::string_view::npos) return read(line);
        return read(strip_ansi_codes(line));
    }

private:
    // Both trackers read every line: a unified hunk and a merge's combined
    // one each end where their own counts are used up.
    bool read(std::string_view line) {
        const bool unified = tracker_.step(line);
        const bool combined = combined_.step(line);
        return unified || combined;
    }

    DiffHunkTracker tracker_;
    CombinedHunkTracker combined_;
};

}  // namespace zantibrel
