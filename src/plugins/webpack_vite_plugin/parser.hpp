// The webpack and Vite line tests: HMR, transformed, warning and built-module lines.
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel::webpack_vite {

// The kinds of line the walk folds, by byte-exact substring tests.
bool is_hmr_line(std::string_view line);
bool is_transformed_line(std::string_view line);
bool is_warning_block_line(std::string_view line);
bool is_built_module_line(std::string_view line);
// Bytes of white space at the start of the line.
std::size_t indentation(std::string_view line);

}  // namespace zantibrel::webpack_vite
