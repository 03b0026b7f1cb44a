// The Node.js plugin's compactors: pnpm, yarn and npm installs, tsc and ESLint reports, webpack and jest runs.
#pragma once

#include "plugins/nodejs_plugin/types.hpp"

namespace zantibrel {

// Every compactor that declines because its run holds nothing to report
// writes, through `barren_lines` when given, how many lines that run took:
// a run starting at any of them has nothing to report either, so the walk
// need not ask again there.

// Package installs: each folds only when its summary is shorter than the
// lines it examined.
FoldResult compress_pnpm_install(RemainingLines lines, std::size_t* barren_lines = nullptr);
FoldResult compress_yarn_install(RemainingLines lines, std::size_t* barren_lines = nullptr);
FoldResult compress_npm_install(RemainingLines lines, std::size_t* barren_lines = nullptr);

// Compiler and lint reports: counts and the first few diagnostic lines.
FoldResult compress_tsc_output_v2(RemainingLines lines, std::size_t* barren_lines = nullptr);
FoldResult compress_eslint_output(RemainingLines lines, std::size_t* barren_lines = nullptr);

// A webpack build and a jest run: counts, time, main assets and failures.
FoldResult compress_webpack_output(RemainingLines lines, std::size_t* barren_lines = nullptr);
FoldResult compress_jest_output(RemainingLines lines, std::size_t* barren_lines = nullptr);

}  // namespace zantibrel
