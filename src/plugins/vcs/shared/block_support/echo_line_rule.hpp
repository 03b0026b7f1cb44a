// The echoed command kept once at the top of a compacted result.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// Keeps the command echoed at the top of the input once at the top of its
// compacted result: the result as it is when it is empty, equals the input,
// already begins with the echoed line (its white-space runs read as one), or the input echoed nothing;
// otherwise the echoed line, a line feed, and the result without its
// leading white space.
std::string apply_echo_line_rule(std::string_view input, std::string result);

}  // namespace zantibrel
