#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/java_stack_plugin/types.hpp"
#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// Java and Kotlin traces: identical traces folded, deep stacks cut after 20
// frames, repeated "Suppressed:" sections folded and a summary of exception
// types added; then uncaught-exception, frame and "Caused by:" lines become
// "$JEX", "$JST" and "$JCB" lines with their packages as placeholders, which
// the restore turns back into trace lines.
class JavaStackPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "java_stack";
    static constexpr std::uint8_t PRIORITY = 86;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override;
    // As compress, with every line's leading timestamp made relative first.
    std::optional<PluginOutput> process(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                        Arena& arena, TimestampConverter& converter) const override;
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    // Takes a JavaStackConfig and keeps it; nothing reads it.
    std::optional<std::string> configure(const std::any& config) override;

    const JavaStackConfig& config() const { return config_; }

private:
    JavaStackConfig config_;
};

// "java.lang.IllegalStateException" as the package's placeholder, '.' and the
// simple name when that names an exception; any other class name as one
// placeholder.
std::string compact_exception_class(std::string_view class_name, const PluginContext& context);

// The four folding passes, in the order compress runs them; each rewrites the
// text line by line, every line ending with a line feed.
namespace java_stack {

// Identical traces after the first become one "[DUPLICATE] ..." line.
std::string dedupe_same_stack(std::string_view text);
// A trace keeps the first 20 frames after its header; "[STACK] ..." stands for the rest.
std::string truncate_deep_stack(std::string_view text);
// The first "Suppressed:" section stays; "[SUPPRESSED] ..." stands for the others.
std::string compress_suppressed_exceptions(std::string_view text);
// A closing "[SUMMARY] ..." line counting the exception classes of the trace headers.
std::string extract_exception_summary(std::string_view text);

}  // namespace java_stack

}  // namespace zantibrel
