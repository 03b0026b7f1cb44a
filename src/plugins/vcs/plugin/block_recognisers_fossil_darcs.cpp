/*
 * Recognises fossil and darcs output by a command name found in the lower-cased text or, failing
 * that, by the shape of its lines. Tests that depend on upper-case keywords or diff marks read the
 * text as written instead. The whatsnew test also takes a parsed command line, and an echoed
 * history command overrides whatever the text holds.
 */
#include "base/utils/text_search.hpp"
#include "plugins/vcs/plugin/block_recognisers.hpp"
#include "plugins/vcs/plugin/block_recognisers_command.hpp"
#include "plugins/vcs/plugin/block_recognisers_lines.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"

namespace zantibrel {

namespace {

// Whether the echoed command asks darcs for its history, whose entries list
// the same A/M/R lines as a whatsnew.
bool echoes_darcs_history(const std::optional<VcsCommandLine>& echoed) {
    return is_vcs_command(echoed, "darcs", "log") || is_vcs_command(echoed, "darcs", "changes");
}

}  // namespace

bool looks_like_fossil_status(const VcsText& text) {
    return holds_any(text.lower(), {"fossil status", "fossil changes"}) ||
           has_key_lines(text.text(), {"ADDED", "EDITED", "DELETED", "MISSING"}, 1);
}

bool looks_like_fossil_diff(const VcsText& text) {
    if (holds_any(text.lower(), {"fossil diff"})) return true;
    // Both kinds of line are needed: an "Index:" line without a diff mark is not enough, nor is a
    // diff mark without an index line.
    return any_line_starting_with(text.text(), {"Index:"}) &&
           any_line_starting_with(text.text(), {"--- ", "+++ ", "@@"});
}

bool looks_like_fossil_timeline(const VcsText& text) {
    if (holds_any(text.lower(), {"fossil timeline"})) return true;
    // A line lower-cased holds "user:" exactly when the lowered text does.
    return contains(text.text(), "[") && holds_any(text.lower(), {"user:"});
}

bool looks_like_darcs_whatsnew(const VcsText& text) {
    return looks_like_darcs_whatsnew(text, parse_vcs_command_line(text.text()));
}

bool looks_like_darcs_whatsnew(const VcsText& text, const std::optional<VcsCommandLine>& echoed) {
    // This must come first: an echoed "darcs log" gives false even if an entry quotes "darcs
    // whatsnew" or has a line starting with "M ".
    if (echoes_darcs_history(echoed)) return false;
    return holds_any(text.lower(), {"darcs whatsnew"}) || has_key_lines(text.text(), {"A ", "M ", "R "}, 1);
}

bool looks_like_darcs_diff(const VcsText& text) {
    if (holds_any(text.lower(), {"darcs diff"})) return true;
    // The two scans are separate, so the order and distance of the lines do not matter.
    return any_line_starting_with(text.text(), {"--- "}) && any_line_starting_with(text.text(), {"+++ "});
}

bool looks_like_darcs_changes(const VcsText& text) {
    if (holds_any(text.lower(), {"darcs changes", "darcs log"})) return true;
    return any_line_starting_with(text.lower(), {"author:"}) && any_line_starting_with(text.lower(), {"date:"});
}

}  // namespace zantibrel
