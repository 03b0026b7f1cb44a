// pulumi's own lines that frame a run in its console output: the run's heading and the sections it prints
// after a blank line.
#pragma once

#include <string_view>

namespace zantibrel {

// Whether a line is the heading pulumi opens a run with, at the margin: its
// verb and the stack in brackets ("Updating (dev)", "Previewing update
// (prod):", "Destroying (dev)").
bool opens_pulumi_run(std::string_view line);

// Whether a line, the first after a blank one inside a run, opens a part of
// that run: the link to the update, the resource table's header or the
// stack's row, or a section pulumi writes at the margin ("Diagnostics:",
// "Outputs:", "Resources:", "Duration: 5s").
bool goes_on_with_pulumi_run(std::string_view line);

// Whether a line is the last pulumi prints of a run: its time.
bool ends_pulumi_run(std::string_view line);

}  // namespace zantibrel
