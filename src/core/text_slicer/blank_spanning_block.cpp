// The blocks that go on past a blank line: a chained Python traceback, an indented block, a CI runner's step and
// its verdict, a Gradle run, a pulumi run.

#include "core/text_slicer/blank_spanning_block.hpp"

#include <algorithm>
#include <array>

#include "base/utils/command_prompt.hpp"
#include "base/utils/error_words.hpp"
#include "base/utils/gradle_run_lines.hpp"
#include "base/utils/pulumi_run_lines.hpp"
#include "base/utils/runner_closing_lines.hpp"
#include "base/utils/runner_step_opening.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kTracebackHead = "Traceback (most recent call last):";

// The sentences between the tracebacks of a chain, each between blank lines.
constexpr std::array<std::string_view, 2> kChainLinks = {
    "During handling of the above exception, another exception occurred:",
    "The above exception was the direct cause of the following exception:",
};

bool is_chain_link(std::string_view line) { return starts_with_any(line, kChainLinks); }

// The first bytes of the lines that close a runner's step: most lines are
// told apart by them before any comparison.
bool may_close_step(std::string_view line) {
    return line.starts_with('[') || line.starts_with('s') || line.starts_with('#') || line.starts_with('t');
}

// The first bytes of the lines that open a runner's step.
bool may_open_step(std::string_view line) {
    return line.starts_with('#') || line.starts_with(':') || line.starts_with('s') || line.starts_with('[') ||
           line.starts_with('t');
}

bool opens_step(std::string_view line) { return may_open_step(line) && opens_runner_step(line); }

// Whether a line that closes no step in the runner's markup still ends the
// open one: the run's last lines, or the exit the runner states in its own
// markup ("##[error]Process completed with exit code 1."). A tool's own
// "exit code: 1" is a line of the step.
bool ends_open_step(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    return closes_ci_run(trimmed) || (trimmed.starts_with("##[") && states_failing_exit_status(trimmed));
}

// The blanks and tabs that open a line.
std::string_view indentation(std::string_view line) {
    return line.substr(0, std::min(line.find_first_not_of(" \t"), line.size()));
}

}  // namespace

void BlankSpanningBlock::add(std::string_view line) {
    // The first byte tells most lines apart before any comparison.
    holds_traceback_ = holds_traceback_ || (line.starts_with('T') && line.starts_with(kTracebackHead));
    last_is_chain_link_ = (line.starts_with('D') || line.starts_with('T')) && is_chain_link(line);
    const bool closes_step = may_close_step(line) && is_step_end_line(trim_end_unicode_space(line));
    holds_step_close_ = holds_step_close_ || closes_step;
    if (opens_step(line)) {
        ci_step_open_ = true;
    } else if (ci_step_open_ && (closes_step || ends_open_step(line))) {
        ci_step_open_ = false;
    }
    if (read_gradle_task_header(line)) {
        gradle_run_open_ = true;
    } else if (gradle_run_open_ && ends_gradle_run(line)) {
        gradle_run_open_ = false;
    }
    pulumi_run_ended_ = pulumi_run_open_ && ends_pulumi_run(line);
    if (opens_pulumi_run(line)) {
        pulumi_run_open_ = true;
    } else if (pulumi_run_open_ && (ends_pulumi_run(line) || is_command_line(line))) {
        pulumi_run_open_ = false;
    }
    const std::string_view opening = indentation(line);
    if (opening.empty()) {
        block_indentation_.clear();
    } else if (block_indentation_.empty()) {
        block_indentation_ = opening;
    } else {
        // The blanks every line of the indented block opens with.
        const auto differ =
            std::mismatch(block_indentation_.begin(), block_indentation_.end(), opening.begin(), opening.end());
        block_indentation_.erase(differ.first, block_indentation_.end());
    }
}

bool BlankSpanningBlock::ends_before(std::string_view next) const {
    return pulumi_run_ended_ || (pulumi_run_open_ && is_command_line(next));
}

bool BlankSpanningBlock::goes_on_with(std::string_view next) const {
    if (holds_traceback_ && is_chain_link(next)) return true;
    if (last_is_chain_link_ && next.starts_with(kTracebackHead)) return true;
    if (holds_step_close_ && is_runner_verdict(trim_unicode_space(next))) return true;
    // A runner's step goes on, whatever its tools print, up to its close or
    // the next step's opening.
    if (ci_step_open_ && !opens_step(next)) return true;
    // A Gradle run goes on, task after task, up to its close or the next command.
    if (gradle_run_open_ && !ends_gradle_run(next)) return true;
    // A pulumi run goes on with the next part it prints.
    if (pulumi_run_open_ && goes_on_with_pulumi_run(next)) return true;
    // An indented block goes on with a line that opens with the blanks all
    // its lines open with (a CMake message's paragraphs, a test's report,
    // an installer's error box).
    return !block_indentation_.empty() && indentation(next).starts_with(block_indentation_);
}

}  // namespace zantibrel
