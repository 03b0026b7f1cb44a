// gcc_log's compaction of CTest result lines and CMake configure messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin_context.hpp"

namespace zantibrel::gcc_log {

// A CTest result, progress or failed-list line as "$CTEST ..." or nothing.
std::optional<std::string> compress_ctest_line(std::string_view line);

// A CMake "-- " configure message (the line without a leading bracketed
// mark) as "$CMAKE ..." or nothing.
std::optional<std::string> compress_cmake_line(std::string_view body, const PluginContext& context);

}  // namespace zantibrel::gcc_log
