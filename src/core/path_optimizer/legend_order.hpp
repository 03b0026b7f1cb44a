// The order of "$P{n}" placeholders, for replacing them and for listing them in a legend.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// The number of a "$P{n}" placeholder (a leading '+' accepted); texts that
// are no such placeholder, or whose number does not fit, sort last.
std::uint64_t placeholder_number(std::string_view placeholder);

// Order for replacing placeholders in a text: longer first, then larger
// number first, so that "$P12" is replaced before "$P1" can touch it.
bool placeholder_replace_order(std::string_view a, std::string_view b);

// Order of "{placeholder}={path}" legend entries: by placeholder number.
bool compare_legend_entry_ids(std::string_view a, std::string_view b);

}  // namespace zantibrel
