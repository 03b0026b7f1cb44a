// cloud_log's detect: the score from the share of lines that parse as records.

#include <algorithm>
#include <cstddef>

#include "base/utils/line_pieces.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/collection.hpp"
#include "plugins/cloud_log_plugin/detect_hints.hpp"
#include "plugins/cloud_log_plugin/cloud_log_plugin.hpp"
#include "plugins/cloud_log_plugin/parser_table_cells.hpp"
#include "plugins/cloud_log_plugin/parser.hpp"

namespace zantibrel {

namespace cloud_log {

namespace {

// Hints and the parse ratio add up to one score. Each hint weight reaches the match threshold
// alone, so lowering one below kMatchedFrom would make that hint need parsed lines as well.
constexpr float kCommandScore = 0.45f;
constexpr float kStructuredScore = 0.45f;
constexpr float kTimeColumnScore = 0.35f;
constexpr float kParseRatioWeight = 0.5f;
constexpr float kMatchedFrom = 0.35f;
constexpr std::size_t kRatioLines = 12;

}  // namespace

// Without any hint, the ratio alone must carry the match: 9 parsed of 12 gives 0.375 and matches,
// 8 of 12 gives about 0.333 and does not.
float detect_parse_ratio_score(LinePieceView lines) {
    std::optional<HeaderCells> csv_header;
    std::size_t total = 0;
    std::size_t parsed = 0;
    std::size_t read = 0;
    for (const LinePiece& piece : lines) {
        // Blank lines use up this window too, though they stay out of the ratio.
        if (read++ == kRatioLines) break;
        const std::string_view t = trim_unicode_space(piece.content);
        if (t.empty()) continue;
        ++total;
        // A header counts as parsed and replaces the one before it, so later rows are read under
        // the nearest header above them.
        if (std::optional<HeaderCells> header = parse_csv_header(t)) {
            csv_header = std::move(header);
            ++parsed;
        } else if (may_begin_cloud_record(t, csv_header.has_value()) && is_cloud_record(t, csv_header)) {
            ++parsed;
        }
    }
    // Empty or all-blank input would otherwise divide zero by zero.
    if (total == 0) return 0.0f;
    return static_cast<float>(parsed) / static_cast<float>(total) * kParseRatioWeight;
}

}  // namespace cloud_log

Detection CloudLogDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    const cloud_log::DetectHints hints = cloud_log::find_detect_hints(text);
    float score = 0.0f;
    score += hints.command ? cloud_log::kCommandScore : 0.0f;
    score += hints.structured_field ? cloud_log::kStructuredScore : 0.0f;
    score += (hints.pipe_time_column ? cloud_log::kTimeColumnScore : 0.0f) +
             (hints.csv_time_column ? cloud_log::kTimeColumnScore : 0.0f);
    score += cloud_log::detect_parse_ratio_score(slice.line_pieces());
    // The sum can reach 2.1 with every hint present, hence the cap.
    return {score >= cloud_log::kMatchedFrom, std::min(score, 1.0f)};
}

}  // namespace zantibrel
