// The line a tool opens its output with, in a shape that free text does not take.
#pragma once

#include <string_view>

namespace zantibrel {

// Whether a line, at the margin, is the first a tool prints of its output,
// in a shape of that tool's own: pulumi's run heading ("Updating (dev)"), or
// a commit record's header as git's log and show print it ("commit" and the
// commit's id, its refs after it in brackets). Free text a tool prints last
// (a chart's notes) ends there: what follows is the next tool's.
bool opens_a_tools_output(std::string_view line);

}  // namespace zantibrel
