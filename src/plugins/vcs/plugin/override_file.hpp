// A version-control override file read and parsed as JSON or TOML by its extension.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/utils/result.hpp"
#include "plugins/vcs/plugin/override_config.hpp"

namespace zantibrel {

inline constexpr std::string_view kUnsupportedVcsConfigFormat = "Unsupported VCS config format";

// The whole file through the guarded read (read_guarded_file), or
// "E_VCS_OVERRIDE_READ:{path}:{reason}" (the path as given, cut and kept on one
// line by single_line_excerpt), handed on to
// parse_vcs_override_config.
Result<VcsOverrideConfig, std::string> read_vcs_override_file(const std::filesystem::path& path);

// Chooses the reader by the file name's extension, ignoring ASCII case:
// "json" or "toml"; anything else, or none, is an unsupported format.
Result<VcsOverrideConfig, std::string> parse_vcs_override_config(const std::filesystem::path& path,
                                                                 std::string_view text);

}  // namespace zantibrel
