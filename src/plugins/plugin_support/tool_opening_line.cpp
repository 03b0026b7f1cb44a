// The line a tool opens its output with: a run's heading, a commit record's header.
#include "plugins/plugin_support/tool_opening_line.hpp"

#include <algorithm>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/pulumi_run_lines.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// The shortest commit id git prints.
constexpr std::size_t kShortestCommitId = 7;

// "commit 1a2b3c4d…", or "commit 1a2b3c4d… (HEAD -> main, origin/main)".
bool is_commit_header(std::string_view line) {
    constexpr std::string_view kCommit = "commit ";
    if (!line.starts_with(kCommit)) return false;
    const std::string_view rest = trim_end_unicode_space(line.substr(kCommit.size()));
    const std::string_view id = text_before_space(rest);
    const std::string_view refs = trim_start_unicode_space(rest.substr(id.size()));
    return id.size() >= kShortestCommitId && std::ranges::all_of(id, is_ascii_hex_digit) &&
           (refs.empty() || (refs.starts_with('(') && refs.ends_with(')')));
}

}  // namespace

bool opens_a_tools_output(std::string_view line) { return opens_pulumi_run(line) || is_commit_header(line); }

}  // namespace zantibrel
