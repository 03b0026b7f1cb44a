// The version-control document: the lines a command parser recognised, before a renderer writes them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zantibrel {

// One line of a version-control document: what a command parser recognised
// in one command's output, before a tool's renderer writes it as a short
// tagged text line. Every tool shares this one shape; a tool's parsers simply
// never produce the kinds it has no use for (git has no `DiffLine`, only git
// has `Commit`).
struct VcsDocLine {
    struct Marker {
        std::string text;
        friend bool operator==(const Marker&, const Marker&) = default;
    };
    struct Branch {
        std::string name;
        friend bool operator==(const Branch&, const Branch&) = default;
    };
    // `status` holds one character as UTF-8, or nothing when the path came
    // without a status letter.
    struct StatusPath {
        std::string status;
        std::string path;
        friend bool operator==(const StatusPath&, const StatusPath&) = default;
    };
    struct StatusWord {
        std::string word;
        std::string path;
        friend bool operator==(const StatusWord&, const StatusWord&) = default;
    };
    struct DiffHeader {
        std::string old_path;
        std::string new_path;
        friend bool operator==(const DiffHeader&, const DiffHeader&) = default;
    };
    struct Message {
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };
    struct Author {
        std::string text;
        friend bool operator==(const Author&, const Author&) = default;
    };
    struct Date {
        std::string text;
        friend bool operator==(const Date&, const Date&) = default;
    };
    struct Changeset {
        std::string id;
        friend bool operator==(const Changeset&, const Changeset&) = default;
    };
    struct Stat {
        std::string text;
        friend bool operator==(const Stat&, const Stat&) = default;
    };
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct DiffLine {
        std::string text;
        friend bool operator==(const DiffLine&, const DiffLine&) = default;
    };
    struct Raw {
        std::string text;
        friend bool operator==(const Raw&, const Raw&) = default;
    };
    // A whole git commit on one line. Its four texts stand behind one
    // pointer: every line of a document takes the room of its largest kind,
    // and a document holds about a line for each line of the output.
    struct Commit {
        struct Fields {
            std::string id;
            std::string author;
            std::string date;
            std::string message;
            friend bool operator==(const Fields&, const Fields&) = default;
        };
        Commit(std::string id, std::string author, std::string date, std::string message)
            : fields(std::make_shared<const Fields>(
                  Fields{std::move(id), std::move(author), std::move(date), std::move(message)})) {}
        std::shared_ptr<const Fields> fields;
        friend bool operator==(const Commit& a, const Commit& b) { return *a.fields == *b.fields; }
    };

    // A run of lines of one kind that the compact form leaves out, where it
    // stood: written as its "(N … lines suppressed)" note, or as the lines
    // themselves where they are no longer than the note
    // (`left_out_run_text`), so that no line a parser read goes unsaid.
    // `kind` names a fixed text; `lines` are the run's lines as read.
    struct LeftOut {
        std::string_view kind;
        std::vector<std::string> lines;
        friend bool operator==(const LeftOut&, const LeftOut&) = default;
    };

    using Kind = std::variant<Marker, Branch, StatusPath, StatusWord, DiffHeader, Message, Author, Date, Changeset,
                              Stat, Text, DiffLine, Raw, Commit, LeftOut>;

    template <typename Alternative>
    requires std::is_constructible_v<Kind, Alternative&&> VcsDocLine(Alternative&& alternative)
        : kind(std::forward<Alternative>(alternative)) {}  // NOLINT: a line is its kind

    Kind kind;
    friend bool operator==(const VcsDocLine&, const VcsDocLine&) = default;
};

// What a command parser recognised in one command's output; never empty.
struct VcsDocument {
    std::vector<VcsDocLine> lines;
    friend bool operator==(const VcsDocument&, const VcsDocument&) = default;
};

// A parser of one command's output. Parsers hold no state, so one constant
// instance per command serves every thread.
class VcsCommandParser {
public:
    virtual ~VcsCommandParser() = default;
    // None when nothing in the text was recognised.
    virtual std::optional<VcsDocument> parse(std::string_view text) const = 0;
};

// Every parser ends here: the lines it collected as a document, or none when
// it collected none.
std::optional<VcsDocument> to_doc_if_any(std::vector<VcsDocLine> lines);

// One line of `kind` that the compact form leaves out, as a run of its own.
VcsDocLine left_out_line(std::string_view kind, std::string_view line);

// Leaves out `line`, of `kind`, where it stands: it joins the run of that
// kind just before it, or opens one.
void leave_out(std::vector<VcsDocLine>& lines, std::string_view kind, std::string_view line);

// Appends a line a parser read: a run of left-out lines joins the run of
// its kind just before it, any other line is appended as it is.
void push_doc_line(std::vector<VcsDocLine>& lines, VcsDocLine line);

}  // namespace zantibrel
