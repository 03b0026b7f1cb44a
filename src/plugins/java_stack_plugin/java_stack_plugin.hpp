// The java_stack plugin: Java and Kotlin traces folded, cut and summarised.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/java_stack_plugin/types.hpp"
#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// Java and Kotlin traces: identical traces folded, deep stacks cut after 20
// frames, repeated "Suppressed:" sections folded and a summary of exception
// types added; then uncaught-exception, frame and "Caused by:" lines become
// "$JEX", "$JST" and "$JCB" lines with their packages as placeholders, which
// the restore turns back into trace lines.
struct JavaStackDescription {
    static constexpr std::string_view NAME = "java_stack";
    static constexpr std::uint8_t PRIORITY = 86;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    // Kept as configured; nothing reads it.
    JavaStackConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    // As compress, with every line's leading timestamp made relative first.
    static std::optional<PluginOutput> process(const SliceInput& slice, const PluginContext& context,
                                               PluginScratch& scratch, Arena& arena, TimestampConverter& converter);
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using JavaStackPlugin = PluginOf<JavaStackDescription>;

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
// The first "Suppressed:" section stays whole; of the others each distinct
// exception's line stays over its causes, and "[SUPPRESSED] N exceptions (M
// lines omitted)", before the second, counts their frames and each section
// that repeats one before it (its line and causes alike), left out whole. A
// section ends where its indented lines end.
std::string compress_suppressed_exceptions(std::string_view text);
// The folded text with a closing "[BLOCK SUMMARY] ..." line counting the exception
// classes of the trace headers of `counted`, the text before folding, so a
// trace folded as a repeat still counts.
std::string extract_exception_summary(std::string_view folded, std::string_view counted);

}  // namespace java_stack

}  // namespace zantibrel
