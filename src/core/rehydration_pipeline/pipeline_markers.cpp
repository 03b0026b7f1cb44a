// The restore stage that expands the pipeline's "$PL" markers and "$FL" flags.

#include "core/dictionary_engine/placeholder_syntax.hpp"
#include "core/plugin_interface/restore_description.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "core/rehydration_pipeline/restore_stages.hpp"

#include <utility>

namespace zantibrel {

namespace {

constexpr std::string_view kPipelineLabel = "[Pipeline]";

// Calls `visit` with the position of every "$PL" that is the marker.
template <class Visit>
void for_each_marker(std::string_view text, Visit&& visit) {
    for (std::size_t pos = text.find(kPipelineMarker); pos != std::string_view::npos;
         pos = text.find(kPipelineMarker, pos + kPipelineMarker.size())) {
        if (identifier_char_length(text, pos + kPipelineMarker.size()) == 0) visit(pos);
    }
}

// Whether "$PL" or "$FL" occurs. In the rehydration's current text, what
// follows its '$' bytes is noted once for every restore step, and tells a
// text without either at once, however dense with '$' it is.
bool holds_marker_or_flag(std::string_view text) {
    return find_marker(text, kPipelineMarker) != std::string_view::npos ||
           find_marker(text, "$FL") != std::string_view::npos;
}

}  // namespace

Result<std::string, RehydrationError> restore_pipeline_markers(PlaceholderExpander& expander, std::string text) {
    if (!holds_marker_or_flag(text)) return text;
    std::size_t markers = 0;
    for_each_marker(text, [&](std::size_t) { ++markers; });
    if (markers > 0) {
        const std::size_t growth = kPipelineLabel.size() - kPipelineMarker.size();
        if (markers > (kMaxRestoredBytes - std::min(text.size(), kMaxRestoredBytes)) / growth ||
            !expander.budget().charge(text.size() + markers * growth)) {
            return fail(RehydrationError::refused_restore("the pipeline markers", expander.budget()));
        }
        std::string labelled = take_restore_buffer(text.size() + markers * growth);
        std::size_t copied = 0;
        for_each_marker(text, [&](std::size_t pos) {
            labelled.append(text, copied, pos - copied);
            labelled += kPipelineLabel;
            copied = pos + kPipelineMarker.size();
        });
        labelled.append(text, copied);
        keep_replaced_text(std::exchange(text, std::move(labelled)));
    }
    if (!expander.changes(text)) return text;
    std::string expanded = take_restore_buffer(text.size());
    if (!expander.append_expanded(expanded, text, kMaxRestoredBytes)) {
        return fail(RehydrationError::refused_restore("expanding the text", expander.budget()));
    }
    return expanded;
}

}  // namespace zantibrel
