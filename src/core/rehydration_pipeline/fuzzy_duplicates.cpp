// The restore stage that rebuilds fuzzy-duplicate lines from their base and patch.

#include <algorithm>
#include <vector>

#include "core/plugin_interface/restore_description.hpp"
#include "core/rehydration_pipeline/rehydrate_tokens.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/rehydration_pipeline/restore_stages.hpp"
#include "core/line_runs/line_runs.hpp"
#include "core/restore_memo/written_copies.hpp"
#include "core/restore_limits/restore_stop.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/saturating_sum.hpp"
#include "base/utils/text_pieces.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

struct FuzzyItems {
    std::optional<std::string_view> base;
    std::string_view patch;
};

// The items after the marker: ", "-separated, "base=" and "patch=" read,
// the last of each counting.
FuzzyItems read_items(std::string_view line) {
    std::string_view rest =
        trim_unicode_space(line.substr(line.find(kNearDuplicateMarker) + kNearDuplicateMarker.size()));
    FuzzyItems items;
    for (;;) {
        const std::size_t separator = rest.find(", ");
        const std::string_view item = rest.substr(0, separator);
        if (item.starts_with("base=")) items.base = item.substr(5);
        if (item.starts_with("patch=")) items.patch = item.substr(6);
        if (separator == std::string_view::npos) return items;
        rest.remove_prefix(separator + 2);
    }
}

bool append_line_as_is(PlaceholderExpander& expander, std::string& out, std::string_view line) {
    if (line.size() > kMaxRestoredBytes - out.size() || !expander.budget().charge(line.size())) return false;
    reserve_growth(out, line.size(), kMaxRestoredBytes);
    out += line;
    return true;
}

// Appends the line as the marker says it should read; a line without a
// usable base stays as it is.
bool append_rebuilt_line(PlaceholderExpander& expander, std::string& out, std::string_view line) {
    if (find_bytes(line, kNearDuplicateMarker) == std::string_view::npos) return append_line_as_is(expander, out, line);
    const FuzzyItems items = read_items(line);
    if (!items.base) return append_line_as_is(expander, out, line);
    const auto base = expander.expansion(*items.base, kMaxRestoredBytes);
    if (!base) return false;
    if (base->size == 0) return append_line_as_is(expander, out, line);
    return append_patched(expander, out, *base, items.patch);
}

// The marker is found by its first 'Z', which few texts hold: every text is
// searched for the marker, and most hold none.
bool piece_holds_marker(std::string_view piece) {
    static constexpr std::size_t kRareByte = kNearDuplicateMarker.find('Z');
    return contains_by_rare_byte(piece, kNearDuplicateMarker, kRareByte);
}

// Whether a text holds the marker, and its footprint.
struct MarkerSearch {
    bool holds_marker;
    TextFootprint footprint;
};

// A large text is searched and measured in pieces on all cores, each piece
// read from memory once for both. A piece is searched as far past its end
// as the marker is long less one, so a marker that begins in it is found
// whole in it.
MarkerSearch search_and_measure(std::string_view text) {
    if (text.size() < kOnAllCoresFrom) return {piece_holds_marker(text), TextFootprint::of(text)};
    std::vector<char> found(piece_count(text.size()), 0);
    std::vector<TextFootprint> footprints(found.size());
    for_each_piece_on_all_cores(found.size(), [&](std::size_t p) {
        const std::string_view piece = text.substr(p * kPieceBytes, kPieceBytes + kNearDuplicateMarker.size() - 1);
        footprints[p] = TextFootprint::of(piece.substr(0, kPieceBytes));
        found[p] = piece_holds_marker(piece) ? 1 : 0;
    });
    MarkerSearch search{std::ranges::any_of(found, [](char f) { return f != 0; }), {}};
    for (const TextFootprint& footprint : footprints) search.footprint += footprint;
    return search;
}

// Appends the text's lines as they should read, each ended with a line
// feed; lines the text repeats are rebuilt once and written as often. False
// past the bound or the work budget.
bool append_rebuilt_lines(PlaceholderExpander& expander, std::string& out, std::string_view text) {
    LineRuns runs(text);
    std::size_t at = 0;
    while (const auto cut = next_line_crlf_or_lf(text, at)) {
        if (const LineRuns::Run run = runs.at(at); run.copies > 0) {
            std::string once;
            if (!append_rebuilt_lines(expander, once, run.lines)) return false;
            const std::uint64_t size = saturating_product(once.size(), run.copies);
            if (size >= kMaxRestoredBytes - out.size() || !expander.budget().charge(size)) return false;
            ListedTextWriter writer({}, out);
            write_copies(writer, once, run.copies, text.substr(at, run.end - at));
            at = run.end;
            continue;
        }
        // Every line gets its line feed, which must fit the bound as well.
        const std::size_t before = out.size();
        if (!append_rebuilt_line(expander, out, cut->line) || out.size() >= kMaxRestoredBytes) return false;
        out += '\n';
        note_restored_bytes(out.size() - before);
        at = cut->next;
    }
    return true;
}

}  // namespace

Result<RestoredText, RehydrationError> rebuild_fuzzy_duplicates(PlaceholderExpander& expander, std::string text) {
    const MarkerSearch search = search_and_measure(text);
    if (!search.holds_marker) return RestoredText{std::move(text), search.footprint};
    std::string out = take_restore_buffer(text.size());
    if (!append_rebuilt_lines(expander, out, text)) {
        return fail(RehydrationError::refused_restore("a near-duplicate line", expander.budget()));
    }
    const TextFootprint footprint = TextFootprint::of(out);
    return RestoredText{std::move(out), footprint};
}

}  // namespace zantibrel
