// The rule by which a restore ends every line with one line feed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/plugin_interface/restore_description.hpp"
#include "core/restore_memo/restore_memo.hpp"

namespace zantibrel {

// The rule by which a restore ends every line with one line feed: the
// carriage return before a line feed (and, unless kept, the one ending a
// last line without a line feed) is dropped, and a last line gains a line
// feed. Both the restores that copy a text and the rehydration, which edits
// its own text in place, follow it from here.

// Whether a last line gains a line feed.
inline bool gains_final_line_feed(std::string_view text) { return !text.empty() && text.back() != '\n'; }

// Calls keep(begin, end) for each stretch of the text the rule keeps, in
// order; the line feed a last line gains is not among them. The stretches
// between carriage returns are handed over whole, and a run of carriage
// returns that stay is passed over at once, not one search each.
template <class Keep>
void for_each_stretch_kept_by_line_feed_endings(std::string_view text, FinalCarriageReturn final_cr, Keep&& keep) {
    const bool drop_final = final_cr == FinalCarriageReturn::dropped;
    const std::size_t final_cr_at = drop_final && text.ends_with('\r') ? text.size() - 1 : std::string_view::npos;
    std::size_t kept_from = 0;
    for (std::size_t cr = find_carriage_return(text); cr != std::string_view::npos;) {
        if ((cr + 1 < text.size() && text[cr + 1] == '\n') || cr == final_cr_at) {
            keep(kept_from, cr);
            kept_from = cr + 1;
            cr = find_carriage_return(text, kept_from);
            continue;
        }
        const std::size_t lf = text.find('\n', cr + 1);
        if (lf == std::string_view::npos) {
            cr = final_cr_at;
        } else {
            cr = text[lf - 1] == '\r' ? lf - 1 : find_carriage_return(text, lf + 1);
        }
    }
    keep(kept_from, text.size());
}

// How many bytes of the text the rule keeps (the line feed a last line
// gains aside), counted without a search per line: a size known before a
// restore writes anything.
std::size_t count_kept_by_line_feed_endings(std::string_view text, FinalCarriageReturn final_cr);

// Writes the bytes of the text the rule keeps, in order, from `to` on, and
// returns how many. `to` may lie within the text's own memory, at or before
// its start: each byte is read before anything is written at its place. A
// text dense with carriage returns is gone through sixteen bytes at a time,
// not one search and one move per line.
std::size_t write_kept_by_line_feed_endings(std::string_view text, FinalCarriageReturn final_cr, char* to);

// Drops, in the text's own memory, the carriage returns the rule drops;
// returns how many it dropped. The line feed a last line gains is left to
// the caller, who knows where the text may grow.
std::size_t drop_carriage_returns_in_place(std::string& text, FinalCarriageReturn final_cr);

}  // namespace zantibrel
