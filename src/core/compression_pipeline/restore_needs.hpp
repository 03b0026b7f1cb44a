// RestoreNeeds: what an input asks of a compress run so that no restore step reads its text as a marker.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plugin_dispatcher/call_plugins.hpp"

namespace zantibrel {

// What one input asks of a compress run so that no restore step reads the
// input's own text as its marker.
struct RestoreNeeds {
    // The plugins whose own markers occur in the input: they compact nothing
    // of it, and the result leaves their restores out.
    std::vector<const Plugin*> declined;
    // The input holds the pipeline marker: "[Pipeline]" is kept as written.
    bool keeps_pipeline_tag = false;
    // The restore steps the result needs, listed only where the input holds
    // some marker; absent, every step may run, as in older results.
    std::optional<std::vector<std::string>> restores;
};

// Decided from the input alone, before either road runs, so that both roads
// and every worker count agree.
RestoreNeeds restore_needs(std::string_view input, const CallPlugins& plugins);

}  // namespace zantibrel
