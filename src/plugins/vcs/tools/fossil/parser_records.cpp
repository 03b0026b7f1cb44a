// The fossil timeline, undo, stash, merge, sync and changes command parsers.
#include <array>
#include <string>

#include "base/utils/regex.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/shared/block_support/record_parsers.hpp"
#include "plugins/vcs/tools/fossil/parser.hpp"

namespace zantibrel::vcs_fossil {
namespace {

// The text with its comment marked as quoted, where the shape finds one:
// the shape's first group is the tool's opening, its second the comment
// and its third the tool's "(user: …)" tail.
void quote_comment(std::string& text, const Regex& shape) {
    const std::optional<RegexMatch> match = shape.find(text);
    if (!match || !match->groups[2] || match->groups[2]->empty()) return;
    std::string quoted(*match->groups[1]);
    quoted += quoted_text(*match->groups[2]);
    if (match->groups[3]) quoted += *match->groups[3];
    text = std::move(quoted);
}

// A check-in line's comment ("10:30:45 [2bd9759f4c] *CURRENT* comment
// (user: alice tags: trunk)") and the indented lines a long comment wraps
// onto are the user's; the time, the id, the markers and the tail are the
// timeline's.
void quote_check_in_comment(VcsDocLine& line) {
    static const Regex kCheckIn(R"(^(\d\d:\d\d:\d\d \[[0-9a-fA-F]+\] (?:\*[A-Z]+\* )*)(.*?)( \(user: [^()]*\))?$)");
    static const Regex kWrapped(R"(^()(.*?)( \(user: [^()]*\))?$)");
    if (auto* raw = std::get_if<VcsDocLine::Raw>(&line.kind)) return quote_comment(raw->text, kCheckIn);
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
