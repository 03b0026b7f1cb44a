#pragma once

#include <re2/re2.h>

namespace zantibrel {

// Options for tests that build RE2 objects themselves: a pattern meant to
// fail does not log.
inline re2::RE2::Options quiet_options() {
    re2::RE2::Options options;
    options.set_log_errors(false);
    return options;
}

}  // namespace zantibrel
