#pragma once

namespace zantibrel {

// Settings of the content analyzer. The analyzer's own rules and thresholds
// join this record when the analyzer is built; until then it carries nothing,
// and the pipeline configuration already holds and copies it.
struct ContentAnalyzerConfig {
    static ContentAnalyzerConfig defaults() { return {}; }
};

}  // namespace zantibrel
