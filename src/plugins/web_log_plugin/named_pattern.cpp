// `NamedPattern`: a compiled pattern whose groups are looked up by name.
#include "plugins/web_log_plugin/named_pattern.hpp"

#include <string>

#include "base/utils/fatal_error.hpp"
#include "base/utils/unicode_pattern.hpp"

namespace zantibrel::web_log {

Capture NamedMatch::group(std::string_view name) const { return match_.groups[pattern_->index(name)]; }

NamedPattern::NamedPattern(std::string_view pattern) : regex_(unicode_pattern(pattern)) {
    constexpr std::string_view opener = "(?P<";
    for (std::size_t at = pattern.find(opener); at != std::string_view::npos; at = pattern.find(opener, at)) {
        at += opener.size();
        const std::string name(pattern.substr(at, pattern.find('>', at) - at));
        groups_.emplace_back(name, regex_.group_index(name));
    }
}

std::optional<NamedMatch> NamedPattern::match(std::string_view text) const {
    auto found = regex_.find(text);
    if (!found) return std::nullopt;
    return NamedMatch(*this, std::move(*found));
}

int NamedPattern::index(std::string_view name) const {
    for (const auto& [group_name, group_index] : groups_) {
        if (group_name == name) return group_index;
    }
    throw FatalError("web log pattern has no group " + std::string(name));
}

}  // namespace zantibrel::web_log
