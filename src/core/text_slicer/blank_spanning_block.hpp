// Whether a paragraph's last block goes on past a blank line: a chained Python traceback, an indented block, a CI
// runner's step and its verdict, a Gradle run, a pulumi run.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// Some tools print one block over blank lines: Python links the tracebacks
// of a chain with a sentence between blank lines, and an indented block (a
// CMake message's paragraphs, a test's quoted message) goes on after a blank
// line at its indentation. Cut at those blank lines, the block's parts would
// go to plugins one by one, and what a plugin writes after its slice (a
// summary, a count) would stand between two lines of the block. A CI runner
// writes its verdict on a step after the step's close, and what stands
// before it is often a tool's last, blank line: cut there, the step would
// be read without the verdict that says how it went. A runner's step holds
// the output of every tool it ran, blank lines and all: cut there, the
// step's later tools would be read apart from the step, their lines
// counted away where the step failed, and its close would stand apart
// from the lines it closes. Gradle prints a blank
// line between a task's output and the next task's header, and inside a
// task's output (its test report): cut there, a run's task lines would go
// to the plugin in pieces, and a count of its tasks would be of a part (a
// task that printed while it ran has its outcome on a second header, after
// its output). pulumi prints a blank line between the parts of a run (its
// link, its resources' rows, its outputs, its summary, its time): cut
// there, its outputs would be read as a YAML document and written again,
// and its summary apart from the rows it sums. The tracker
// follows the lines of the open paragraph and tells whether the line after a
// blank one goes on with its block.
class BlankSpanningBlock {
public:
    // Follows one more line of the open paragraph.
    void add(std::string_view line);
    // Whether some line after a blank one may go on with the open
    // paragraph's block.
    bool may_go_on() const {
        return holds_traceback_ || last_is_chain_link_ || holds_step_close_ || ci_step_open_ || gradle_run_open_ ||
               pulumi_run_open_ || !block_indentation_.empty();
    }
    // Whether the open paragraph's block goes on past more than one blank
    // line in a row: a runner's step does.
    bool goes_on_past_blank_runs() const { return ci_step_open_; }
    // Whether `next`, the first line after a blank one, goes on with the
    // block of the open paragraph's last lines.
    bool goes_on_with(std::string_view next) const;
    // Whether the open paragraph's block ended before `next`: a pulumi run
    // ends at its time and at a command line, and what follows is the next
    // tool's, read on its own.
    bool ends_before(std::string_view next) const;
    // A new paragraph holds no block yet.
    void reset() { *this = BlankSpanningBlock(); }

private:
    bool holds_traceback_ = false;
    bool last_is_chain_link_ = false;
    // A line closed a step of a CI runner's log.
    bool holds_step_close_ = false;
    // A runner opened a step that neither its close, a verdict nor the
    // next step's opening closed since.
    bool ci_step_open_ = false;
    // A task's header opened a Gradle run that no line closed since.
    bool gradle_run_open_ = false;
    // pulumi's heading opened a run that neither its time nor a command
    // line closed since.
    bool pulumi_run_open_ = false;
    // The last line was the time that closed a pulumi run.
    bool pulumi_run_ended_ = false;
    // The blanks that every line of the indented block the open paragraph
    // ends with opens with; empty after a line at the margin.
    std::string block_indentation_;
};

}  // namespace zantibrel
