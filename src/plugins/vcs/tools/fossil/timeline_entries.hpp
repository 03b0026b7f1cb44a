// The two one-line forms of a fossil timeline entry, read into their fields.
#pragma once

#include <optional>
#include <string_view>

// A timeline entry on one line, "[hash] date time [user] comment" or "date
// user hash comment". The compactor writes its fields in its own form and
// the timeline parser marks its comment, which is the user's text: both
// read the entry here. Every field views the line.
namespace zantibrel::vcs_fossil {

struct TimelineEntry {
    std::string_view hash;
    // "date time" in the bracketed form, the date alone in the dated form.
    std::string_view moment;
    // Empty where the bracketed form names no user.
    std::string_view user;
    // As written, up to the line's end; empty where there is none.
    std::string_view comment;
};

// The entry the line holds, read in the bracketed form first: the hash up
// to the first "]", the moment the first two pieces of the rest split at
// single blanks, the user inside the rest's first "[…]" and the comment
// after the character that follows its "]" (a line that opens with "[",
// has a "]" and two pieces after it). Else in the dated form: at least four
// words, the first ten bytes long with "-" as its fifth byte. None for any
// other line.
std::optional<TimelineEntry> read_timeline_entry(std::string_view line);

}  // namespace zantibrel::vcs_fossil
