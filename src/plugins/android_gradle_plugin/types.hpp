// android_gradle's configuration and the counts of its "[GRADLE]" summary line.
#pragma once

#include <cstdint>

namespace zantibrel {

// The plugin's two switches: kept by configure, read by no pass.
struct AndroidGradleConfig {
    bool fold_resource_warnings = true;
    bool fold_env_blocks = true;
};

// The numbers of the "[GRADLE]" summary line: the tasks of a run, each once,
// by the outcome its last header prints (none: executed, as Gradle labels a
// task it ran).
struct GradleTaskCounts {
    std::uint64_t tasks = 0;
    std::uint64_t executed = 0;
    std::uint64_t up_to_date = 0;
    std::uint64_t from_cache = 0;
    std::uint64_t skipped = 0;
    std::uint64_t no_source = 0;
    std::uint64_t failed = 0;
};

}  // namespace zantibrel
