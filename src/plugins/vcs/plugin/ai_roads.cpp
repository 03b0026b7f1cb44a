// The version-control AI-compaction roads (status, diff, log, other, generic, …) and their shared finish.
#include "plugins/vcs/plugin/ai_roads.hpp"

#include "core/path_compressor/path_compressor.hpp"
#include "base/utils/path_separator.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/cvs/cvs_ai_compactors.hpp"
#include "plugins/vcs/tools/git/git_ai_compactors.hpp"
#include "plugins/vcs/tools/svn/svn_ai_compactors.hpp"
#include "plugins/vcs/plugin/ai_routers.hpp"
#include "plugins/vcs/plugin/annotate_listing.hpp"
#include "plugins/vcs/plugin/block_recognisers.hpp"
#include "plugins/vcs/plugin/block_recognisers_command.hpp"
#include "plugins/vcs/plugin/finishing_steps.hpp"
#include "plugins/vcs/plugin/path_legend.hpp"
#include "plugins/vcs/plugin/size_and_revision_notes.hpp"
#include "plugins/vcs/plugin/transfer_progress.hpp"
#include "plugins/vcs/plugin/unread_trouble.hpp"

namespace zantibrel {
namespace {

// Placeholders for the paths of the compacted text; the text itself when
// it names none.
std::string place_paths(std::string compacted, const PluginContext& context) {
    MaybeOwnedText placed = compress_paths_in_text(compacted, context);
    if (placed.is_owned()) return std::move(placed).into_string();
    return compacted;
}

// The paths placed, then the legend of the paths the text repeats.
std::string compress_paths(std::string compacted, const PluginContext& context) {
    return compact_vcs_paths(place_paths(std::move(compacted), context), context);
}

// Whether the compacted text, its marks taken out, is longer than the
// slice, both measured without their trailing line breaks.
bool is_longer_as_returned(std::string_view text, std::string_view compacted) {
    return length_without_quote_marks(compacted) > length_without_trailing_line_breaks(text);
}

// Whether the date pass runs over a road's result: never over a listing
// that quotes source lines, whose dates the pass cannot tell from the tool's.
enum class DatePass : bool { Skip, Run };

// What every road ends with: the slice itself when the compaction came out
// longer, the echoed command line on top, short date-times and the slice's
// own final line feed. The result as returned is never longer than the
// slice: when the echoed command line put back makes it so, the slice
// itself is returned. Quoted texts (the log road's messages) keep their
// dates, and lose their marks before the length is measured; on the log
// road the slice taken back is quoted whole, as it holds messages no
// reader marked.
std::string finish(std::string_view text, std::string compacted, DatePass dates = DatePass::Run) {
    if (is_longer_as_returned(text, compacted)) compacted = quoted_text(text);
    compacted = keep_echoed_command_line(text, std::move(compacted));
    if (dates == DatePass::Run) compacted = outside_quoted_texts(std::move(compacted), compact_vcs_timestamps);
    compacted = without_quote_marks(std::move(compacted));
    compacted = keep_input_if_result_longer(text, std::move(compacted));
    return match_trailing_newline(text, std::move(compacted));
}

// A road's first compaction, with every report of trouble of the slice
// that it lost added after it: whatever a tool's parser leaves unread, the
// reader still sees what went wrong.
std::string with_unread_trouble(const VcsAiRoadInput& input, std::string compacted) {
    return keep_unread_trouble(input.text(), std::move(compacted));
}

std::string transfer_pass(const VcsAiRoadInput& input, std::string_view compacted, bool normalize_columns) {
    return compact_transfer_progress(input.settings, compacted, input.context, normalize_columns);
}

// A blame or annotate listing quotes the file's lines beside its own
// columns: it takes its tool's listing compactor, whichever road was chosen
// for it, and no line, size or date pass rewrites what it quotes.
std::string annotate_road(const VcsAiRoadInput& input) {
    std::string compacted = with_unread_trouble(input, route_vcs_annotate_listing(input.tool, input.block));
    return finish(input.text(), compress_paths(std::move(compacted), input.context), DatePass::Skip);
}

std::string status_road(const VcsAiRoadInput& input) {
    std::string compacted = with_unread_trouble(input, route_vcs_status_command(input.tool, input.echoed, input.block));
    // A checkout's report names branches and paths the reader types next:
    // they stay as written.
    if (input.tool == VcsKind::Git && is_vcs_command(input.echoed, "git", "checkout")) {
        return finish(input.text(), std::move(compacted));
    }
    return finish(input.text(), compress_paths(std::move(compacted), input.context));
}

// A described change's message is marked as a log's are (p4 describe
// reaches this road), and kept aside while the passes run.
std::string diff_road(const VcsAiRoadInput& input) {
    const ScopedQuoteMarks marks(input.text());
    std::string compacted = with_unread_trouble(input, route_vcs_diff_command(input.tool, input.block));
    compacted = outside_quoted_texts(std::move(compacted), [&](std::string framing) {
        framing = transfer_pass(input, framing, false);
        framing = compact_revision_lines(input.text(), std::move(framing));
        framing = add_p4_diff2_revision_note(input.block, std::move(framing));
        return compress_paths(std::move(framing), input.context);
    });
    return finish(input.text(), std::move(compacted));
}

// A log's readers mark the messages they quote, with marks the slice does
// not hold: the passes run with every message kept aside, and the messages
// come back as written.
std::string log_road(const VcsAiRoadInput& input) {
    const ScopedQuoteMarks marks(input.text());
    std::string compacted =
        with_unread_trouble(input, input.show ? vcs_git::compact_git_show_for_ai(input.text())
                                              : route_vcs_log_command(input.tool, input.echoed, input.block));
    compacted = outside_quoted_texts(std::move(compacted), [&](std::string framing) {
        framing = compact_generic_vcs_output(framing);
        if (contains_path_separator(framing)) {
            framing = place_paths(transfer_pass(input, framing, false), input.context);
        }
        return compact_vcs_paths(std::move(framing), input.context);
    });
    return finish(input.text(), std::move(compacted));
}

std::string other_road(const VcsAiRoadInput& input) {
    if (input.tool == VcsKind::Git &&
        (is_vcs_command(input.echoed, "git", "grep") || is_vcs_command(input.echoed, "git", "worktree"))) {
        return finish(input.text(), with_unread_trouble(input, vcs_git::compact_git_other_for_ai(input.block)));
    }
    std::string compacted = with_unread_trouble(input, route_vcs_other_command(input.tool, input.echoed, input.block));
    compacted = transfer_pass(input, compacted, false);
    return finish(input.text(), compress_paths(std::move(compacted), input.context));
}

std::string cvs_history_road(const VcsAiRoadInput& input) {
    std::string compacted =
        transfer_pass(input, with_unread_trouble(input, vcs_cvs::compact_cvs_history_lines(input.block)), false);
    return finish(input.text(), compress_paths(std::move(compacted), input.context));
}

std::string show_fallback_road(const VcsAiRoadInput& input) {
    std::string compacted =
        transfer_pass(input, with_unread_trouble(input, vcs_git::compact_git_show_for_ai(input.text())), false);
    return finish(input.text(), compress_paths(std::move(compacted), input.context));
}

std::string generic_road(const VcsAiRoadInput& input) {
    std::string compacted =
        transfer_pass(input, with_unread_trouble(input, compact_generic_vcs_output(input.text())), true);
    return finish(input.text(), compress_paths(std::move(compacted), input.context));
}

}  // namespace

std::string run_vcs_ai_road(const VcsAiRoadInput& input, std::map<std::string, std::string>& metadata) {
    const auto taken = [&](std::string_view mode, std::string result) {
        metadata.insert_or_assign("mode", std::string(mode));
        return result;
    };
    if (is_vcs_annotate_listing(input.tool, input.echoed, input.text())) {
        return taken("ai-compact-other", annotate_road(input));
    }
    switch (input.road) {
        case VcsRoad::Status:
            return taken("ai-compact", status_road(input));
        case VcsRoad::Diff:
            return taken("ai-compact-diff", diff_road(input));
        case VcsRoad::Log:
            return taken(input.show ? "ai-compact-show" : "ai-compact-log", log_road(input));
        case VcsRoad::Other:
            return taken("ai-compact-other", other_road(input));
        case VcsRoad::CvsHistory:
            return taken("ai-compact-log-cvs-history", cvs_history_road(input));
        case VcsRoad::Generic:
            break;
    }
    if (looks_like_git_show(input.view)) return taken("ai-compact-show-fallback", show_fallback_road(input));
    return taken("ai-compact-generic", generic_road(input));
}

}  // namespace zantibrel
