// ansible's line shapes of a playbook run: tasks, handlers, results and the recap.
#pragma once

#include <optional>
#include <string_view>

#include "base/utils/regex.hpp"

namespace zantibrel::ansible {

// The line shapes of a playbook run, each compiled once per process. All are
// matched against a trimmed line unless said otherwise.
// A task or handler header, a host's result, a host's recap line: the groups
// of their patterns (group 0 the whole match), each asked only of a line
// that opens with its words, and read by hand where the pattern's classes
// allow (the task header always, the result and recap lines over ASCII and
// class-free characters).
//   task     ^TASK \[(.+?)\]
//   handler  ^RUNNING HANDLER \[(.+?)\]
//   result   ^(ok|changed|failed|unreachable|skipping): \[([^\]]+)\](?:\s*=>\s*(.+))?
//   recap    ^(\S+)\s+:\s+(.+)$   (\s and \S of Unicode)
std::optional<RegexMatch> find_task(std::string_view line);
std::optional<RegexMatch> find_handler(std::string_view line);
std::optional<RegexMatch> find_result(std::string_view line);
std::optional<RegexMatch> find_recap(std::string_view line);
// What a result line writes after its host: the detail after "=>", or,
// where ansible writes a failing loop item with no "=>" before it
// ("failed: [web1] (item=x) => {…}"), the text from the item on; none
// where the line ends at its host.
std::optional<std::string_view> result_detail(const RegexMatch& result, std::string_view line);
// Searched anywhere in the whole text.
const Regex& syntax_location_regex();
// Searched anywhere in a result's detail.
const Regex& msg_regex();
const Regex& loop_item_regex();
// Splits a "host[item]" label that the compactor made: ^([^\[]+)\[([^\]]+)\]$
std::optional<RegexMatch> find_host_item(std::string_view label);

}  // namespace zantibrel::ansible
