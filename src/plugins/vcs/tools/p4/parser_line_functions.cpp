// The small text functions the p4 command parsers share: depot paths and leading tokens.
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"

namespace zantibrel::vcs_p4 {

// Cuts leading words, depot paths and file counts out of single lines, and finds the depot paths
// in a listing. Apart from the count, which is a new string, and the list of positions, the
// results are views into the caller's text, so that text must outlive them.
std::optional<LeadingToken> split_leading_token(std::string_view text) {
    const std::string_view rest = trim_start_unicode_space(text);
    if (rest.empty()) return std::nullopt;
    const std::string_view token = text_before_space(rest);
    return LeadingToken{token, trim_start_unicode_space(rest.substr(token.size()))};
}

std::optional<std::string_view> extract_depot_path(std::string_view line) {
    const std::size_t start = line.find("//");
    if (start == std::string_view::npos) return std::nullopt;
    // The run starts at "//", so only its end can hold white space, and the
    // run stops before the first white space.
    return text_before_space(line.substr(start));
}

std::optional<DepotPathDetail> split_depot_path_detail(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    const std::size_t dash = trimmed.find(" - ");
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view before = trimmed.substr(0, dash);
    std::optional<std::string_view> path = extract_depot_path(before);
    // The path may stand after the dash: "edit - //depot/a.c" has none before it, so the whole
    // line is searched and "//depot/a.c" becomes both path and detail.
    if (!path) path = extract_depot_path(trimmed);
    if (!path) {
        const std::string_view bare = trim_unicode_space(before);
        if (bare.empty()) return std::nullopt;
        path = bare;
    }
    return DepotPathDetail{*path, trim_unicode_space(trimmed.substr(dash + 3))};
}

std::optional<std::string> parse_files_count_line(std::string_view line, std::string_view word) {
    std::string_view counted = line;
    if (counted.ends_with('.')) counted.remove_suffix(1);
    // The ending is compared without regard to case, but the result carries `word` as the caller
    // gave it. The blank before "files" is part of the match.
    if (!ends_with_ignoring_ascii_case(counted, std::string(" files ").append(word))) return std::nullopt;
    const std::string_view count = text_before_space(trim_start_unicode_space(line));
    // A line such as "No files reverted." passes the ending test but is turned away here, as its
    // first word is no number.
    if (!is_ascii_digits(count)) return std::nullopt;
    return std::string(count).append(" ").append(word);
}

std::vector<std::size_t> depot_path_line_indices(std::span<const std::string_view> lines) {
    std::vector<std::size_t> indices;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view trimmed = trim_unicode_space(lines[index]);
        // Indices are pushed in rising order. write_under_root relies on that, as it walks them
        // alongside the lines in a single pass.
        if (is_depot_path(trimmed) && !contains(trimmed, " ")) indices.push_back(index);
    }
    return indices;
}

}  // namespace zantibrel::vcs_p4
