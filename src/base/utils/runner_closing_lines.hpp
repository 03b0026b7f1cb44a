// The lines by which a CI runner closes a step or a run, and its verdict after a close.
#pragma once

#include <string_view>

namespace zantibrel {

// Whether a trimmed line closes the current step of a runner's log
// ("[Pipeline] }", "section_end:…", "travis_fold:end:…", …).
bool is_step_end_line(std::string_view line);

// Whether a trimmed line is a runner's last line of a run: its result, or
// the cleanup it runs once the last step is over.
bool closes_ci_run(std::string_view line);

// Whether a trimmed line is a runner's verdict: the run's last line, or a
// process's exit with a status other than 0 ("ERROR: script returned exit
// code 1"). Some runners write it after the step's close, and a tool's
// last line before it is often blank: the verdict still belongs to the
// step closed before it.
bool is_runner_verdict(std::string_view line);

}  // namespace zantibrel
