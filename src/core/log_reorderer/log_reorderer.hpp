// LogReorderer: groups the interleaved lines of parallel jobs by job, and the keys it uses.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/log_reorderer/log_reorderer_config.hpp"

namespace zantibrel {

// Is the line a continuation of the one before it (an indented line, or a
// "|" or "^" marker under a diagnostic)? It then stays with that line's job.
bool is_continuation_line(std::string_view line);

// The job key of a line: a build command's target and source, else the tag
// of the first key pattern that recognises the line; none for other lines.
std::optional<std::string> reorder_key(std::string_view line);

// De-interleaves the output of parallel jobs: lines are buffered in groups by
// job key and released as whole groups, so that one job's lines come out
// together. Every pushed line is released exactly once, by an overflow of
// the buffer or by `flush_all`. When the configuration is not `enabled`,
// `push_line` hands every line straight back and nothing is buffered.
class LogReorderer {
public:
    explicit LogReorderer(const LogReordererConfig& config);

    // Files the line under its job key; returns the lines released now: none,
    // or whole groups of the oldest jobs when the buffer overflows.
    std::vector<std::string> push_line(std::string line);

    // Every buffered line, group after group (by key in byte order when
    // `sort_keys_on_flush`, else in the order the groups were opened); the
    // reorderer is empty afterwards.
    std::vector<std::string> flush_all();

private:
    void release_oldest_groups(std::vector<std::string>& released);

    LogReordererConfig config_;
    std::deque<std::string> key_order_;
    std::string current_key_ = "default";
    std::unordered_map<std::string, std::vector<std::string>> groups_;
    std::uint64_t buffered_ = 0;
};

}  // namespace zantibrel
