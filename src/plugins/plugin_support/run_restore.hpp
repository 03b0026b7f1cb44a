// A run of lines a stored result repeats, restored once and written as often.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/utils/saturating_sum.hpp"
#include "core/line_runs/line_runs.hpp"
#include "core/restore_memo/written_copies.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/restore_memo/restore_memo.hpp"

namespace zantibrel {

// At a line start `at` of `text` that a restore reaches, where what the
// restore makes of a line depends on that line alone: when the text from
// there repeats lines met before (see LineRuns), their restore,
// `restore_alone(lines)` for one copy of them, is written through `out` as
// often as they stand, once the result is known to stay within the restore
// bound. Where the run ends, or nullopt where none begins at `at`.
template <class RestoreAlone>
std::optional<std::size_t> write_run_restored_once(std::string_view text, LineRuns& runs, std::size_t at,
                                                   ListedTextWriter& out, RestoreAlone&& restore_alone) {
    const LineRuns::Run run = runs.at(at);
    if (run.copies == 0) return std::nullopt;
    const std::string once = restore_alone(run.lines);
    ensure_within_restore_bound(saturating_sum(out.size(), saturating_product(run.copies, once.size())));
    write_copies(out, once, run.copies, text.substr(at, run.end - at));
    return run.end;
}

}  // namespace zantibrel
