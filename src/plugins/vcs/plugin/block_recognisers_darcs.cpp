// darcs' whatsnew listing told apart from the A/M/R lines of an echoed darcs log.

#include "plugins/vcs/plugin/block_recognisers.hpp"
#include "plugins/vcs/plugin/block_recognisers_command.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"

namespace zantibrel {

namespace {

// Whether the echoed command asks darcs for its history, whose entries list
// the same A/M/R lines as a whatsnew.
bool echoes_darcs_history(const std::optional<VcsCommandLine>& echoed) {
    return is_vcs_command(echoed, "darcs", "log") || is_vcs_command(echoed, "darcs", "changes");
}

}  // namespace

bool looks_like_darcs_whatsnew(const VcsText& text) {
    return looks_like_darcs_whatsnew(text, parse_vcs_command_line(text.text()));
}

bool looks_like_darcs_whatsnew(const VcsText& text, const std::optional<VcsCommandLine>& echoed) {
    return !echoes_darcs_history(echoed) && looks_like_darcs_whatsnew_listing(text);
}

}  // namespace zantibrel
