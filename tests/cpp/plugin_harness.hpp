#pragma once

#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel::testing {

// What a dispatcher hands a plugin for one slice: a context over a fresh
// dictionary manager, a scratch and an arena.
struct PluginHarness {
    std::shared_ptr<DictionaryManager> manager = std::make_shared<DictionaryManager>();
    PluginContext context{manager};
    PluginScratch scratch{ScratchSettings{}};
    std::pmr::monotonic_buffer_resource arena;

    std::optional<PluginOutput> compress(const Plugin& plugin, std::string_view text) {
        SliceInput slice;
        slice.text_storage = text;
        return plugin.compress(slice, context, scratch, arena);
    }

    // The output of one compress call; every call must give one.
    PluginOutput run(const Plugin& plugin, std::string_view text) {
        auto out = compress(plugin, text);
        EXPECT_TRUE(out.has_value());
        return out.value_or(PluginOutput{});
    }
};

// What `plugin` detects in a slice holding `text`.
inline Detection detect_in(const Plugin& plugin, std::string_view text) {
    SliceInput slice;
    slice.text_storage = text;
    return plugin.detect(slice);
}

// The lines joined, each ending with a line feed.
inline std::string lines_text(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (const std::string_view line : lines) out.append(line).append("\n");
    return out;
}

// The text of an output that must be exactly one Text token.
inline std::string only_text(const PluginOutput& out) {
    EXPECT_EQ(out.tokens.size(), 1u);
    return out.tokens.empty() ? std::string() : out.tokens.front().text_value();
}

}  // namespace zantibrel::testing
