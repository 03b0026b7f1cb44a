// One route capability file read from JSON, as an object or an array of field values.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/route_capability/run_route_capability.hpp"

namespace zantibrel {

// Reads the text of one capability file: one capability written as a JSON
// object, or as a JSON array of its field values in declaration order.
// Empty when the text is not exactly one such capability.
std::optional<RunRouteCapability> parse_route_capability(std::string_view text);

}  // namespace zantibrel
