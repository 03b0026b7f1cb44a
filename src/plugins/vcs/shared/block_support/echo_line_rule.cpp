// The echoed command kept once at the top of a compacted result.
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"

#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel {

std::string apply_echo_line_rule(std::string_view input, std::string result) {
    const std::string_view echoed = echoed_line(input);
    if (result.empty() || echoed.empty() || result == input || std::string_view(result).starts_with(echoed)) {
        return result;
    }
    std::string out(echoed);
    out.push_back('\n');
    out += trim_start_unicode_space(result);
    return out;
}

}  // namespace zantibrel
