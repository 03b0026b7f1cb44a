// The plugin registry: one row per built-in plugin, and the list of built plugins.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>
#include <string_view>

#include "core/plugin_dispatcher/call_plugins.hpp"
#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// One row of the registry: a built-in plugin's name and priority, and how to
// build it. The row reads its name and priority from the plugin's NAME and
// PRIORITY, so they are written once.
struct PluginRegistration {
    std::string_view name;
    std::uint8_t priority = 0;
    std::unique_ptr<Plugin> (*make)() = nullptr;
    // The plugin's output text is never longer than its slice (its description sets
    // LENGTH_GUARDED where its compaction ends with keep_shorter_text); the
    // conformance test holds every such plugin to it.
    bool length_guarded = false;
    // Set where the plugin is built anew for every call, because building it
    // reads files whose changes each call must see: a plugin built once
    // without them, which declares what every such plugin declares.
    std::unique_ptr<Plugin> (*make_stand_in)() = nullptr;
};

// All built-in plugins in registration order. The order breaks ties between
// equal confidences in dispatch and is the order in which preprocess is
// offered the input, so it never changes.
std::span<const PluginRegistration> plugin_registrations();

// A fresh list of the built-in plugins, in registration order; built anew on
// every call, nothing is shared between lists.
PluginList builtin_plugins();

// Registry rows whose plugins are built once and shared, read-only, by
// every call (as every worker of one call already shares them), with the
// index of their list; a row with a stand-in is represented by it here.
class SharedPluginTable {
public:
    // The rows must outlive the table.
    explicit SharedPluginTable(std::span<const PluginRegistration> rows);

    // The plugins of one call in row order: the shared ones, and the rows
    // with a stand-in built anew for the call. Should one of those declare
    // other literals or restores than its stand-in, the call gets a fresh
    // list of its own, indexed for it.
    CallPlugins plugins_for_call() const;

private:
    std::vector<const PluginRegistration*> rows_;
    PluginList plugins_;
    std::shared_ptr<const PluginListIndex> index_;
};

// The built-in plugins for one compress or decompress call, from one table
// of the registry made once per process.
CallPlugins builtin_call_plugins();

}  // namespace zantibrel
