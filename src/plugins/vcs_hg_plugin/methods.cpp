/*
 * Decides which kinds of Mercurial output a block may be. Each text overload reads the echoed
 * command and calls its slice overload; the block tests then accept either a fitting command or a
 * telltale phrase, so output without its command line can still be recognised. The tests overlap:
 * a text that opens with "changeset:" passes the log, heads and parents tests, so the order in
 * which a caller tries them matters.
 */
#include "plugins/vcs_hg_plugin/methods.hpp"

#include <algorithm>
#include <array>

#include "core/utils/text_search.hpp"

namespace zantibrel {

namespace {

bool is_hg_command(const VcsBlockInput& input, std::string_view word) { return is_echoed_command(input, "hg", word); }

// Heads and parents print one changeset record after another, so their
// output opens with the record's first field.
bool opens_with_changeset(std::string_view text) { return starts_with_ignoring_ascii_case(text, "changeset:"); }

// A status listing that opens with a modified, added or unknown file.
bool opens_with_status_letter(std::string_view text) {
    // The letters are lower case because the comparison ignores case: "M a.c" matches "m ". The
    // blank keeps a text that opens with "Merge" from matching.
    static constexpr std::array<std::string_view, 3> kLetters = {"m ", "a ", "? "};
    return std::any_of(kLetters.begin(), kLetters.end(),
                       [&](std::string_view letter) { return starts_with_ignoring_ascii_case(text, letter); });
}

}  // namespace

std::optional<std::string> hg_echoed_subcommand(std::string_view text) {
    return hg_echoed_subcommand(read_vcs_block_input(text));
}

std::optional<std::string> hg_echoed_subcommand(const VcsBlockInput& input) {
    return echoed_subcommand_copy(input, "hg");
}

bool is_hg_log_block(std::string_view text) { return is_hg_log_block(read_vcs_block_input(text)); }

bool is_hg_log_block(const VcsBlockInput& input) {
    // Searches the whole text, so a record further down is enough; the heads and parents tests
    // want it at the very start.
    return is_hg_command(input, "log") || contains_ignoring_ascii_case(input.text, "changeset:");
}

bool is_hg_diff_block(std::string_view text) { return is_hg_diff_block(read_vcs_block_input(text)); }

bool is_hg_diff_block(const VcsBlockInput& input) {
    // Looks for the header line of a file's changes, such as "diff -r 1a2b3c a.c", at any place in
    // the text.
    return is_hg_command(input, "diff") || contains_ignoring_ascii_case(input.text, "diff -r ");
}

bool is_hg_heads_block(std::string_view text) { return is_hg_heads_block(read_vcs_block_input(text)); }

bool is_hg_heads_block(const VcsBlockInput& input) {
    return is_hg_command(input, "heads") || opens_with_changeset(input.text);
}

bool is_hg_parents_block(std::string_view text) { return is_hg_parents_block(read_vcs_block_input(text)); }

bool is_hg_parents_block(const VcsBlockInput& input) {
    return is_hg_command(input, "parents") || opens_with_changeset(input.text);
}

bool is_hg_incoming_block(std::string_view text) { return is_hg_incoming_block(read_vcs_block_input(text)); }

bool is_hg_incoming_block(const VcsBlockInput& input) {
    // A text that holds both this phrase and "searching for changes" passes the outgoing test as
    // well.
    return is_hg_command(input, "incoming") || contains_ignoring_ascii_case(input.text, "comparing with ");
}

bool is_hg_outgoing_block(std::string_view text) { return is_hg_outgoing_block(read_vcs_block_input(text)); }

bool is_hg_outgoing_block(const VcsBlockInput& input) {
    return is_hg_command(input, "outgoing") || contains_ignoring_ascii_case(input.text, "searching for changes");
}

bool is_hg_status_block(std::string_view text) { return is_hg_status_block(read_vcs_block_input(text)); }

bool is_hg_status_block(const VcsBlockInput& input) {
    static constexpr std::array<std::string_view, 5> kStatusWords = {"st", "status", "update", "summary", "summarize"};
    const bool status_like = is_echoed_command_in(input, "hg", kStatusWords) || opens_with_status_letter(input.text);
    // The diff test overrules even the echoed command: an "hg status" block with "diff -r "
    // somewhere in it is not status.
    return status_like && !is_hg_diff_block(input);
}

}  // namespace zantibrel
