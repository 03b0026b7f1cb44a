// dotnet's rewrite of frame and compiler-error lines, and the plugin's description functions.

#include <algorithm>
#include <vector>

#include "base/utils/line_pieces.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/dotnet_plugin/dotnet_plugin.hpp"
#include "plugins/dotnet_plugin/parser.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

constexpr float kNamespaceScore = 0.3f;
constexpr float kFrameScore = 0.4f;
constexpr float kCsErrorScore = 0.5f;

std::string_view group(const RegexMatch& match, int index) {
    return index >= 0 ? match.groups[static_cast<std::size_t>(index)].value_or(std::string_view{}) : std::string_view{};
}

// "  at Method(...)" with the frame's location, or the line as it was.
void append_frame_line(std::string& out, std::string_view line) {
    const Regex& pattern = dotnet::frame_pattern();
    static const int method_group = pattern.group_index("method");
    static const int file_group = pattern.group_index("file");
    static const int line_group = pattern.group_index("line");
    const auto match = dotnet::find_frame(line);
    if (!match) {
        (out += line) += '\n';
        return;
    }
    const std::string_view file = group(*match, file_group);
    const std::string_view line_number = group(*match, line_group);
    ((out += "  at ") += group(*match, method_group)) += "(...)";
    if (!file.empty()) {
        (out += " in ") += file;
        if (!line_number.empty()) (out += ":line ") += line_number;
    }
    out += '\n';
}

// Whether a text outside any slice holds a frame, its lines cut here.
bool holds_frame(std::string_view text) {
    const std::vector<std::size_t> line_ends = line_piece_ends(text);
    return dotnet::has_frame(LinePieceView(text, line_ends));
}

std::string compact_frames(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (const std::string_view line : split_lines_crlf_or_lf(text)) append_frame_line(out, line);
    return out;
}

}  // namespace

std::string rewrite_dotnet_output(std::string_view text, const DotnetConfig& config) {
    std::string rewritten = config.compact_frames && holds_frame(text) ? compact_frames(text) : std::string(text);
    if (config.normalize_cs_errors && dotnet::has_cs_error(text)) {
        rewritten = dotnet::cs_error_pattern().replace_all(rewritten, "${file}(${line},${col}): error ${code}: ${msg}");
    }
    return rewritten;
}

Detection DotnetDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    float score = contains(text, "System.") || contains(text, "Microsoft.") ? kNamespaceScore : 0.0f;
    if (dotnet::has_frame(slice.line_pieces())) score += kFrameScore;
    if (dotnet::has_cs_error(text)) score += kCsErrorScore;
    return {score > kNamespaceScore, std::min(score, 1.0f)};
}

DetectLiterals DotnetDescription::detect_literals() {
    // A match needs a frame ("at") or a compiler error ("error").
    return {{"at", "error"}, {}};
}

std::optional<PluginOutput> DotnetDescription::compress(const SliceInput& slice,
                                                        const PluginContext& /*context*/) const {
    // Frames without arguments grow to "(...)" and rebuilt lines gain a
    // final line feed: the slice itself is kept when it is shorter.
    return shorter_text_output(NAME, slice.text(), rewrite_dotnet_output(slice.text(), config));
}

std::string DotnetDescription::normalize(std::string_view text) {
    static const Regex user_dir(R"([a-zA-Z]:\\Users\\[^\\]+\\)");
    return user_dir.replace_all(text, R"(C:\Users\[USER]\)");
}

}  // namespace zantibrel
