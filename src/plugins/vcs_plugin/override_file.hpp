#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/utils/result.hpp"
#include "plugins/vcs_plugin/override_config.hpp"

namespace zantibrel {

// Override files are read on every call of the module, so only a regular
// file this small is read at all: a FIFO would block each call and a device
// or a huge file would fill memory.
inline constexpr std::size_t kMaxVcsOverrideFileBytes = std::size_t{1} << 20;

inline constexpr std::string_view kUnsupportedVcsConfigFormat = "Unsupported VCS config format";

// The whole file as UTF-8 text, read without blocking, or
// "E_VCS_OVERRIDE_READ:{path}:{reason}" (the path as given), handed on to
// parse_vcs_override_config.
Result<VcsOverrideConfig, std::string> read_vcs_override_file(const std::filesystem::path& path);

// Chooses the reader by the file name's extension, ignoring ASCII case:
// "json" or "toml"; anything else, or none, is an unsupported format.
Result<VcsOverrideConfig, std::string> parse_vcs_override_config(const std::filesystem::path& path,
                                                                  std::string_view text);

}  // namespace zantibrel
