#pragma once

#include <memory>
#include <memory_resource>
#include <optional>
#include <string_view>

#include "plugins/plugin.hpp"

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
};

}  // namespace zantibrel::testing
