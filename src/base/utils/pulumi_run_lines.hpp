// pulumi's own lines that frame a run in its console output: the run's heading and the sections it prints
// after a blank line.
#pragma once

#include <string_view>

namespace zantibrel {

class Regex;

// A resource's row as pulumi prints it in a run (a table's row, a preview's
// tree row, a row CI gets each time a resource's status changes): its sign
// (group 1), the tree's branches (box-drawing characters) where a table
// draws them, its type, two or more parts joined by colons (group 2), and its
// name (group 3).
const Regex& pulumi_resource_row_regex();

// Whether a line is the heading pulumi opens a run with, at the margin: its
// verb and the stack in brackets ("Updating (dev)", "Previewing update
// (prod):", "Destroying (dev)").
bool opens_pulumi_run(std::string_view line);

// Whether a line, the first after a blank one inside a run, opens a part of
// that run: the link to the update, the resource table's header, the stack's
// row or a resource's row (CI prints rows with no table), or a section pulumi writes at the margin ("Diagnostics:",
// "Outputs:", "Resources:", "Duration: 5s").
bool goes_on_with_pulumi_run(std::string_view line);

// Whether a line is one a run prints over its resources' rows: the link to
// the update at the margin ("View in Browser (Ctrl+O): https://…") or the resource table's
// header ("Type  Name  Status").
bool frames_pulumi_resources(std::string_view line);

// Whether a line is the last pulumi prints of a run: its time.
bool ends_pulumi_run(std::string_view line);

}  // namespace zantibrel
