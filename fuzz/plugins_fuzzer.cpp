// Runs every built plugin's detect, process and restore on arbitrary text
// (made valid UTF-8, as every slice is), and dispatches it with and without
// the detect pre-filter. Errors inside a plugin must not escape as crashes;
// confidences lie in [0, 1]; text in, valid text out; and the pre-filter
// never changes which plugin takes a slice or what it makes of it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"
#include "base/utils/utf8.hpp"
#include "fuzz_check.hpp"
#include "plugins/registry.hpp"

namespace {

using namespace zantibrel;

// What one dispatch hands a plugin: a fresh dictionary, scratch and arena.
struct Run {
    std::shared_ptr<DictionaryManager> manager = std::make_shared<DictionaryManager>();
    PluginContext context{manager};
    PluginScratch scratch{ScratchSettings{}};
    std::pmr::monotonic_buffer_resource arena;
    TimestampConverter converter;
};

std::string joined_text(const PluginOutput& output) {
    std::string text;
    for (const Token& token : output.tokens) {
        if (token.is_text()) text += token.text_value();
    }
    return text;
}

void check_restore(const Plugin& plugin, std::string_view text, const Dictionary& dict) {
    std::optional<std::string> restored;
    try {
        restored = plugin.decompress(text, dict);
    } catch (const RestoreBoundExceeded&) {
        // Refusing to build more than the restore bound is the specified
        // answer to a text that asks for it ("$S|99999999999").
        return;
    }
    FUZZ_CHECK(!restored || is_valid_utf8(*restored), "a restore made invalid UTF-8 of valid text");
}

void check_plugin(const Plugin& plugin, const SliceInput& slice) {
    const Detection detection = plugin.detect(slice);
    FUZZ_CHECK(detection.confidence >= 0.0f && detection.confidence <= 1.0f, "a confidence outside [0, 1]");
    Run run;
    const std::optional<PluginOutput> output =
        plugin.process(slice, run.context, run.scratch, run.arena, run.converter);
    const Dictionary dict = run.manager->build_dictionary();
    check_restore(plugin, slice.text(), dict);
    if (!output) return;
    const std::string text = joined_text(*output);
    FUZZ_CHECK(is_valid_utf8(text), "a plugin made invalid UTF-8 of valid text");
    check_restore(plugin, text, dict);
}

PluginOutput dispatch(const PluginDispatcher& dispatcher, const SliceInput& slice) {
    Run run;
    StickySlot sticky;
    return dispatcher.dispatch(slice, {run.context, run.scratch, run.arena, run.converter}, sticky);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const PluginList plugins = builtin_plugins();
    static const PluginDispatcher filtered(builtin_plugins(), DetectPrefilterUse::On);
    static const PluginDispatcher unfiltered(builtin_plugins(), DetectPrefilterUse::Off);

    SliceInput slice;
    slice.text_storage = repair_utf8({reinterpret_cast<const char*>(data), size});
    for (const auto& plugin : plugins) check_plugin(*plugin, slice);

    const PluginOutput with_filter = dispatch(filtered, slice);
    const PluginOutput without_filter = dispatch(unfiltered, slice);
    FUZZ_CHECK(with_filter.plugin_name == without_filter.plugin_name, "the pre-filter changed the plugin chosen");
    FUZZ_CHECK(with_filter.tokens == without_filter.tokens, "the pre-filter changed the tokens");
    return 0;
}
