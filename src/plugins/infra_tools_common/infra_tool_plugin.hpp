#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/utils/aho_corasick.hpp"
#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// The four lower-case words that mark a tool's output, in test order, and
// one searcher over them that ignores ASCII case, so detect needs no
// lower-cased copy of the slice.
struct InfraToolKeywords {
    explicit InfraToolKeywords(std::array<std::string_view, 4> list);

    std::array<std::string_view, 4> words;
    AhoCorasick search;
};

// The shape the infrastructure tool plugins share: a keyword test as detect,
// one road from the tool's compactor to the output, and the shared restore.
// A plugin supplies its name, priority, keywords and compactor; it holds no
// state.
class InfraToolPlugin : public Plugin {
public:
    static constexpr bool LENGTH_GUARDED = true;

    Detection detect(const SliceInput& slice) const final;
    DetectLiterals detect_literals() const final;
    // ANSI codes stripped, the compactor, a dropped error line put back, and
    // the slice as it came whenever that is shorter. Never declines.
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const final;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const final;

protected:
    // Built once per process by each plugin (a function-local static).
    virtual const InfraToolKeywords& keywords() const = 0;
    virtual std::string compact(std::string_view text, const PluginContext& context) const = 0;
};

}  // namespace zantibrel
