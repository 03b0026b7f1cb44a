// read_guarded_file: how the module reads configuration, capability and override files safely.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/utils/result.hpp"

namespace zantibrel {

// Files the module reads on its calls (configuration, capability and
// override files) are read only when they are regular files this small: a
// FIFO would block every call, and a device or a huge file would fill
// memory.
inline constexpr std::size_t kMaxGuardedFileBytes = std::size_t{1} << 20;

// The whole file as UTF-8 text, or why it was refused: the system's message
// for a file that cannot be opened or read ("No such file or directory",
// "Is a directory", ...), "not a regular file", "file larger than 1 MiB" or
// "stream did not contain valid UTF-8". Opening never blocks, and at most one
// byte past the limit is read, so a file that grows after the check is
// still refused without being read whole.
Result<std::string, std::string> read_guarded_file(const std::filesystem::path& path);

}  // namespace zantibrel
