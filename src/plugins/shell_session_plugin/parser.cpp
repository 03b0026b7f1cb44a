// Terminal transcripts read: prompts of each shell found, commands classified, output lines shortened.
#include "plugins/shell_session_plugin/parser.hpp"

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "base/utils/ansi.hpp"
#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/command_prompt.hpp"

namespace zantibrel {

namespace {

// A user name and a host name joined by "@", an optional ":" and path, and
// one or more of the signs %, #, $, >.
const Regex& unix_prompt_regex() {
    // In "dev@box:~/src$ ls" the match ends after "$ ", so what follows it is the command.
    static const Regex regex(unicode_pattern("^[\\w.-]+@[\\w.-]+:?\\s*[~/\\w.-]*\\s*[%#$>]+\\s*"));
    return regex;
}

const Regex& powershell_prompt_regex() {
    // The path part stops at the first ">", so in "PS C:\src> dir > out.txt" the command is "dir >
    // out.txt".
    static const Regex regex(unicode_pattern("^PS\\s+[A-Z]:\\\\[^>]*>\\s*"));
    return regex;
}

const Regex& cmd_prompt_regex() {
    static const Regex regex(unicode_pattern("^[A-Z]:\\\\[^>]*>\\s*"));
    return regex;
}

const Regex& robocopy_progress_regex() {
    // Takes a percentage, then "File" or "Dir", a number and the rest, as in "45%  New File  1024
    // a.txt".
    static const Regex regex(unicode_pattern("^\\s*\\d+%\\s+.*?(?:File|Dir)\\s+\\d+\\s+.*$"));
    return regex;
}

const Regex& download_progress_regex() {
    // Wants four leading columns, plain number and size by turns: "45 12.0M 45 5.4M 0 0" matches.
    // The size letters are upper case.
    static const Regex regex(unicode_pattern("^\\s*\\d+\\s+\\d[\\d.KMGT]*\\s+\\d+\\s+\\d[\\d.KMGT]*\\s+.*$"));
    return regex;
}

const Regex& archive_entry_regex() {
    static const Regex regex(unicode_pattern("^(?:x|Extracting)\\s+.*$"));
    return regex;
}

// The end of a Unix prompt's match in the line, when it has one. Every Unix
// prompt holds "@", which spares most lines the pattern.
std::optional<std::size_t> unix_prompt_end(std::string_view line) {
    if (line.find('@') == std::string_view::npos) return std::nullopt;
    if (auto match = unix_prompt_regex().find(line)) return match->end_in(line);
    return std::nullopt;
}

// The first bytes are tested before each pattern, which spares most lines the regex. A line that
// opens with "PS" has no colon in second place, so it cannot be taken for a cmd prompt.
std::optional<std::size_t> windows_prompt_end(std::string_view line) {
    if (line.starts_with("PS")) {
        if (auto match = powershell_prompt_regex().find(line)) return match->end_in(line);
    }
    if (line.size() >= 3 && is_ascii_upper(line[0]) && line[1] == ':' && line[2] == '\\') {
        if (auto match = cmd_prompt_regex().find(line)) return match->end_in(line);
    }
    return std::nullopt;
}

// The command typed at a prompt line, or nothing for a line that is no prompt.
std::optional<std::string_view> prompt_command(std::string_view clean) {
    // The first form that matches decides where the command begins. A prompt with nothing typed
    // gives an empty command, which differs from no value: take_line treats the first as a prompt
    // and the second as output.
    std::optional<std::size_t> end = unix_prompt_end(clean);
    if (!end) end = trace_prompt_end(clean);
    if (!end) end = windows_prompt_end(clean);
    if (!end) return std::nullopt;
    return trim_unicode_space(clean.substr(*end));
}

struct CommandWord {
    std::string_view word;
    ShellCommandKind kind;
};

// The words are in lower case because classify_shell_command lowers the typed word before it
// compares; an entry with a capital would not match.
constexpr std::array<CommandWord, 17> kCommandWords = {{
    {"env", ShellCommandKind::Environment},
    {"set", ShellCommandKind::Environment},
    {"export", ShellCommandKind::Environment},
    {"ls", ShellCommandKind::DirectoryListing},
    {"ll", ShellCommandKind::DirectoryListing},
    {"la", ShellCommandKind::DirectoryListing},
    {"dir", ShellCommandKind::DirectoryListing},
    {"ps", ShellCommandKind::ProcessList},
    {"get-process", ShellCommandKind::ProcessList},
    {"df", ShellCommandKind::DiskUsage},
    {"du", ShellCommandKind::DiskUsage},
    {"robocopy", ShellCommandKind::Robocopy},
    {"curl", ShellCommandKind::Download},
    {"wget", ShellCommandKind::Download},
    {"tar", ShellCommandKind::Archive},
    {"zip", ShellCommandKind::Archive},
    {"unzip", ShellCommandKind::Archive},
}};

std::string squeeze_blank_runs(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Compares with the input and not with the output, so the first space of a run stays and
        // the rest go: "a   b" becomes "a b". Tabs are left alone.
        if (line[i] == ' ' && i > 0 && line[i - 1] == ' ') continue;
        out += line[i];
    }
    return out;
}

bool is_archive_entry(std::string_view clean) {
    // A line naming a path is an extracted entry unless it reads as a
    // message ("tar: src/x: Cannot open: ..."), which must stay.
    const bool path_entry = clean.find('/') != std::string_view::npos && clean.find(": ") == std::string_view::npos;
    // These two forms need no "/" and may hold ": ", so "  inflating: a.txt" counts although the
    // path test refuses it.
    return path_entry || trim_start_unicode_space(clean).starts_with("inflating:") ||
           archive_entry_regex().is_match(clean);
}

struct Assignment {
    std::string_view name;
    std::string_view value;
};

// "NAME=value" with a name of ASCII letters, digits and "_", not starting
// with a digit.
std::optional<Assignment> split_assignment(std::string_view clean) {
    // The first "=" splits, so "A=b=c" has the value "b=c". Refusing an "=" at the start also
    // keeps the name from being empty, which front() below relies on.
    const std::size_t eq = clean.find('=');
    if (eq == 0 || eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = clean.substr(0, eq);
    if (is_ascii_digit(name.front())) return std::nullopt;
    if (!std::all_of(name.begin(), name.end(), is_ascii_word_char)) return std::nullopt;
    return Assignment{name, clean.substr(eq + 1)};
}

// Decides by name, then length, then shape. DB_PASS=example (7 bytes) is masked as a short value
// under a telling name, PASS_FILE=/etc/app/pass.txt stays as a path, and a value over 30 bytes
// under a plain name is masked unless it looks like a path.
bool should_mask(const Assignment& assignment) {
    constexpr std::array<std::string_view, 6> kSensitive = {"secret", "key", "token", "pass", "auth", "cert"};
    constexpr std::array<std::string_view, 3> kAlwaysSecret = {"secret", "token", "key"};
    constexpr std::size_t kShortSecret = 10;
    constexpr std::size_t kShortValue = 30;
    const std::string name = ascii_lower(assignment.name);
    const std::string_view value = assignment.value;
    if (contains_any(name, kSensitive)) {
        // An empty value has nothing to hide, so the line stays and shows that the variable is
        // empty.
        if (value.empty()) return false;
        if (value.size() <= kShortSecret) return true;
    } else if (value.size() <= kShortValue) {
        return false;
    }
    // For these names even a path is masked. Other names with a telling part, such as "auth" or
    // "cert", go on to the path test.
    if (contains_any(name, kAlwaysSecret)) return true;
    const bool looks_like_path = value.starts_with('/') || value.find(":\\") != std::string_view::npos;
    return !looks_like_path;
}

// Counts stop at their largest value rather than wrap on an endless slice.
int saturating_increment(int count) { return count == std::numeric_limits<int>::max() ? count : count + 1; }

// The working state of one transcript.
class SessionParser {
public:
    // The cleaned line is what gets recognised, while raw_ keeps the colour codes for lines
    // written unchanged. The cleaned view may point into the local string, so nothing called from
    // here may keep it after the call.
    void take_line(const LinePiece& piece) {
        raw_ = piece.content;
        has_lf_ = piece.has_lf;
        std::string stripped;
        std::string_view clean = raw_;
        if (raw_.find('\x1B') != std::string_view::npos) {
            stripped = strip_ansi_codes(raw_);
            clean = stripped;
        }
        if (const auto command = prompt_command(clean)) {
            take_prompt(*command);
        } else {
            // Empty prompts held back must be written before the output that follows them, or the
            // order of the transcript would change.
            flush_empty_prompts();
            take_output(clean);
        }
    }

    // Writes whatever is still held back and then closes the last segment. Counters and empty
    // prompts are not pending together, because each side flushes the other before it counts. The
    // segments are moved out, so this is the parser's last call.
    std::vector<std::string> finish() {
        flush_counters();
        flush_empty_prompts();
        close_segment();
        return std::move(segments_);
    }

private:
    void append(std::string_view line) {
        buffer_ += line;
        // A last line without a line feed stays without one.
        if (has_lf_) buffer_ += '\n';
    }

    void close_segment() {
        // The exchange leaves the buffer empty for the next segment, and an empty buffer makes no
        // segment, so a transcript that opens with a prompt has no blank piece in front.
        if (!buffer_.empty()) segments_.push_back(std::exchange(buffer_, {}));
    }

    void take_prompt(std::string_view command) {
        flush_counters();
        // An empty prompt neither closes the segment nor changes the kind, so output after it is
        // still read as that of the earlier command.
        if (command.empty()) {
            empty_prompts_ = saturating_increment(empty_prompts_);
            last_empty_prompt_.assign(raw_);
            return;
        }
        // The empty prompts go into the old segment before it closes; the command's own line then
        // opens the new one.
        flush_empty_prompts();
        close_segment();
        append(raw_);
        kind_ = classify_shell_command(command);
    }

    // Every line of a command's output is written, shortened, or counted by
    // the note of its kind.
    void take_output(std::string_view clean) {
        switch (kind_) {
            case ShellCommandKind::Environment:
                take_environment_line(clean);
                return;
            case ShellCommandKind::DirectoryListing:
            case ShellCommandKind::ProcessList:
            case ShellCommandKind::DiskUsage:
                // No flush is needed before this write: counts grow under other kinds, and a
                // change of kind goes through take_prompt, which flushes first.
                append(squeeze_blank_runs(clean));
                return;
            case ShellCommandKind::Robocopy:
                take_robocopy_line(clean);
                return;
            case ShellCommandKind::Download:
                count_or_keep(download_progress_regex().is_match(clean), progress_updates_);
                return;
            case ShellCommandKind::Archive:
                count_or_keep(is_archive_entry(clean), extracted_files_);
                return;
            case ShellCommandKind::Other:
                keep_raw_line();
                return;
        }
    }

    void take_robocopy_line(std::string_view clean) {
        count_or_keep(robocopy_progress_regex().is_match(clean), skipped_file_lines_);
    }

    void take_environment_line(std::string_view clean) {
        const std::optional<Assignment> assignment = split_assignment(clean);
        if (!assignment || !should_mask(*assignment)) {
            keep_raw_line();
            return;
        }
        // The whole value goes: even its first characters can be all of a
        // short password.
        append(std::string(assignment->name) + "=[REDACTED]");
    }

    // A counted line writes nothing for now. Three progress lines followed by "done" give one note
    // with 3 and then "done", as keep_raw_line flushes before it appends.
    void count_or_keep(bool counted, int& count) {
        if (counted) {
            count = saturating_increment(count);
        } else {
            keep_raw_line();
        }
    }

    void keep_raw_line() {
        flush_counters();
        append(raw_);
    }

    // At most one count is above zero, since each belongs to its own command kind and a new
    // command flushes first. The order of the three calls does not matter.
    void flush_counters() {
        flush_count(skipped_file_lines_, "  [... skipped {} file lines ...]\n");
        flush_count(progress_updates_, "  [... compressed {} progress bar updates ...]\n");
        flush_count(extracted_files_, "  [... extracted {} files ...]\n");
    }

    void flush_count(int& count, std::string_view templ) {
        if (count <= 0) return;
        // Each template must hold "{}"; the two bytes skipped below are that mark.
        const std::size_t hole = templ.find("{}");
        buffer_ += templ.substr(0, hole);
        buffer_ += std::to_string(count);
        buffer_ += templ.substr(hole + 2);
        count = 0;
    }

    // A single empty prompt is written as it stood. From two on, the last one is written with the
    // total, itself included: three give the prompt followed by "[3 empty prompts skipped]". The
    // stored prompt lacks its line feed, so one is added here.
    void flush_empty_prompts() {
        if (empty_prompts_ == 1) {
            buffer_ += last_empty_prompt_;
            buffer_ += '\n';
        } else if (empty_prompts_ >= 2) {
            buffer_ += last_empty_prompt_;
            buffer_ += " [" + std::to_string(empty_prompts_) + " empty prompts skipped]\n";
        }
        empty_prompts_ = 0;
    }

    std::vector<std::string> segments_;
    std::string buffer_;
    // Output before the first command is kept raw, as this starting kind asks.
    ShellCommandKind kind_ = ShellCommandKind::Other;
    int skipped_file_lines_ = 0;
    int progress_updates_ = 0;
    int extracted_files_ = 0;
    int empty_prompts_ = 0;
    // A copy of its own, because raw_ moves to the next line before the held prompt is written.
    std::string last_empty_prompt_;
    std::string_view raw_;
    bool has_lf_ = false;
};

}  // namespace

ShellCommandKind classify_shell_command(std::string_view command) {
    std::string_view rest = trim_unicode_space(command);
    for (;;) {
        const std::string_view head = rest.substr(0, rest.find(' '));
        // Assignments in front of the command are passed over: "RUST_LOG=debug ls -l" is classed
        // by "ls". A word that opens with "-" ends the loop even with an "=" in it. Each round
        // removes a word that is not empty, so the loop ends.
        if (head.empty() || head.find('=') == std::string_view::npos || head.starts_with('-')) break;
        rest = trim_unicode_space(rest.substr(head.size()));
    }
    const std::vector<std::string_view> words = split_unicode_space(rest);
    if (words.empty()) return ShellCommandKind::Other;
    const std::string word = ascii_lower(words.front());
    for (const CommandWord& entry : kCommandWords) {
        // The whole first word must be equal, so "/bin/ls" or "sudo ls" falls through to Other and
        // its output stays as it is.
        if (entry.word == word) return entry.kind;
    }
    return ShellCommandKind::Other;
}

// A new parser for each transcript, so no kind, count or held prompt carries over from one to the
// next.
std::vector<std::string> parse_shell_session(std::string_view text) {
    SessionParser parser;
    for_each_line_piece(text, [&](const LinePiece& piece) { parser.take_line(piece); });
    return parser.finish();
}

}  // namespace zantibrel
