// The webpack and Vite line tests: HMR, transformed, warning and built-module lines.
#include "plugins/webpack_vite_plugin/parser.hpp"

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel::webpack_vite {

namespace {

// The warning sign with its emoji variation selector.
constexpr std::string_view kWarningSign = "\u26A0\uFE0F";

}  // namespace

bool is_hmr_line(std::string_view line) {
    return contains(line, "[vite] hmr update") || (contains(line, "hmr update") && contains(line, "/"));
}

bool is_transformed_line(std::string_view line) { return contains(line, "module") && contains(line, "transformed"); }

bool is_warning_block_line(std::string_view line) { return contains(line, kWarningSign) && contains(line, "warning:"); }

bool is_built_module_line(std::string_view line) {
    return trim_unicode_space(line).starts_with('[') && contains(line, "./");
}

std::size_t indentation(std::string_view line) { return line.size() - trim_start_unicode_space(line).size(); }

}  // namespace zantibrel::webpack_vite
