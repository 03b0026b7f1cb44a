// ci_log's compactors (summary, steps, first error, runner stamps) and the plugin's description functions.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/ansi.hpp"
#include "base/utils/error_words.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/transparent_string_hash.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/zero_tallies.hpp"
#include "plugins/ci_log_plugin/ci_log_plugin.hpp"
#include "plugins/ci_log_plugin/parser.hpp"
#include "plugins/ci_log_plugin/step_output.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel {

namespace {

// Equal whether or not the slice matched: the dispatcher only ranks matching
// plugins by it.
constexpr float kConfidence = 0.94f;
constexpr std::size_t kMaxStepLines = 6;

// A runner's own framing, which it writes at the start of a line: its
// header, or the opening of one of its steps. A line a runner writes anywhere
// in its log (an error annotation, a closing marker, an exit code, a result)
// is also written by other tools, and makes no text around it a runner's.
constexpr std::array<std::string_view, 14> kFramingMarkers = {
    "::group::",
    "##[group]",
    "##[section]",
    "[pipeline] { (",
    "[pipeline] start of pipeline",
    "section_start:",
    "running with gitlab-runner",
    "##teamcity[blockopened",
    "##teamcity[compilationstarted",
    "travis_fold:start:",
    "### step:",
    "[ci] step:",
    "[revi-zi] step ",
    ">>> [",
};

// The line that holds byte `at`, without white space at its ends (read as
// a terminal shows it, a coloured runner's framing among them).
std::string_view framing_candidate(std::string_view text, std::size_t at) {
    const std::size_t begin = text.rfind('\n', at) + 1;  // 0 where no line feed stands before
    const std::size_t end = std::min(text.find('\n', at), text.size());
    return trim_unicode_space(text.substr(begin, end - begin));
}

// Where a keyword table's entries count in a line.
enum class KeywordStanding : unsigned char {
    // Anywhere, inside a longer word too.
    Anywhere,
    // An entry that is one bare word counts only where no ASCII letter
    // stands right before it, so "unsuccessful" says nothing about success.
    OneWordOpensAWord,
    // An entry that opens with a letter counts only where it opens a word
    // or a part of a CamelCase name ("DeprecationWarning:"): a count of
    // lines counts lines that say the word, not names holding its letters.
    OpensAWordOrNamePart,
};

// A keyword table searched with ASCII case ignored.
class KeywordTable {
public:
    KeywordTable(std::initializer_list<std::string_view> entries, KeywordStanding standing = KeywordStanding::Anywhere)
        : search_(entries, AhoCorasick::CaseMode::AsciiInsensitive), standing_(standing) {
        for (const std::string_view entry : entries) {
            bare_word_.push_back(is_one_word(entry));
            opens_with_letter_.push_back(!entry.empty() && is_ascii_letter(entry.front()));
        }
    }

    bool matches(std::string_view line) const {
        if (standing_ == KeywordStanding::Anywhere) return search_.contains_any(line);
        bool found = false;
        search_.for_each_match(line, [&](const AhoCorasick::Match& match) {
            found = stands(line, match);
            return !found;
        });
        return found;
    }

private:
    static bool is_one_word(std::string_view entry) {
        for (const char c : entry) {
            if (!is_ascii_letter(c)) return false;
        }
        return true;
    }

    bool stands(std::string_view line, const AhoCorasick::Match& match) const {
        if (standing_ == KeywordStanding::OpensAWordOrNamePart) {
            return !opens_with_letter_[match.pattern] || opens_a_word_or_name_part(line, match.begin);
        }
        return !bare_word_[match.pattern] || match.begin == 0 || !is_ascii_letter(line[match.begin - 1]);
    }

    AhoCorasick search_;
    KeywordStanding standing_;
    std::vector<bool> bare_word_;
    std::vector<bool> opens_with_letter_;
};

struct CiKeywordTables {
    KeywordTable cache{"restore cache", "restoring cache", "saving cache",           "save cache",
                       "cache hit",     "cache miss",      "setting up build cache", "store cache"};
    KeywordTable artifact{"uploading artifact", "uploading artifacts", "download artifact", "downloading artifact",
                          "store_artifacts",    "artifacts uploaded",  "publish artifacts", "publishing artifacts"};
    KeywordTable retry{"retrying", "re-running", "job retry", "retry attempt"};
    KeywordTable warning{{"::warning", "##[warning]", "warning:", "warn ", "status='warning'"},
                         KeywordStanding::OpensAWordOrNamePart};
    KeywordTable failure_status{
        {"process completed with exit code 1", "error: job failed", "finished: failure", "failed", "exited with code 1",
         "exit status 1", "travis job failed", "buildstatus status='failure'", "status='failure'"},
        KeywordStanding::OneWordOpensAWord};
    KeywordTable success_status{{"process completed with exit code 0", "finished: success", "job succeeded", "success",
                                 "travis job succeeded", "buildstatus status='success'", "status='success'"},
                                KeywordStanding::OneWordOpensAWord};
    KeywordTable unstable_status{{"finished: unstable", "unstable"}, KeywordStanding::OneWordOpensAWord};
    KeywordTable canceled_status{{"canceled", "cancelled"}, KeywordStanding::OneWordOpensAWord};
};

const CiKeywordTables& tables() {
    static const CiKeywordTables instance;
    return instance;
}

const AhoCorasick& marker_search() {
    static const AhoCorasick search(kFramingMarkers, AhoCorasick::CaseMode::AsciiInsensitive);
    return search;
}

struct CiStep {
    std::string name;
    std::size_t lines = 0;
    // Its lines that say error or warning in words of their own.
    std::size_t errors = 0;
    std::size_t warnings = 0;
    // A line of the step names trouble by the kit's one rule, which keeps
    // more than a count of errors counts ("liberror-perl").
    bool holds_trouble = false;
    // A line of the step, or the runner's verdict right after it, said that
    // it failed.
    bool failed = false;
    // The log showed the step's end: its close, the next step's opening or
    // the run's last line came after its lines.
    bool ended = false;
    StepOutput output;
};

// Where the log shows a step ended with no failure said and no line of
// trouble, its output is told by its counts; any other step's output comes
// back as the tool printed it.
bool ended_well(const CiStep& step) { return step.ended && !step.failed && !step.holds_trouble; }

// The steps in order of first appearance; a name opened again continues its
// step.
class StepList {
public:
    std::size_t push_step(std::string name) {
        if (const auto found = index_.find(name); found != index_.end()) return found->second;
        index_.emplace(name, steps_.size());
        steps_.emplace_back().name = std::move(name);
        return steps_.size() - 1;
    }
    CiStep& operator[](std::size_t index) { return steps_[index]; }
    const std::vector<CiStep>& steps() const { return steps_; }
    std::vector<CiStep>& steps() { return steps_; }

private:
    std::vector<CiStep> steps_;
    std::unordered_map<std::string, std::size_t, TransparentStringHash, std::equal_to<>> index_;
};

struct CiRun {
    // The framing the runner opened its log in: only its own headings open steps.
    StepFraming framing;
    StepList steps;
    std::optional<std::string> first_error;
    std::string_view status = "unknown";
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t artifacts = 0;
    std::size_t cache = 0;
    std::size_t retries = 0;
    // The step between its opening and its close.
    std::optional<std::size_t> current;
    // The step whose lines came last, "job" for lines outside every step,
    // until the log shows its end.
    std::optional<std::size_t> open;
    // The step that was closed last: a runner writes its verdict on a step
    // after the step's close (Jenkins, GitLab, Travis).
    std::optional<std::size_t> last_closed;
    // In such a runner, the step closed last, until the log shows it ended:
    // the next step's opening or the run's last line.
    std::optional<std::size_t> awaiting_verdict;
    // In such a runner, the steps that only a later step's opening ended: a
    // declarative Jenkins pipeline still opens its later stages after one
    // failed, and tells the failure only after the last.
    std::vector<std::size_t> ended_by_a_later_opening;
    // The run's first line, which its summary opens with: a step's output
    // does not write it again.
    std::string_view first_line;
};

// The step whose lines came last has ended.
void end_open_step(CiRun& run) {
    if (run.open) run.steps[*run.open].ended = true;
    run.open.reset();
}

// Every step the log has not shown ended before this line has ended with it.
void end_unended_steps(CiRun& run) {
    end_open_step(run);
    if (run.awaiting_verdict) run.steps[*run.awaiting_verdict].ended = true;
    run.awaiting_verdict.reset();
}

void open_step(CiRun& run, std::string name) {
    if (run.awaiting_verdict) run.ended_by_a_later_opening.push_back(*run.awaiting_verdict);
    end_unended_steps(run);
    run.current = run.steps.push_step(std::move(name));
    run.open = run.current;
    run.steps[*run.current].ended = false;
}

void close_current_step(CiRun& run) {
    if (run.current) {
        if (writes_verdict_after_close(run.framing)) {
            run.awaiting_verdict = run.current;
            run.open.reset();
        } else {
            end_open_step(run);
        }
        run.last_closed = run.current;
    }
    run.current.reset();
}

// The text without every `level` word that opens a word of its own: in
// "AssertionError:" it is part of a name, not the log's level.
std::string without_level_word(std::string_view text, std::string_view level) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find(level); at != std::string_view::npos; at = text.find(level, at + level.size())) {
        if (at > 0 && is_ascii_letter(text[at - 1])) continue;
        out.append(text.substr(copied, at - copied));
        copied = at + level.size();
    }
    out.append(text.substr(copied));
    return out;
}

// The message the summary's error line quotes, whole: a message cut to its
// first characters would lose what went wrong.
std::string error_message(std::string_view line) {
    std::string message = replace_every(replace_every(line, "::error::", ""), "##[error]", "");
    message = without_level_word(without_level_word(message, "ERROR:"), "Error:");
    if (const auto text = extract_service_value(message, "text")) message = std::string(*text);
    if (const std::size_t at = message.find("::"); at != std::string::npos) message.erase(0, at + 2);
    return collapse_space_runs(message);
}

// The marks a runner opens a line with to say that a step failed.
constexpr std::array<std::string_view, 3> kRunnerErrorMarks = {"::error", "##[error]", "##teamcity[buildProblem"};

bool opens_with_runner_error_mark(std::string_view line) {
    return std::any_of(kRunnerErrorMarks.begin(), kRunnerErrorMarks.end(),
                       [&](std::string_view mark) { return line.starts_with(mark); });
}

// Whether the line says that its step failed, in any runner's words: its
// own failure mark, a word of failure (a tally of no failures names
// "failed" without any having happened) or an exit status other than 0.
bool says_step_failed(std::string_view line) {
    return opens_with_runner_error_mark(line) || (!holds_zero_tally(line) && tables().failure_status.matches(line)) ||
           states_failing_exit_status(line);
}

// The step a line saying that a step failed speaks of: its own, and, where
// it stands outside every step, the step closed last too. Such a verdict
// names no step, so no step that only a later opening ended is shown to
// have ended well any more.
void mark_failed(CiRun& run, CiStep& step) {
    step.failed = true;
    if (run.current || !run.last_closed) return;
    run.steps[*run.last_closed].failed = true;
    for (const std::size_t index : run.ended_by_a_later_opening) run.steps[index].ended = false;
}

void settle_status(CiRun& run, CiStep& step, std::string_view line) {
    const CiKeywordTables& t = tables();
    if (says_step_failed(line)) {
        run.status = "failed";
        mark_failed(run, step);
    } else if (t.success_status.matches(line)) {
        run.status = "success";
    } else if (t.unstable_status.matches(line)) {
        run.status = "unstable";
    } else if (t.canceled_status.matches(line)) {
        run.status = "canceled";
    }
}

// A content line as written (`written`) and trimmed (`line`).
void count_content_line(CiRun& run, std::string_view written, std::string_view line) {
    const std::size_t index = run.current ? *run.current : run.steps.push_step("job");
    if (!run.current && run.open != index) {
        end_open_step(run);
        run.open = index;
    }
    CiStep& step = run.steps[index];
    step.ended = false;
    ++step.lines;
    const CiKeywordTables& t = tables();
    if (t.cache.matches(line)) ++run.cache;
    if (t.artifact.matches(line)) ++run.artifacts;
    if (t.retry.matches(line)) ++run.retries;
    if (t.warning.matches(line)) {
        ++run.warnings;
        ++step.warnings;
    }
    // The kit's one rule of trouble, its tallies of no failures set aside
    // ("[ERROR] Tests run: 14, Failures: 1, Errors: 0" names one), or a
    // stack rolled back: the line comes back. It is an error counted where
    // its word of trouble is a word of its own.
    const bool trouble = is_failure_line(line);
    step.holds_trouble = step.holds_trouble || trouble;
    if (trouble && says_failure_in_words(line)) {
        ++run.errors;
        ++step.errors;
        if (!run.first_error) run.first_error = "s=" + step.name + " msg=" + error_message(line);
    }
    // The run's first line already stands above the summary.
    if (written.data() != run.first_line.data()) step.output.add(written, trouble);
    // A line of trouble says what went wrong; a line saying that the step
    // failed, below, says whether it did.
    settle_status(run, step, line);
    if (closes_ci_run(line)) end_unended_steps(run);
}

// A unified diff's file lines ("--- a/app.py", then "+++ b/app.py") are a
// tool's output, not two Buildkite headings.
bool is_diff_file_line(std::string_view line, std::string_view before, std::string_view after) {
    return (line.starts_with("--- ") && after.starts_with("+++ ")) ||
           (line.starts_with("+++ ") && before.starts_with("--- "));
}

// The step a trimmed line opens in the run's own framing, or none; `before`
// and `after` are the lines around it, trimmed.
std::optional<std::string> step_opened(const CiRun& run, std::string_view line, std::string_view before,
                                       std::string_view after) {
    std::optional<StepHeading> heading = parse_step_heading(line);
    if (!heading || !framing_opens_steps_of(run.framing, heading->framing) || is_diff_file_line(line, before, after)) {
        return std::nullopt;
    }
    return std::move(heading->name);
}

// A line of the run, trimmed (`line`), with the lines around it.
void read_line(CiRun& run, std::string_view raw, std::string_view before, std::string_view after) {
    const std::string_view written = trim_end_unicode_space(raw);
    const std::string_view line = trim_start_unicode_space(written);
    if (line.empty()) return;
    if (auto name = step_opened(run, line, before, after)) {
        open_step(run, std::move(*name));
    } else if (is_group_end_line(line)) {
        return;
    } else if (is_step_end_line(line)) {
        close_current_step(run);
    } else {
        count_content_line(run, written, line);
    }
}

bool is_of_interest(const CiStep& step) { return !ended_well(step) || step.warnings > 0; }

// "ok" only where the log shows the step ended well; where it does not but
// no line said the step failed, neither.
std::string_view step_status(const CiStep& step) {
    if (step.failed) return "failed";
    return ended_well(step) ? "ok" : "unknown";
}

std::string step_line(const CiStep& step) {
    return "CI|STEP|n=" + step.name + " st=" + std::string(step_status(step)) + " l=" + std::to_string(step.lines) +
           " e=" + std::to_string(step.errors) + " w=" + std::to_string(step.warnings);
}

// At most six steps, but every step whose output comes back: its lines are
// written under its name. The output of a step not listed is counted where
// its line would stand.
void push_step_lines(OutputLines& out, const std::vector<CiStep>& steps) {
    const bool only_interesting = std::any_of(steps.begin(), steps.end(), is_of_interest);
    LeftOutLines unlisted{"output"};
    std::size_t written = 0;
    for (const CiStep& step : steps) {
        const bool listed =
            (!only_interesting || is_of_interest(step)) && (written < kMaxStepLines || !ended_well(step));
        if (!listed) {
            unlisted.leave_out(step.lines);
            continue;
        }
        unlisted.push_note(out);
        out.push_back(step_line(step));
        ++written;
    }
    unlisted.push_note(out);
}

// Under each step that did not end well, in the steps' order: its name, then
// its output as written, with the lines left out counted.
void append_step_output(std::string& out, const std::vector<CiStep>& steps) {
    for (const CiStep& step : steps) {
        if (ended_well(step)) continue;
        out.append("\nCI|STEP LINES|n=").append(step.name);
        for (const std::string& line : step.output.kept_lines()) out.append("\n").append(line);
    }
}

// No error counted says none happened only where the log shows every step
// ended well: where a step's end is not shown, or the runner gave another
// verdict, how many errors there were is not known.
std::string errors_field(const CiRun& run) {
    if (run.errors == 0 && run.status != "success") return "unknown";
    return std::to_string(run.errors);
}

// A slice is all the summary sees: a log cut by another voice's lines gave a
// summary for each part, the first reading "status=success" for a job that
// failed further on. The tag says the summary is this block's.
std::string summary_line(std::string_view provider, const CiRun& run) {
    return "CI|BLOCK SUMMARY|provider=" + std::string(provider) + " status=" + std::string(run.status) +
           " steps=" + std::to_string(run.steps.steps().size()) + " errors=" + errors_field(run) +
           " warn=" + std::to_string(run.warnings) + " art=" + std::to_string(run.artifacts) +
           " cache=" + std::to_string(run.cache) + " retry=" + std::to_string(run.retries);
}

// The run's status: failed where a line said a step failed; unstable or
// canceled where the runner said so; success only where the log shows every
// step ended well, whatever a line says ("success" after a step that
// failed, or before the slice's end); else neither.
std::string_view settled_status(const CiRun& run) {
    const std::vector<CiStep>& steps = run.steps.steps();
    if (std::any_of(steps.begin(), steps.end(), [](const CiStep& step) { return step.failed; })) return "failed";
    if (run.status == "unstable" || run.status == "canceled") return run.status;
    return std::all_of(steps.begin(), steps.end(), ended_well) ? "success" : "unknown";
}

// One run of a runner's log, from its first framing line to its closing
// line: `text` and, line for line, `stripped`, the same without colour codes.
std::string compact_ci_run(std::string_view text, std::string_view stripped, StepFraming framing) {
    CiRun run{.framing = framing};
    std::vector<std::string_view> lines;
    for_each_line_piece(stripped, [&](const LinePiece& piece) { lines.push_back(piece.content); });
    // A run opens at its first framing line, which the summary opens with.
    if (!lines.empty()) run.first_line = lines.front();
    const auto trimmed_at = [&](std::size_t at) {
        return at < lines.size() ? trim_unicode_space(lines[at]) : std::string_view();
    };
    for (std::size_t at = 0; at < lines.size(); ++at) {
        read_line(run, lines[at], at > 0 ? trimmed_at(at - 1) : std::string_view(), trimmed_at(at + 1));
    }
    run.status = settled_status(run);

    OutputLines out;
    push_first_nonempty_line(out, stripped);
    out.push_back(summary_line(detect_provider(stripped), run));
    push_step_lines(out, run.steps.steps());
    if (run.first_error) out.push_back("!CI|ERROR|" + *run.first_error);
    std::string compacted = retain_first_error_line(text, join_lines_or_original(std::move(out), stripped));
    append_step_output(compacted, run.steps.steps());
    // Where the lines kept do not fit in the log's own length, the log
    // stays as written: none is dropped.
    return compacted.size() > text.size() ? std::string(text) : compacted;
}

// The lines of a runner's run, by index: from its first framing line to its
// closing line, or to the end where it has none.
struct RunLines {
    std::size_t first = 0;
    std::size_t end = std::string_view::npos;
    StepFraming framing;
};

std::optional<RunLines> find_run_lines(std::string_view stripped) {
    std::optional<RunLines> run;
    std::size_t index = 0;
    for (std::size_t start = 0; start < stripped.size(); ++index) {
        const LinePiece piece = line_piece_at(stripped, start);
        const std::string_view line = trim_unicode_space(piece.content);
        if (!run) {
            if (const std::optional<StepFraming> framing = ci_framing_of(line)) {
                run = RunLines{index, std::string_view::npos, *framing};
            }
        } else if (closes_ci_run(line)) {
            run->end = index + 1;
            return run;
        }
        start += piece.raw.size();
    }
    return run;
}

// Where the line of the given index starts, or the text's size where it has
// fewer lines. Colour codes hold no line feed, so a line's index is the same
// in the text and in its stripped copy.
std::size_t start_of_line(std::string_view text, std::size_t index) {
    std::size_t start = 0;
    for (; index > 0 && start < text.size(); --index) start = std::min(text.find('\n', start), text.size() - 1) + 1;
    return start;
}

std::string_view lines_of(std::string_view text, const RunLines& run) {
    const std::size_t begin = start_of_line(text, run.first);
    return text.substr(begin, start_of_line(text, run.end) - begin);
}

// Length of a runner's time stamp and its blank, e.g.
// "2024-01-15T10:00:00.1234567Z ".
constexpr std::size_t kStampLength = 29;

// Buildkite's time stamp opens each line as a control string, e.g.
// ESC "_bk;t=1718020885858" BEL.
constexpr std::string_view kBuildkiteStampOpening = "\x1b_bk;t=";

// The length of the time stamp a runner opened the line with, or 0.
// Buildkite's is measured as every helper reads a control string: whole
// to its end, or, where nothing ends it, not at all.
std::size_t runner_stamp_length(std::string_view piece) {
    if (piece.starts_with(kBuildkiteStampOpening)) return control_string_length(piece, 0);
    const bool dated = piece.size() > kStampLength - 1 && piece[kStampLength - 2] == 'Z' &&
                       piece[kStampLength - 1] == ' ' && is_ascii_digit(piece[0]) && is_ascii_digit(piece[1]) &&
                       is_ascii_digit(piece[2]) && is_ascii_digit(piece[3]);
    return dated ? kStampLength : 0;
}

// The line without its runner's time stamp. Jenkins' "[Pipeline] " stays: it
// is the runner's own text, which no restore could tell to write back.
std::string_view without_runner_stamp(std::string_view piece) { return piece.substr(runner_stamp_length(piece)); }

// Where the first line starts that holds `telltale` at `column`, found by
// the telltale's first byte (memchr steps between such bytes far faster
// than a search for every line feed); the text's size where no line does,
// and 0 where that byte comes too thick to step through.
std::size_t first_line_with_telltale(std::string_view text, std::string_view telltale, std::size_t column) {
    // More of the byte than one in this many bytes read so far is thick.
    constexpr std::size_t kLeastGap = 64;
    constexpr std::size_t kFirstFew = 16;
    std::size_t seen = 0;
    for (std::size_t at = text.find(telltale[0], column); at != std::string_view::npos;
         at = text.find(telltale[0], at + 1)) {
        const std::size_t start = at - column;
        if ((start == 0 || text[start - 1] == '\n') && text.substr(at).starts_with(telltale)) return start;
        if (++seen > kFirstFew + at / kLeastGap) return 0;
    }
    return text.size();
}

// A line before this one holds no runner stamp: a dated stamp ends in "Z "
// at its fixed column, and Buildkite's opens with its own control string.
std::size_t first_line_that_may_hold_a_runner_stamp(std::string_view text) {
    constexpr std::string_view kStampEnd = "Z ";
    const std::size_t dated = first_line_with_telltale(text, kStampEnd, kStampLength - kStampEnd.size());
    const std::size_t buildkite = text.find(kBuildkiteStampOpening);
    if (buildkite == std::string_view::npos) return dated;
    return std::min(dated, text.rfind('\n', buildkite) + 1);  // 0 where no line feed stands before
}

}  // namespace

std::string compact_ci_log(std::string_view text) {
    const std::string stripped = strip_ansi_codes(text);
    const std::optional<RunLines> run = find_run_lines(stripped);
    if (!run) return std::string(text);
    // Lines before the runner's framing opens, and after its closing line,
    // are not its log: they stay as written.
    const std::string_view run_text = lines_of(text, *run);
    const std::string_view before = text.substr(0, static_cast<std::size_t>(run_text.data() - text.data()));
    const std::string_view after = text.substr(before.size() + run_text.size());
    std::string out(before);
    out += compact_ci_run(run_text, lines_of(stripped, *run), run->framing);
    if (after.empty()) return out;
    if (!out.ends_with('\n')) out.push_back('\n');
    out.append(after);
    return out;
}

std::optional<std::string> strip_runner_stamps(std::string_view text) {
    std::optional<std::string> out;
    std::size_t start = first_line_that_may_hold_a_runner_stamp(text);
    while (true) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        const std::string_view piece = text.substr(start, end - start);
        const std::string_view kept = without_runner_stamp(piece);
        if (!out && kept.size() != piece.size()) {
            // The first change: everything before it is copied once.
            out.emplace();
            out->reserve(text.size());
            out->append(text.substr(0, start));
        }
        if (out) {
            out->append(kept);
            if (lf != std::string_view::npos) out->push_back('\n');
        }
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return out;
}

Detection CiLogDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    bool found = false;
    // A line is read once however many markers it holds, and asked once for
    // each marker: a long line of markers costs what its length costs.
    std::size_t line_end = 0;  // where the line read last ends; 0 before the first
    std::string_view line;
    std::array<std::optional<bool>, kFramingMarkers.size()> opens;
    marker_search().for_each_match(text, [&](const AhoCorasick::Match& match) {
        if (line_end == 0 || match.begin > line_end) {
            line_end = std::min(text.find('\n', match.begin), text.size());
            line = framing_candidate(text, match.begin);
            opens.fill(std::nullopt);
        }
        std::optional<bool>& opens_here = opens[match.pattern];
        if (!opens_here) {
            opens_here =
                starts_with_ignoring_ascii_case(line, kFramingMarkers[match.pattern]) && opens_ci_framing(line);
        }
        found = *opens_here;
        return !found;
    });
    return {found, kConfidence};
}

DetectLiterals CiLogDescription::detect_literals() { return {{}, {kFramingMarkers.begin(), kFramingMarkers.end()}}; }

std::optional<PluginOutput> CiLogDescription::compress(const SliceInput& slice, const PluginContext& /*context*/) {
    return shorter_text_output(NAME, slice.text(), compact_ci_log(slice.text()));
}

std::optional<std::string> CiLogDescription::preprocess(std::string_view input) { return strip_runner_stamps(input); }

}  // namespace zantibrel
