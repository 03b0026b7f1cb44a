// A text without a label repeated at its start.
#pragma once

#include <string_view>

namespace zantibrel {

// The text without `label` at its start, however often the label stands
// there back to back ("Author:Author: x" loses both).
inline std::string_view without_leading_labels(std::string_view text, std::string_view label) {
    while (!label.empty() && text.starts_with(label)) text.remove_prefix(label.size());
    return text;
}

}  // namespace zantibrel
