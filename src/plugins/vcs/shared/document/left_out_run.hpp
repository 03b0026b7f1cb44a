// What stands for a run of lines a compaction leaves out, where it stood: its count, or the lines when shorter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/utils/line_rules.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

// What stands for a run of lines a compaction leaves out, where the run
// stood: its note ("(N … lines suppressed)"), or the lines themselves, one
// to a line, where they are no longer than the note (a short line says as
// much as a count of it, in no more room). `lines` holds the run's lines,
// each without its line feed.
template <class Lines>
std::string left_out_run_text(std::string_view kind, const Lines& lines) {
    std::string note = suppressed_lines_note(lines.size(), kind);
    std::size_t written = 0;
    for (const auto& line : lines) written += std::string_view(line).size() + 1;
    if (written > note.size() + 1) return note;
    return join_lines(lines);
}

}  // namespace zantibrel
