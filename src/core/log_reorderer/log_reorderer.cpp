// The log reorderer: grouping interleaved lines by their job and releasing the groups in order.

#include "core/log_reorderer/log_reorderer.hpp"

#include <algorithm>

#include "core/log_reorderer/build_target_key.hpp"
#include "core/log_reorderer/key_pattern.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Sorts lines into one group per job key and hands them back a group at a time. A pushed line
// first settles the current key, then joins that key's group; going over the limit releases older
// groups, and a flush empties the rest. The key queue, the group map and the line count change
// together: each open group has its key queued once.
constexpr std::string_view kDefaultKey = "default";

void append_lines(std::vector<std::string>& out, std::vector<std::string>& lines) {
    std::move(lines.begin(), lines.end(), std::back_inserter(out));
}

}  // namespace

bool is_continuation_line(std::string_view line) {
    const std::string_view rest = trim_start_unicode_space(line);
    // The four blanks are sought in the untrimmed line, so a line indented by a tab alone does not
    // count.
    return rest.starts_with('|') || rest.starts_with('^') || line.starts_with("    ");
}

std::optional<std::string> reorder_key(std::string_view line) {
    if (auto key = build_target_key(line)) return key;
    return pattern_key(line, default_key_patterns());
}

LogReorderer::LogReorderer(const LogReordererConfig& config) : config_(config) {}

std::vector<std::string> LogReorderer::push_line(std::string line) {
    std::vector<std::string> released;
    if (!config_.enabled) {
        released.push_back(std::move(line));
        return released;
    }
    // A continuation line skips the key search, so an indented line that mentions a compiler
    // cannot switch jobs.
    if (!is_continuation_line(line)) {
        if (auto key = reorder_key(line)) {
            current_key_ = std::move(*key);
        } else if (!config_.keep_key_for_unkeyed) {
            current_key_ = kDefaultKey;
        }
    }
    auto [group, opened] = groups_.try_emplace(current_key_);
    // Queued only when the group is new; a second entry would outlive the group and break the
    // lookups on release and flush.
    if (opened) key_order_.push_back(current_key_);
    group->second.push_back(std::move(line));
    ++buffered_;
    if (buffered_ > config_.max_buffered_lines) release_oldest_groups(released);
    return released;
}

// Releases up to half of the open groups, oldest first, but never the group
// of the current key, whose job may still be writing.
void LogReorderer::release_oldest_groups(std::vector<std::string>& released) {
    // With five groups open, two rounds run. For keys A to E with A current, the first requeues A
    // and the second releases B. If the current group is the only one, nothing is released and the
    // buffer stays over the limit.
    const std::size_t rounds = std::max<std::size_t>(1, key_order_.size() / 2);
    for (std::size_t round = 0; round < rounds && !key_order_.empty(); ++round) {
        std::string key = std::move(key_order_.front());
        key_order_.pop_front();
        if (key == current_key_) {
            key_order_.push_back(std::move(key));
            continue;
        }
        const auto group = groups_.find(key);
        buffered_ -= group->second.size();
        append_lines(released, group->second);
        groups_.erase(group);
    }
}

std::vector<std::string> LogReorderer::flush_all() {
    if (config_.sort_keys_on_flush) std::sort(key_order_.begin(), key_order_.end());
    std::vector<std::string> lines;
    lines.reserve(buffered_);
    for (const std::string& key : key_order_) append_lines(lines, groups_.at(key));
    key_order_.clear();
    groups_.clear();
    buffered_ = 0;
    // Keeps unkeyed lines pushed after a flush from joining the last job before it.
    current_key_ = kDefaultKey;
    return lines;
}

}  // namespace zantibrel
