// The access-line rewrite: each access or error line as a "$W|A|" or "$W|E|" line, and its restore.
#include "plugins/web_log_plugin/access_rewrite.hpp"

#include <vector>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "plugins/plugin_support/compact_line.hpp"
#include "plugins/plugin_support/line_feed_restore.hpp"
#include "plugins/web_log_plugin/common_log_line.hpp"
#include "plugins/web_log_plugin/parser_dialects.hpp"

namespace zantibrel::web_log {

namespace {

constexpr std::string_view kTag = "$W";
constexpr std::string_view kAccessMarker = "$W|A|";
constexpr std::string_view kErrorMarker = "$W|E|";
// "A" and the eight fields of an access line, the user agent keeping every
// further "|"; "E" and the three of an error line, likewise the message,
// which begins with the process, thread and connection numbers
// ("10841#10842: *231 ..."), the thread left out where it is the process
// ("10841: *231 ...").
constexpr std::size_t kAccessFields = 9;
constexpr std::size_t kErrorFields = 4;

struct ErrorGroups {
    int time, level, pid;
};

const ErrorGroups& error_groups() {
    static const ErrorGroups groups = [] {
        const Regex& regex = nginx_error_opening_pattern();
        return ErrorGroups{regex.group_index("time"), regex.group_index("level"), regex.group_index("pid")};
    }();
    return groups;
}

std::string_view group(const RegexMatch& match, int index) { return match.groups[index].value_or(""); }

bool holds_bar(std::string_view field) { return field.find('|') != std::string_view::npos; }

// Takes what a rewrite would append and keeps only its length: the report
// mostly wins, and then the rewrite is measured, never written.
struct RewriteMeasure {
    std::size_t size = 0;

    RewriteMeasure& operator+=(std::string_view text) {
        size += text.size();
        return *this;
    }
    RewriteMeasure& operator+=(char) {
        ++size;
        return *this;
    }
};

// `Out` is the rewrite's text (std::string) or its measure (RewriteMeasure).
template <class Out>
void append_fields(Out& out, std::string_view marker, std::initializer_list<std::string_view> fields) {
    out += marker;
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) out += '|';
        out += field;
        first = false;
    }
    out += '\n';
}

// Whether the line is exactly what the restore writes of its fields: the
// restore knows no identity, user or protocol but "-", "-" and "HTTP/1.1",
// and nothing after the user agent, so any other line stays as written.
bool restores_as_written(std::string_view line, const CommonLogFields& f) {
    const std::initializer_list<std::string_view> pieces = {
        f.ip,     " - - [", f.time,  "] \"", f.method,  " ",     f.path, " HTTP/1.1\" ",
        f.status, " ",      f.bytes, " \"",  f.referer, "\" \"", f.ua,   "\""};
    for (const std::string_view piece : pieces) {
        if (!line.starts_with(piece)) return false;
        line.remove_prefix(piece.size());
    }
    return line.empty();
}

// The "$W|A|" line of a combined-log line, or false when the line is none,
// a field the restore splits on would hold "|", or the restore would not
// give the line back as it was.
template <class Out>
bool append_access_piece(Out& out, const CombinedReading& reading, RewriteValues& values) {
    if (!reading.fields) return false;
    const CommonLogFields& f = *reading.fields;
    if (holds_bar(f.time) || holds_bar(f.path) || holds_bar(f.referer)) return false;
    if (!restores_as_written(reading.line, f)) return false;
    const std::string ip = values.address(f.ip);
    const std::string& ua = values.agent(f.ua);
    const std::string& path = values.path(f.path);
    append_fields(out, kAccessMarker, {ip, f.time, f.method, path, f.status, f.bytes, f.referer, ua});
    return true;
}

template <class Out>
bool append_error_piece(Out& out, std::string_view line) {
    if (line.find('#') == std::string_view::npos) return false;
    const auto match = nginx_error_opening_pattern().find(line);
    if (!match) return false;
    const ErrorGroups& g = error_groups();
    const std::string_view pid = group(*match, g.pid);
    std::string_view numbered_message = line.substr(match->groups[g.pid]->data() - line.data());
    const std::string_view after_pid = numbered_message.substr(pid.size() + 1);
    const bool thread_is_process = after_pid.starts_with(pid) && after_pid.substr(pid.size()).starts_with(':');
    const std::string message = thread_is_process ? std::string(pid) + std::string(after_pid.substr(pid.size()))
                                                  : std::string(numbered_message);
    append_fields(out, kErrorMarker, {group(*match, g.time), group(*match, g.level), message});
    return true;
}

std::string restore_combined_line(const std::vector<std::string_view>& f, const Dictionary& dict) {
    std::string out = expand(dict, f[1]);
    out += " - - [";
    out += f[2];
    out += "] \"";
    out += f[3];
    out += ' ';
    out += expand(dict, f[4]);
    out += " HTTP/1.1\" ";
    out += f[5];
    out += ' ';
    out += f[6];
    out += " \"";
    out += f[7];
    out += "\" \"";
    out += expand(dict, f[8]);
    out += '"';
    return out;
}

// The message holds the numbers it was written with, the thread again
// where it was left out; a result written before the message kept them
// comes back without them, never with made-up ones.
std::string numbered_message(std::string_view message) {
    const std::size_t digits = std::min(message.find_first_not_of("0123456789"), message.size());
    if (digits == 0 || !message.substr(digits).starts_with(": *")) return std::string(message);
    const std::string_view pid = message.substr(0, digits);
    return std::string(pid) + "#" + std::string(pid) + std::string(message.substr(digits));
}

std::string restore_error_line(const std::vector<std::string_view>& f) {
    std::string out(f[1]);
    out += " [";
    out += f[2];
    out += "] ";
    out += numbered_message(f[3]);
    return out;
}

bool starts_a_line(std::string_view text, std::size_t pos) { return pos == 0 || text[pos - 1] == '\n'; }

// Whether some line begins with "$W|A|" or "$W|E|", by plain byte search.
bool has_marked_line(std::string_view text) {
    for (std::size_t pos = find_marker(text, "$W|"); pos != std::string_view::npos;
         pos = find_marker(text, "$W|", pos + 1)) {
        const std::string_view rest = text.substr(pos);
        if (starts_a_line(text, pos) && (rest.starts_with(kAccessMarker) || rest.starts_with(kErrorMarker))) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

template <class Out>
void append_line_rewrite(Out& out, const CombinedReading& reading, RewriteValues& values) {
    if (!append_access_piece(out, reading, values) && !append_error_piece(out, reading.line)) {
        out += reading.line;
        out += '\n';
    }
}

}  // namespace

void append_rewritten_line(std::string& out, const CombinedReading& reading, RewriteValues& values) {
    append_line_rewrite(out, reading, values);
}

std::size_t rewritten_line_size(const CombinedReading& reading, RewriteValues& values) {
    RewriteMeasure measure;
    append_line_rewrite(measure, reading, values);
    return measure.size;
}

std::string rewrite_access_lines(std::string_view text, const PluginContext& context) {
    RewriteValues values(context);
    std::string out;
    out.reserve(text.size() + 1);
    std::size_t pos = 0;
    while (const std::optional<LineCut> cut = next_line_crlf_or_lf(text, pos)) {
        append_rewritten_line(out, read_combined_reading(cut->line), values);
        pos = cut->next;
    }
    return out;
}

std::optional<std::string> restore_access_line(std::string_view line, const Dictionary& dict) {
    if (line.starts_with(kAccessMarker)) {
        const auto fields = parse_compact_line(line, kTag, kAccessFields);
        if (fields && fields->size() == kAccessFields) return restore_combined_line(*fields, dict);
    } else if (line.starts_with(kErrorMarker)) {
        const auto fields = parse_compact_line(line, kTag, kErrorFields);
        if (fields && fields->size() == kErrorFields) return restore_error_line(*fields);
    }
    return std::nullopt;
}

std::optional<std::string> restore_access_lines(std::string_view text, const Dictionary& dict) {
    const bool already_as_restored = !has_marked_line(text) && find_carriage_return(text) == std::string_view::npos &&
                                     (text.empty() || text.ends_with('\n'));
    if (already_as_restored) return std::nullopt;
    return rewrite_lines_starting_with(text, "$W|",
                                       [&](std::string_view line) { return restore_access_line(line, dict); });
}

}  // namespace zantibrel::web_log
