// RestoreDescription: what a plugin's restore step does, declared for the rehydration.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace zantibrel {

// What a plugin's restore step does, declared so that the rehydration asks
// it only where it has something to do instead of handing every text to
// every plugin.
enum class RestoreKind {
    // The plugin writes nothing a restore must undo.
    nothing,
    // Placeholders expanded, by the expansion several plugins share or by
    // one of the plugin's own.
    placeholder_expansion,
    // One compact line per item, each carrying one of the markers as its tag.
    tagged_lines,
    // A restore of the plugin's own, asked where one of its markers occurs.
    own_markers,
};

// What becomes of a carriage return that ends a last line without a line
// feed when a restore ends every line with one line feed.
enum class FinalCarriageReturn { dropped, kept };

// What a restore reads of the text to restore one line of it.
enum class LinesRead : std::uint8_t {
    // Any of the text: it may read across lines.
    any,
    // The line, and which of its markers the whole text holds: a text cut
    // after a line feed restores to its parts restored one by one, each
    // asked after a text that holds the same markers. A placeholder never
    // spans a line feed, and a tagged line is one line.
    the_line,
    // The line, and whether a line that opens with one of its markers
    // stands at or before it: what the restore makes of a part of the text
    // cut after a line feed is what it makes of the part after any text
    // that agrees on that.
    the_line_after_the_first_marker,
};

struct RestoreDescription {
    RestoreKind kind = RestoreKind::nothing;
    // The plugin's own markers: byte strings that only its compaction
    // writes. Where the input to compress already holds one, the plugin
    // compacts nothing and its restore is left out, so that the input's text
    // is never read as the plugin's marker.
    std::vector<std::string_view> markers;
    // The starts of the placeholders the restore expands ("$" for every
    // kind). The dictionary never hands out one that the input holds, so
    // these need no such care.
    std::vector<std::string_view> placeholders;
    // The restore also ends every line with one line feed: it is asked, too,
    // where the text holds a carriage return or its last line has no line
    // feed. On a text holding none of its markers and placeholders that is
    // all it does, so the rehydration does it in place instead of asking.
    bool rewrites_line_endings = false;
    FinalCarriageReturn final_carriage_return = FinalCarriageReturn::dropped;
    // The restore replaces each placeholder ('$', capital letters, digits)
    // by its value from the dictionary and reads nothing else, and charges
    // no work of its own where no value holds a '$': a text cut into pieces
    // between its placeholders restores to its pieces restored one by one.
    bool restores_by_pieces = false;
    LinesRead lines_read = LinesRead::any;
    // What the restore makes of a line of runs of many copies of texts is
    // told by a few of them (`settled_line`): asked about each run's
    // `copies_to_settle` copies and about one more in each, where one more
    // changes nothing, no more copies change anything; where one more adds
    // one copy of a text, each copy more adds one. So does a restore that
    // reads a line by a few fields from its start, the items after its last
    // marker, or its names (a name spans at most two copies), and keeps or
    // leaves out the rest.
    bool long_lines_settle = false;

    static RestoreDescription shared_expansion() {
        return line_by_line({RestoreKind::placeholder_expansion, {}, {"$"}});
    }
    static RestoreDescription tagged_lines_with(std::vector<std::string_view> tags) {
        return line_by_line({RestoreKind::tagged_lines, std::move(tags), {}});
    }
    // Every restore that reads line by line reads its lines so: the
    // conformance test holds each to it.
    static RestoreDescription line_by_line(RestoreDescription description, LinesRead lines_read = LinesRead::the_line) {
        description.lines_read = lines_read;
        description.long_lines_settle = true;
        return description;
    }
    static RestoreDescription own_markers_of(std::vector<std::string_view> markers) {
        return {RestoreKind::own_markers, std::move(markers), {}, false};
    }
    // Asked for every text: what restores were before they were described.
    static RestoreDescription always_asked() { return {RestoreKind::own_markers, {}, {}, false}; }
    bool always() const { return kind != RestoreKind::nothing && markers.empty() && placeholders.empty(); }
    // The expansion of every placeholder, which many plugins state alike:
    // what it restores comes from the dictionary, not from the plugin.
    bool expands_every_placeholder() const {
        return kind == RestoreKind::placeholder_expansion && markers.empty() && placeholders.size() == 1 &&
               placeholders.front() == "$";
    }
};

// The copies of a text that a line of its copies holds for a restore that
// settles on long lines to make the same of it as of any more: three, and
// more where fewer hold less than eight '|' or 64 bytes.
inline constexpr std::uint64_t kFewestCopiesToSettle = 3;
inline std::uint64_t copies_to_settle(std::string_view text) {
    constexpr std::uint64_t kBars = 8;
    constexpr std::uint64_t kBytes = 64;
    const auto bars = static_cast<std::uint64_t>(std::ranges::count(text, '|'));
    const std::uint64_t for_bars = bars == 0 ? 0 : (kBars + bars - 1) / bars;
    const std::uint64_t for_bytes = text.empty() ? 0 : (kBytes + text.size() - 1) / text.size();
    return std::max({kFewestCopiesToSettle, for_bars, for_bytes});
}

// The rehydration's own stages after the plugins' restores, with the marker
// each reads and the name under which a result lists it among the restores
// it needs.
inline constexpr std::string_view kPipelineMarker = "$PL";
inline constexpr std::string_view kPipelineMarkersRestore = "pipeline_markers";
inline constexpr std::string_view kNearDuplicateMarker = "// [FUZZY_DUP]";
inline constexpr std::string_view kNearDuplicatesRestore = "near_duplicates";

}  // namespace zantibrel
