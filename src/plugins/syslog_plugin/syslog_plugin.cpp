// Syslog lines made "$SYS|time|host|process|pid|message" lines, and restored from them.
#include "plugins/syslog_plugin/syslog_plugin.hpp"

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "plugins/plugin_support/compact_line.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/tagged_line_restore.hpp"
#include "plugins/syslog_plugin/parser.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kTag = "$SYS";
constexpr std::string_view kMarker = "$SYS|";
constexpr std::size_t kDetectLines = 5;
// The fields after the marker: time, host, process, pid and message, the
// message keeping every further "|".
constexpr std::size_t kFields = 5;

// Everything of a syslog line before its message; any line that begins so is
// a syslog line. The message is the rest of the line whatever it holds, so
// it is taken in code: capturing it would run the submatch engine over every
// byte of every message.
constexpr std::string_view kSyslogHeader =
    "^(?P<time>[A-Z][a-z]{2}\\s+\\d+\\s+\\d{2}:\\d{2}:\\d{2}) (?P<host>[a-zA-Z0-9_\\-\\.]+) "
    "(?P<proc>[a-zA-Z0-9_\\-\\.()]+)(?:\\[(?P<pid>\\d+)\\])?: ";

// Compiled on the first line the hand reader leaves undecided: with its
// Unicode spaces and digits the pattern costs more to compile than a call
// on a few kilobytes takes, and most texts never need it.
const Regex& syslog_header_regex() {
    static const Regex regex = Regex::deferred(unicode_pattern(kSyslogHeader));
    return regex;
}

struct SyslogGroups {
    int time, host, proc, pid;
};

const SyslogGroups& syslog_groups() {
    static const SyslogGroups groups = [] {
        const Regex& regex = syslog_header_regex();
        return SyslogGroups{regex.group_index("time"), regex.group_index("host"), regex.group_index("proc"),
                            regex.group_index("pid")};
    }();
    return groups;
}

std::string_view group(const RegexMatch& match, int index) { return match.groups[index].value_or(""); }

// The header of `line`, read by hand where its bytes allow and matched with
// the pattern otherwise, so both ways find the same fields.
std::optional<SyslogHeader> find_syslog_header(std::string_view line) {
    const AsciiHeaderResult read = read_ascii_syslog_header(line);
    if (read.outcome == AsciiHeaderRead::found) return read.header;
    if (read.outcome == AsciiHeaderRead::absent) return std::nullopt;
    const auto match = syslog_header_regex().find(line);
    if (!match) return std::nullopt;
    const SyslogGroups& g = syslog_groups();
    return SyslogHeader{group(*match, g.time), group(*match, g.host), group(*match, g.proc), group(*match, g.pid),
                        match->end_in(line)};
}

void append_compact_line(std::string& out, const SyslogHeader& header, std::string_view message,
                         const PluginContext& context) {
    out += kMarker;
    out += header.time;
    out += '|';
    out += context.intern_macro(header.host);
    out += '|';
    out += context.intern_macro(header.proc);
    out += '|';
    out += header.pid;
    out += '|';
    out += message;
}

}  // namespace

Detection SyslogDescription::detect(const SliceInput& slice) {
    std::size_t taken = 0;
    std::size_t matched = 0;
    for (const LinePiece& piece : slice.line_pieces()) {
        if (taken == kDetectLines) break;
        ++taken;
        if (find_syslog_header(piece.content)) ++matched;
    }
    if (taken == 0) return {false, 0.0f};
    const float share = static_cast<float>(matched) / static_cast<float>(taken);
    return {share >= 0.5f, share};
}

std::string compact_syslog_lines(std::string_view text, const PluginContext& context) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 1);
    for_each_line_piece(text, [&](const LinePiece& piece) {
        if (const auto header = find_syslog_header(piece.content)) {
            append_compact_line(out, *header, piece.content.substr(header->end), context);
        } else {
            out += piece.content;
        }
        out += '\n';
    });
    return out;
}

std::optional<PluginOutput> SyslogDescription::compress(const SliceInput& slice, const PluginContext& context) {
    return shorter_text_output(NAME, slice.text(), compact_syslog_lines(slice.text(), context));
}

std::string restore_syslog_line(std::string_view line, const Dictionary& dict) {
    const auto fields = parse_compact_line(line, kTag, kFields);
    if (!fields || fields->size() != kFields) return std::string(line);
    const auto& f = *fields;
    std::string out(f[0]);
    out += ' ';
    out += expand(dict, f[1]);
    out += ' ';
    out += expand(dict, f[2]);
    if (!f[3].empty()) {
        out += '[';
        out += f[3];
        out += ']';
    }
    out += ": ";
    out += f[4];
    return out;
}

RestoreDescription SyslogDescription::restore_description() { return RestoreDescription::tagged_lines_with({kMarker}); }

std::optional<std::string> SyslogDescription::decompress(std::string_view text, const Dictionary& dict) {
    // A text holding no "$SYS|" is left alone: ending every line of every
    // restored text with a line feed would change results this plugin
    // never wrote.
    if (find_marker(text, kMarker) == std::string_view::npos) return std::nullopt;
    return restore_tagged_lines(text, kTag, RestoredLineEndings::lf_without_cr,
                                [&](std::string_view line) { return restore_syslog_line(line, dict); });
}

}  // namespace zantibrel
