// Small text helpers: decimal numbers, ISO dates, replacing every occurrence, joining words.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// A signed 64-bit decimal: an optional sign, then ASCII digits only; empty
// for anything else, or when the value does not fit.
std::optional<std::int64_t> parse_decimal(std::string_view text);

// An unsigned 64-bit decimal: an optional "+", then ASCII digits only; empty
// for anything else, or when the value does not fit.
std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text);

// A day written 2024-01-31: parts of 4, 2 and 2 ASCII digits (the part of
// an ISO stamp before its "T").
bool is_iso_date(std::string_view text);

// Replaces every occurrence in one left-to-right pass; inserted text is not
// searched again. An empty `from` matches nowhere.
std::string replace_every(std::string_view text, std::string_view from, std::string_view to);

// The words joined with single blanks; no blank is written while the text
// so far is empty.
std::string join_words(const std::vector<std::string>& words);
std::string join_words(std::initializer_list<std::string_view> words);

}  // namespace zantibrel
