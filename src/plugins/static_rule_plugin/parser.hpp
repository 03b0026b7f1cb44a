// The static-rule configuration read from TOML into sections, rules and aggregates.
#pragma once

#include <string>
#include <string_view>

#include "base/utils/result.hpp"
#include "plugins/static_rule_plugin/types.hpp"

namespace zantibrel {

// Reads a static-rule configuration written as TOML. Unknown keys are
// skipped; the first problem met in document order is the error, and then no
// partial configuration is returned. Patterns are not compiled here.
Result<StaticRuleConfig, std::string> parse_static_rule_config(std::string_view text);

}  // namespace zantibrel
