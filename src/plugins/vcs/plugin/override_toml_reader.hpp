// Version-control overrides read from TOML, faults told in one line.
#pragma once

#include <string>
#include <string_view>

#include "base/utils/result.hpp"
#include "plugins/vcs/plugin/override_config.hpp"

namespace zantibrel {

// Reads an override written as TOML: the top-level keys are the field names
// (unknown keys ignored). Syntax and type errors alike come back as one line
// beginning "TOML parse error at line L, column C", naming the problem and
// showing the line it stands on.
Result<VcsOverrideConfig, std::string> read_vcs_override_toml(std::string_view text);

}  // namespace zantibrel
