// build_target_key: the job key of a compiler, linker or archiver command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// The key of a compiler, linker or archiver command line: "build_target:"
// followed by "{target}|{source}", the target alone or the source alone.
// None when the line names no build tool, or names neither a target nor a
// source file.
std::optional<std::string> build_target_key(std::string_view line);

}  // namespace zantibrel
