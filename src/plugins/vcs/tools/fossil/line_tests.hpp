// The fossil line tests: noise lines, checkout headers, change lines as status lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel::vcs_fossil {

// A fossil progress or confirmation line ("done.", "Sync with …", …), in any
// ASCII letter case.
bool is_fossil_noise_line(std::string_view line);

// A line of the checkout summary fossil status prints above the changes
// ("repository:", "local-root:", "checkout:", "tags:", "comment:").
bool is_fossil_checkout_header(std::string_view line);

// "EDITED  path" and the other upper-case change words as "ST:M path";
// none for any other line.
std::optional<std::string> fossil_change_to_status_line(std::string_view line);

}  // namespace zantibrel::vcs_fossil
