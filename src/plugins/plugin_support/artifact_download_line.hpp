// A Maven artifact download line ("Downloaded from central: URL"), its address shortened and its words kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/utils/regex.hpp"
#include "core/plugin_interface/plugin_context.hpp"

namespace zantibrel {

// A whole download line: the verb, "from" and the repository with its colon
// (`from`), then the address and what follows it (`url`).
const Regex& artifact_download_regex();

// Whether the line is a download line, and the line with its address's
// directory as a path placeholder: its verb and repository ("Downloaded from
// central: ") and what follows the address (its size and rate) stay as written.
std::optional<std::string> shortened_download_line(std::string_view line, const PluginContext& context);

}  // namespace zantibrel
