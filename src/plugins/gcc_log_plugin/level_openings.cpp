// Where a level keyword on a line of build output stands as a diagnostic's level.
#include "plugins/gcc_log_plugin/level_openings.hpp"

#include <algorithm>
#include <string>

#include "base/utils/unicode_space.hpp"

namespace zantibrel::gcc_log {

namespace {

std::size_t blank_lead(std::string_view text) { return text.size() - trim_start_unicode_space(text).size(); }

bool ends_with_colon_and_blank(const EscapeStrippedPrefixes::Prefix& before) {
    const std::size_t from_cut = std::min<std::size_t>(before.cut.size(), 2);
    std::string last(
        before.stripped.substr(before.stripped.size() - std::min<std::size_t>(before.stripped.size(), 2 - from_cut)));
    last += before.cut.substr(before.cut.size() - from_cut);
    return last == ": ";
}

}  // namespace

LevelOpenings::LevelOpenings(std::string_view line)
    : line_(line), first_escape_(line.find('\x1b')), blank_lead_(blank_lead(line)) {}

bool LevelOpenings::at(std::size_t at) {
    // Before the line's first escape byte the text is read as it stands.
    if (at <= first_escape_) return line_.substr(0, at).ends_with(": ") || at <= blank_lead_;
    if (!stripped_) {
        stripped_.emplace(line_);
        stripped_blank_lead_ = blank_lead(stripped_->whole());
    }
    const EscapeStrippedPrefixes::Prefix before = stripped_->prefix(at);
    return ends_with_colon_and_blank(before) || (before.cut.empty() && before.stripped.size() <= stripped_blank_lead_ &&
                                                 trim_start_unicode_space(before.stripped).empty());
}

}  // namespace zantibrel::gcc_log
