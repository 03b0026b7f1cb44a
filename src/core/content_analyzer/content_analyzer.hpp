// ContentAnalyzer: scores a slice by content kind, and the result it gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/content_analyzer/analyzer_error.hpp"
#include "core/content_analyzer/content_analyzer_config.hpp"
#include "core/stream_reader/input_source.hpp"
#include "base/utils/result.hpp"
#include "base/slice/slice_input.hpp"

namespace zantibrel {

struct AnalysisResult {
    std::string reason;
    float confidence = 0.0f;  // 0.0 to 1.0
    SliceType kind = SliceType::Unknown;
};

// Scores a slice by content kind from its rules, its token table and the
// script make-up of the text. Read-only once built.
class ContentAnalyzer {
public:
    // Refuses a rule with a negative confidence. Compiles nothing.
    static Result<ContentAnalyzer, AnalyzerError> create(ContentAnalyzerConfig config);
    // For the pipeline, whose settings are fixed: a refusal is a programming
    // error, thrown as FatalError "E_PIPELINE_ANALYZER_INIT".
    static ContentAnalyzer create_or_fatal(ContentAnalyzerConfig config);
    // The same test and report as building one, without a copy of the
    // settings: for a pipeline that builds the analyzer only to check them.
    static void check_or_fatal(const ContentAnalyzerConfig& config);

    // `source` is the descriptor of the slice's source, when it has one.
    AnalysisResult analyze(const SliceInput& slice, const SourceDescriptor* source = nullptr) const;

    // The known-token entries for the whole text, one per shape pattern that
    // matches it.
    static std::vector<const TokenEntry*> match_token_patterns(const TokenPatternSet& set, std::string_view text);

    const ContentAnalyzerConfig& config() const { return config_; }

private:
    // Whether `config` is accepted, reported as building an analyzer.
    static bool accepts(const ContentAnalyzerConfig& config);

    explicit ContentAnalyzer(ContentAnalyzerConfig config) : config_(std::move(config)) {}

    ContentAnalyzerConfig config_;
};

}  // namespace zantibrel
