#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// One row of the registry: a built-in plugin's name and priority, and how to
// build it (null while that plugin is not part of the build yet). A built
// plugin's row reads its name and priority from the class's NAME and
// PRIORITY, so they are written once.
struct PluginRegistration {
    std::string_view name;
    std::uint8_t priority = 0;
    std::unique_ptr<Plugin> (*make)() = nullptr;
    // The plugin's output text is never longer than its slice (its class sets
    // LENGTH_GUARDED where its compaction ends with keep_shorter_text); the
    // conformance test holds every such plugin to it.
    bool length_guarded = false;
};

// All built-in plugins in registration order. The order breaks ties between
// equal confidences in dispatch and is the order in which preprocess is
// offered the input, so it never changes.
std::span<const PluginRegistration> plugin_registrations();

// A fresh list of the built-in plugins, in registration order; built anew on
// every call, nothing is shared between lists.
PluginList builtin_plugins();

}  // namespace zantibrel
