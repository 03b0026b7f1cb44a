// The fossil line tests: noise lines, checkout headers, change lines as status lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel::vcs_fossil {

// The kinds of fossil's lines a compaction counts where they stood.
inline constexpr std::string_view kFossilNoteLines = "fossil note";
inline constexpr std::string_view kFossilCheckoutLines = "fossil checkout summary";

// A fossil progress or confirmation line ("done.", "Sync with …", …), in any
// ASCII letter case.
bool is_fossil_noise_line(std::string_view line);

// A line of the checkout summary fossil status prints above the changes
// ("repository:", "local-root:", "checkout:", "tags:", "comment:").
bool is_fossil_checkout_header(std::string_view line);

// The kind a status compaction counts a line as where it stood: fossil's
// notes and its checkout summary; none for a line it keeps.
std::optional<std::string_view> fossil_left_out_kind(std::string_view line);

// "EDITED  path" and the other upper-case change words as "ST:M path";
// none for any other line.
std::optional<std::string> fossil_change_to_status_line(std::string_view line);

}  // namespace zantibrel::vcs_fossil
