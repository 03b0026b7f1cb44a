// Every whole "$P{digits}" placeholder of a text, and replacing them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// The first whole "$P{digits}" placeholder that starts at or after `from`, as
// a view of the text: "$P1" in "$P1/x", "$P1.c" or "($P1)", but nothing in
// "$P12abc", "$P3-x", "$PK3" or a bare "$P".
std::optional<std::string_view> next_path_placeholder(std::string_view text, std::size_t from);

// Where in the text a view of it begins and ends.
inline std::size_t offset_in(std::string_view text, std::string_view part) {
    return static_cast<std::size_t>(part.data() - text.data());
}
inline std::size_t end_in(std::string_view text, std::string_view part) { return offset_in(text, part) + part.size(); }

// Every whole "$P{digits}" placeholder in the text, in order of appearance,
// as views of the text.
std::vector<std::string_view> path_placeholders_in(std::string_view text);

// The text with each whole "$P{digits}" placeholder replaced by what
// `replacement_for(placeholder)` gives (kept when it gives none), in one scan
// of the text: inserted texts are never scanned again.
template <typename ReplacementFor>
std::string replace_path_placeholders(std::string_view text, ReplacementFor&& replacement_for) {
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (const std::string_view placeholder : path_placeholders_in(text)) {
        const std::optional<std::string_view> replacement = replacement_for(placeholder);
        if (!replacement) continue;
        const std::size_t at = offset_in(text, placeholder);
        out.append(text.substr(done, at - done));
        out.append(*replacement);
        done = at + placeholder.size();
    }
    out.append(text.substr(done));
    return out;
}

}  // namespace zantibrel
