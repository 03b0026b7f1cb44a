// report_dispatch_stats: the dispatch statistics of one run or chunk handed to the metrics.
#pragma once

#include "core/observability/pipeline_metrics.hpp"
#include "core/plugin_dispatcher/dispatch_stats.hpp"

namespace zantibrel {

// Hands the dispatch statistics of one run or chunk to the metrics: plugin
// timings, per-handler timings, not-full counts, then the events in order.
void report_dispatch_stats(const DispatchStats& stats, PipelineMetrics& metrics);

}  // namespace zantibrel
