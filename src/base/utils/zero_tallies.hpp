// Tallies of no failures ("Errors: 0", "0 failed"): words of trouble that report none.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// Whether the line holds a tally of no failures: "failures: 0", "failure: 0",
// "errors: 0", "failed: 0", "0 failed", "0 failures" or "0 errors", in any
// ASCII case, with no digit right before or after it ("10 failed" is none),
// and a "0" before a word that is no key of its own ("unreachable=0
// failed=1" holds none).
bool holds_zero_tally(std::string_view line);

// The line with each such tally blanked out.
std::string without_zero_tallies(std::string_view line);

}  // namespace zantibrel
