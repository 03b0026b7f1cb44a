// git diffstat lines: summary phrases shortened, file and summary lines told apart.
#include "plugins/vcs/tools/git/parser_diffstat.hpp"

#include <array>
#include <utility>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"

namespace zantibrel::vcs_git {

// Shortens diffstat summaries and tells diffstat lines from others by plain text tests on one
// line, with no state. The phrases are replaced wherever they stand, so a caller first asks
// is_diffstat_summary_line, as the diff parser does. "1 file changed, 2 insertions(+)" becomes "1
// file, 2 ins".
std::string compact_diffstat_phrases(std::string_view line) {
    // In this order: the plural of each phrase holds its singular's tail.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kShortForms = {{
        {" files changed", " files"},
        {" file changed", " file"},
        {" insertions(+)", " ins"},
        {" insertion(+)", " ins"},
        {" deletions(-)", " del"},
        {" deletion(-)", " del"},
    }};
    std::string text(line);
    for (const auto& [phrase, short_form] : kShortForms) text = replace_every(text, phrase, short_form);
    return std::string(trim_unicode_space(text));
}

bool is_diffstat_summary_line(std::string_view line) {
    // The empty test comes first because front() on an empty view is undefined.
    return !line.empty() && is_ascii_digit(line.front()) && contains(line, "file") &&
           contains_any(line, {"changed", "insertion", "deletion"});
}

bool is_diffstat_file_line(std::string_view line) {
    // A binary file's row, "a.png | Bin 0 -> 12 bytes", passes too, through the "-" of its arrow.
    return contains(line, " | ") && line.find_first_of("+-") != std::string_view::npos;
}

bool is_diffstat_rule(std::string_view line) { return line == "---"; }

}  // namespace zantibrel::vcs_git
