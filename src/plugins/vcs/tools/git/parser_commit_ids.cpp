// git commit ids collected from output and shortened to their shortest unique prefixes.
#include "plugins/vcs/tools/git/parser_commit_ids.hpp"

#include <algorithm>
#include <cstddef>

#include "base/utils/text_search.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/tools/git/parser_lines.hpp"

namespace zantibrel::vcs_git {

namespace {

constexpr std::size_t kLeastIdLength = 6;
constexpr std::size_t kLeastShortIdLength = 10;

// The id a line of git's output stands for, or an empty view.
std::string_view commit_id_of_line(std::string_view line, bool one_line_mode) {
    if (line.starts_with("commit ")) {
        const std::string_view id = before_first_blank(line.substr(7));
        return id.size() >= kLeastIdLength ? id : std::string_view{};
    }
    const std::size_t blank = first_blank(line);
    if (blank == std::string_view::npos || blank < kLeastIdLength) return {};
    const std::string_view word = line.substr(0, blank);
    const bool reflog = line.substr(blank + 1).starts_with("HEAD@{");
    return reflog || one_line_mode || is_ascii_hex(word) ? word : std::string_view{};
}

std::size_t common_prefix_length(std::string_view a, std::string_view b) {
    const auto [end_a, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(end_a - a.begin());
}

}  // namespace

std::vector<std::string_view> collect_commit_ids(std::string_view text) {
    return collect_commit_ids(text, contains_ignoring_ascii_case(text, "--oneline"));
}

std::vector<std::string_view> collect_commit_ids(std::string_view text, bool one_line_mode) {
    std::vector<std::string_view> ids;
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (const std::string_view id = commit_id_of_line(line, one_line_mode); !id.empty()) ids.push_back(id);
    });
    return ids;
}

CommitIdAbbreviations abbreviate_commit_ids(std::span<const std::string_view> ids) {
    // In sorted order the id sharing the longest prefix with an id is one of
    // its two neighbours, so two comparisons per id stand for all pairs.
    std::vector<std::string_view> distinct(ids.begin(), ids.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    CommitIdAbbreviations abbreviations;
    abbreviations.reserve(distinct.size());
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const std::string_view id = distinct[i];
        std::size_t shared = 0;
        if (i > 0) shared = common_prefix_length(id, distinct[i - 1]);
        if (i + 1 < distinct.size()) shared = std::max(shared, common_prefix_length(id, distinct[i + 1]));
        // Shorter than the shared part plus one byte, another id begins with
        // it; the whole id serves when even that is not enough.
        const std::size_t length = std::min(id.size(), std::max(kLeastShortIdLength, shared + 1));
        abbreviations.emplace(id, id.substr(0, floor_char_boundary(id, length)));
    }
    return abbreviations;
}

std::string_view abbreviation_or(const CommitIdAbbreviations& abbreviations, std::string_view id,
                                 std::string_view otherwise) {
    const auto found = abbreviations.find(id);
    return found != abbreviations.end() ? found->second : otherwise;
}

std::string_view short_commit_id(const CommitIdAbbreviations& abbreviations, std::string_view id) {
    return abbreviation_or(abbreviations, id, truncate_utf8(id, kLeastShortIdLength));
}

}  // namespace zantibrel::vcs_git
