// The path optimizer's process-wide options, read once.

#include "core/path_optimizer/path_optimizer_config.hpp"

namespace zantibrel {

// The process-wide options are never changed after start-up, so a constant
// initialised once serves every thread without a lock.
PathOptimizerConfig PathOptimizerConfig::current() {
    static const PathOptimizerConfig instance{};
    return instance;
}

}  // namespace zantibrel
