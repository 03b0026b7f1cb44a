// DispatchArguments: what a caller lends the dispatcher and every plugin it runs for one dispatch.
#pragma once

#include "core/plugin_interface/plugin_context.hpp"
#include "core/plugin_interface/plugin_scratch.hpp"
#include "base/slice/arena.hpp"

namespace zantibrel {

class TimestampConverter;

// What a caller lends the dispatcher for one dispatch and the dispatcher
// hands on to every plugin it runs: the run's context, and the worker's
// scratch, arena and timestamp converter. A new per-run service joins this
// record instead of every signature on the way.
struct DispatchArguments {
    PluginContext& context;
    PluginScratch& scratch;
    Arena& arena;
    TimestampConverter& converter;
};

}  // namespace zantibrel
