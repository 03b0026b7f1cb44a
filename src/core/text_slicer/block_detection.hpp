// The kind of a line that travels alone in automatic slicing, and indented code lines.
#pragma once

#include <optional>
#include <string_view>

#include "core/text_slicer/framework_config_loader.hpp"
#include "base/slice/slice_input.hpp"

namespace zantibrel {

// The kind of a line that travels alone in automatic mode: markup, template
// text, a line claimed by a rule file, an HTML entity or a git diff header.
// `rules` is the rule list to consult; none means the process-wide list,
// loaded when the first line gets that far.
std::optional<SliceType> detect_block_type(std::string_view line_text, const FrameworkRules* rules);

// An indented, non-blank line: code.
bool is_indented_code_line(std::string_view line_text);

}  // namespace zantibrel
