// The lines by which a CI runner opens a step, in each runner's own markup.

#include "base/utils/runner_step_opening.hpp"

#include <array>

#include "base/utils/text_search.hpp"

namespace zantibrel {

bool opens_runner_step(std::string_view line) {
    // Headings a tool prints as well ("Run make", "--- Build") are left
    // out: only the runner writes these.
    constexpr std::array<std::string_view, 7> kStepOpenings = {
        "##[group]",      "::group::",          "##[section]Starting:",   "section_start:",
        "[Pipeline] { (", "travis_fold:start:", "##teamcity[blockOpened",
    };
    return starts_with_any(line, kStepOpenings);
}

}  // namespace zantibrel
