// parse_framework_config_file: one rule file's text read into its rules.
#pragma once

#include <string>
#include <string_view>

#include "core/text_slicer/framework_rule.hpp"
#include "base/utils/result.hpp"

namespace zantibrel {

// Reads one rule file's text. The error is the reader's message: what was
// wrong and, for malformed JSON, where.
Result<FrameworkConfigFile, std::string> parse_framework_config_file(std::string_view json_text);

}  // namespace zantibrel
