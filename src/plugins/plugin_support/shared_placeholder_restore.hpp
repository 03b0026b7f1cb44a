// The restore step that expands every placeholder the dictionary knows, shared by many plugins.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "result/dictionary.hpp"

namespace zantibrel {

// The restore step that the infrastructure plugins and the build, test and CI
// log plugins share: every placeholder the dictionary knows is expanded
// wherever it stands, whichever plugin wrote it. A text without "$" holds no
// placeholder and is answered "unchanged" at once; one whose tokens the
// dictionary does not know is answered "unchanged" too, without a copy, and
// the same text, asked again by the next of these plugins during one
// rehydration, is answered "unchanged" without a second scan.
std::optional<std::string> shared_placeholder_restore(std::string_view text, const Dictionary& dict);

}  // namespace zantibrel
