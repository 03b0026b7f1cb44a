// xcodebuild log lines made "$XC|…" lines with path placeholders, and restored from them.
#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/dictionary_engine/placeholder_expander.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/restore_limits/restore_stop.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/compact_line.hpp"
#include "plugins/plugin_support/first_lines_share.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/tagged_line_restore.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/xcode_log_plugin/xcode_log_plugin.hpp"

#include <array>

namespace zantibrel {

namespace {

constexpr std::string_view kMarker = "$XC";
constexpr std::size_t kDetectLines = 20;
constexpr float kShareThreshold = 0.2f;
constexpr std::string_view kCdKeyword = "cd ";
constexpr std::string_view kResponseFileKeyword = "Using response file: ";

const Regex& step_regex() {
    static const Regex pattern(std::string("^(?P<cmd>[A-Z][a-zA-Z0-9_]+)") + std::string(re::kSpace) + "+(?P<dest>[^" +
                               std::string(re::kSpaceChars) + "]+)(?:" + std::string(re::kSpace) + "+(?P<src>[^" +
                               std::string(re::kSpaceChars) + "]+))?" + std::string(re::kSpace) +
                               "+(?P<rest>\\(in target.*)$");
    return pattern;
}

const Regex& tool_regex() {
    static const Regex pattern(std::string("^(?P<indent>") + std::string(re::kSpace) +
                               "*)(?P<bin>/Applications/Xcode\\.app/[^" + std::string(re::kSpaceChars) +
                               "]+|/usr/bin/[^" + std::string(re::kSpaceChars) + "]+)" + std::string(re::kSpace) +
                               "+(?P<args>.*)$");
    return pattern;
}

const Regex& derived_data_regex() {
    static const Regex pattern("/DerivedData/[^/]+-[a-z0-9]+/");
    return pattern;
}

std::string_view group(const RegexMatch& match, std::size_t index) {
    return match.groups[index] ? *match.groups[index] : std::string_view();
}

bool holds_bar(std::string_view text) { return text.find('|') != std::string_view::npos; }

// Byte tests that every match of the patterns passes, so most lines of a
// log never reach a pattern.
// A step opens with its capitalised command; a tool line opens, past its
// indent, with the tool's path, which shell lines also name further on.
bool may_be_step(std::string_view line) {
    return !line.empty() && is_ascii_upper(line.front()) && line.find("(in target") != std::string_view::npos;
}
bool may_be_tool(std::string_view line) {
    const std::string_view rest = trim_start_unicode_space(line);
    return rest.starts_with("/usr/bin/") || rest.starts_with("/Applications/Xcode.app/");
}

bool is_probe(std::string_view line) {
    return line.find("/dev/null") != std::string_view::npos &&
           (line.find("clang") != std::string_view::npos || line.find("libtool") != std::string_view::npos);
}

std::size_t leading_space_chars(std::string_view line) {
    std::size_t count = 0;
    for (std::size_t pos = 0; const std::size_t length = unicode_space_length(line, pos); pos += length) ++count;
    return count;
}

// A line that, past its leading white space, starts with the keyword: the
// indent in characters and the rest after every repetition of the keyword.
std::optional<std::string> keyword_line(std::string_view line, std::string_view keyword, std::string_view kind,
                                        const PluginContext& context) {
    std::string_view rest = trim_start_unicode_space(line);
    if (!rest.starts_with(keyword)) return std::nullopt;
    while (rest.starts_with(keyword)) rest.remove_prefix(keyword.size());
    return std::string(kMarker) + "|" + std::string(kind) + "|" + std::to_string(leading_space_chars(line)) + "|" +
           context.tokenize_path(trim_unicode_space(rest));
}

std::optional<std::string> step_line(std::string_view line, const PluginContext& context) {
    if (!may_be_step(line)) return std::nullopt;
    const auto match = step_regex().find(line);
    if (!match) return std::nullopt;
    const std::string_view dest = group(*match, 2);
    const auto src = match->groups[3];
    // A "|" there would shift the fields on restore.
    if (holds_bar(dest) || (src && holds_bar(*src))) return std::nullopt;
    return "$XC|C|" + std::string(group(*match, 1)) + "|" + context.tokenize_path(dest) + "|" +
           (src ? context.tokenize_path(*src) : std::string()) + "|" + context.intern_macro(group(*match, 4));
}

std::optional<std::string> tool_line(std::string_view line, const PluginContext& context) {
    if (!may_be_tool(line)) return std::nullopt;
    const auto match = tool_regex().find(line);
    if (!match || holds_bar(group(*match, 2))) return std::nullopt;
    return "$XC|B|" + std::to_string(group(*match, 1).size()) + "|" + context.tokenize_path(group(*match, 2)) + "|" +
           context.intern_macro(group(*match, 3));
}

std::optional<std::string> compact_line(std::string_view line, const PluginContext& context) {
    if (auto step = step_line(line, context)) return step;
    if (auto tool = tool_line(line, context)) return tool;
    if (auto cd = keyword_line(line, kCdKeyword, "CD", context)) return cd;
    return keyword_line(line, kResponseFileKeyword, "RF", context);
}

// Xcode prints each tool call indented under its build step; a line that
// opens with a tool's path at its first column is another program's (a
// configure log's "/usr/bin/uname -p = unknown").
bool is_indented(std::string_view line) { return !line.empty() && trim_start_unicode_space(line).size() < line.size(); }

bool counts_for_detect(std::string_view line) {
    return (may_be_step(line) && step_regex().is_match(line)) ||
           (is_indented(line) && may_be_tool(line) && tool_regex().is_match(line)) ||
           line.find("xcodebuild") != std::string_view::npos || line.find("CompileC ") != std::string_view::npos ||
           line.find("Linking ") != std::string_view::npos;
}

// The blanks of an indent field and then the parts, built once at their
// full size; none when the indent would pass the restore bound, so the line
// is kept as written. A field that does not read indents nothing. An indent
// near the bound is a gigabyte of blanks: the line is measured first, so a
// line past the bound is refused before any of it is built.
std::optional<std::string> indented_line(std::string_view field, std::initializer_list<std::string_view> parts) {
    const std::uint64_t indent = parse_unsigned_decimal(field).value_or(0);
    if (indent > kMaxRestoredBytes) return std::nullopt;
    std::uint64_t size = indent;
    for (const std::string_view part : parts) size += part.size();
    ensure_within_restore_bound(size);
    std::string line;
    line.reserve(size);
    line.append(indent, ' ');
    for (const std::string_view part : parts) line += part;
    return line;
}

// A field with its placeholders expanded, held apart only where one has a
// value: the rest of a line of hundreds of megabytes is then copied once,
// into the restored line.
class ExpandedField {
public:
    ExpandedField(const Dictionary& dict, std::string_view field) : field_(field) {
        // Long work that the stop check hears of.
        note_restored_bytes(field.size());
        expanded_ = expand_if_changed(dict, field);
    }
    operator std::string_view() const { return expanded_ ? std::string_view(*expanded_) : field_; }

private:
    std::string_view field_;
    std::optional<std::string> expanded_;
};

// The fields are read in place: a restore rewrites millions of such lines.
std::optional<std::string> restore_fields(std::string_view line, const Dictionary& dict) {
    if (std::array<std::string_view, 4> f; read_compact_fields_with_rest(line, "$XC|C", f)) {
        std::string out = std::string(f[0]) + " " + expand(dict, f[1]);
        if (!f[2].empty()) out.append(" ").append(expand(dict, f[2]));
        out.append(" ").append(std::string_view(ExpandedField(dict, f[3])));
        return out;
    }
    if (std::array<std::string_view, 3> f; read_compact_fields_with_rest(line, "$XC|B", f)) {
        return indented_line(f[0], {expand(dict, f[1]), " ", ExpandedField(dict, f[2])});
    }
    for (const auto& [tag, keyword] : {std::pair<std::string_view, std::string_view>{"$XC|CD", kCdKeyword},
                                       std::pair<std::string_view, std::string_view>{"$XC|RF", kResponseFileKeyword}}) {
        if (std::array<std::string_view, 2> f; read_compact_fields_with_rest(line, tag, f)) {
            return indented_line(f[0], {keyword, ExpandedField(dict, f[1])});
        }
    }
    return std::nullopt;
}

}  // namespace

std::string compact_xcode_log(std::string_view text, const PluginContext& context) {
    std::string out;
    out.reserve(text.size());
    std::size_t probes = 0;
    const auto flush_probes = [&] {
        if (probes > 0) out += "$XC|PROBE|x" + std::to_string(probes) + "\n";
        probes = 0;
    };
    for_each_line_piece(text, [&](const LinePiece& piece) {
        // Only a carriage return before a line feed belongs to the line end.
        const std::string_view line = piece.has_lf ? piece.content : piece.raw;
        if (is_probe(line)) {
            ++probes;
            return;
        }
        flush_probes();
        if (auto compacted = compact_line(line, context)) {
            out += *compacted;
        } else {
            out += line;
        }
        out += '\n';
    });
    flush_probes();
    return out;
}

Detection XcodeLogDescription::detect(const SliceInput& slice) {
    const std::optional<float> share = share_of_first_lines(slice.text(), kDetectLines, counts_for_detect);
    if (!share) return {};
    return {*share >= kShareThreshold, *share};
}

DetectLiterals XcodeLogDescription::detect_literals() {
    return {{"(in target", "/Applications/Xcode.app/", "/usr/bin/", "xcodebuild", "CompileC ", "Linking "}, {}};
}

std::optional<PluginOutput> XcodeLogDescription::compress(const SliceInput& slice, const PluginContext& context) {
    return shorter_text_output(NAME, slice.text(), compact_xcode_log(slice.text(), context));
}

RestoreDescription XcodeLogDescription::restore_description() {
    return RestoreDescription::tagged_lines_with({kMarker});
}

std::optional<std::string> XcodeLogDescription::decompress(std::string_view text, const Dictionary& dict) {
    return restore_tagged_lines(text, kMarker, RestoredLineEndings::lf_on_tagged_lines, [&](std::string_view line) {
        // The line is copied only where it is not restored.
        std::optional<std::string> restored = restore_fields(line, dict);
        return restored ? std::move(*restored) : std::string(line);
    });
}

std::string XcodeLogDescription::normalize(std::string_view text) {
    return derived_data_regex().replace_all(text, "/DerivedData/[PROJECT]/");
}

}  // namespace zantibrel
