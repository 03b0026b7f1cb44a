// The webpack and Vite plugin's settings and the state of its walk over a build log.
#pragma once

#include <cstddef>

namespace zantibrel {

// The two switches of the webpack/Vite plugin: held and replaced by
// configure, read by nothing yet.
struct WebpackViteConfig {
    bool fold_runs = true;
    bool intern_hashes = true;
};

// What a walk over one slice saw: only the number of error and warning
// lines is reported.
struct BuildLogState {
    std::size_t error_lines = 0;
    std::size_t warning_lines = 0;
};

}  // namespace zantibrel
