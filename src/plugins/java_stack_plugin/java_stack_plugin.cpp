// java_stack's exception and frame lines, and the plugin's description functions with its restore.

#include <array>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/java_stack_plugin/java_stack_plugin.hpp"
#include "plugins/java_stack_plugin/parser.hpp"
#include "plugins/plugin_support/compact_line.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/tagged_line_restore.hpp"

namespace zantibrel {

namespace {

using namespace java_stack;

constexpr float kFrameConfidence = 0.9f;
constexpr float kHeaderConfidence = 0.95f;
constexpr std::string_view kExceptionTag = "$JEX";
constexpr std::string_view kFrameTag = "$JST";
constexpr std::string_view kCauseTag = "$JCB";
constexpr std::string_view kCausePrefix = "Caused by: ";
constexpr std::string_view kFramePrefix = "\tat ";

// The class name at the start of the text, up to its first ':', and the rest
// from that ':' on (empty without one).
std::pair<std::string_view, std::string_view> split_class_and_message(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return {text, {}};
    return {text.substr(0, colon), text.substr(colon)};
}

std::optional<std::string> exception_compact_line(std::string_view line, const PluginContext& context) {
    const std::size_t start = line.find("java.");
    if (start == std::string_view::npos) return std::nullopt;
    const auto [class_name, message] = split_class_and_message(line.substr(start));
    const std::string compact_class = compact_exception_class(class_name, context);
    const std::array<std::string_view, 3> fields = {line.substr(0, start), compact_class, message};
    return format_compact_line(kExceptionTag, fields);
}

// "\tat com.acme.Foo.bar(Foo.java:10)": the package before the dot ahead of
// the class, the class and method, and the rest from the parenthesis. Only a
// frame indented by one tab, the indentation its restore writes, is compacted.
std::optional<std::string> frame_compact_line(std::string_view line, const PluginContext& context) {
    if (!line.starts_with(kFramePrefix)) return std::nullopt;
    const std::string_view reference = line.substr(kFramePrefix.size());
    const std::size_t paren = reference.find('(');
    if (paren == std::string_view::npos) return std::nullopt;
    const std::size_t method_dot = reference.rfind('.', paren);
    if (method_dot == std::string_view::npos || method_dot == 0) return std::nullopt;
    const std::size_t class_dot = reference.rfind('.', method_dot - 1);
    if (class_dot == std::string_view::npos) return std::nullopt;
    const std::string package = context.intern_package(reference.substr(0, class_dot));
    const std::array<std::string_view, 3> fields = {package, reference.substr(class_dot + 1, paren - class_dot - 1),
                                                    reference.substr(paren)};
    return format_compact_line(kFrameTag, fields);
}

// Only a cause line without indentation, the form its restore writes, is compacted.
std::optional<std::string> cause_compact_line(std::string_view line, const PluginContext& context) {
    if (!line.starts_with(kCausePrefix)) return std::nullopt;
    const auto [class_name, message] = split_class_and_message(line.substr(kCausePrefix.size()));
    const std::string compact_class = compact_exception_class(class_name, context);
    const std::array<std::string_view, 2> fields = {compact_class, message};
    return format_compact_line(kCauseTag, fields);
}

std::optional<std::string> compact_line(std::string_view line, const PluginContext& context) {
    // A header is never read as a frame or cause line.
    if (is_trace_header(line)) return exception_compact_line(line, context);
    if (is_frame_line(line)) return frame_compact_line(line, context);
    if (is_cause_line(line)) return cause_compact_line(line, context);
    return std::nullopt;
}

// The folding passes, then every line as its compact line where it has one;
// with a converter, each line's leading timestamp is made relative first.
std::string compact_trace_text(std::string_view text, const PluginContext& context, TimestampConverter* converter) {
    const std::string folded = extract_exception_summary(
        compress_suppressed_exceptions(java_stack::truncate_deep_stack(dedupe_same_stack(text))), text);
    std::string out;
    out.reserve(folded.size());
    for (const std::string_view raw_line : split_lines_crlf_or_lf(folded)) {
        const MaybeOwnedText converted = converter != nullptr ? converter->convert_line(raw_line) : raw_line;
        const std::string_view line = converted.text();
        const std::optional<std::string> compact = compact_line(line, context);
        out += compact ? std::string_view(*compact) : line;
        out += '\n';
    }
    return out;
}

// The parts written one after another into a string of their joined size:
// a restore writes a line of several parts for each of many frames.
std::string concatenated(std::initializer_list<std::string_view> parts) { return join_with(parts, ""); }

// A field as restored: with its placeholders expanded into `expanded` where
// it holds a '$' (most restored fields hold none and are not copied).
std::string_view restored_field(const Dictionary& dict, std::string_view field, std::string& expanded) {
    if (field.find('$') == std::string_view::npos) return field;
    expanded = expand(dict, field);
    return expanded;
}

// Only the first fields are read: the restore of every frame builds no list.
std::string restore_line(std::string_view line, const Dictionary& dict) {
    std::array<std::string_view, 3> f;
    std::string expanded;
    if (read_first_compact_fields(line, kExceptionTag, f)) {
        return concatenated({f[0], restored_field(dict, f[1], expanded), f[2]});
    }
    if (read_first_compact_fields(line, kFrameTag, f)) {
        return concatenated({kFramePrefix, restored_field(dict, f[0], expanded), ".", f[1], f[2]});
    }
    if (read_first_compact_fields(line, kCauseTag, std::span(f).first<2>())) {
        return concatenated({kCausePrefix, restored_field(dict, f[0], expanded), f[1]});
    }
    return std::string(line);
}

}  // namespace

std::string compact_exception_class(std::string_view class_name, const PluginContext& context) {
    const std::size_t dot = class_name.rfind('.');
    if (dot == std::string_view::npos) return context.intern_package(class_name);
    const std::string_view simple_name = class_name.substr(dot + 1);
    if (!is_known_exception_name(simple_name)) return context.intern_package(class_name);
    if (dot == 0) return std::string(simple_name);
    return context.intern_package(class_name.substr(0, dot)) + "." + std::string(simple_name);
}

Detection JavaStackDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    if (contains(text, "at ") && (contains(text, ".java:") || contains(text, ".kt:"))) return {true, kFrameConfidence};
    if (contains(text, kTraceHeader) || contains(text, "Caused by:")) return {true, kHeaderConfidence};
    return {false, 0.0f};
}

DetectLiterals JavaStackDescription::detect_literals() { return {{".java:", ".kt:", kTraceHeader, "Caused by:"}, {}}; }

std::optional<PluginOutput> JavaStackDescription::compress(const SliceInput& slice, const PluginContext& context) {
    return shorter_text_output(NAME, slice.text(), compact_trace_text(slice.text(), context, nullptr));
}

std::optional<PluginOutput> JavaStackDescription::process(const SliceInput& slice, const PluginContext& context,
                                                          PluginScratch& /*scratch*/, Arena& /*arena*/,
                                                          TimestampConverter& converter) {
    return shorter_text_output(NAME, slice.text(), compact_trace_text(slice.text(), context, &converter));
}

RestoreDescription JavaStackDescription::restore_description() {
    return RestoreDescription::tagged_lines_with({kExceptionTag, kFrameTag, kCauseTag});
}

std::optional<std::string> JavaStackDescription::decompress(std::string_view text, const Dictionary& dict) {
    static constexpr std::array<std::string_view, 3> kTags = {kExceptionTag, kFrameTag, kCauseTag};
    return restore_tagged_lines(text, kTags, RestoredLineEndings::lf_without_cr,
                                [&dict](std::string_view line) { return restore_line(line, dict); });
}

}  // namespace zantibrel
