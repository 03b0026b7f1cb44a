#pragma once

#include "base/utils/regex.hpp"

namespace zantibrel::ansible {

// The line shapes of a playbook run, each compiled once per process. All are
// matched against a trimmed line unless said otherwise.
const Regex& task_regex();
const Regex& handler_regex();
const Regex& result_regex();
const Regex& recap_regex();
// Searched anywhere in the whole text.
const Regex& syntax_location_regex();
// Searched anywhere in a result's detail.
const Regex& msg_regex();
const Regex& loop_item_regex();
// Splits a "host[item]" label that the compactor made.
const Regex& host_item_regex();

}  // namespace zantibrel::ansible
