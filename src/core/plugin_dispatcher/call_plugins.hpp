// The plugins of one call and their index, made once per plugin list.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/plugin_dispatcher/detect_prefilter.hpp"
#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// Whether the dispatcher skips the plugins whose detect literals a slice
// lacks. Either way it chooses the same plugins; off asks every plugin, which
// is how the filter is checked.
enum class DetectPrefilterUse : bool { Off, On };

// What is fixed about a plugin list once its plugins are known: it depends
// only on each plugin's name, detect literals and restore description, so a
// list that every call shares has it made once per process.
struct PluginListIndex {
    // The positions by plugin name (views of the names of the plugins it was
    // made from), sorted by name and, within one name, in list order.
    std::vector<std::pair<std::string_view, std::size_t>> by_name;
    // Absent where the filter is off.
    std::shared_ptr<const DetectPrefilter> prefilter;
    // Each plugin's restore description, in list order.
    std::vector<RestoreDescription> restores;
    // The positions of the restore steps a rehydration runs, in list order:
    // a later plugin with the name of an earlier one takes its place.
    std::vector<std::size_t> restore_steps;
    // What a compress call searches its input for before it runs: the
    // pipeline marker, the near-duplicate marker, then the markers of each
    // plugin that restores anything, in list order. The markers of the plugin
    // at position p stand from `input_markers_of[p]` to `input_markers_of[p + 1]`.
    std::vector<std::string_view> input_markers;
    std::vector<std::size_t> input_markers_of;
};

std::shared_ptr<const PluginListIndex> index_plugin_list(const PluginList& plugins, DetectPrefilterUse prefilter_use);

// The plugins of one call, in registration order. Plugins that every call
// shares live for the process and are only viewed here; the plugins built
// for this call are owned, and go with it.
struct CallPlugins {
    std::vector<const Plugin*> plugins;
    PluginList owned;
    std::shared_ptr<const PluginListIndex> index;

    // No plugins.
    CallPlugins() : CallPlugins(PluginList{}) {}
    // A list of the call's own (a test's, a configured one), indexed for it.
    CallPlugins(PluginList list, DetectPrefilterUse prefilter_use = DetectPrefilterUse::On);
    // Plugins whose index was made before, for the same names, literals and
    // restore descriptions.
    CallPlugins(std::vector<const Plugin*> plugins, PluginList owned, std::shared_ptr<const PluginListIndex> index);
};

// Whether two plugins declare the same name, detect literals and restore
// description: what an index records of them.
bool declares_the_same(const Plugin& a, const Plugin& b);

}  // namespace zantibrel
