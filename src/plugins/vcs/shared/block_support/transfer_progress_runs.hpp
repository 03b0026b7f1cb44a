// The progress a transfer prints phase by phase: each phase's last state kept, the states before it counted.
#pragma once

#include <optional>
#include <string_view>

namespace zantibrel {

// The kind of line a run of transfer progress counts ("(N … lines suppressed)").
inline constexpr std::string_view kTransferProgressLines = "transfer progress";

// One state of a transfer's progress, "Counting objects:  50% (2/4)" or
// "remote: Compressing objects: 100% (3/3), done.": a phase's label, a colon,
// a percentage and the "(done/total)" count after it. `phase` is the text up
// to the colon ("remote: " included, so the two sides' phases differ);
// `shown` is the state a terminal shows last of a line rewritten by carriage
// returns. None for any other line: a total ("Total 3 (delta 1), …",
// "Enumerating objects: 45, done.") is no progress state.
struct TransferProgressState {
    std::string_view phase;
    std::string_view shown;
};
std::optional<TransferProgressState> read_transfer_progress(std::string_view line);

// Reads a transfer's lines one by one. Of each run of one phase's states the
// last stands, the tool's own count of what the phase moved ("100% (45/45),
// done."); the states before it are counted where they stood. The last state
// of a run is only known at the next line, so it is held until then.
class TransferProgressRuns {
public:
    // Whether the line is a progress state, which the run takes. Any line
    // first hands the held state on: `leave_out(shown)` for a state the run
    // leaves out, `keep(shown)` for the state that stands; a line that is no
    // progress state is the caller's to write after them.
    template <class Keep, class LeaveOut>
    bool take(std::string_view line, Keep&& keep, LeaveOut&& leave_out) {
        const std::optional<TransferProgressState> state = read_transfer_progress(line);
        if (held_ && state && state->phase == held_->phase) {
            leave_out(held_->shown);
        } else {
            finish(keep);
        }
        held_ = state;
        return state.has_value();
    }

    // Hands the held state on, at the end of the lines.
    template <class Keep>
    void finish(Keep&& keep) {
        if (held_) keep(held_->shown);
        held_.reset();
    }

private:
    std::optional<TransferProgressState> held_;
};

}  // namespace zantibrel
