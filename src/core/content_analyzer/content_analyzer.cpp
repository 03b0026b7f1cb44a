// Scoring a slice by content kind: its rules, its token table, its scripts, and the chosen kind.

#include "core/content_analyzer/content_analyzer.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "core/content_analyzer/analyzer_error.hpp"
#include "core/content_analyzer/script_profile.hpp"
#include "core/observability/operation_monitor.hpp"
#include "base/utils/fatal_error.hpp"

namespace zantibrel {

namespace {

// Adds up weights per content kind for one slice and picks the kind with the highest sum. analyze
// fills a KindScores from the configured rules, then the known-token lookup, then the script
// profile, adds a length bonus and holds the best sum against the configured threshold. Each way
// of building or checking an analyzer goes through accepts, so they all refuse the same settings.
constexpr float kTokenMatchWeight = 0.5f;
constexpr float kShortEastAsianWeight = 0.8f;
constexpr float kEastAsianWeight = 0.5f;
constexpr float kMixedScriptWeight = 0.3f;
constexpr std::size_t kShortTextBytes = 100;

// Scores per kind, in the order the kinds were first scored; that order
// settles ties.
class KindScores {
public:
    void add(SliceType kind, float weight) {
        // A linear search over a vector keeps the entries in first-scored order, which a sorted
        // map would lose. A weight of 0 still makes an entry, which can then receive the length
        // bonus.
        const auto found = std::find_if(scores_.begin(), scores_.end(), [&](const auto& s) { return s.first == kind; });
        if (found == scores_.end()) {
            scores_.emplace_back(kind, weight);
        } else {
            found->second += weight;
        }
    }
    const std::vector<std::pair<SliceType, float>>& entries() const { return scores_; }

private:
    std::vector<std::pair<SliceType, float>> scores_;
};

// The value rounded to two decimals, correctly rounded as "%.2f" prints it,
// without a formatted print per slice. The largest float takes 42 bytes.
std::string two_decimals(std::string_view label, float value) {
    char buffer[64];
    const auto written =
        std::to_chars(std::begin(buffer), std::end(buffer), static_cast<double>(value), std::chars_format::fixed, 2);
    std::string out(label);
    // to_chars writes no terminating null, so the end comes from written.ptr. On an error the
    // label is returned alone.
    if (written.ec == std::errc{}) out.append(std::begin(buffer), written.ptr);
    return out;
}

}  // namespace

bool ContentAnalyzer::accepts(const ContentAnalyzerConfig& config) {
    // Set up before the test, so that refused settings are reported too.
    OperationMonitor monitor("content_analyzer", "new");
    monitor.add_u64("rule_count", config.rules.size());
    monitor.add_bool("enable_rules", config.enable_rules);
    // `x < 0` is false for NaN, which passes.
    return std::none_of(config.rules.begin(), config.rules.end(),
                        [](const AnalyzerRule& rule) { return rule.confidence < 0.0f; });
}

Result<ContentAnalyzer, AnalyzerError> ContentAnalyzer::create(ContentAnalyzerConfig config) {
    if (!accepts(config)) return fail(AnalyzerError::invalid_config());
    return ContentAnalyzer(std::move(config));
}

void ContentAnalyzer::check_or_fatal(const ContentAnalyzerConfig& config) {
    if (!accepts(config)) throw FatalError(std::string(kAnalyzerInitFailure));
}

ContentAnalyzer ContentAnalyzer::create_or_fatal(ContentAnalyzerConfig config) {
    check_or_fatal(config);
    return ContentAnalyzer(std::move(config));
}

AnalysisResult ContentAnalyzer::analyze(const SliceInput& slice, const SourceDescriptor* source) const {
    // Turning rules off skips the token and script steps as well, whatever their own switches say.
    if (!config_.enable_rules) return {"Rules disabled", 0.0f, config_.default_kind};
    const std::string_view text = slice.text();

    KindScores scores;
    WordListScan word_scan(text);
    for (const AnalyzerRule& rule : config_.rules) {
        if (rule.matches(text, word_scan)) scores.add(rule.kind, rule.confidence);
    }
    // Only whether the lookup found anything counts: the weight is added once, however many
    // patterns matched.
    if (config_.enable_token_patterns && config_.token_patterns &&
        !match_token_patterns(*config_.token_patterns, text).empty()) {
        scores.add(SliceType::CodeBlock, kTokenMatchWeight);
    }
    if (config_.enable_script_detection && source != nullptr) {
        const ScriptProfile profile = classify_scripts(text, source->script_hint);
        if (is_east_asian(profile.dominant)) {
            // The size is in bytes: 33 Han characters of 3 bytes make 99 and get 0.8, while 34
            // make 102 and get 0.5. The mixed-script weight below can come on top.
            scores.add(SliceType::CodeBlock, text.size() < kShortTextBytes ? kShortEastAsianWeight : kEastAsianWeight);
        }
        if (profile.mixed) scores.add(SliceType::CodeBlock, kMixedScriptWeight);
    }

    // Longer slices lean a little further towards a kind they already have.
    const float length_bonus = std::min(static_cast<float>(text.size()) / 1000.0f, 1.0f) * 0.2f;
    float best = 0.0f;
    SliceType best_kind = config_.default_kind;
    for (const auto& [kind, score] : scores.entries()) {
        // A 500-byte slice whose only hit is a 0.60 rule gets a bonus of 0.1 and so reaches 0.70.
        const float adjusted = score + length_bonus;
        // The strict comparison lets the earlier kind keep a tie. A NaN sum never compares
        // greater, so its kind is never chosen.
        if (adjusted > best) {
            best = adjusted;
            best_kind = kind;
        }
    }
    const float confidence = std::clamp(best, 0.0f, 1.0f);
    if (confidence < config_.threshold) {
        return {two_decimals("Below threshold: ", confidence), 0.0f, config_.default_kind};
    }
    // The reason shows the sum before clamping: a lone 0.95 rule on a 1000-byte slice reads
    // "Score: 1.15" with a confidence of 1.0.
    return {two_decimals("Score: ", best), confidence, best_kind};
}

std::vector<const TokenEntry*> ContentAnalyzer::match_token_patterns(const TokenPatternSet& set,
                                                                     std::string_view text) {
    std::vector<const TokenEntry*> found;
    // With no known tokens nothing can be found, so the patterns are not run at all.
    if (set.known_tokens.empty()) return found;
    for (const auto& [name, pattern] : set.patterns) {
        if (!pattern.is_match(text)) continue;
        // Looks up the whole text, not the part the pattern matched. The pointers lead into the
        // set, which must outlive them.
        const auto entry = set.known_tokens.find(text);
        if (entry != set.known_tokens.end()) found.push_back(&entry->second);
    }
    return found;
}

}  // namespace zantibrel
