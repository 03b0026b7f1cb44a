// ci_log's readers: the provider's markers, step names and step ends.

#include "plugins/ci_log_plugin/parser.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <vector>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"

namespace zantibrel {

namespace {

// Row order is priority: detect_provider returns the first named row, so a log holding both
// "jenkins" and "buildkite" is named "jenkins" (row 2 before row 5). The marker table refers to
// rows by number, so moving an entry means renumbering its markers too.
constexpr std::array<std::string_view, 10> kProviders = {
    "github_actions", "gitlab_ci", "jenkins",  "azure_pipelines", "circleci",
    "buildkite",      "act",       "teamcity", "travis_ci",       "custom_ci",
};

// Must stay row 0: detect_provider stops searching as soon as this row is found, which is right
// only while no other row can come before it.
constexpr std::size_t kGithub = 0;
constexpr std::size_t kAzure = 3;
// One past the last row, so it can never equal a real one.
constexpr std::size_t kNoRunner = kProviders.size();

// A marker names its provider's row. One another runner writes too names
// it only where none of that runner's own markers occurs: GitHub's folds
// ("##[group]") are Azure's logging commands as well. A marker two runners
// write alike in every log ("##[error]") decides nothing, so it is none.
struct ProviderMarker {
    std::string_view marker;
    std::size_t row;
    // The row of the other runner that writes this marker. The default says the marker belongs to
    // its own row alone and names it without further checks.
    std::size_t shared_with = kNoRunner;
};

// One marker may contain another, as "buildkite-agent" contains "buildkite". Both carry the same
// row, so it does not matter which of them the search reports.
constexpr std::array<ProviderMarker, 29> kProviderMarkers = {{
    {"github actions", kGithub},
    {"::group::", kGithub},
    {"::endgroup::", kGithub},
    {"::error", kGithub},
    {"gh run view", kGithub},
    {"##[group]", kGithub, kAzure},
    {"##[endgroup]", kGithub, kAzure},
    {"running with gitlab-runner", 1},
    {"section_start:", 1},
    {"[pipeline]", 2},
    {"finished: failure", 2},
    {"jenkins", 2},
    {"##[section]", kAzure},
    {"azure pipelines", kAzure},
    {"circleci", 4},
    {"circleci received exit code", 4},
    {"buildkite-agent", 5},
    {"buildkite", 5},
    {"^^^ +++", 5},
    {"act -j", 6},
    {"[build/", 6},
    {"##teamcity[", 7},
    {"travis_fold:", 8},
    {"travis_time:", 8},
    {"travis job", 8},
    {"[revi-zi]", 9},
    {"### step:", 9},
    {">>> [", 9},
    {"[ci]", 9},
}};

// Built on the first call and shared by all later ones. The patterns view string literals, which
// live as long as the program.
const AhoCorasick& provider_search() {
    static const AhoCorasick search = [] {
        std::vector<std::string_view> markers;
        // Patterns go in by table order, so a match's pattern number is also its index in
        // kProviderMarkers.
        for (const ProviderMarker& entry : kProviderMarkers) markers.push_back(entry.marker);
        return AhoCorasick(markers, AhoCorasick::CaseMode::AsciiInsensitive);
    }();
    return search;
}

constexpr std::string_view kTrimmedEnds = "\"'():[]";
constexpr std::size_t kMaxChars = 64;
// 61 kept characters and the three dots make exactly kMaxChars.
constexpr std::size_t kKeptChars = 61;
constexpr std::size_t kRunPrefixLimit = 120;

// The caller must have checked the prefix: nothing is compared here, and substr throws when the
// line is shorter than the prefix.
std::string_view after_prefix(std::string_view line, std::string_view prefix) { return line.substr(prefix.size()); }

// The needle may stand anywhere in the line, not only at its start. A needle with nothing after it
// still gives a name, "step".
std::optional<std::string> after_first(std::string_view line, std::string_view needle) {
    const std::size_t at = line.find(needle);
    if (at == std::string_view::npos) return std::nullopt;
    return clean_step_name(line.substr(at + needle.size()));
}

// A title after the first "]" wins over the section's own name:
// "section_start:17:build[collapsed=true]Build app" gives "Build app".
std::optional<std::string> gitlab_section_name(std::string_view line) {
    const std::size_t bracket = line.find(']');
    const std::string_view rest = bracket == std::string_view::npos ? line : line.substr(bracket + 1);
    const std::string_view trimmed = trim_unicode_space(rest);
    if (!trimmed.empty()) return clean_step_name(trimmed);
    // "section_start:<time>:<name>[collapsed=…]" with nothing after the "]".
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    // The name ends at a third colon or at the line's end, then at its "[":
    // "section_start:17:build[collapsed=true]" gives "build".
    const std::size_t third = line.find(':', second + 1);
    std::string_view piece =
        line.substr(second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1);
    piece = piece.substr(0, piece.find('['));
    return clean_step_name(piece);
}

std::string jenkins_stage_name(std::string_view rest) {
    while (rest.ends_with(')')) rest.remove_suffix(1);
    return clean_step_name(rest);
}

// A test's result as go test writes it ("--- FAIL: TestA (0.00s)"): the
// same opening as a Buildkite heading ("--- :pipeline: Build"), but a line
// of the step's output.
bool is_test_result_line(std::string_view line) {
    const std::string_view rest = after_prefix(line, "--- ");
    // The colon is part of the test, so a heading such as "--- FAIL summary" still opens a step.
    return rest.starts_with("FAIL:") || rest.starts_with("PASS:") || rest.starts_with("SKIP:");
}

// Repeated openings all come off: "Run Run make" gives "make".
std::string run_step_name(std::string_view line) {
    while (line.starts_with("Run ")) line.remove_prefix(4);
    return clean_step_name(line);
}

}  // namespace

// One pass collects the markers, and the shared ones are settled only afterwards, because the
// other runner's own marker may come later in the text.
std::string_view detect_provider(std::string_view text) {
    std::bitset<kProviders.size()> own;
    std::bitset<kProviderMarkers.size()> shared_found;
    provider_search().for_each_match(text, [&](const AhoCorasick::Match& match) {
        const ProviderMarker& marker = kProviderMarkers[match.pattern];
        if (marker.shared_with == kNoRunner) {
            own.set(marker.row);
        } else {
            shared_found.set(match.pattern);
        }
        // Once a marker of GitHub's own is found, nothing further can change the answer, so the
        // rest of the text is not searched.
        return !own.test(0);
    });
    std::bitset<kProviders.size()> named = own;
    for (std::size_t at = 0; at < kProviderMarkers.size(); ++at) {
        const ProviderMarker& marker = kProviderMarkers[at];
        // With "##[group]" and "##[section]" in one log, Azure's own row is set, so the fold does
        // not name GitHub and the result is "azure_pipelines". With the fold alone it is
        // "github_actions".
        if (shared_found.test(at) && !own.test(marker.shared_with)) named.set(marker.row);
    }
    for (std::size_t row = 0; row < kProviders.size(); ++row) {
        if (named.test(row)) return kProviders[row];
    }
    return "ci";
}

// The first matching form decides, so narrower openings are tested before wider ones. Unlike
// detect_provider, these tests respect case.
std::optional<StepHeading> parse_step_heading(std::string_view line) {
    const auto heading = [](std::string name, StepFraming framing) {
        return std::optional<StepHeading>(StepHeading{std::move(name), framing});
    };
    if (line.starts_with("::group::"))
        return heading(clean_step_name(after_prefix(line, "::group::")), StepFraming::Group);
    if (line.starts_with("##[group]"))
        return heading(clean_step_name(after_prefix(line, "##[group]")), StepFraming::Group);
    // Tested before the plain "##[section]" form, which would otherwise leave "Starting:" in the
    // name.
    if (line.starts_with("##[section]Starting:")) {
        return heading(clean_step_name(after_prefix(line, "##[section]Starting:")), StepFraming::AzureSection);
    }
    // A "Finishing:" line ends a section, so it must not be taken for the opening of a new one.
    if (line.starts_with("##[section]") && !line.starts_with("##[section]Finishing:")) {
        return heading(clean_step_name(after_prefix(line, "##[section]")), StepFraming::AzureSection);
    }
    if (line.starts_with("--- ") && !is_test_result_line(line)) {
        return heading(clean_step_name(after_prefix(line, "--- ")), StepFraming::Buildkite);
    }
    // A diff's "+++ b/app.py" passes here as well. The framing returned with the name lets
    // framing_opens_steps_of turn it down in another runner's log.
    if (line.starts_with("+++ ")) return heading(clean_step_name(after_prefix(line, "+++ ")), StepFraming::Buildkite);
    if (line.starts_with("[Pipeline] { (")) {
        return heading(jenkins_stage_name(after_prefix(line, "[Pipeline] { (")), StepFraming::Jenkins);
    }
    if (line.starts_with("section_start:")) {
        // A section line that yields no name is not a heading yet; it goes on to the tests below.
        if (auto name = gitlab_section_name(line)) return heading(std::move(*name), StepFraming::Gitlab);
    }
    if (line.starts_with("##teamcity[blockOpened")) {
        // Without a complete name='…' the block opens no step, whereas an empty value still opens
        // one called "step".
        if (auto value = extract_service_value(line, "name"))
            return heading(clean_step_name(*value), StepFraming::Teamcity);
    }
    // The compiler is optional: compiler='javac' gives "compile javac", and a line without it
    // gives "compile".
    if (line.starts_with("##teamcity[compilationStarted")) {
        const auto compiler = extract_service_value(line, "compiler");
        return heading(compiler ? clean_step_name("compile " + std::string(*compiler)) : std::string("compile"),
                       StepFraming::Teamcity);
    }
    if (line.starts_with("travis_fold:start:")) {
        return heading(clean_step_name(after_prefix(line, "travis_fold:start:")), StepFraming::Travis);
    }
    // These markers are found anywhere in the line, so text may stand before them: "12:01 [ci]
    // step: lint" gives "lint".
    for (const std::string_view marker : {"### Step:", "[ci] step:", "[REVI-ZI] STEP "}) {
        if (auto name = after_first(line, marker)) return heading(std::move(*name), StepFraming::Custom);
    }
    if (line.starts_with(">>> [")) {
        const std::string_view rest = after_prefix(line, ">>> [");
        const std::size_t close = rest.find(']');
        // Only the bracketed part is the name: ">>> [build] compiling" gives "build". An unclosed
        // bracket gives no heading.
        if (close != std::string_view::npos)
            return heading(clean_step_name(rest.substr(0, close)), StepFraming::Custom);
    }
    // The limit counts bytes and is exclusive: a line of 119 can be a heading, one of 120 is taken
    // as ordinary output.
    if (line.starts_with("Run ") && line.size() < kRunPrefixLimit)
        return heading(run_step_name(line), StepFraming::RunLine);
    return std::nullopt;
}

std::optional<std::string> parse_step_name(std::string_view line) {
    if (auto heading = parse_step_heading(line)) return std::move(heading->name);
    return std::nullopt;
}

std::optional<StepFraming> ci_framing_of(std::string_view line) {
    // This header and the Jenkins one below open a log but no step, so parse_step_heading does not
    // know them and they are tested here.
    if (line.starts_with("Running with gitlab-runner")) return StepFraming::Gitlab;
    if (line == "[Pipeline] Start of Pipeline") return StepFraming::Jenkins;
    if (auto heading = parse_step_heading(line)) return heading->framing;
    return std::nullopt;
}

// The relation is one-way: in a log opened by "Run make" a "::group::" line opens a step, but in a
// log opened by "::group::" a "Run make" line does not.
bool framing_opens_steps_of(StepFraming run, StepFraming heading) {
    if (heading == run) return true;
    const bool folds_inside_steps = run == StepFraming::RunLine || run == StepFraming::AzureSection;
    return heading == StepFraming::Group && folds_inside_steps;
}

bool writes_verdict_after_close(StepFraming framing) {
    return framing == StepFraming::Jenkins || framing == StepFraming::Gitlab || framing == StepFraming::Travis;
}

bool is_group_end_line(std::string_view line) { return line == "::endgroup::" || line.starts_with("##[endgroup]"); }

// The name views the local collapsed copy, so the result has to be a string of its own. It is
// never empty, which lets callers use it as a label unchecked.
std::string clean_step_name(std::string_view title) {
    const std::string collapsed = collapse_space_runs(title);
    std::string_view name = collapsed;
    while (!name.empty() && kTrimmedEnds.find(name.front()) != std::string_view::npos) name.remove_prefix(1);
    while (!name.empty() && kTrimmedEnds.find(name.back()) != std::string_view::npos) name.remove_suffix(1);
    if (name.empty()) return "step";
    return truncate_ci_text(name);
}

// Characters are counted, not bytes, and cuts fall only between them, so a multibyte character is
// never split.
std::string truncate_ci_text(std::string_view text) {
    std::size_t chars = 0;
    std::size_t kept_end = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = next_char_boundary(text, pos)) {
        // Remembers where the 62nd character starts, in case the text proves too long. At 64
        // characters the text comes back whole; at 65 it is cut here and gains the dots.
        if (chars == kKeptChars) kept_end = pos;
        // Returns at the 65th character, so the rest of a very long title is never walked.
        if (++chars > kMaxChars) return std::string(text.substr(0, kept_end)) + "...";
    }
    return std::string(text);
}

// The result views the line and is valid only as long as the line's text. An empty value (name='')
// gives an empty view, not none.
std::optional<std::string_view> extract_service_value(std::string_view line, std::string_view key) {
    const std::string opener = std::string(key) + "='";
    const std::size_t at = line.find(opener);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t begin = at + opener.size();
    const std::size_t end = line.find('\'', begin);
    // A value whose closing quote is missing, as in a line cut short, counts as absent.
    if (end == std::string_view::npos) return std::nullopt;
    return line.substr(begin, end - begin);
}

}  // namespace zantibrel
