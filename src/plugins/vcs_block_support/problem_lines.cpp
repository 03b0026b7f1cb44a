#include "plugins/vcs_block_support/problem_lines.hpp"

#include <algorithm>
#include <array>

#include "core/utils/text_search.hpp"

namespace zantibrel {
namespace {

template <std::size_t N>
bool holds_any_ignoring_ascii_case(std::string_view line, const std::array<std::string_view, N>& lower_words) {
    return std::any_of(lower_words.begin(), lower_words.end(),
                       [&](std::string_view word) { return contains_ignoring_ascii_case(line, word); });
}

}  // namespace

bool is_vcs_problem_line(std::string_view line) {
    static constexpr std::array<std::string_view, 7> kProblemWords{"abort",    "cannot",  "conflict", "error",
                                                                   "failed",   "rejected", "warning"};
    return holds_any_ignoring_ascii_case(line, kProblemWords);
}

std::string mark_problem_line(std::string_view line) {
    static constexpr std::array<std::string_view, 4> kMarkWords{"conflict", "error:", "failed", "rejected"};
    if (line.starts_with('!') || !holds_any_ignoring_ascii_case(line, kMarkWords)) return std::string(line);
    std::string marked("!");
    marked += line;
    return marked;
}

}  // namespace zantibrel
