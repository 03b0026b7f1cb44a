// Texts sorted in bytewise order, by their first eight bytes first.
#pragma once

#include <string_view>
#include <vector>

namespace zantibrel::web_log {

// Puts the texts in bytewise order, as std::sort with std::string_view's <
// would: the report ranks a slice's addresses, mostly distinct, by sorting
// one view per record. Each text's first eight bytes are read once as one
// number, which orders most pairs of addresses without a byte comparison;
// only texts that share them are compared whole. Equal texts may end up in
// any order among themselves, as with std::sort. (Texts that mostly repeat
// or share their head, such as user agents, gain nothing from it.)
void sort_bytewise(std::vector<std::string_view>& texts);

}  // namespace zantibrel::web_log
