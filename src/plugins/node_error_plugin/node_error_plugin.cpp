// Node.js error and stack-frame lines made "$ND|EX|…" and "$ND|FL|…" lines, and restored from them.
#include "plugins/node_error_plugin/node_error_plugin.hpp"

#include <array>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "base/utils/line_rules.hpp"
#include "plugins/node_error_plugin/parser.hpp"
#include "plugins/plugin_support/compact_line.hpp"
#include "plugins/plugin_support/line_feed_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// Both tags below begin with this marker, which restore_description and decompress hand on in
// their place, so a change to it has to be made in the tags as well.
constexpr std::string_view kMarker = "$ND|";
constexpr std::string_view kErrorTag = "$ND|EX";
constexpr std::string_view kFrameTag = "$ND|FL";
constexpr std::string_view kAnonymous = "<anonymous>";
constexpr std::string_view kFourBlanks = "    ";
constexpr float kErrorWithFramesConfidence = 0.8f;
constexpr float kShareThreshold = 0.4f;

// The usual indent of four blanks shrinks to a bare 4; any other is written between quotes, two
// blanks as "  " and no indent as "". The quotes keep a written indent from being read as that 4.
std::string indent_field(std::string_view indent) {
    if (indent == kFourBlanks) return "4";
    return std::string("\"").append(indent).append("\"");
}

// Strips every quote at both ends, not just one pair. A field that is empty or all quotes gives an
// empty view, which is how an empty indent comes back.
std::string_view without_quotes(std::string_view field) {
    const std::size_t first = field.find_first_not_of('"');
    if (first == std::string_view::npos) return {};
    return field.substr(first, field.find_last_not_of('"') - first + 1);
}

std::optional<std::string> compact_frame(const NodeFrameLine& frame, const PluginContext& context) {
    const std::string indent = indent_field(frame.indent);
    const std::string file = frame.file == kAnonymous ? std::string(kAnonymous) : context.tokenize_path(frame.file);
    // A function or file holding "|" would shift the fields: such a frame
    // stays as it was rather than come back changed.
    if (frame.line && frame.column) {
        // The fields are only views, so indent and file have to be named locals that live until
        // the line is built.
        const std::array<std::string_view, 5> fields{indent, frame.function, file, *frame.line, *frame.column};
        return format_compact_line(kFrameTag, fields);
    }
    const std::array<std::string_view, 3> fields{indent, frame.function, file};
    return format_compact_line(kFrameTag, fields);
}

// Only the class goes through the dictionary; the message is put back exactly as the compact line
// holds it.
std::string restore_error(std::string_view error_class, std::string_view message, const Dictionary& dict) {
    return expand(dict, error_class) + ": " + std::string(message);
}

// Turns the fields 4, main, /app/a.js, 10, 5 back into "    at main (/app/a.js:10:5)". With three
// fields the bracket closes right after the file; with fewer than three there is no frame to
// build, and the result is none.
std::optional<std::string> restore_frame(const std::vector<std::string_view>& fields, const Dictionary& dict) {
    if (fields.size() < 3) return std::nullopt;
    std::string out = fields[0] == "4" ? std::string(kFourBlanks) : std::string(without_quotes(fields[0]));
    out += "at ";
    out += fields[1];
    out += " (";
    out += fields[2] == kAnonymous ? std::string(kAnonymous) : expand(dict, fields[2]);
    if (fields.size() == 5) {
        out += ':';
        out += fields[3];
        out += ':';
        out += fields[4];
    }
    out += ')';
    return out;
}

}  // namespace

std::optional<std::string> compact_node_line(std::string_view line, const PluginContext& context) {
    // The error form is tried first, so a line that parses as an error is never read as a frame.
    // "TypeError: x is not a function" becomes "$ND|EX|TypeError|x is not a function".
    if (auto error = parse_node_error_line(line)) {
        return std::string(kErrorTag) + "|" + std::string(error->error_class) + "|" + std::string(error->message);
    }
    if (auto frame = parse_node_frame_line(line)) return compact_frame(*frame, context);
    return std::nullopt;
}

std::optional<std::string> restore_node_line(std::string_view line, const Dictionary& dict) {
    // Both fields are indexed below, so any count other than two must not get in.
    if (auto fields = parse_compact_line(line, kErrorTag, 2); fields && fields->size() == 2) {
        return restore_error((*fields)[0], (*fields)[1], dict);
    }
    if (auto fields = parse_compact_line(line, kFrameTag, 5)) return restore_frame(*fields, dict);
    return std::nullopt;
}

// One error line and one more counted line are enough for 0.8, however long the text is. Otherwise
// the share decides: 4 frames in 10 lines give 0.4 and just pass, 3 in 10 fail but still report
// 0.3.
Detection NodeErrorDescription::detect(const SliceInput& slice) {
    std::size_t lines = 0;
    std::size_t counted = 0;
    bool error_seen = false;
    for_each_line_piece(slice.text(), [&](const LinePiece& piece) {
        ++lines;
        if (is_reported_node_error_line(piece.content)) {
            ++counted;
            error_seen = true;
        } else if (is_reported_node_frame_line(piece.content)) {
            ++counted;
        }
    });
    // Without lines the share below would divide by zero.
    if (lines == 0) return {};
    if (error_seen && counted >= 2) return {true, kErrorWithFramesConfidence};
    const float share = static_cast<float>(counted) / static_cast<float>(lines);
    return {share >= kShareThreshold, share};
}

DetectLiterals NodeErrorDescription::detect_literals() {
    return {{"Error: ", "Exception: ", "Error [", "Exception [", "at "}, {}};
}

std::optional<PluginOutput> NodeErrorDescription::compress(const SliceInput& slice,
                                                           const PluginContext& context) const {
    std::string compacted =
        rewrite_each_line(slice.text(), [&context](std::string_view line) { return compact_node_line(line, context); });
    // The output carries name() rather than NAME, since the configuration may have renamed the
    // plugin.
    return shorter_text_output(name(), slice.text(), std::move(compacted));
}

RestoreDescription NodeErrorDescription::restore_description() {
    return RestoreDescription::line_by_line(RestoreDescription::own_markers_of({kMarker}));
}

std::optional<std::string> NodeErrorDescription::decompress(std::string_view text, const Dictionary& dict) {
    return restore_lines_ending_with_lf(text, kMarker,
                                        [&dict](std::string_view line) { return restore_node_line(line, dict); });
}

}  // namespace zantibrel
