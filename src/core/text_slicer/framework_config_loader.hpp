// The rule directory, and the process's framework rules loaded from it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text_slicer/framework_rule.hpp"
#include "base/utils/coded_error.hpp"
#include "base/utils/result.hpp"

namespace zantibrel {

using FrameworkRules = std::vector<FrameworkRule>;

// The rule directory: "frameworks" below "./config" when that exists, else
// below the "config" directory beside the running executable, else below
// "../../config" from there.
std::filesystem::path find_framework_config_dir();
// The same search from a given working directory and executable directory
// (none: the executable's place is unknown).
std::filesystem::path find_framework_config_dir_from(const std::filesystem::path& working_dir,
                                                     const std::optional<std::filesystem::path>& executable_dir);

// Loads the "frameworks" and then the "languages" sub-directory of the rule
// directory and orders the rules by priority, highest first, equal ones in
// load order. A directory that cannot be listed fails the whole load
// ("E_FRAMEWORK_CONFIG_READ_DIR", "E_FRAMEWORK_CONFIG_READ_ENTRY"); a file
// that cannot be read or parsed is skipped and, when `skipped` is given,
// its error ("E_FRAMEWORK_CONFIG_READ_FILE", "E_FRAMEWORK_CONFIG_PARSE_JSON")
// is appended there.
Result<FrameworkRules, CodedError> load_framework_configs(const std::filesystem::path& rule_dir,
                                                          std::vector<CodedError>* skipped = nullptr);
// The rules of the ".json" files of one directory, in file-name order.
Result<FrameworkRules, CodedError> load_framework_config_dir(const std::filesystem::path& dir,
                                                             std::vector<CodedError>* skipped = nullptr);

// The rules `load_framework_configs` gives, none where it fails; each file
// skipped, and a failed load, is told through `tell` as one line, so that a
// broken rule file is not left out unsaid.
FrameworkRules load_framework_rules_telling_faults(const std::filesystem::path& rule_dir,
                                                   const std::function<void(std::string_view)>& tell);

// The process-wide rule list: found and loaded on the first call, by
// whichever thread makes it, and never changed afterwards. Its faults are
// told on the standard error stream, once, as it is read once.
const FrameworkRules& framework_rules();

}  // namespace zantibrel
