#pragma once

#include <string_view>
#include <vector>

namespace zantibrel {

// What a plugin's restore step does, declared so that the rehydration asks
// it only where it has something to do instead of handing every text to
// every plugin.
enum class RestoreKind {
    // The plugin writes nothing a restore must undo.
    nothing,
    // The placeholder expansion that several plugins share: asked wherever
    // the text holds a "$".
    placeholder_expansion,
    // One compact line per item, each carrying one of the markers as its tag.
    tagged_lines,
    // A restore of the plugin's own, asked where one of its markers occurs.
    own_markers,
};

struct RestoreDescription {
    RestoreKind kind = RestoreKind::nothing;
    // Byte strings without which the restore surely answers "unchanged". A
    // restore of its own that declares none is asked for every text.
    std::vector<std::string_view> markers;
    // The restore also ends every line with one line feed: it is asked, too,
    // where the text holds a carriage return or its last line has no line
    // feed.
    bool rewrites_line_endings = false;

    static RestoreDescription shared_expansion() { return {RestoreKind::placeholder_expansion, {"$"}, false}; }
};

}  // namespace zantibrel
