#pragma once

#include <string_view>
#include <vector>

namespace zantibrel {

// Every whole "$P{digits}" placeholder in the text, in order of appearance,
// as views of the text: "$P1" in "$P1/x", "$P1.c" or "($P1)", but nothing in
// "$P12abc", "$P3-x", "$PK3" or a bare "$P".
std::vector<std::string_view> path_placeholders_in(std::string_view text);

}  // namespace zantibrel
