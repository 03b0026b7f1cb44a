// Where one service's JSON records end and another's begin in a stream of records.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace zantibrel {

// The indices of the lines at which a new service's records begin, the
// first service's (at 0) left out. A record's kind is the set of member
// names it writes; the records of one service are those from the first of
// its kinds to the last, kinds that interleave being one service's (a
// platform's records between a function's own), and runs next to each other
// are one service's where the members one always writes are all among those
// the other always writes (a record with an error's extra members). A line
// that is no readable record, or no record at all, stays with the service it
// stands in.
std::vector<std::size_t> service_starts(std::span<const std::string_view> lines);

}  // namespace zantibrel
