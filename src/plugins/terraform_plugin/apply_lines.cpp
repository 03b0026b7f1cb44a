// The lines terraform prints as it applies, told apart by their shape.
#include "plugins/terraform_plugin/apply_lines.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// "addr: phrase" or "addr (tag): text": the address is two or more dotted
// names, each with its "[key]"s; group 1 is the tag, group 2 what follows the colon.
const Regex& resource_line_regex() {
    static const Regex regex(
        "^(?:[A-Za-z0-9_-]+(?:\\[[^\\]]*\\])*\\.)+[A-Za-z0-9_-]+(?:\\[[^\\]]*\\])*( \\([^()]*\\))?:(.*)$");
    return regex;
}

// The box terraform draws around a diagnostic: its top, its side and its foot.
constexpr std::string_view kDiagnosticBoxFoot = "\u2575";
constexpr std::array<std::string_view, 3> kDiagnosticBoxEdges = {"\u2577", "\u2502", kDiagnosticBoxFoot};

// "Apply complete! Resources: ...", "Destroy complete! Resources: ...": one word opens it.
bool is_run_summary(std::string_view line) {
    const std::size_t at = line.find(" complete! Resources: ");
    return at != std::string_view::npos && at > 0 &&
           std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(at), is_ascii_letter);
}

constexpr std::string_view kRefreshingState = "Refreshing state...";

// A phrase that ends in an ellipsis, before the bracketed note that may follow
// it ("[id=x, 10s elapsed]"), tells of an action under way.
bool tells_of_progress(std::string_view phrase) {
    phrase = trim_unicode_space(phrase);
    if (phrase.ends_with(']')) {
        const std::size_t note = phrase.rfind(" [");
        if (note != std::string_view::npos) phrase = phrase.substr(0, note);
    }
    return phrase.ends_with("...");
}

// A line at the margin, without its trailing blanks; none for an indented line.
std::optional<std::string_view> at_margin(std::string_view line) {
    if (line.empty() || trim_start_unicode_space(line).size() != line.size()) return std::nullopt;
    return trim_end_unicode_space(line);
}

}  // namespace

ApplyLine apply_line_kind(std::string_view line) {
    const std::optional<std::string_view> margin_text = at_margin(line);
    if (!margin_text) return ApplyLine::None;
    const std::string_view text = *margin_text;
    if (starts_with_any(text, kDiagnosticBoxEdges) || is_run_summary(text)) return ApplyLine::Outcome;
    if (text.find(':') == std::string_view::npos) return ApplyLine::None;
    const auto resource = resource_line_regex().find(text);
    if (!resource) return ApplyLine::None;
    // A tagged line is a provisioner's output (or a deposed object's line): it
    // comes back whatever it says.
    if (resource->groups[1]) return ApplyLine::Outcome;
    return tells_of_progress(*resource->groups[2]) ? ApplyLine::Progress : ApplyLine::Outcome;
}

bool closes_apply_output(std::string_view line) {
    const std::optional<std::string_view> text = at_margin(line);
    return text && (text->starts_with(kDiagnosticBoxFoot) || is_run_summary(*text));
}

bool refreshes_state(std::string_view line) {
    const std::optional<std::string_view> text = at_margin(line);
    if (!text || text->find(kRefreshingState) == std::string_view::npos) return false;
    const auto resource = resource_line_regex().find(*text);
    return resource && !resource->groups[1] &&
           trim_start_unicode_space(*resource->groups[2]).starts_with(kRefreshingState);
}

}  // namespace zantibrel
