// A pattern with its named groups written as plain groups, and the names with their group numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zantibrel {

// A pattern with its named groups written as plain groups, and the names
// with the numbers of their groups (in the order the groups open). Matching
// and group numbers are those of the named form. The first pattern of a
// process that names a group costs the matching library a one-time table of
// every Unicode word character, which takes longer than a call on a few
// kilobytes; a fixed pattern keeps its names here instead.
struct UnnamedGroups {
    std::string pattern;
    std::vector<std::pair<std::string, int>> names;
};

// Empty where the pattern names no group, or where it holds anything this
// reading is not sure of (a name that is not ASCII word characters, a name
// given twice, another way of naming): the pattern is then compiled as
// written, and the library judges it.
std::optional<UnnamedGroups> without_group_names(std::string_view pattern);

}  // namespace zantibrel
