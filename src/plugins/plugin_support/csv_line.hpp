// A CSV line split into its cells, quotes honoured.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// The cells of a CSV line: commas outside double quotes part them, a quote
// opens or closes a quoted stretch, and "" inside quotes is one quote; each
// cell is trimmed of white space. At least one cell ("" gives one empty
// cell), and an unclosed quote runs to the end of the line.
std::vector<std::string> split_csv_line(std::string_view line);

}  // namespace zantibrel
