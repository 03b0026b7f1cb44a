// The fossil timeline, undo, stash, merge, sync and changes command parsers.
#include <array>
#include <string>

#include "base/utils/regex.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/shared/block_support/record_parsers.hpp"
#include "plugins/vcs/tools/fossil/parser.hpp"
#include "plugins/vcs/tools/fossil/timeline_entries.hpp"

namespace zantibrel::vcs_fossil {
namespace {

// The text with the comment it views marked as quoted.
void quote_within(std::string& text, std::string_view comment) {
    const auto start = static_cast<std::size_t>(comment.data() - text.data());
    std::string quoted = text.substr(0, start);
    quoted += quoted_text(comment);
    quoted += std::string_view(text).substr(start + comment.size());
    text = std::move(quoted);
}

// The text with its comment marked as quoted, where the shape finds one:
// the shape's first group is the tool's opening, its second the comment
// and its third the tool's "(user: …)" tail. Whether the shape found one.
bool quote_comment(std::string& text, const Regex& shape) {
    const std::optional<RegexMatch> match = shape.find(text);
    if (!match || !match->groups[2]) return false;
    if (!match->groups[2]->empty()) quote_within(text, *match->groups[2]);
    return true;
}

// An entry's comment on one line ("[hash] date time [user] comment", "date
// user hash comment"), marked as quoted.
void quote_entry_comment(std::string& text) {
    const std::optional<TimelineEntry> entry = read_timeline_entry(text);
    if (entry && !entry->comment.empty()) quote_within(text, entry->comment);
}

// A check-in line's comment ("10:30:45 [2bd9759f4c] *CURRENT* comment
// (user: alice tags: trunk)"), the indented lines a long comment wraps
// onto and the comment of an entry on one line are the user's; the time,
// the id, the markers, the user and the tail are the timeline's.
void quote_check_in_comment(VcsDocLine& line) {
    static const Regex kCheckIn(R"(^(\d\d:\d\d:\d\d \[[0-9a-fA-F]+\] (?:\*[A-Z]+\* )*)(.*?)( \(user: [^()]*\))?$)");
    static const Regex kWrapped(R"(^()(.*?)( \(user: [^()]*\))?$)");
    if (auto* raw = std::get_if<VcsDocLine::Raw>(&line.kind)) {
        if (!quote_comment(raw->text, kCheckIn)) quote_entry_comment(raw->text);
        return;
    }
    if (auto* wrapped = std::get_if<VcsDocLine::Message>(&line.kind)) quote_comment(wrapped->text, kWrapped);
}

}  // namespace

// Check-in records read as darcs patch records: the same fields, told apart
// from the rest by the same rules.
std::optional<VcsDocument> FossilTimelineParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil timeline"};
    std::optional<VcsDocument> doc = parse_patch_records(text, kSkip);
    if (doc) {
        for (VcsDocLine& line : doc->lines) quote_check_in_comment(line);
    }
    return doc;
}

std::optional<VcsDocument> FossilUndoParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil undo"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilStashParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil stash"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilMergeParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil merge"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilSyncParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil sync"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> FossilChangesParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"fossil changes"};
    // Fossil has no line form of its own beyond the shared status rules.
    return parse_status_records(text, kSkip, nullptr);
}

}  // namespace zantibrel::vcs_fossil
