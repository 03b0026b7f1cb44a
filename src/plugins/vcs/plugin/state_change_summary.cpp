// The rules that write a state-changing command's line in a terse form ("Switched to branch 'dev'").
#include "plugins/vcs/plugin/state_change_summary.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"

namespace zantibrel {

namespace {

// Shortens one line of tool output by walking an ordered table of rules, each pairing a cheap test
// of the line with a builder that writes the short form. The test cuts the line into views, an
// optional split text cuts the tested part in two, and the builder joins those pieces with the
// rule's fixed texts. A failed test, a missing split text or a builder that returns none passes
// the line to the next rule; the first text built ends the search. That text is used only when it
// is shorter than the line, which otherwise comes back unchanged. Nothing is kept between calls.
struct Replacement {
    std::string_view from;
    std::string_view to;
};

// How a rule tests the line, and which part of it the rule goes on with.
enum class LineTest : std::uint8_t {
    Exact,            // the line is `key`; no part
    Prefix,           // the line begins with `key`; the part is the rest
    Suffix,           // the line ends with `suffix`; the part is the line without it
    Enclosed,         // the line begins with `key` and its rest ends with `suffix`; the part lies between
    Any,              // every line; the part is the line
    TrimmedPrefix,    // the line without its leading white space begins with `key`; no part is used
    DecoratedPrefix,  // the undecorated line differs from the line and begins with `key`; the part is its rest
};

// All four are views into the line being summarized and own nothing, so they hold only while the
// caller's line does. An Exact rule leaves the part empty, and a rule without a split text leaves
// before and after empty.
struct LinePieces {
    std::string_view line;
    std::string_view part;
    // With a split text: the part before its first occurrence and after it.
    std::string_view before;
    std::string_view after;
};

// Declared ahead because the two types need each other: a builder takes the rule by reference, and
// the rule stores a pointer to its builder.
struct StateChangeRule;

// The terse form of a line a rule's test let through, or none when the
// rule's further condition fails and the next rule is to be tried.
using BuildSummary = std::optional<std::string> (*)(const StateChangeRule&, const LinePieces&);

// The table fills this with designated initializers, which must name the fields in the order
// declared here. The build field has no default of its own: a rule that left it out would hold a
// null pointer, and the call in summarize_vcs_state_change would go through it as soon as the
// rule's test held.
struct StateChangeRule {
    LineTest test;
    // Read by the tests that look at the beginning or the whole of the line. Suffix and Any rules
    // ignore it, so they leave it empty.
    std::string_view key = {};
    std::string_view suffix = {};
    // Where not empty, the rule applies only when the part holds this text.
    std::string_view split = {};
    BuildSummary build;
    // What the builders write before, between and after the pieces they take.
    std::string_view lead = {};
    // Written between two pieces, so it matters only to before_then_after and after_then_before.
    std::string_view join = {};
    std::string_view tail = {};
    // Applied in turn by replaced(). The span does not own its entries, so it has to point at
    // arrays that outlive the table, such as the constexpr ones above kRules. The builders that
    // take a split line in two pieces do not read it.
    std::span<const Replacement> replacements = {};
    // Removed from the end of the last piece taken, as often as it stands there.
    char drop_trailing = '\0';
    // Honoured where a builder goes through shaped(), that is in lead_and_part and
    // before_then_after. The other builders take their pieces as they stand, so setting this on
    // their rules has no effect.
    bool trim_pieces = false;
};

struct SplitText {
    std::string_view before;
    std::string_view after;
};

// The text around the occurrence of `at` found at `found`, if any.
std::optional<SplitText> split_around(std::string_view text, std::size_t found, std::string_view at) {
    // Taking the position from the caller lets split_at and split_at_last share this step. It must
    // be checked before the cut, as substr() with npos plus a length would start at a wrapped
    // offset.
    if (found == std::string_view::npos) return std::nullopt;
    // For "a = b" and " = " found at 1, the pieces are "a" and, from offset 1 + 3 = 4, "b". Either
    // piece may be empty, when the split text stands at an end.
    return SplitText{text.substr(0, found), text.substr(found + at.size())};
}

std::optional<SplitText> split_at(std::string_view text, std::string_view at) {
    return split_around(text, text.find(at), at);
}

// Searching from the end keeps an earlier occurrence inside the first piece, as project_line needs
// for a branch name that itself holds " (".
std::optional<SplitText> split_at_last(std::string_view text, std::string_view at) {
    return split_around(text, text.rfind(at), at);
}

// A text equal to the prefix gives an empty rest, which is still a match; none means that the
// prefix is not there. Callers have to test the optional and not the length.
std::optional<std::string_view> rest_after(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return std::nullopt;
    return text.substr(prefix.size());
}

// Takes off the whole run, so "origin..." with '.' becomes "origin", and a text made of nothing
// else becomes empty. The null character stands for nothing to drop, which is the default of a
// rule.
std::string_view without_trailing(std::string_view text, char dropped) {
    while (dropped != '\0' && !text.empty() && text.back() == dropped) text.remove_suffix(1);
    return text;
}

// Adds up the sizes first so that the text is allocated once. The pieces are copied before the
// call ends, so a caller may pass a view of a temporary string made in the same expression, as
// lead_and_part does with the result of replaced().
std::string concat(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces) text += piece;
    return text;
}

// Each replacement works on the text the one before it left, so their order is part of the result:
// a longer text has to stand before a shorter one that begins it. The find() beforehand spares the
// rewriting when there is nothing to replace.
std::string replaced(std::string text, std::span<const Replacement> replacements) {
    for (const auto& [from, to] : replacements) {
        if (text.find(from) != std::string::npos) text = replace_every(text, from, to);
    }
    return text;
}

// The word that starts at or after `pos`, moving `pos` past it; empty at the
// end of the text.
std::string_view next_word(std::string_view text, std::size_t& pos) {
    while (const std::size_t space = unicode_space_length(text, pos)) pos += space;
    const std::size_t start = pos;
    while (pos < text.size() && unicode_space_length(text, pos) == 0) pos = next_char_boundary(text, pos);
    return text.substr(start, pos - start);
}

// The byte offset of the character numbered `index` from 0, or the text's
// size when it has no more characters.
std::size_t offset_of_char(std::string_view text, std::size_t index) {
    // Steps by whole characters, so the offset never lands inside a multi-byte one. An index past
    // the end stops at the text's size, which callers must check before reading there.
    std::size_t pos = 0;
    for (; index > 0 && pos < text.size(); --index) pos = next_char_boundary(text, pos);
    return pos;
}

// Whether the character numbered `number` from 1 is the ASCII `expected`.
bool char_number_is(std::string_view text, std::size_t number, char expected) {
    // Numbers begin at 1, so number 5 of "2024/01/15" is offset 4, the first '/'. A number past
    // the end gives the text's size, and the bounds test below turns that into false.
    const std::size_t pos = offset_of_char(text, number - 1);
    return pos < text.size() && text[pos] == expected;
}

// A word of `size` bytes with `mark` as the characters numbered `first` and
// `second` (from 1): "2024/01/15", "10:20:30".
bool is_marked_word(std::string_view word, std::size_t size, char mark, std::size_t first, std::size_t second) {
    // The size counts bytes and the marks count characters, which agree for plain ASCII words.
    // What stands between the marks is not looked at: this tests the shape of a date or time, not
    // its value.
    return word.size() == size && char_number_is(word, first, mark) && char_number_is(word, second, mark);
}

// Tool messages decorated with a check mark, a list bullet or indentation
// are read without those leading characters; a leading '#' is an issue or
// heading mark and stays.
std::string_view without_decoration(std::string_view line) {
    // Goes byte by byte, which also passes over a multi-byte check mark, since none of its bytes
    // is an ASCII letter, digit or '#'. A line without any of those comes out empty.
    std::size_t start = 0;
    while (start < line.size() && !is_ascii_letter(line[start]) && !is_ascii_digit(line[start]) && line[start] != '#') {
        ++start;
    }
    return line.substr(start);
}

std::string_view shaped(const StateChangeRule& rule, std::string_view piece) {
    return rule.trim_pieces ? trim_unicode_space(piece) : piece;
}

// Takes nothing from the line. A rule that sets no lead yields an empty text, which is how lines
// such as "Updating '.':" are reduced to nothing; an empty text is still a result, unlike none,
// and ends the search.
std::optional<std::string> fixed_text(const StateChangeRule& rule, const LinePieces&) { return std::string(rule.lead); }

std::optional<std::string> lead_and_part(const StateChangeRule& rule, const LinePieces& pieces) {
    // Trims before dropping, so that blanks at the end cannot hide the character to be dropped.
    // "Pulling from origin..." has the part "origin..." and becomes "pull origin".
    const std::string_view part = without_trailing(shaped(rule, pieces.part), rule.drop_trailing);
    if (rule.replacements.empty()) return concat({rule.lead, part, rule.tail});
    // The replacements see the part alone, so the rule's own lead and tail are never rewritten by
    // them.
    return concat({rule.lead, replaced(std::string(part), rule.replacements), rule.tail});
}

// A quoted name that holds its own closing quote was closed earlier in the
// line ("'dev' in 'x'"): a later rule reads such a line.
std::optional<std::string> lead_and_part_free_of_suffix(const StateChangeRule& rule, const LinePieces& pieces) {
    // For "Switched to branch 'dev' in 'x'" the enclosed part is "dev' in 'x", which holds a
    // quote, so this rule declines. The later rule that splits at "' in " then writes "branch: dev
    // @ 'x'".
    if (pieces.part.find(rule.suffix) != std::string_view::npos) return std::nullopt;
    return lead_and_part(rule, pieces);
}

// Command lines whose long options are written short; the replacements may
// reach into the matched prefix, so they run over the whole line.
std::optional<std::string> replaced_line(const StateChangeRule& rule, const LinePieces& pieces) {
    // In "gh pr create --title Fix" the blank before the option belongs to the key, so the part
    // alone would not hold " --title " and the option would stay long. Over the whole line it
    // becomes "gh pr create -t Fix".
    return replaced(std::string(pieces.line), rule.replacements);
}

// As replaced_line, with the prefix rewritten once first.
std::optional<std::string> replaced_lead_and_part(const StateChangeRule& rule, const LinePieces& pieces) {
    // The lead must end with the blank that the first option's replacement looks for. "az repos
    // delete --project x --yes" first becomes "az repos del --project x --yes" and then "az repos
    // del -p x -y".
    return replaced(concat({rule.lead, pieces.part}), rule.replacements);
}

std::optional<std::string> before_then_after(const StateChangeRule& rule, const LinePieces& pieces) {
    // "copying a.c to b.c" has the pieces "a.c" and "b.c" and becomes "cp a.c -> b.c". Trailing
    // characters are dropped from the second piece only: "Submodule path 'lib': checked out 'abc'"
    // loses its last quote there, while the split text already took the quote after lib.
    return concat({rule.lead, shaped(rule, pieces.before), rule.join,
                   without_trailing(shaped(rule, pieces.after), rule.drop_trailing), rule.tail});
}

std::optional<std::string> after_then_before(const StateChangeRule& rule, const LinePieces& pieces) {
    // Serves messages that name the subject first. "b.c - moved from a.c" splits into "b.c" and
    // "a.c" and becomes "mv a.c -> b.c"; with a Suffix test that takes the last quote, "a.c -
    // resolved using 'theirs'" becomes "resolved(theirs) a.c".
    return concat({rule.lead, pieces.after, rule.join, pieces.before});
}

std::optional<std::string> lead_and_before(const StateChangeRule& rule, const LinePieces& pieces) {
    // What follows the split text is left out on purpose of the rule: "Relocated 'old' to new URL
    // new" keeps "relocated: old".
    return concat({rule.lead, pieces.before});
}

// "HEAD@{3}: checkout: moving from main to feature" and its kin: the entry
// number kept, the action shortened.
struct ReflogForm {
    // Begins with the brace that closes the entry number, so that what stands before it in the
    // part is the number alone.
    std::string_view action;
    std::string_view between;  // splits the action's rest in two; empty where the rest is kept whole
    // Takes the action's place, closing brace included, because the split removed that brace with
    // the action.
    std::string_view written;
};

std::optional<std::string> reflog_entry(const StateChangeRule&, const LinePieces& pieces) {
    static constexpr std::array<ReflogForm, 3> kForms{{
        {"}: checkout: moving from ", " to ", "}: co "},
        {"}: commit (merge): Merge branch '", "' into ", "}: merge "},
        {"}: commit: ", "", "}: c "},
    }};
    // The key "HEAD@{" is gone from the part, so each result writes it again. "3}: checkout:
    // moving from main to feature" splits into "3" and "main to feature", then into "main" and
    // "feature", and gives "HEAD@{3}: co main->feature". An entry with another action matches no
    // form and is left to later rules.
    for (const ReflogForm& form : kForms) {
        const auto entry = split_at(pieces.part, form.action);
        if (!entry) continue;
        // Tested before the second split, because an empty text is found at offset 0 and would put
        // "->" in front of the whole message. "HEAD@{0}: commit: fix" becomes "HEAD@{0}: c fix".
        if (form.between.empty()) return concat({"HEAD@{", entry->before, form.written, entry->after});
        const auto moved = split_at(entry->after, form.between);
        if (!moved) continue;
        return concat({"HEAD@{", entry->before, form.written, moved->before, "->", moved->after});
    }
    return std::nullopt;
}

// "project src/ branch main (clean)".
std::optional<std::string> project_line(const StateChangeRule&, const LinePieces& pieces) {
    // The state is the last bracket on the line, so the branch name before it may hold " (" as
    // well. For "src/ branch main (clean)" the pieces are "src/", "main" and "clean)", which give
    // "p src@main c".
    const auto state = split_at_last(pieces.after, " (");
    if (!state) return std::nullopt;
    const std::string_view word = without_trailing(state->after, ')');
    // Any other word declines the rule; the accepted two begin with different letters, so the
    // single letter written below still tells them apart.
    if (word != "clean" && word != "dirty") return std::nullopt;
    return concat({"p ", without_trailing(pieces.before, '/'), "@", state->before, " ", word.substr(0, 1)});
}

// "Change 2024/01/15 10:20:30 by 'x'": the seconds go.
std::optional<std::string> dated_record(const StateChangeRule&, const LinePieces& pieces) {
    // The rule for this builder tests every line, so the checks here are all that keeps other
    // lines out. The quote must follow a blank, and the split removes both.
    const auto quoted = split_at(pieces.line, " '");
    if (!quoted) return std::nullopt;
    std::array<std::string_view, 4> words;
    std::size_t pos = 0;
    for (std::string_view& word : words) word = next_word(quoted->before, pos);
    // Words fill in order, so a fourth word proves the three before it, and a fifth one declines
    // the line. "Change 2024/01/15 10:20:30 by" has exactly four.
    if (words[3].empty() || !next_word(quoted->before, pos).empty()) return std::nullopt;
    if (!is_marked_word(words[1], 10, '/', 5, 8) || !is_marked_word(words[2], 8, ':', 3, 6)) return std::nullopt;
    // The first five characters of "10:20:30" are "10:20". The cut is made at a character's
    // offset, so it cannot split one.
    const std::string_view minutes = words[2].substr(0, offset_of_char(words[2], 5));
    return concat(
        {words[0], " ", words[1], " ", minutes, " ", words[3], " '", without_trailing(quoted->after, '\''), "'"});
}

// "M 2024-01-15 10:20 +0000 bob 1.2 a.c": the time goes, the blanks between
// the words become single ones.
std::optional<std::string> history_record(const StateChangeRule&, const LinePieces& pieces) {
    std::size_t pos = 0;
    const std::string_view kind = next_word(pieces.line, pos);
    // Like dated_record, this is tried on every line, so its shape is checked from the first word
    // on: a kind of one byte, then a date and a time of hours and minutes.
    if (kind.size() != 1) return std::nullopt;
    const std::string_view date = next_word(pieces.line, pos);
    const std::string_view time = next_word(pieces.line, pos);
    if (!is_marked_word(date, 10, '-', 5, 8) || time.size() != 5 || !char_number_is(time, 3, ':')) {
        return std::nullopt;
    }
    // The time is checked but not written. "M 2024-01-15 10:20 +0000 bob 1.2 a.c" starts the
    // summary as "M 2024-01-15", and the loop adds the words "+0000 bob 1.2 a.c", each after one
    // blank.
    std::string summary = concat({kind, " ", date});
    std::size_t further = 0;
    for (std::string_view word = next_word(pieces.line, pos); !word.empty(); word = next_word(pieces.line, pos)) {
        summary += ' ';
        summary += word;
        ++further;
    }
    // At least two words have to follow the time; a line with fewer is not taken for a record and
    // goes on to later rules.
    if (further < 2) return std::nullopt;
    return summary;
}

// "... #42 change 17 edit on 2024/01/15 by bob@ws": the change number and
// action kept, "by" dropped.
std::optional<std::string> change_line(const StateChangeRule& rule, const LinePieces& pieces) {
    // For the line above, the split at " change " leaves "42" and "17 edit on 2024/01/15 by
    // bob@ws". Splitting the latter at its first blank gives the change number 17, and the result
    // is "#42 ch17 edit on 2024/01/15 bob@ws". A number with nothing after it declines.
    const auto action = split_at(pieces.after, " ");
    if (!action) return std::nullopt;
    return concat(
        {"#", pieces.before, " ch", action->before, " ", replaced(std::string(action->after), rule.replacements)});
}

// "default (draft)": the phase as one letter.
std::optional<std::string> visibility_mark(const StateChangeRule&, const LinePieces& pieces) {
    const std::string_view phase = pieces.after;
    // Comparing with the closing bracket included also proves that the line ends there, so "x
    // (draft) y" is not taken. The phases begin with different letters, and "default (draft)"
    // becomes "default d".
    if (phase != "draft)" && phase != "inactive)" && phase != "public)") return std::nullopt;
    return concat({pieces.before, " ", phase.substr(0, 1)});
}

// "tag 'v1.0' created" or "tag 'v1.0'".
std::optional<std::string> tag_line(const StateChangeRule& rule, const LinePieces& pieces) {
    // A quote followed by a blank closes the name and leaves a message after it: "v1.0' created"
    // gives "tag:v1.0 created". If either piece is blank, the form without a message is tried
    // below.
    if (const auto named = split_at(pieces.part, "' ")) {
        const std::string_view name = trim_unicode_space(named->before);
        const std::string_view said = trim_unicode_space(named->after);
        if (!name.empty() && !said.empty()) return concat({rule.lead, name, " ", said});
    }
    if (!pieces.part.ends_with('\'')) return std::nullopt;
    // The test above proves that the part is not empty, so the subtraction cannot wrap. "v1.0'"
    // gives "tag:v1.0".
    const std::string_view name = trim_unicode_space(pieces.part.substr(0, pieces.part.size() - 1));
    if (name.empty()) return std::nullopt;
    return concat({rule.lead, name});
}

// An indented continuation line that holds no field: its indentation goes.
std::optional<std::string> indented_line(const StateChangeRule&, const LinePieces& pieces) {
    const std::string_view line = pieces.line;
    // Tried on every line that reaches it, so it declines list items, which begin " -", and lines
    // with a colon, where the indentation may show which entry a field belongs to.
    if (!line.starts_with(' ') || line.starts_with(" -") || line.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(trim_start_unicode_space(line));
}

// The blanks on both sides make a replacement match a whole option, so a longer option that merely
// begins the same way is left alone.
constexpr Replacement kTitleBody[] = {{" --title ", " -t "}, {" --body ", " -b "}};
constexpr Replacement kTitleDescription[] = {{" --title ", " -t "}, {" --description ", " -d "}};
constexpr Replacement kMergeRequestOptions[] = {
    {" --title ", " -t "}, {" --description ", " -d "}, {" --target-branch ", " -b "}};
constexpr Replacement kRepoCreateOptions[] = {
    {" --name ", " -n "}, {" --project ", " -p "}, {" --source-control ", " -s "}};
// The second entry has no blank after it, so that it also matches at the end of the line, where
// this option needs no value.
constexpr Replacement kRepoDeleteOptions[] = {{" --project ", " -p "}, {" --yes", " -y"}};
// Begins with the quote that closes the file name; the opening one went with the rule's key. "a.c'
// is already marked as being edited by bob" becomes "a.c edited by bob".
constexpr Replacement kEditedBy[] = {{"' is already marked as being edited by ", " edited by "}};
// The full stop is part of the text and goes with it: "Branched 5 revisions." becomes "branched 5
// revs".
constexpr Replacement kRevisionsDot[] = {{" revisions.", " revs"}};
constexpr Replacement kRevisionsInBranch[] = {{" revisions in branch", " revs"}};
// The rule's key takes the first "r" and its lead writes it back, so "Merging r3 through r9"
// becomes "merge r3..r9".
constexpr Replacement kRevisionRange[] = {{" through r", "..r"}};
constexpr Replacement kPullCounts[] = {{" commits", "c"}, {" files", "f"}, {", ", ","}};
// The plural has to come before the singular: the other way round, "2 files" would become "2fs"
// and not "2f". With all four, "3 commits, 1 file" becomes "3c,1f".
constexpr Replacement kPushCounts[] = {{" commits", "c"}, {" files", "f"}, {" file", "f"}, {", ", ","}};
constexpr Replacement kByUser[] = {{" by ", " "}};
constexpr Replacement kComponentCounts[] = {{" revisions", " revs"}, {", ", ","}};
constexpr Replacement kRevisions[] = {{" revisions", " revs"}};
// "6 revisions left to test after this (roughly 3 steps)" becomes "6 revs left (~3 steps)". The
// first text ends with a blank and writes one back, which keeps the bracket apart from the words.
constexpr Replacement kBisectSteps[] = {{" revisions left to test after this ", " revs left "}, {"(roughly ", "(~"}};

using enum LineTest;

// Tried in order; the first rule whose whole condition holds gives the result.
constexpr StateChangeRule kRules[] = {
    // Message, command and field lines of pull-request, issue and repository tools.
    {.test = Prefix, .key = "Amending patch for: ", .build = lead_and_part, .lead = "amend: "},
    {.test = Prefix, .key = "Old message: ", .build = lead_and_part, .lead = "old: "},
    {.test = Prefix, .key = "New message: ", .build = lead_and_part, .lead = "new: "},
    {.test = Prefix, .key = "Modified files: ", .build = lead_and_part, .lead = "M "},
    {.test = Prefix, .key = "gh pr create ", .build = replaced_line, .replacements = kTitleBody},
    {.test = Prefix, .key = "gh issue create ", .build = replaced_line, .replacements = kTitleBody},
    {.test = Prefix, .key = "glab mr create ", .build = replaced_line, .replacements = kMergeRequestOptions},
    {.test = Prefix, .key = "glab issue create ", .build = replaced_line, .replacements = kTitleDescription},
    {.test = Prefix, .key = "bitbucket pr create ", .build = replaced_line, .replacements = kTitleDescription},
    {.test = Prefix, .key = "az repos create ", .build = replaced_line, .replacements = kRepoCreateOptions},
    {.test = Prefix,
     .key = "az repos delete ",
     .build = replaced_lead_and_part,
     .lead = "az repos del ",
     .replacements = kRepoDeleteOptions},
    {.test = Prefix, .key = "issue #", .build = lead_and_part, .lead = "i#"},
    {.test = Prefix, .key = "Labels: ", .build = lead_and_part, .lead = "labels:"},
    {.test = Prefix, .key = "Assignees: ", .build = lead_and_part, .lead = "asg:"},
    {.test = Prefix, .key = "Author: ", .build = lead_and_part, .lead = "au:"},
    {.test = Prefix, .key = "State: ", .build = lead_and_part, .lead = "st:"},
    {.test = Prefix, .key = "Description: ", .build = lead_and_part, .lead = "desc:"},
    {.test = Prefix, .key = "Files: ", .build = lead_and_part, .lead = "files:"},
    {.test = Exact, .key = "Public: true", .build = fixed_text, .lead = "public:y"},
    {.test = Exact, .key = "Public: false", .build = fixed_text, .lead = "public:n"},
    {.test = Prefix, .key = "Created: ", .build = lead_and_part, .lead = "created:"},
    {.test = Prefix, .key = "URL: ", .build = lead_and_part, .lead = "url "},
    {.test = Prefix, .key = "Source: ", .build = lead_and_part, .lead = "src "},
    // Reflog entries.
    {.test = Prefix, .key = "HEAD@{", .build = reflog_entry},
    // Decorated tool messages.
    {.test = DecoratedPrefix, .key = "Created pull request ", .build = lead_and_part, .lead = "pr+ "},
    {.test = DecoratedPrefix, .key = "Labeled as ", .build = lead_and_part, .lead = "label "},
    {.test = DecoratedPrefix, .key = "Created issue ", .build = lead_and_part, .lead = "issue+ "},
    {.test = DecoratedPrefix, .key = "Merged pull request ", .build = lead_and_part, .lead = "merged "},
    {.test = DecoratedPrefix, .key = "Deleted branch ", .build = lead_and_part, .lead = "del-branch "},
    {.test = DecoratedPrefix, .key = "Created merge request ", .build = lead_and_part, .lead = "mr+ "},
    {.test = DecoratedPrefix, .key = "Repository created: ", .build = lead_and_part, .lead = "repo+ "},
    {.test = DecoratedPrefix, .key = "Repository deleted: ", .build = lead_and_part, .lead = "repo- "},
    {.test = DecoratedPrefix, .key = "Created PR ", .build = lead_and_part, .lead = "pr+ "},
    // Per-file and per-project lines, tag, edit and checkout messages, dated and history records.
    {.test = Exact, .key = "repo status", .build = fixed_text, .lead = "repo st"},
    {.test = Prefix, .key = " - Modified: ", .build = lead_and_part, .lead = "M "},
    {.test = Prefix, .key = " - Added: ", .build = lead_and_part, .lead = "A "},
    {.test = Prefix, .key = "project ", .split = " branch ", .build = project_line},
    {.test = Any, .build = dated_record},
    {.test = Exact, .key = "Sync completed.", .build = fixed_text, .lead = "sync done"},
    {.test = Suffix, .suffix = " - updated", .build = lead_and_part, .lead = "U "},
    {.test = Suffix, .suffix = " - added", .build = lead_and_part, .lead = "A "},
    {.test = Suffix,
     .suffix = "'",
     .split = " - resolved using '",
     .build = after_then_before,
     .lead = "resolved(",
     .join = ") "},
    {.test = Suffix, .suffix = " - reverted", .build = lead_and_part, .lead = "R "},
    {.test = Suffix, .suffix = " - opened for edit", .build = lead_and_part, .lead = "E "},
    {.test = Suffix, .suffix = " - added for add", .build = lead_and_part, .lead = "A "},
    {.test = Suffix, .suffix = " - deleted for delete", .build = lead_and_part, .lead = "D "},
    {.test = Suffix, .suffix = ")", .split = " - skipped (", .build = after_then_before, .lead = "skip(", .join = ") "},
    {.test = Prefix, .key = "p4 branches", .build = lead_and_part, .lead = "branches"},
    {.test = Any, .split = " - moved from ", .build = after_then_before, .lead = "mv ", .join = " -> "},
    {.test = Prefix, .key = "Tag ", .split = " marked on ", .build = before_then_after, .lead = "tag ", .join = " on "},
    {.test = Exact, .key = "Password updated.", .build = fixed_text, .lead = "passwd updated"},
    {.test = Prefix, .key = "cvs checkout: Updating ", .build = lead_and_part, .lead = "updating "},
    {.test = Prefix, .key = "cvs checkout: ", .build = lead_and_part, .lead = "checkout: "},
    {.test = Enclosed, .key = "cvs tag: Tagging `", .suffix = "'", .build = lead_and_part, .lead = "tagging "},
    {.test = Prefix, .key = "cvs edit: `", .build = lead_and_part, .replacements = kEditedBy},
    {.test = Prefix, .key = "You have no outstanding edits to ", .build = lead_and_part, .lead = "no edits: "},
    {.test = Any, .build = history_record},
    {.test = Prefix, .key = "Checking in ", .build = lead_and_part, .lead = "checkin "},
    {.test = Exact, .key = "initial version", .build = fixed_text, .lead = "init"},
    // Revision, merge, pull, push and sync messages.
    {.test = Prefix, .key = "bzr merge", .build = lead_and_part, .lead = "merge"},
    {.test = Prefix, .key = "Merging from: ", .build = lead_and_part, .lead = "from: "},
    {.test = Exact, .key = "All changes applied successfully.", .build = fixed_text, .lead = "merged ok"},
    {.test = Prefix, .key = "Branched ", .build = lead_and_part, .lead = "branched ", .replacements = kRevisionsDot},
    {.test = Prefix, .key = " reverted ", .build = lead_and_part, .lead = "R "},
    {.test = Prefix, .key = "Committing to: ", .build = lead_and_part, .lead = "to: "},
    {.test = Prefix, .key = "modified ", .build = lead_and_part, .lead = "M "},
    {.test = Enclosed, .key = "Committed revision ", .suffix = ".", .build = lead_and_part, .lead = "r"},
    {.test = Prefix, .key = "Pulled ", .build = lead_and_part, .lead = "pulled ", .replacements = kRevisionsDot},
    {.test = Prefix, .key = "Total ", .build = lead_and_part, .lead = "total ", .replacements = kRevisionsInBranch},
    {.test = Exact, .key = "Stash changes:", .build = fixed_text, .lead = "stash:"},
    {.test = Prefix, .key = "These commits are missing from ", .build = lead_and_part, .lead = "missing from "},
    {.test = Prefix, .key = "Undo successful: ", .build = lead_and_part, .lead = "undo: "},
    {.test = Prefix, .key = "Pulling from ", .build = lead_and_part, .lead = "pull ", .drop_trailing = '.'},
    {.test = Exact, .key = "Merging differences between repository URLs", .build = fixed_text, .lead = "repo-merge"},
    {.test = Prefix, .key = "Merging r", .build = lead_and_part, .lead = "merge r", .replacements = kRevisionRange},
    {.test = Prefix, .key = "Merging ", .build = lead_and_part, .lead = "merge "},
    {.test = Suffix,
     .suffix = " files merged",
     .split = " files updated, ",
     .build = before_then_after,
     .join = " updated,",
     .tail = " merged"},
    {.test = Prefix, .key = "fossil sync", .build = lead_and_part, .lead = "sync"},
    {.test = Prefix, .key = "Sync with ", .build = lead_and_part, .lead = "sync ", .drop_trailing = '.'},
    {.test = Prefix, .key = "Pull: ", .build = lead_and_part, .lead = "Pull: ", .replacements = kPullCounts},
    {.test = Prefix, .key = "Push: ", .build = lead_and_part, .lead = "Push: ", .replacements = kPushCounts},
    {.test = Prefix, .key = "... #", .split = " change ", .build = change_line, .replacements = kByUser},
    {.test = Exact, .key = "Done.", .build = fixed_text, .lead = "done"},
    // Copy, move, check, transfer and commit messages.
    {.test = Any, .split = " = ", .build = before_then_after, .join = "="},
    {.test = Prefix, .key = "removed: ", .build = lead_and_part, .lead = "rm "},
    {.test = Prefix, .key = "copying ", .split = " to ", .build = before_then_after, .lead = "cp ", .join = " -> "},
    {.test = Prefix, .key = "moving ", .split = " to ", .build = before_then_after, .lead = "mv ", .join = " -> "},
    {.test = Prefix, .key = "archive created: ", .build = lead_and_part, .lead = "archive: "},
    {.test = Enclosed,
     .key = "verified ",
     .suffix = " changesets",
     .build = lead_and_part,
     .lead = "verified ",
     .tail = " csets"},
    {.test = Prefix, .key = "checking ", .build = lead_and_part, .lead = "check "},
    {.test = Prefix, .key = "crosschecking ", .build = lead_and_part, .lead = "crosscheck "},
    {.test = Any, .split = " (", .build = visibility_mark},
    {.test = Prefix,
     .key = "Components: ",
     .build = lead_and_part,
     .lead = "Components:",
     .replacements = kComponentCounts},
    {.test = Prefix, .key = "transplanting ", .build = lead_and_part, .lead = "xplant "},
    {.test = Prefix,
     .key = "transplanted ",
     .build = lead_and_part,
     .lead = "transplanted ",
     .replacements = kRevisions},
    {.test = Prefix,
     .key = "property '",
     .split = "' set on '",
     .build = before_then_after,
     .lead = "prop ",
     .join = " set ",
     .drop_trailing = '\''},
    {.test = Prefix, .key = "cloning from ", .build = lead_and_part, .lead = "clone: "},
    {.test = Exact, .key = "requesting all changes", .build = fixed_text, .lead = "requesting changes"},
    {.test = Prefix, .key = "destination directory: ", .build = lead_and_part, .lead = "dest: "},
    {.test = Exact, .key = "adding changesets", .build = fixed_text, .lead = "adding csets"},
    {.test = Prefix, .key = "pulling from ", .build = lead_and_part, .lead = "pull: "},
    {.test = Exact, .key = "searching for changes", .build = fixed_text, .lead = "searching changes"},
    {.test = Exact, .key = "no changes found", .build = fixed_text, .lead = "no changes"},
    {.test = Prefix, .key = "pushing to ", .build = lead_and_part, .lead = "push: "},
    {.test = Exact, .key = "committing files:", .build = fixed_text, .lead = "commit files:"},
    {.test = Prefix, .key = "updating to changeset ", .build = lead_and_part, .lead = "update: "},
    {.test = Prefix, .key = "working directory now at ", .build = lead_and_part, .lead = "wd: "},
    {.test = Prefix, .key = "committed changeset ", .build = lead_and_part, .lead = "committed: "},
    {.test = Prefix, .key = "merging with ", .build = lead_and_part, .lead = "merge "},
    {.test = Exact, .key = "Merge completed", .build = fixed_text, .lead = "merge"},
    {.test = Exact, .key = "rollback completed", .build = fixed_text, .lead = "rollback done"},
    {.test = Prefix, .key = "backing out changeset ", .build = lead_and_part, .lead = "backout: "},
    {.test = Prefix, .key = "backed out changeset ", .build = lead_and_part, .lead = "backed-out: "},
    {.test = Prefix, .key = "shelved as ", .build = lead_and_part, .lead = "shelved:"},
    {.test = Prefix, .key = "tag '", .build = tag_line, .lead = "tag:"},
    {.test = Exact, .key = "Export complete.", .build = fixed_text, .lead = "export done"},
    {.test = Exact, .key = "Cleanup completed.", .build = fixed_text, .lead = "cleanup done"},
    {.test = Exact, .key = "Updating '.':", .build = fixed_text},
    {.test = Exact, .key = "Updating \".\":", .build = fixed_text},
    // Switch, merge, revert, update, submodule and lock messages.
    {.test = Prefix, .key = "Switched to new URL: ", .build = fixed_text, .lead = "switched"},
    {.test = Prefix, .key = "Relocated '", .split = "' to new URL ", .build = lead_and_before, .lead = "relocated: "},
    {.test = Prefix, .key = "-- Non-conflicting: ", .build = lead_and_part, .lead = "ok: "},
    {.test = Prefix, .key = "Importing into ", .build = lead_and_part, .lead = "import: "},
    {.test = Prefix, .key = "Importing ", .build = lead_and_part, .lead = "I "},
    {.test = Prefix, .key = "Sending ", .build = lead_and_part, .lead = "M ", .trim_pieces = true},
    {.test = Prefix, .key = "Adding ", .build = lead_and_part, .lead = "A ", .trim_pieces = true},
    {.test = Prefix, .key = "Deleting ", .build = lead_and_part, .lead = "D ", .trim_pieces = true},
    {.test = Prefix, .key = "Transmitting file data", .build = fixed_text},
    {.test = Enclosed,
     .key = "Merge made by the '",
     .suffix = "' strategy.",
     .build = lead_and_part,
     .lead = "merge: "},
    {.test = Prefix, .key = "Auto-merging ", .build = lead_and_part, .lead = "auto:"},
    {.test = Prefix,
     .key = "* ",
     .split = " @ ",
     .build = before_then_after,
     .lead = "*",
     .join = "@",
     .trim_pieces = true},
    {.test = Any, .build = indented_line},
    {.test = Prefix,
     .key = "CONFLICT (content): Merge conflict in ",
     .build = lead_and_part,
     .lead = "conflict(content): "},
    {.test = Exact,
     .key = "Automatic merge failed; fix conflicts and then commit the result.",
     .build = fixed_text,
     .lead = "merge failed: fix conflicts then commit"},
    {.test = Enclosed,
     .key = "Switched to branch '",
     .suffix = "'",
     .build = lead_and_part_free_of_suffix,
     .lead = "branch: "},
    {.test = Enclosed, .key = "Switched to branch \"", .suffix = "\"", .build = lead_and_part, .lead = "branch: "},
    {.test = Prefix,
     .key = "Switched to branch '",
     .split = "' in ",
     .build = before_then_after,
     .lead = "branch: ",
     .join = " @ "},
    {.test = Enclosed,
     .key = "Switched to a new branch '",
     .suffix = "'",
     .build = lead_and_part,
     .lead = "new-branch: "},
    {.test = Prefix, .key = "Previous HEAD position was ", .build = lead_and_part, .lead = "prev-head: "},
    {.test = Prefix, .key = "Bisecting: ", .build = lead_and_part, .lead = "bisecting: ", .replacements = kBisectSteps},
    {.test = Enclosed,
     .key = "Current branch ",
     .suffix = " is up to date.",
     .build = lead_and_part,
     .lead = "up-to-date: "},
    {.test = Enclosed,
     .key = "Your branch is up to date with '",
     .suffix = "'.",
     .build = lead_and_part,
     .lead = "up-to-date: "},
    {.test = Enclosed, .key = "Reverting commit ", .suffix = ":", .build = lead_and_part, .lead = "revert: "},
    {.test = TrimmedPrefix, .key = "This reverts commit ", .build = fixed_text},
    {.test = TrimmedPrefix, .key = "which was originally committed on ", .build = fixed_text},
    {.test = Enclosed,
     .key = "Automatic revert of commit ",
     .suffix = " completed successfully.",
     .build = lead_and_part,
     .lead = "revert ok: "},
    {.test = Exact, .key = "Changes made:", .build = fixed_text},
    {.test = Enclosed,
     .key = "Commit '",
     .suffix = "' reset to HEAD.",
     .build = lead_and_part,
     .lead = "reset: ",
     .tail = " -> HEAD"},
    {.test = Prefix, .key = "Restored path: ", .build = lead_and_part, .lead = "restored: "},
    {.test = Prefix, .key = "Discarded changes in ", .build = lead_and_part, .lead = "discarded: "},
    {.test = Enclosed, .key = "Updated to revision ", .suffix = ".", .build = lead_and_part, .lead = "rev: "},
    {.test = Enclosed, .key = "Updated ", .suffix = " files.", .build = lead_and_part, .lead = "files: +"},
    {.test = Prefix, .key = "Reverted ", .build = lead_and_part, .lead = "R "},
    {.test = Prefix,
     .key = "Submodule path '",
     .split = "': checked out '",
     .build = before_then_after,
     .lead = "submodule: ",
     .join = " @ ",
     .drop_trailing = '\''},
    {.test = Prefix,
     .key = "Submodule '",
     .split = "' (",
     .build = before_then_after,
     .lead = "submodule: ",
     .join = " <",
     .tail = ">",
     .drop_trailing = ')'},
    {.test = Prefix, .key = "Resolved conflict at ", .build = lead_and_part, .lead = "resolved: "},
    {.test = Enclosed, .key = "'", .suffix = "' unlocked.", .build = lead_and_part, .lead = "unlock "},
    {.test = Enclosed,
     .key = "'",
     .suffix = "'.",
     .split = "' locked by user '",
     .build = before_then_after,
     .lead = "lock ",
     .join = " by "},
};

// Answers both whether the rule's test holds and which part it leaves. The undecorated line is
// passed in because it is the same for each rule.
std::optional<std::string_view> tested_part(const StateChangeRule& rule, std::string_view line,
                                            std::string_view undecorated) {
    switch (rule.test) {
        case Exact:
            // The part is empty but present, since none would tell pieces_of that the test failed.
            return line == rule.key ? std::optional<std::string_view>(std::string_view{}) : std::nullopt;
        case Prefix:
            return rest_after(line, rule.key);
        case Suffix:
            if (!line.ends_with(rule.suffix)) return std::nullopt;
            return line.substr(0, line.size() - rule.suffix.size());
        case Enclosed: {
            const auto rest = rest_after(line, rule.key);
            // The suffix is looked for in the rest and not in the line, so key and suffix cannot
            // share characters. For the key "'" and the suffix "' unlocked.", the line "'
            // unlocked." would otherwise pass with its single quote counted twice, and the length
            // below would wrap.
            if (!rest || !rest->ends_with(rule.suffix)) return std::nullopt;
            return rest->substr(0, rest->size() - rule.suffix.size());
        }
        case Any:
            return line;
        case TrimmedPrefix:
            return rest_after(trim_start_unicode_space(line), rule.key);
        case DecoratedPrefix:
            // The undecorated text is always the end of the line, so equal sizes mean that nothing
            // was removed. "Created issue 5" without a mark is therefore not taken, while "*
            // Created issue 5" becomes "issue+ 5".
            if (undecorated.size() == line.size()) return std::nullopt;
            return rest_after(undecorated, rule.key);
    }
    // Each enumerator returns inside the switch; this gives a result for a value outside the
    // enumeration.
    return std::nullopt;
}

std::optional<LinePieces> pieces_of(const StateChangeRule& rule, std::string_view line, std::string_view undecorated) {
    const auto part = tested_part(rule, line, undecorated);
    if (!part) return std::nullopt;
    // Has to come before the split, because an empty text is found at offset 0 and would pass the
    // whole part off as the piece after it.
    if (rule.split.empty()) return LinePieces{line, *part, {}, {}};
    // Splits the tested part and not the line, so characters already taken by the key or suffix
    // cannot match. The first occurrence counts, which means a piece before it never holds the
    // split text.
    const auto split = split_at(*part, rule.split);
    if (!split) return std::nullopt;
    return LinePieces{line, *part, split->before, split->after};
}

// An echoed command line is left to the command-line passes, except a tool's
// message that names its subcommand, as in "cvs checkout: Updating src".
bool is_plain_echoed_command(std::string_view line) {
    // Only a line recognized as some tool's command can be an echoed one; every other line goes on
    // to the rules.
    if (vcs_kind_of_command_line(line) == VcsKind::Unknown) return false;
    std::size_t pos = 0;
    // Passes over the tool's name so that the next call reads the subcommand. "cvs checkout src"
    // counts as a command, while the colon in "cvs checkout: Updating src" marks a message. A lone
    // tool name has an empty second word and counts as a command too.
    next_word(line, pos);
    return !next_word(line, pos).ends_with(':');
}

}  // namespace

std::string summarize_vcs_state_change(std::string_view line) {
    // Comes before the rules because some of them accept any line: a command holding " = ", for
    // example, would have its blanks removed there.
    if (is_plain_echoed_command(line)) return std::string(line);
    const std::string_view undecorated = without_decoration(line);
    // The order of the table is part of its meaning. "cvs checkout: Updating " stands before "cvs
    // checkout: ", and "Merging r" before "Merging ", as the shorter key would otherwise take the
    // longer one's lines. A new rule belongs ahead of any broader one that matches the same lines.
    for (const StateChangeRule& rule : kRules) {
        const auto pieces = pieces_of(rule, line, undecorated);
        if (!pieces) continue;
        auto summary = rule.build(rule, *pieces);
        // A builder may decline after the test held, and then the search goes on. A text that was
        // built but is not shorter does not resume it: the line is returned as it is, and later
        // rules are not tried.
        if (!summary) continue;
        // Fixed and empty texts and the unindented line are shorter than any
        // line they stand for, so the one test passes them all.
        return summary->size() < line.size() ? std::move(*summary) : std::string(line);
    }
    return std::string(line);
}

}  // namespace zantibrel
