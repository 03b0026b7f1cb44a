// The Spring Boot compaction: log lines cut to logger and message, downloads and bean starts shortened.
#include "base/utils/text_search.hpp"
#include "plugins/spring_boot_plugin/spring_boot_plugin.hpp"

#include <algorithm>

#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "plugins/plugin_support/artifact_download_line.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// Blanks are required before the level and on both sides of the lone colon. "10:00 INFO 1 ---
// [main] a.b.C : Up" gives logger "a.b.C" and message "Up"; a line that starts with its level does
// not match.
const Regex& spring_log_line_regex() {
    static const Regex regex(unicode_pattern(
        "(?m)^(?P<ts>.*)\\s+(?P<level>INFO|DEBUG)\\s+.*\\s+---\\s+\\[.*\\]\\s+(?P<logger>[\\w\\.]+)\\s+:\\s+"
        "(?P<msg>.*)$"));
    return regex;
}

// The lazy group ends the name at the first closing quote.
const Regex& init_bean_regex() {
    static const Regex regex("Initializing (?:ExecutorService|Bean) '(?P<name>.*?)'");
    return regex;
}

// Takes a bracketed run of two or more word characters or hyphens: "[main]" and also "[INFO]", but
// not "[1]" or "[a b]".
const Regex& thread_name_regex() {
    static const Regex regex(unicode_pattern("\\[[\\w\\-]{2,}\\]"));
    return regex;
}

// The slashes are part of the match, so a replacement has to write them back.
const Regex& context_id_regex() {
    static const Regex regex("/[a-f0-9]{8,16}/");
    return regex;
}

int group_of(const Regex& regex, std::string_view name) { return regex.group_index(name); }

// Every log line holds the separator and its level; lines without them are
// spared the pattern.
bool may_be_log_line(std::string_view line) {
    return line.find("---") != std::string_view::npos &&
           (line.find("INFO") != std::string_view::npos || line.find("DEBUG") != std::string_view::npos);
}

// `fn` cannot stop the walk; a caller that looks for one line has to skip the rest itself.
template <typename Fn>
void for_each_line(std::string_view text, Fn&& fn) {
    std::size_t pos = 0;
    while (const std::optional<LineCut> cut = next_line_crlf_or_lf(text, pos)) {
        fn(cut->line);
        pos = cut->next;
    }
}

void append_log_line(std::string& out, const RegexMatch& match, const SpringBootConfig& config,
                     const PluginContext& context) {
    // Group numbers are looked up once, on the first call, and reused for every later line.
    static const int logger_group = group_of(spring_log_line_regex(), "logger");
    static const int msg_group = group_of(spring_log_line_regex(), "msg");
    static const int name_group = group_of(init_bean_regex(), "name");
    const std::string_view message = match.groups[msg_group].value_or("");
    // Tested before the logger is written, so a bean line carries no logger, whatever the settings
    // say.
    if (const auto bean = init_bean_regex().find(message)) {
        out += "  Init bean ";
        out += context.intern_macro(bean->groups[name_group].value_or(""));
        return;
    }
    const std::string_view logger = match.groups[logger_group].value_or("");
    out += config.intern_logger_names ? context.intern_package(logger) : std::string(logger);
    out += ' ';
    out += message;
}

}  // namespace

// The download phrases count once however many occur, and the other signals add to them: all three
// together give 0.6 + 0.5 + 0.4 = 1.5, which is why detect caps the score.
float spring_boot_score(std::string_view text) {
    float score = 0.0f;
    if (contains(text, "Downloaded from") || contains(text, "Downloading from")) score = 0.6f;
    if (contains(text, "Spring Boot") || contains(text, "Starting application")) score += 0.5f;
    if (contains(text, "---")) {
        bool log_line = false;
        for_each_line(text, [&](std::string_view line) {
            // Once one line has matched, the short circuit spares the remaining lines both tests.
            log_line = log_line || (may_be_log_line(line) && spring_log_line_regex().is_match(line));
        });
        if (log_line) score += 0.4f;
    }
    return score;
}

Detection SpringBootDescription::detect(const SliceInput& slice) {
    const float score = spring_boot_score(slice.text());
    // The weakest single signal scores 0.4, so any one of them is enough to claim the slice.
    return {score > 0.3f, std::min(score, 1.0f)};
}

DetectLiterals SpringBootDescription::detect_literals() {
    // A log line alone scores enough, and it names its level; both download
    // phrases begin with "Download".
    return {{"Download", "Spring Boot", "Starting application", "INFO", "DEBUG"}, {}};
}

std::string compact_spring_boot_lines(std::string_view text, const SpringBootConfig& config,
                                      const PluginContext& context) {
    std::string out;
    // The extra byte is for the line feed added to a last line that had none.
    out.reserve(text.size() + 1);
    for_each_line(text, [&](std::string_view line) {
        std::optional<RegexMatch> match;
        std::optional<std::string> download;
        // The prefix is tested before the costlier call. When that call yields nothing, the line
        // still goes on to the log rule and, failing that, is copied as it is.
        if (config.compact_downloads && line.starts_with("Download") &&
            (download = shortened_download_line(line, context))) {
            out += *download;
        } else if (config.compact_log_lines && may_be_log_line(line) && (match = spring_log_line_regex().find(line))) {
            append_log_line(out, *match, config, context);
        } else {
            out += line;
        }
        out += '\n';
    });
    return out;
}

std::optional<PluginOutput> SpringBootDescription::compress(const SliceInput& slice,
                                                            const PluginContext& context) const {
    return text_output(NAME, compact_spring_boot_lines(slice.text(), config, context));
}

std::string SpringBootDescription::normalize(std::string_view text) {
    return context_id_regex().replace_all(thread_name_regex().replace_all(text, "[THREAD]"), "/[CTX]/");
}

}  // namespace zantibrel
