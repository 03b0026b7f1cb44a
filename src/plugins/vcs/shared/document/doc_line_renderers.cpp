// Each tool's notation for one document line: the tags of each kind, and the line written.
#include "plugins/vcs/shared/document/doc_line_renderers.hpp"

#include <string_view>
#include <type_traits>

#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/vcs/shared/document/left_out_run.hpp"
#include "plugins/vcs/shared/document/vcs_authors.hpp"
#include "plugins/vcs/shared/document/vcs_dates.hpp"

namespace zantibrel {
namespace {

// What a notation makes of an author or date text before writing it; none
// writes the text as stored.
using TextForm = std::string (*)(std::string_view text);

// Copies the result into a string of its own, as TextForm has to return one.
std::string author_without_labels(std::string_view text) { return std::string(strip_author_label(text)); }

// A git id is shown by its first ten bytes, enough to tell commits apart
// at a glance; the cut never splits a character.
constexpr std::size_t kShortIdBytes = 10;
// The largest size there is, so no id is longer than this limit.
constexpr std::size_t kWholeId = std::string_view::npos;

// The parts in which the notations differ. The constants below fill it by position, and most
// members are string views, so two swapped tags would still compile: keep the order of members and
// initialisers the same.
struct DocNotation {
    std::string_view branch;
    // Written directly before and after the status word; the blank before the path belongs to
    // after_word.
    std::string_view before_word;
    std::string_view after_word;
    std::string_view message;
    std::string_view author;
    // Null writes the text as stored; the same holds for date_form.
    TextForm author_form;
    std::string_view date;
    TextForm date_form;
    std::string_view changeset;
    // An upper limit in bytes for a Changeset's id; a Commit's id doesn't use it.
    std::size_t changeset_bytes;
};

// The empty message tag writes a message bare.
constexpr DocNotation kGitNotation{
    "BR:", "[", "] ", "", "OW:@", extract_author_local, "DT:", normalize_git_datetime, "CH:", kShortIdBytes};
constexpr DocNotation kHgNotation{"BR:", "[", "] ", "CM:", "OW:", nullptr, "DT:", nullptr, "CH:", kWholeId};
constexpr DocNotation kSvnNotation{
    "BR:", "[", "] ", "", "OW:@", extract_author_local, "DT:", normalize_vcs_datetime, "CH:", kWholeId};
// With nothing before the word and ": " after it, a status word reads "modified: a.c"; the CVS
// notation below makes it "ST:modified a.c", and the three above "[modified] a.c".
constexpr DocNotation kP4Notation{"branch: ", "",      ": ",      "",      "au:", author_without_labels,
                                  "Date: ",   nullptr, "commit ", kWholeId};
constexpr DocNotation kCvsNotation{"BR:",    "ST:",   " ",   "",      "OW:@", author_without_labels,
                                   "Date: ", nullptr, "CH:", kWholeId};

// The tag is written even when the text, or what the form makes of it, is empty.
void append_tagged(std::string& out, std::string_view tag, std::string_view text, TextForm form) {
    out += tag;
    if (form) {
        out += form(text);
    } else {
        out += text;
    }
}

// Takes no notation: tags and the short id are fixed, so a commit reads the same whichever
// renderer writes it. The pointer is followed unchecked; the constructor sets it, but a Commit
// that has been moved from holds null and must not be rendered.
void append_commit(std::string& out, const VcsDocLine::Commit& commit) {
    const VcsDocLine::Commit::Fields& fields = *commit.fields;
    out += "CH:";
    out += truncate_utf8(fields.id, kShortIdBytes);
    out += " OW:@";
    out += fields.author;
    out += " DT:";
    out += fields.date;
    out += " CM:";
    // Trimmed at both ends, so blanks or line feeds around the message do not reach the output.
    out += trim_unicode_space(fields.message);
}

// Picks the branch at compile time from the variant's alternative and appends to what `out`
// already holds. A new kind without a branch of its own lands in the last one: it compiles if it
// has a `text` member, which is then written untagged.
void render_in(const DocNotation& notation, const VcsDocLine& line, std::string& out) {
    std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, VcsDocLine::Marker>) {
                out += '[';
                out += kind.text;
                out += ']';
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Branch>) {
                out += notation.branch;
                out += kind.name;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::StatusPath>) {
                // Without a status the separating blank is dropped too, so the line starts with
                // the path: "M a.c" against "a.c".
                if (!kind.status.empty()) {
                    out += kind.status;
                    out += ' ';
                }
                out += kind.path;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::StatusWord>) {
                out += notation.before_word;
                out += kind.word;
                out += notation.after_word;
                out += kind.path;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::DiffHeader>) {
                out += "--- ";
                out += kind.old_path;
                // The line feed inside parts the two header lines; the one after the second comes
                // from render_doc_lines.
                out += "\n+++ ";
                out += kind.new_path;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Message>) {
                out += notation.message;
                out += kind.text;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Author>) {
                append_tagged(out, notation.author, kind.text, notation.author_form);
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Date>) {
                append_tagged(out, notation.date, kind.text, notation.date_form);
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Changeset>) {
                out += notation.changeset;
                // In the git notation a 40-character hexadecimal id is cut to its first 10; the
                // other notations pass kWholeId.
                out += truncate_utf8(kind.id, notation.changeset_bytes);
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Commit>) {
                append_commit(out, kind);
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::LeftOut>) {
                out += left_out_run_text(kind.kind, kind.lines);
            } else {
                // Stat, Text, DiffLine and Raw are ready-made lines.
                out += kind.text;
            }
        },
        line.kind);
}

}  // namespace

// This and the four below differ just in the notation they pass. They share the signature of
// VcsDocLineRenderer, so a caller can hand one of them to render_doc_lines or run_doc_parser.
void render_git_doc_line(const VcsDocLine& line, std::string& out) { render_in(kGitNotation, line, out); }

void render_hg_doc_line(const VcsDocLine& line, std::string& out) { render_in(kHgNotation, line, out); }

void render_svn_doc_line(const VcsDocLine& line, std::string& out) { render_in(kSvnNotation, line, out); }

void render_p4_doc_line(const VcsDocLine& line, std::string& out) { render_in(kP4Notation, line, out); }

void render_cvs_doc_line(const VcsDocLine& line, std::string& out) { render_in(kCvsNotation, line, out); }

}  // namespace zantibrel
