// The heading a plan writes over one resource's changes: "# addr will be created".
#pragma once

#include <optional>
#include <string_view>

namespace zantibrel {

// A resource's heading in a plan, read from a line trimmed at its start.
struct ResourceHeading {
    std::string_view address;
    // What the plan will do to it: "created", "updated in-place", "read during apply".
    std::string_view phrase;
};

// "# addr will be created", "# addr must be replaced", "# addr is tainted, so
// must be replaced"; none for any other line.
std::optional<ResourceHeading> resource_heading(std::string_view line);

}  // namespace zantibrel
