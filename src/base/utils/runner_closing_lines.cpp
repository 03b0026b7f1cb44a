// The lines by which a CI runner closes a step or a run, in each runner's own words.

#include "base/utils/runner_closing_lines.hpp"

#include <array>

#include "base/utils/error_words.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {

bool is_step_end_line(std::string_view line) {
    constexpr std::array<std::string_view, 5> kStepEnds = {"section_end:", "##teamcity[blockClosed",
                                                           "##teamcity[compilationFinished",
                                                           "travis_fold:end:", "##[section]Finishing:"};
    return line == "[Pipeline] }" || starts_with_any(line, kStepEnds);
}

bool closes_ci_run(std::string_view line) {
    // Jenkins' result, GitLab's, Travis' last exit, TeamCity's build status,
    // and the cleanup GitHub runs once the job's last step is over.
    constexpr std::array<std::string_view, 7> kRunEnds = {
        "Finished: ",
        "Job succeeded",
        "ERROR: Job failed",
        "Done. Your build exited with",
        "##teamcity[buildStatus ",
        "Post job cleanup.",
        "Cleaning up orphan processes",
    };
    return starts_with_any(line, kRunEnds);
}

bool is_runner_verdict(std::string_view line) { return closes_ci_run(line) || states_failing_exit_status(line); }

}  // namespace zantibrel
