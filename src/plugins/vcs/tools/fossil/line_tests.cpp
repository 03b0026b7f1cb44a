// The fossil line tests: noise lines, checkout headers, change lines as status lines.
#include "plugins/vcs/tools/fossil/line_tests.hpp"

#include <array>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"

namespace zantibrel::vcs_fossil {
bool is_fossil_noise_line(std::string_view line) {
    static constexpr std::array<std::string_view, 4> kOpeners{"undo successful", "sync with", "pulling from",
                                                              "stash changes:"};
    // Only "done." has to be the whole line; the openers match as prefixes, since a remote or a
    // name may follow them. Nothing is trimmed here, so an indented line does not match an opener.
    return equals_ignoring_ascii_case(line, "done.") || starts_with_any_ignoring_ascii_case(line, kOpeners);
}

bool is_fossil_checkout_header(std::string_view line) {
    static constexpr std::array<std::string_view, 5> kLabels{
        "repository:", "local-root:", "checkout:", "tags:", "comment:"};
    return starts_with_any_ignoring_ascii_case(line, kLabels);
}

// Both kinds are constants with static storage, so the returned view outlives the line. No opener
// of one test begins a label of the other, so the order of the two tests does not change the
// result.
std::optional<std::string_view> fossil_left_out_kind(std::string_view line) {
    if (is_fossil_noise_line(line)) return kFossilNoteLines;
    if (is_fossil_checkout_header(line)) return kFossilCheckoutLines;
    return std::nullopt;
}

std::optional<std::string> fossil_change_to_status_line(std::string_view line) {
    struct ChangeWord {
        std::string_view prefix;
        char letter;
    };
    static constexpr std::array<ChangeWord, 6> kChangeWords{{
        {"EDITED ", 'M'},
        {"MODIFIED ", 'M'},
        {"ADDED ", 'A'},
        {"DELETED ", 'D'},
        {"RENAMED ", 'R'},
        {"CONFLICT ", '!'},
    }};
    // The blank inside each prefix keeps a longer word such as "EDITEDX" from matching, and the
    // case must match too. "EDITED  src/a.c" loses its seven-byte prefix, then the second blank by
    // trimming, and gives "ST:M src/a.c".
    for (const ChangeWord& change : kChangeWords) {
        if (!line.starts_with(change.prefix)) continue;
        std::string status = "ST:";
        status.push_back(change.letter);
        status.push_back(' ');
        status += trim_unicode_space(line.substr(change.prefix.size()));
        return status;
    }
    return std::nullopt;
}

}  // namespace zantibrel::vcs_fossil
