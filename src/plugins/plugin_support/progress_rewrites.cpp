// The error states of a line rewritten in place by carriage returns, kept as lines of their own.
#include "plugins/plugin_support/progress_rewrites.hpp"

#include <algorithm>

#include "base/utils/unicode_space.hpp"
#include "base/utils/error_words.hpp"

namespace zantibrel {

void append_earlier_error_states(std::string& out, std::string_view line, std::string_view shown) {
    const auto shown_at = static_cast<std::size_t>(shown.data() - line.data());
    const std::size_t cr_before_shown = shown_at == 0 ? std::string_view::npos : line.rfind('\r', shown_at - 1);
    if (cr_before_shown == std::string_view::npos) return;
    const std::string_view earlier_states = line.substr(0, cr_before_shown);
    for (std::size_t start = 0; start <= earlier_states.size();) {
        const std::size_t cr = std::min(earlier_states.find('\r', start), earlier_states.size());
        const std::string_view state = trim_unicode_space(earlier_states.substr(start, cr - start));
        if (holds_error_word(state)) out.append(state).push_back('\n');
        start = cr + 1;
    }
}

}  // namespace zantibrel
