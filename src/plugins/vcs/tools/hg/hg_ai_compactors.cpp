// Mercurial block tests and AI-road compactors: each hg command's output through its parser.
#include "plugins/vcs/tools/hg/hg_ai_compactors.hpp"

#include <algorithm>
#include <array>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"
#include "plugins/vcs/tools/hg/parser_history.hpp"
#include "plugins/vcs/tools/hg/parser_naming.hpp"
#include "plugins/vcs/tools/hg/parser_other.hpp"
#include "plugins/vcs/tools/hg/parser_working_copy.hpp"

namespace zantibrel {

namespace {

// Recognises which hg command printed a block of text and hands that text to the matching parser
// for the AI road. The tests in the outer namespace join the echoed command with a phrase or an
// opening in the text, while the phrase tests further down read the text alone. A compactor ends
// in process_parser, which parses, renders and puts the command line back on top, or copies the
// text when that fails. For history output a table of test and compactor pairs is tried in order,
// with the log parser as the last resort. The tables are constant and no call leaves state behind,
// so the calls need no set order.
bool is_hg_command(const VcsBlockInput& input, std::string_view word) { return is_echoed_command(input, "hg", word); }

// Heads and parents print one changeset record after another, so their
// output opens with the record's first field.
bool opens_with_changeset(std::string_view text) { return starts_with_ignoring_ascii_case(text, "changeset:"); }

// A status listing that opens with a modified, added or unknown file.
bool opens_with_status_letter(std::string_view text) {
    // The blank after each letter is part of the test: "M src/a.c" passes, "Merging" does not.
    // Only the very start of the text is compared, so a listing that begins with anything else
    // depends on the echoed command.
    static constexpr std::array<std::string_view, 3> kLetters = {"m ", "a ", "? "};
    return std::any_of(kLetters.begin(), kLetters.end(),
                       [&](std::string_view letter) { return starts_with_ignoring_ascii_case(text, letter); });
}

}  // namespace

std::optional<std::string> hg_echoed_subcommand(std::string_view text) {
    return hg_echoed_subcommand(read_vcs_block_input(text));
}

std::optional<std::string> hg_echoed_subcommand(const VcsBlockInput& input) {
    // The result owns its characters, so it may outlive the text it was read from.
    return echoed_subcommand_copy(input, "hg");
}

bool is_hg_log_block(std::string_view text) { return is_hg_log_block(read_vcs_block_input(text)); }

bool is_hg_log_block(const VcsBlockInput& input) {
    // The phrase may stand anywhere, so heads and parents output passes as well. A caller that
    // must tell them apart has to ask the narrower tests first.
    return is_hg_command(input, "log") || contains_ignoring_ascii_case(input.text, "changeset:");
}

bool is_hg_diff_block(std::string_view text) { return is_hg_diff_block(read_vcs_block_input(text)); }

bool is_hg_diff_block(const VcsBlockInput& input) {
    // A text that merely contains a patch passes too, wherever the patch begins;
    // is_hg_status_block relies on this to turn such texts away.
    return is_hg_command(input, "diff") || contains_ignoring_ascii_case(input.text, "diff -r ");
}

bool is_hg_heads_block(std::string_view text) { return is_hg_heads_block(read_vcs_block_input(text)); }

bool is_hg_heads_block(const VcsBlockInput& input) {
    // Without an echoed command, a text that opens with "changeset:" passes both this test and
    // is_hg_parents_block; nothing here tells the two apart, and the order of the caller's tests
    // decides.
    return is_hg_command(input, "heads") || opens_with_changeset(input.text);
}

bool is_hg_parents_block(std::string_view text) { return is_hg_parents_block(read_vcs_block_input(text)); }

bool is_hg_parents_block(const VcsBlockInput& input) {
    return is_hg_command(input, "parents") || opens_with_changeset(input.text);
}

bool is_hg_incoming_block(std::string_view text) { return is_hg_incoming_block(read_vcs_block_input(text)); }

bool is_hg_incoming_block(const VcsBlockInput& input) {
    return is_hg_command(input, "incoming") || contains_ignoring_ascii_case(input.text, "comparing with ");
}

bool is_hg_outgoing_block(std::string_view text) { return is_hg_outgoing_block(read_vcs_block_input(text)); }

bool is_hg_outgoing_block(const VcsBlockInput& input) {
    return is_hg_command(input, "outgoing") || contains_ignoring_ascii_case(input.text, "searching for changes");
}

bool is_hg_status_block(std::string_view text) { return is_hg_status_block(read_vcs_block_input(text)); }

bool is_hg_status_block(const VcsBlockInput& input) {
    // "summarize" is also one of the repository commands in kOtherCommands, so an echoed "hg
    // summarize" can satisfy this test and is_hg_other_like_block alike.
    static constexpr std::array<std::string_view, 5> kStatusWords = {"st", "status", "update", "summary", "summarize"};
    const bool status_like = is_echoed_command_in(input, "hg", kStatusWords) || opens_with_status_letter(input.text);
    // The diff test comes second because it may search the whole text, and it runs only for texts
    // that look like a status. A text that opens with "? notes.txt" and later holds "diff -r 1a2b"
    // is refused here.
    return status_like && !is_hg_diff_block(input);
}

}  // namespace zantibrel

namespace zantibrel::vcs_hg {

namespace {

// The repository commands and their parsers.
struct OtherCommand {
    // Compared byte for byte, letter case included, so an entry must be spelled just as
    // echoed_subcommand gives the word.
    std::string_view subcommand;
    // Not owned: it points at a shared parser constant, which needs static storage for the table
    // to be constexpr.
    const VcsCommandParser* parser;
};

// The count must follow the entries. Too small a number does not compile, but too large a one
// silently adds entries with an empty name and a null parser.
constexpr std::array<OtherCommand, 10> kOtherCommands = {{
    {"copy", &kHgCopyParser},
    {"move", &kHgMoveParser},
    {"purge", &kHgPurgeParser},
    {"paths", &kHgPathsParser},
    {"verify", &kHgVerifyParser},
    {"config", &kHgConfigParser},
    {"archive", &kHgArchiveParser},
    {"identify", &kHgIdentifyParser},
    {"summarize", &kHgSummarizeParser},
    {"transplant", &kHgTransplantParser},
}};

// The parser of the echoed repository command; none for any other.
const VcsCommandParser* other_command_parser(const VcsBlockInput& input) {
    const auto subcommand = echoed_subcommand(input, "hg");
    // The null result carries meaning: is_hg_other_like_block reads it as "no", and
    // compact_hg_other_for_ai as "leave the text alone".
    if (!subcommand) return nullptr;
    const auto* found = std::find_if(kOtherCommands.begin(), kOtherCommands.end(),
                                     [&](const OtherCommand& command) { return command.subcommand == *subcommand; });
    return found == kOtherCommands.end() ? nullptr : found->parser;
}

// One choice of the history family: the block test and what it hands the
// text to.
struct LogFamilyChoice {
    // A plain function pointer, so the lambdas in the table can capture nothing. They are there to
    // pick the VcsBlockInput form of the overloaded tests.
    bool (*holds)(const VcsBlockInput&);
    // Called with the same input for which `holds` has just answered true.
    std::string (*compact)(const VcsBlockInput&);
};

// The parser is a template argument, not a parameter, so that each instance has the bare signature
// that LogFamilyChoice::compact stores. The argument must therefore name an object with static
// storage.
template <const auto& Parser>
std::string compact_with(const VcsBlockInput& input) {
    return process_parser(Parser, input.text);
}

// Tried in order; the first test that holds decides.
const std::array<LogFamilyChoice, 12> kLogFamilyChoices = {{
    {[](const VcsBlockInput& in) { return is_hg_heads_block(in); }, compact_with<kHgHeadsParser>},
    {[](const VcsBlockInput& in) { return is_hg_outgoing_block(in); }, compact_with<kHgOutgoingParser>},
    {[](const VcsBlockInput& in) { return is_hg_incoming_block(in); }, compact_with<kHgIncomingParser>},
    {[](const VcsBlockInput& in) { return is_hg_parents_block(in); }, compact_with<kHgParentsParser>},
    {[](const VcsBlockInput& in) { return is_hg_merge_like_block(in); }, compact_with<kHgMergeParser>},
    {[](const VcsBlockInput& in) { return is_hg_rollback_like_block(in); }, compact_with<kHgRollbackParser>},
    {[](const VcsBlockInput& in) { return is_hg_backout_like_block(in); }, compact_with<kHgBackoutParser>},
    {[](const VcsBlockInput& in) { return is_hg_shelve_like_block(in); }, compact_with<kHgShelveParser>},
    {[](const VcsBlockInput& in) { return is_hg_phase_like_block(in); }, compact_with<kHgPhaseParser>},
    {[](const VcsBlockInput& in) { return is_hg_bookmarks_like_block(in); }, compact_with<kHgBookmarksParser>},
    {[](const VcsBlockInput& in) { return is_hg_tag_like_block(in); }, compact_with<kHgTagParser>},
    {[](const VcsBlockInput& in) { return is_hg_other_like_block(in); },
     [](const VcsBlockInput& in) { return compact_hg_other_for_ai(in); }},
}};

}  // namespace

std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    const std::optional<VcsDocument> doc = parser.parse(text);
    // Parsing and rendering can each come back empty, and both cases return a copy of the input,
    // so no output is lost to a text the parser cannot read.
    if (!doc) return std::string(text);
    std::optional<std::string> rendered = render_doc_lines(*doc, render_hg_doc_line, "");
    if (!rendered) return std::string(text);
    const std::string_view first_line = first_non_empty_line(text);
    // This is a prefix test on the whole first line. With the first line "hg log -l 5" and a
    // rendering that opens with "hg log" alone, the prefix fails and the full line is put on top,
    // so the arguments as typed survive. The explicit move is needed because the string inside the
    // optional would otherwise be copied on return.
    if (first_line.empty() || rendered->starts_with(first_line)) return std::move(*rendered);
    std::string out;
    // The extra byte is for the line feed: a first line of 6 bytes over a rendering of 20 needs
    // 27.
    out.reserve(first_line.size() + 1 + rendered->size());
    (out += first_line) += '\n';
    out += *rendered;
    return out;
}

bool is_hg_other_like_block(std::string_view text) { return is_hg_other_like_block(read_vcs_block_input(text)); }

bool is_hg_other_like_block(const VcsBlockInput& input) { return other_command_parser(input) != nullptr; }

// The phrase tests read the text alone: the echoed command says nothing to them.

bool is_hg_tag_like_block(std::string_view text) { return contains_ignoring_ascii_case(text, "tag '"); }

bool is_hg_tag_like_block(const VcsBlockInput& input) { return is_hg_tag_like_block(input.text); }

bool is_hg_merge_like_block(std::string_view text) {
    // One phrase is enough, in any letter case and at any place in the text.
    return contains_any_ignoring_ascii_case(text, {"merging with ", "auto-merging ", "merge completed"});
}

bool is_hg_merge_like_block(const VcsBlockInput& input) { return is_hg_merge_like_block(input.text); }

bool is_hg_phase_like_block(std::string_view text) {
    // The blank and the parentheses belong to the phrase, so the bare word "draft" in a commit
    // message does not count.
    return contains_any_ignoring_ascii_case(text, {" (public)", " (draft)"});
}

bool is_hg_phase_like_block(const VcsBlockInput& input) { return is_hg_phase_like_block(input.text); }

bool is_hg_shelve_like_block(std::string_view text) { return contains_ignoring_ascii_case(text, "shelved as "); }

bool is_hg_shelve_like_block(const VcsBlockInput& input) { return is_hg_shelve_like_block(input.text); }

bool is_hg_backout_like_block(std::string_view text) {
    return contains_any_ignoring_ascii_case(text, {"backing out changeset ", "backed out changeset "});
}

bool is_hg_backout_like_block(const VcsBlockInput& input) { return is_hg_backout_like_block(input.text); }

bool is_hg_rollback_like_block(std::string_view text) {
    return contains_any_ignoring_ascii_case(text, {"rollback completed", "rolling back to "});
}

bool is_hg_rollback_like_block(const VcsBlockInput& input) { return is_hg_rollback_like_block(input.text); }

bool is_hg_bookmarks_like_block(std::string_view text) {
    return any_trimmed_line(text, [](std::string_view line) {
        // The "@" needs a blank on both sides, so a user address such as name@host does not make a
        // bookmark line.
        return line.starts_with('*') || line.find(" @ ") != std::string_view::npos;
    });
}

bool is_hg_bookmarks_like_block(const VcsBlockInput& input) { return is_hg_bookmarks_like_block(input.text); }

std::string compact_hg_log_for_ai(std::string_view text) { return process_parser(kHgLogParser, text); }

// Only the text goes on; the echoed command already read into the input plays no part in the
// parsing. The other one-parser compactors work the same way.
std::string compact_hg_log_for_ai(const VcsBlockInput& input) { return compact_hg_log_for_ai(input.text); }

std::string compact_hg_diff_for_ai(std::string_view text) { return process_parser(kHgDiffParser, text); }

std::string compact_hg_diff_for_ai(const VcsBlockInput& input) { return compact_hg_diff_for_ai(input.text); }

std::string compact_hg_heads_for_ai(std::string_view text) { return process_parser(kHgHeadsParser, text); }

std::string compact_hg_heads_for_ai(const VcsBlockInput& input) { return compact_hg_heads_for_ai(input.text); }

std::string compact_hg_status_for_ai(std::string_view text) { return process_parser(kHgStatusParser, text); }

std::string compact_hg_status_for_ai(const VcsBlockInput& input) { return compact_hg_status_for_ai(input.text); }

std::string compact_hg_parents_for_ai(std::string_view text) { return process_parser(kHgParentsParser, text); }

std::string compact_hg_parents_for_ai(const VcsBlockInput& input) { return compact_hg_parents_for_ai(input.text); }

std::string compact_hg_incoming_for_ai(std::string_view text) { return process_parser(kHgIncomingParser, text); }

std::string compact_hg_incoming_for_ai(const VcsBlockInput& input) { return compact_hg_incoming_for_ai(input.text); }

std::string compact_hg_outgoing_for_ai(std::string_view text) { return process_parser(kHgOutgoingParser, text); }

std::string compact_hg_outgoing_for_ai(const VcsBlockInput& input) { return compact_hg_outgoing_for_ai(input.text); }

std::string compact_hg_other_for_ai(std::string_view text) {
    return compact_hg_other_for_ai(read_vcs_block_input(text));
}

std::string compact_hg_other_for_ai(const VcsBlockInput& input) {
    // The command is looked up again here, so a caller need not have run is_hg_other_like_block
    // first.
    const VcsCommandParser* parser = other_command_parser(input);
    if (!parser) return std::string(input.text);
    return process_parser(*parser, input.text);
}

std::string compact_hg_log_family_for_ai(std::string_view text) {
    // Reads the echoed command once for the whole row of tests; the text forms would read it again
    // for each.
    return compact_hg_log_family_for_ai(read_vcs_block_input(text));
}

std::string compact_hg_log_family_for_ai(const VcsBlockInput& input) {
    for (const LogFamilyChoice& choice : kLogFamilyChoices) {
        // Several tests may hold for one text, so moving a table entry can change the parser. A
        // text that opens with "changeset:" and holds " (draft)" satisfies heads, parents and
        // phase, and goes to heads because that entry stands first.
        if (choice.holds(input)) return choice.compact(input);
    }
    // This also takes texts that are not history at all; when the log parser finds nothing in
    // them, process_parser gives them back as they came.
    return compact_hg_log_for_ai(input);
}

}  // namespace zantibrel::vcs_hg
