// Version-control overrides read from JSON, as an object or an array of field values.
#pragma once

#include <string>
#include <string_view>

#include "base/utils/result.hpp"
#include "plugins/vcs/plugin/override_config.hpp"

namespace zantibrel {

// Reads an override written as JSON: one object (unknown keys ignored, a key
// given twice refused) or an array of up to eight values in field order.
// The error is the reader's display text, ending " at line L column C".
Result<VcsOverrideConfig, std::string> read_vcs_override_json(std::string_view text);

}  // namespace zantibrel
