/*
 * Finds lines of tool output that tell of trouble and puts "!" before those that hold one of a
 * smaller set of words.
 */
#include "plugins/vcs_block_support/problem_lines.hpp"

#include <array>

#include "base/utils/text_search.hpp"

namespace zantibrel {

bool is_vcs_problem_line(std::string_view line) {
    static constexpr std::array<std::string_view, 7> kProblemWords{"abort",  "cannot",   "conflict", "error",
                                                                   "failed", "rejected", "warning"};
    return contains_any_ignoring_ascii_case(line, kProblemWords);
}

std::string mark_problem_line(std::string_view line) {
    // The colon narrows the match: "2 errors" is a problem line by the test above but gets no mark
    // here.
    static constexpr std::array<std::string_view, 4> kMarkWords{"conflict", "error:", "failed", "rejected"};
    // A line that already opens with "!" passes through, so marking twice gives the same result as
    // marking once.
    if (line.starts_with('!') || !contains_any_ignoring_ascii_case(line, kMarkWords)) return std::string(line);
    std::string marked("!");
    marked += line;
    return marked;
}

}  // namespace zantibrel
