// ci_log's readers: which CI system printed the log, and its step lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/utils/runner_closing_lines.hpp"

namespace zantibrel {

// The CI system that printed the log, by the first provider whose markers
// occur (ASCII case ignored); "ci" when none does. A marker another runner
// writes too names its provider only where none of that runner's own
// markers occurs.
std::string_view detect_provider(std::string_view text);

// The runner whose framing a step's heading is written in. A runner's steps
// open only in its own framing: another runner's heading inside its log ("+++
// b/app.py" of a diff, "Run `npm audit` for details") is a line a tool printed.
enum class StepFraming : unsigned char {
    // "::group::", "##[group]": GitHub's folds, which Azure writes too.
    Group,
    // "Run make": a GitHub step's heading as its page shows it.
    RunLine,
    // "##[section]Starting: Build".
    AzureSection,
    // "--- Build", "+++ Build".
    Buildkite,
    // "[Pipeline] { (Build)".
    Jenkins,
    // "section_start:…".
    Gitlab,
    // "##teamcity[blockOpened …]", "##teamcity[compilationStarted …]".
    Teamcity,
    // "travis_fold:start:…".
    Travis,
    // "### Step:", "[ci] step:", "[REVI-ZI] STEP ", ">>> [".
    Custom,
};

struct StepHeading {
    std::string name;
    StepFraming framing;
};

// The step a trimmed line opens, with the framing it is written in, or none.
std::optional<StepHeading> parse_step_heading(std::string_view line);

// The name of the step a trimmed line opens, or none.
std::optional<std::string> parse_step_name(std::string_view line);

// The framing a trimmed line opens a runner's log in: the runner's header or
// a step's opening line; none where it is no runner's framing.
std::optional<StepFraming> ci_framing_of(std::string_view line);

// Whether a trimmed line is a runner's own framing that opens its log or one
// of its steps.
inline bool opens_ci_framing(std::string_view line) { return ci_framing_of(line).has_value(); }

// Whether a heading written in `heading` framing opens a step of a log that
// opened in `run` framing: the runner's own, and the folds GitHub and Azure
// write inside their steps.
bool framing_opens_steps_of(StepFraming run, StepFraming heading);

// Whether the runner writes its verdict on a step after the step's close
// (Jenkins' "ERROR: script returned exit code 1" after "[Pipeline] }",
// GitLab's after "section_end", Travis' after "travis_fold:end"): there the
// close says nothing of how the step went.
bool writes_verdict_after_close(StepFraming framing);

// Whether a trimmed line closes a group: on GitHub the fold of a step's
// command, after which the runner writes the step's own output, so the
// step goes on until the next one opens.
bool is_group_end_line(std::string_view line);

// A step title made a name: blanks collapsed, quotes, brackets and colons
// taken off both ends, cut to 64 characters; "step" when nothing is left.
std::string clean_step_name(std::string_view title);

// At most 64 characters: a longer text keeps 61 and gains "...".
std::string truncate_ci_text(std::string_view text);

// The value of key='value' in the line (first occurrence of the key), or none.
std::optional<std::string_view> extract_service_value(std::string_view line, std::string_view key);

}  // namespace zantibrel
