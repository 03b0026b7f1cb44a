#pragma once

#include <optional>
#include <string_view>

#include "base/utils/regex.hpp"

namespace zantibrel::ansible {

// The line shapes of a playbook run, each compiled once per process. All are
// matched against a trimmed line unless said otherwise.
// A task or handler header, or a host's result: each pattern is anchored
// after words of its own, and asked only of a line that opens with them.
std::optional<RegexMatch> find_task(std::string_view line);
std::optional<RegexMatch> find_handler(std::string_view line);
std::optional<RegexMatch> find_result(std::string_view line);
const Regex& recap_regex();
// Searched anywhere in the whole text.
const Regex& syntax_location_regex();
// Searched anywhere in a result's detail.
const Regex& msg_regex();
const Regex& loop_item_regex();
// Splits a "host[item]" label that the compactor made.
const Regex& host_item_regex();

}  // namespace zantibrel::ansible
