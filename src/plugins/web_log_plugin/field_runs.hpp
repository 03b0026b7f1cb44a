// The ends of a combined line's address and path runs, found sixteen bytes a step.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel::web_log {

// Where the two long runs of a combined line's head end, found sixteen bytes
// a step where the machine can: its address and its path are the bytes the
// reader otherwise tests one by one on every access line. Each gives the
// first place at or after `from` whose byte is outside the class, or the
// text's size; any byte, ASCII or not, is tested as the per-byte class
// tests it.

// Address bytes: hexadecimal digits of either case, ':' and '.'.
constexpr bool is_address_byte(char c) { return is_ascii_hex_digit(c) || c == ':' || c == '.'; }
std::size_t address_run_end(std::string_view text, std::size_t from);

// Any byte but ASCII white space (tab, line feed, vertical tab, form feed,
// carriage return, blank).
constexpr bool is_non_space_byte(char c) { return !is_ascii_space(c); }
std::size_t non_space_run_end(std::string_view text, std::size_t from);

}  // namespace zantibrel::web_log
