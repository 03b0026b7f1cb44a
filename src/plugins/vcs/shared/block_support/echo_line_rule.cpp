// The echoed command kept once at the top of a compacted result.
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"

#include <vector>

#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel {

namespace {

// Whether the result opens with the echoed line, its white-space runs read
// as one: a pass that squeezes every line keeps the line in that form.
bool opens_with_line(std::string_view result, std::string_view echoed) {
    const std::string_view first = trim_unicode_space(result.substr(0, result.find('\n')));
    std::vector<std::string_view> a;
    std::vector<std::string_view> b;
    for_each_unicode_word(first, [&](std::string_view word) { a.push_back(word); });
    for_each_unicode_word(echoed, [&](std::string_view word) { b.push_back(word); });
    return a == b;
}

}  // namespace

std::string apply_echo_line_rule(std::string_view input, std::string result) {
    const std::string_view echoed = echoed_line(input);
    if (result.empty() || echoed.empty() || result == input || std::string_view(result).starts_with(echoed) ||
        opens_with_line(result, echoed)) {
        return result;
    }
    std::string out(echoed);
    out.push_back('\n');
    out += trim_start_unicode_space(result);
    return out;
}

}  // namespace zantibrel
