#pragma once

#include "plugins/nodejs_plugin/types.hpp"

namespace zantibrel {

// Package installs: each folds only when its summary is shorter than the
// lines it examined.
FoldResult compress_pnpm_install(RemainingLines lines);
FoldResult compress_yarn_install(RemainingLines lines);
FoldResult compress_npm_install(RemainingLines lines);

// Compiler and lint reports: counts and the first few diagnostic lines.
FoldResult compress_tsc_output_v2(RemainingLines lines);
FoldResult compress_eslint_output(RemainingLines lines);

// A webpack build and a jest run: counts, time, main assets and failures.
FoldResult compress_webpack_output(RemainingLines lines);
FoldResult compress_jest_output(RemainingLines lines);

}  // namespace zantibrel
