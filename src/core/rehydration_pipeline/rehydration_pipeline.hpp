#pragma once

#include <string>

#include "core/dictionary_engine/placeholder_expander.hpp"
#include "core/plugin_interface/plugin.hpp"
#include "core/rehydration_pipeline/rehydration_error.hpp"
#include "core/utils/result.hpp"
#include "result/compression_output.hpp"
#include "result/dictionary.hpp"

namespace zantibrel {

// Turns a compress result back into text: the token walk, every plugin's own
// restore step, the pipeline markers, then the near-duplicate lines. All of
// them share one memo of expanded dictionary values and one work budget.
class RehydrationPipeline {
public:
    // Keeps the plugins in registration order; a later plugin with the name
    // of an earlier one takes its place.
    RehydrationPipeline(Dictionary dictionary, PluginList plugins);

    // Reads only the output's tokens; the pipeline's own dictionary resolves
    // them.
    Result<std::string, RehydrationError> rehydrate(const CompressionOutput& output) const;

    const Dictionary& dictionary() const { return dictionary_; }

private:
    Result<std::string, RehydrationError> run_plugin_restores(std::string text, RestoreBudget& budget) const;

    Dictionary dictionary_;
    PluginList plugins_;
};

}  // namespace zantibrel
