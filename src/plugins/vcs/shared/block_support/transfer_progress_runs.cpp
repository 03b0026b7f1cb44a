// The progress a transfer prints phase by phase: each phase's last state kept, the states before it counted.
#include "plugins/vcs/shared/block_support/transfer_progress_runs.hpp"

#include <cstddef>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/rewritten_line.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// The digits that open the text, moving it past them; whether there were any.
bool skip_digits(std::string_view& text) {
    std::size_t digits = 0;
    while (digits < text.size() && is_ascii_digit(text[digits])) ++digits;
    text.remove_prefix(digits);
    return digits > 0;
}

bool skip_byte(std::string_view& text, char byte) {
    if (!text.starts_with(byte)) return false;
    text.remove_prefix(1);
    return true;
}

// "50% (2/4)": a percentage, then its count in parentheses, and nothing
// after them but the phase's further figures (", 1.20 MiB | 2.00 MiB/s",
// ", done.").
bool is_counted_percentage(std::string_view text) {
    if (!skip_digits(text) || !skip_byte(text, '%')) return false;
    text = trim_start_unicode_space(text);
    if (!skip_byte(text, '(') || !skip_digits(text) || !skip_byte(text, '/') || !skip_digits(text) ||
        !skip_byte(text, ')')) {
        return false;
    }
    return text.empty() || text.starts_with(',');
}

}  // namespace

std::optional<TransferProgressState> read_transfer_progress(std::string_view line) {
    const std::string_view shown = trim_unicode_space(last_shown_state(line));
    const std::size_t colon = shown.rfind(": ", shown.find('%'));
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    if (!is_counted_percentage(trim_start_unicode_space(shown.substr(colon + 1)))) return std::nullopt;
    return TransferProgressState{shown.substr(0, colon), shown};
}

}  // namespace zantibrel
