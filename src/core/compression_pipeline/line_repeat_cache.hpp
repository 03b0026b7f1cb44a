#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <oneapi/tbb/concurrent_hash_map.h>

#include "core/plugin_interface/plugin_context.hpp"
#include "result/token.hpp"

namespace zantibrel {

// Turns lines seen before anywhere in a large input into one placeholder
// token each. Shared by every chunk worker of one pipeline; each worker keeps
// a private map in front of it.
class LineRepeatCache {
public:
    static constexpr std::size_t REPEAT_CACHE_MIN_LINE_BYTES = 12;
    static constexpr std::size_t REPEAT_CACHE_MAX_ENTRIES = 199999;

    // A line that became a placeholder: its text is kept so a hash collision
    // can never make one line come back as another.
    struct Entry {
        std::string text;
        std::string placeholder;
    };
    using LocalMap = std::unordered_map<std::uint64_t, std::shared_ptr<const Entry>>;


    // One DictRef standing for `key_text` (a line with its line feed, if it
    // had one) when that text was met before; none for a first occurrence,
    // a short line, a full cache or a hash collision.
    std::optional<Token> lookup(std::string_view key_text, const PluginContext& context, LocalMap& local);

    static std::uint64_t line_hash(std::string_view key_text);

    // Makes room at once for about `line_count` lines (never more than the
    // bound), sparing the maps their step-by-step growth while workers run.
    void expect_lines(std::size_t line_count);

private:
    enum class Sighting { First, Repeat, Unrecorded };
    Sighting record_sighting(std::uint64_t hash, std::string_view key_text);

    using PlaceholderMap = oneapi::tbb::concurrent_hash_map<std::uint64_t, std::shared_ptr<const Entry>>;
    using SeenMap = oneapi::tbb::concurrent_hash_map<std::uint64_t, std::string>;

    PlaceholderMap placeholders_;
    SeenMap seen_;
};

}  // namespace zantibrel
