// An echoed command line split into words as a shell would.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// Splits an echoed command line into words as a shell would: white space
// outside quotes separates words, single quotes keep everything literally,
// double quotes honour \" and \\ only, and touching pieces form one word.
// Empty when the line ends inside quotes.
std::optional<std::vector<std::string>> split_command_words(std::string_view line);

// The same, keeping only the first `max_words` words: the rest of the line is
// still read for its quotes, but no word of it is built.
std::optional<std::vector<std::string>> split_command_words(std::string_view line, std::size_t max_words);

}  // namespace zantibrel
