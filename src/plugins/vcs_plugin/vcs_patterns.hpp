#pragma once

#include "core/utils/regex.hpp"

namespace zantibrel {

// The fixed patterns that the line pass and the block recognisers share.
// Each is compiled once per process, on first use, and applied to one line
// at a time; each names the path it finds `path`.

// A long-form status line: "modified:   src/lib.rs".
const Regex& vcs_status_path_pattern();
// A short status line: a one- or two-letter code, then the path.
const Regex& vcs_status_code_pattern();
// A depot line of Perforce: "... //depot/path".
const Regex& vcs_depot_path_pattern();
// A path-like token anywhere in a line.
const Regex& vcs_path_token_pattern();

}  // namespace zantibrel
