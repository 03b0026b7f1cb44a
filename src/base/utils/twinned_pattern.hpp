// TwinnedPattern: a fixed pattern that puts off compiling its Unicode classes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <re2/re2.h>

#include "base/utils/per_thread_pattern.hpp"

namespace zantibrel {

// A fixed pattern that puts off compiling its Unicode classes. Classes such
// as the word class take a millisecond or more each to compile, most of the
// first call of a process; over text of ASCII and class-free characters
// (class_free_text.hpp) the pattern's ASCII twin (ascii_twin_pattern.hpp)
// finds the same matches and compiles at once. The full pattern is compiled
// once, on the first text the twin cannot read, or once the twin has read
// its share of bytes; from then on every match uses it and no text is read
// twice. Nothing is compiled before the first match or question: a pattern
// made but never used costs no compilation.
class TwinnedPattern {
public:
    // A fixed pattern may have a twin, and failing to compile is a
    // programming error (FatalError); a pattern from configuration is
    // compiled in full, and a failure leaves it invalid.
    enum class Origin { fixed, configuration };

    TwinnedPattern(std::string_view pattern, const re2::RE2::Options& options, Origin origin);
    TwinnedPattern(const TwinnedPattern&) = delete;
    TwinnedPattern& operator=(const TwinnedPattern&) = delete;

    // The calling thread's instance fit to match `text` (the text from where
    // the search starts to its end).
    const re2::RE2& for_text(std::string_view text) const;
    // The first instance compiled: its error, group names and counts, which
    // the twin shares with the full pattern.
    const re2::RE2& compiled() const;
    const std::string& pattern() const { return pattern_; }
    // The number of the group of that name, or -1.
    int group_index(std::string_view name) const;
    // Has the full pattern been compiled?
    bool holds_full() const { return full_.load(std::memory_order_acquire) != nullptr; }

private:
    // Compiles the twin, or the full pattern where there is none.
    void prepare() const;
    bool twin_may_read(std::string_view text) const;
    const PerThreadPattern& full() const;

    std::string pattern_;
    // What the library compiles: a fixed pattern without its group names,
    // which stay in `group_names_`.
    std::string compiled_pattern_;
    std::vector<std::pair<std::string, int>> group_names_;
    re2::RE2::Options options_;
    Origin origin_;
    mutable std::once_flag prepared_once_;
    mutable std::unique_ptr<PerThreadPattern> twin_;
    mutable std::once_flag full_once_;
    mutable std::unique_ptr<PerThreadPattern> full_owner_;
    mutable std::atomic<const PerThreadPattern*> full_{nullptr};
    // Bytes the twin may still read before the full pattern takes over: the
    // cost of checking texts stays below that of compiling.
    mutable std::atomic<std::int64_t> twin_budget_;
};

}  // namespace zantibrel
