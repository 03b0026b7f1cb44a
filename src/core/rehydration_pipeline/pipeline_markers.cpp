#include "core/dictionary_engine/placeholder_syntax.hpp"
#include "core/rehydration_pipeline/restore_stages.hpp"
#include "core/utils/byte_search.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kPipelineMarker = "$PL";
constexpr std::string_view kPipelineLabel = "[Pipeline]";

// Calls `visit` with the position of every "$PL" that is the marker.
template <class Visit>
void for_each_marker(std::string_view text, Visit&& visit) {
    for (std::size_t pos = find_bytes(text, kPipelineMarker); pos != std::string_view::npos;
         pos = find_bytes(text, kPipelineMarker, pos + kPipelineMarker.size())) {
        if (identifier_char_length(text, pos + kPipelineMarker.size()) == 0) visit(pos);
    }
}

}  // namespace

Result<std::string, RehydrationError> restore_pipeline_markers(PlaceholderExpander& expander, std::string text) {
    if (find_bytes(text, kPipelineMarker) == std::string::npos && find_bytes(text, "$FL") == std::string::npos) {
        return text;
    }
    std::size_t markers = 0;
    for_each_marker(text, [&](std::size_t) { ++markers; });
    if (markers > 0) {
        const std::size_t growth = kPipelineLabel.size() - kPipelineMarker.size();
        if (markers > (kMaxRestoredBytes - std::min(text.size(), kMaxRestoredBytes)) / growth ||
            !expander.budget().charge(text.size() + markers * growth)) {
            return fail(RehydrationError::output_too_large("the pipeline markers"));
        }
        std::string labelled;
        labelled.reserve(text.size() + markers * growth);
        std::size_t copied = 0;
        for_each_marker(text, [&](std::size_t pos) {
            labelled.append(text, copied, pos - copied);
            labelled += kPipelineLabel;
            copied = pos + kPipelineMarker.size();
        });
        labelled.append(text, copied);
        text = std::move(labelled);
    }
    if (!expander.changes(text)) return text;
    std::string expanded;
    if (!expander.append_expanded(expanded, text, kMaxRestoredBytes)) {
        return fail(RehydrationError::output_too_large("expanding the text"));
    }
    return expanded;
}

}  // namespace zantibrel
