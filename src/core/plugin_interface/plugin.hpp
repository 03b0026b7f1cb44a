// Plugin: the interface every plugin implements, with its detect literals and detection.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/plugin_interface/plugin_context.hpp"
#include "core/plugin_interface/plugin_output.hpp"
#include "core/plugin_interface/plugin_scratch.hpp"
#include "core/plugin_interface/restore_description.hpp"
#include "base/slice/arena.hpp"
#include "base/slice/slice_input.hpp"
#include "result/dictionary.hpp"

namespace zantibrel {

class TimestampConverter;

// The literals without which a plugin's detect is surely below the dispatch
// threshold. A slice holding none of them skips the plugin without asking
// its detect; a plugin that declares none is always asked.
struct DetectLiterals {
    std::vector<std::string_view> exact;     // matched byte for byte
    std::vector<std::string_view> any_case;  // matched ignoring ASCII case

    bool empty() const { return exact.empty() && any_case.empty(); }
};

struct Detection {
    bool matched = false;
    float confidence = 0.0f;
    friend bool operator==(const Detection&, const Detection&) = default;
};

// The interface every compactor implements. All operations but configure are
// called concurrently on one object by every worker, so they must be safe for
// shared read-only use.
class Plugin {
public:
    virtual ~Plugin() = default;

    std::type_index type_id() const { return std::type_index(typeid(*this)); }
    virtual std::string_view name() const = 0;
    virtual std::uint8_t priority() const = 0;
    virtual Detection detect(const SliceInput& slice) const = 0;
    virtual DetectLiterals detect_literals() const { return {}; }
    // Whether the plugin reads unified diffs: only such a plugin is asked
    // about a slice holding lines of a diff hunk.
    virtual bool reads_diff_hunks() const { return false; }
    virtual std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                                 PluginScratch& scratch, Arena& arena) const = 0;
    virtual std::optional<PluginOutput> process(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                                Arena& arena, TimestampConverter& /*converter*/) const {
        return compress(slice, context, scratch, arena);
    }
    // What decompress restores and the markers that call for it; the
    // rehydration asks decompress only where they occur.
    virtual RestoreDescription restore_description() const { return {}; }
    // Restores what compress wrote; nullopt means "unchanged". It answers so,
    // without copying, for a text holding none of the declared markers.
    virtual std::optional<std::string> decompress(std::string_view /*text*/, const Dictionary& /*dict*/) const {
        return std::nullopt;
    }
    virtual std::vector<std::string_view> delegate_plugins() const { return {}; }
    // Whether, as another plugin's delegate, it runs on every text part
    // without its detect being asked. Every other delegate runs only on the
    // parts its detect matches, so that it never rewrites text that is not
    // its tool's; only a plugin that rewrites what any text may hold says yes.
    virtual bool delegates_on_every_part() const { return false; }
    // Whether its form of a YAML document is judged by the plugin itself
    // against the data it means to keep (a document cut as it says); every
    // other plugin's form of a slice that loads as YAML data must load to
    // the same data.
    virtual bool judges_its_own_documents() const { return false; }
    virtual std::string normalize(std::string_view text) const { return std::string(text); }
    // Recognises its own configuration type; returns an error message when
    // it refuses the value, which then leaves the plugin unchanged.
    virtual std::optional<std::string> configure(const std::any& /*config*/) { return std::nullopt; }
    // A replacement for the whole input of a run or chunk, if any.
    virtual std::optional<std::string> preprocess(std::string_view /*input*/) const { return std::nullopt; }
};

using PluginList = std::vector<std::unique_ptr<Plugin>>;

}  // namespace zantibrel
