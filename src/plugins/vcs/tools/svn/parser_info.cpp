// The svn info command parser.
#include "plugins/vcs/tools/svn/parser_info.hpp"

#include <array>
#include <string>

#include "base/utils/ascii.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/document/info_fields.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

// The well-known fields, each kept once.
enum class InfoSlot : std::size_t {
    Url,
    Path,
    Revision,
    Schedule,
    Kind,
    RelativeUrl,
    RepositoryRoot,
    WorkingCopyRoot,
    Author,
    LastRevision,
    LastDate,
    // Stays last: its value sizes `slots_` and `read_`, which the other enumerators index.
    Count
};

// The usual kind, a file, gives no value, so the record prints no "Kind: " part for it.
// Directories and symbolic links get one short word each, and a kind not listed here passes
// through in lower case: "Directory" gives "dir", "None" gives "none".
std::optional<std::string> node_kind(std::string_view value) {
    const std::string lower = ascii_lower(value);
    if (lower == "file") return std::nullopt;
    if (lower == "dir" || lower == "directory") return "dir";
    if (lower == "link" || lower == "symlink") return "link";
    return lower;
}

// No value for "normal" in any letter case, which leaves the "Sched: " part out; any other
// schedule keeps its own spelling.
std::optional<std::string> schedule(std::string_view value) {
    if (equals_ignoring_ascii_case(value, "normal")) return std::nullopt;
    return std::string(value);
}

// Gathers the fields of one target: well-known ones in `slots_`, everything else in reading order
// in `others_`. `read` fills it line by line, then `finish` moves the texts out, so a finished
// record must be replaced before it reads again.
class InfoRecord {
public:
    // Reads one line of the record; false, reading nothing, for a well-known
    // field the record holds already: the line opens the next record.
    bool read(std::string_view line) {
        const std::size_t colon = line.find(':');
        if (starts_with_any(line, {"https://", "http://", "svn://", "ssh://", "file://"}) ||
            colon == std::string_view::npos) {
            others_.emplace_back(line);
            return true;
        }
        const std::string_view key = trim_unicode_space(line.substr(0, colon));
        const std::string_view value = trim_unicode_space(line.substr(colon + 1));
        // A field without a value stays as written and does not mark its slot as read, so the same
        // field may still follow with a value in this record.
        if (key.empty() || value.empty()) {
            others_.emplace_back(line);
        } else if (const std::optional<InfoSlot> known = known_slot(key)) {
            // Must come before the value is stored: the caller still has to finish this record
            // with its own value and then give the same line to the next one.
            if (was_read(*known)) return false;
            read_known_field(*known, value);
        } else {
            std::string other(key);
            other.append(": ").append(compact_info_field_value(key, value));
            others_.push_back(std::move(other));
        }
        return true;
    }

    // The order of the lines is fixed here, whatever order the fields were read in. A slot without
    // a value adds no part.
    std::vector<VcsDocLine> finish() {
        std::vector<VcsDocLine> lines;
        if (auto& path = slot(InfoSlot::Path)) lines.push_back(VcsDocLine::StatusWord{"Path", std::move(*path)});
        if (auto& root = slot(InfoSlot::WorkingCopyRoot)) {
            lines.push_back(VcsDocLine::StatusWord{"WCRoot", std::move(*root)});
        }
        std::vector<std::string> location;
        if (!add_part(location, "RelURL: ", InfoSlot::RelativeUrl)) add_part(location, "URL: ", InfoSlot::Url);
        add_part(location, "Repo: ", InfoSlot::RepositoryRoot);
        push_joined_text_line(lines, std::move(location));
        std::vector<std::string> revision;
        add_part(revision, "Rev: ", InfoSlot::Revision);
        add_part(revision, "Kind: ", InfoSlot::Kind);
        add_part(revision, "Sched: ", InfoSlot::Schedule);
        add_part(revision, "Author: ", InfoSlot::Author);
        add_part(revision, "LastRev: ", InfoSlot::LastRevision);
        add_part(revision, "Date: ", InfoSlot::LastDate);
        push_joined_text_line(lines, std::move(revision));
        push_joined_text_line(lines, std::move(others_));
        return lines;
    }

private:
    std::optional<std::string>& slot(InfoSlot which) { return slots_[static_cast<std::size_t>(which)]; }

    // The match is exact, letter case included. A key in any other spelling counts as an ordinary
    // field, which may repeat without opening a new record.
    static std::optional<InfoSlot> known_slot(std::string_view key) {
        struct Field {
            std::string_view key;
            InfoSlot slot;
        };
        static constexpr std::array<Field, 11> kFields = {{{"URL", InfoSlot::Url},
                                                           {"Path", InfoSlot::Path},
                                                           {"Revision", InfoSlot::Revision},
                                                           {"Relative URL", InfoSlot::RelativeUrl},
                                                           {"Repository Root", InfoSlot::RepositoryRoot},
                                                           {"Working Copy Root Path", InfoSlot::WorkingCopyRoot},
                                                           {"Last Changed Author", InfoSlot::Author},
                                                           {"Last Changed Rev", InfoSlot::LastRevision},
                                                           {"Schedule", InfoSlot::Schedule},
                                                           {"Node Kind", InfoSlot::Kind},
                                                           {"Last Changed Date", InfoSlot::LastDate}}};
        for (const Field& field : kFields) {
            if (key == field.key) return field.slot;
        }
        return std::nullopt;
    }

    // Whether the record read the field, also where it leaves out its usual
    // value ("Node Kind: file", "Schedule: normal").
    bool was_read(InfoSlot which) const { return read_[static_cast<std::size_t>(which)]; }

    // Sets the mark apart from the value, because `schedule` and `node_kind` may give none. Judged
    // by the slot alone, a second "Schedule: normal" would not show that the next record has
    // begun.
    void read_known_field(InfoSlot which, std::string_view value) {
        read_[static_cast<std::size_t>(which)] = true;
        if (which == InfoSlot::Schedule) {
            slot(which) = schedule(value);
        } else if (which == InfoSlot::Kind) {
            slot(which) = node_kind(value);
        } else if (which == InfoSlot::LastDate) {
            slot(which) = compact_info_timestamp(value);
        } else {
            slot(which) = std::string(value);
        }
    }

    // Tells whether the slot had a value to add, which lets `finish` fall back from the relative
    // URL to the full one.
    bool add_part(std::vector<std::string>& parts, std::string_view label, InfoSlot which) {
        auto& value = slot(which);
        if (!value) return false;
        parts.push_back(std::string(label) + *value);
        return true;
    }

    std::array<std::optional<std::string>, static_cast<std::size_t>(InfoSlot::Count)> slots_;
    std::array<bool, static_cast<std::size_t>(InfoSlot::Count)> read_{};
    std::vector<std::string> others_;
};

}  // namespace

// Finds the border between records by repetition, not by blank lines: "Path: a", "Revision: 5",
// "Path: b" closes the first record at the third line, which then becomes the first field of the
// second.
std::vector<VcsDocLine> compact_svn_info_records(std::string_view text) {
    // svn info prints one record for each target, one after another.
    std::vector<VcsDocLine> lines;
    InfoRecord record;
    EchoedCommandLine echoed("svn info");
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (echoed.takes(line) || record.read(line)) return;
        for (VcsDocLine& done : record.finish()) lines.push_back(std::move(done));
        // `finish` leaves the read marks set, so the old record would refuse the line again. The
        // fresh one has no marks and takes it, which is why the result of the second `read` needs
        // no test.
        record = InfoRecord{};
        record.read(line);
    });
    // No repeated field follows the last record to close it, so it is finished here.
    for (VcsDocLine& done : record.finish()) lines.push_back(std::move(done));
    return lines;
}

std::optional<VcsDocument> SvnInfoParser::parse(std::string_view text) const {
    return to_doc_if_any(compact_svn_info_records(text));
}

}  // namespace zantibrel::vcs_svn
