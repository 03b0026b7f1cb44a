// The lines terraform prints as it applies: what each action did, and what it says while one is under way.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// How the compaction takes a line of an apply.
enum class ApplyLine : std::uint8_t {
    // No line of the apply's own.
    None,
    // An action still under way ("addr: Creating...", "addr: Still creating...
    // [10s elapsed]", "addr: Refreshing state... [id=x]"): its outcome tells more.
    Progress,
    // What happened: an action's outcome ("addr: Creation complete after 2s
    // [id=x]"), a provisioner's output ("addr (local-exec): ..."), the run's
    // summary ("Apply complete! Resources: ...") or a line of a diagnostic's box.
    Outcome,
};

// The kind of a line, its line ending removed but not trimmed. terraform
// writes these lines at the line start: an indented line is a plan's body (a
// heredoc's text may read like anything), never one of them.
ApplyLine apply_line_kind(std::string_view line);

// Whether the line, as for `apply_line_kind`, closes what the apply printed
// before it: the run's summary or the foot of a diagnostic's box.
bool closes_apply_output(std::string_view line);

// Whether the line, as for `apply_line_kind`, tells of a resource's state
// refreshed ("addr: Refreshing state... [id=x]"): terraform does so before it
// plans, so such a line opens a run.
bool refreshes_state(std::string_view line);

}  // namespace zantibrel
