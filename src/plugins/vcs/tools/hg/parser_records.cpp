// hg changeset records, one line per record: the reader of log, heads, parents, incoming, outgoing.
#include "plugins/vcs/tools/hg/parser_records.hpp"

#include <cstddef>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/vcs_dates.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/hg/parser_line_helpers.hpp"

namespace zantibrel::vcs_hg {

namespace {

constexpr std::string_view kChangesetField = "changeset:";

// Whether the first word at or after `pos` (white space skipped, line ends
// included) is rev:hash. Reads character by character and stops at the
// first that does not fit, so no word is cut out first.
bool rev_hash_word_follows(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const std::size_t space = unicode_space_length(text, pos);
        if (space == 0) break;
        pos += space;
    }
    const std::size_t rev_start = pos;
    while (pos < text.size() && is_ascii_digit(text[pos])) ++pos;
    if (pos == rev_start || pos == text.size() || text[pos] != ':') return false;
    const std::size_t hash_start = ++pos;
    while (pos < text.size() && is_ascii_hex_digit(text[pos])) ++pos;
    return pos > hash_start && (pos == text.size() || unicode_space_length(text, pos) != 0);
}

// Whether a "changeset:" found at `pos` continues a line.
bool continues_a_line(std::string_view text, std::size_t pos) {
    return pos > 0 && text[pos - 1] != '\n' && text[pos - 1] != '\r';
}

// What rule the record parser keeps of a line that is no record field.
VcsDocLine other_line(std::string_view line) {
    if (line.starts_with("diff -r ")) {
        const std::vector<std::string_view> words = split_unicode_space(line);
        if (looks_like_vcs_path(words.back())) return VcsDocLine::Raw{"DIFF://" + std::string(words.back())};
    } else if (starts_with_any(line, {"--- ", "+++ "})) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string_view::npos) return VcsDocLine::Raw{std::string(line.substr(0, tab))};
        const std::vector<std::string_view> words = split_unicode_space(line);
        if (words.size() >= 2) return VcsDocLine::Raw{std::string(words[0]) + ' ' + std::string(words[1])};
    } else if (is_vcs_path_line(line, kHgMaxPathLine)) {
        return VcsDocLine::StatusPath{"", std::string(line)};
    }
    return VcsDocLine::Raw{std::string(line)};
}

// The item a field line adds to the open record; none when the line is no
// field of a record.
std::optional<std::string> record_item(std::string_view line) {
    if (const auto value = strip_hg_field_prefix(line, "branch:")) return "BR:" + std::string(*value);
    if (const auto value = strip_hg_field_prefix(line, "user:")) return "OW:" + extract_hg_author(*value);
    if (const auto value = strip_hg_field_prefix(line, "tag:")) return "tag:" + std::string(*value);
    if (const auto value = strip_hg_field_prefix(line, "date:")) {
        return "DT:" + compact_hg_date_value(*value).value_or(std::string(*value));
    }
    if (const auto value = strip_hg_field_prefix(line, "summary:")) return "CM:" + quoted_text(*value);
    if (const auto value = strip_hg_field_prefix(line, "parent:")) return "parent:" + std::string(*value);
    if (const auto value = strip_hg_field_prefix(line, "bookmark:")) return "bookmark:" + std::string(*value);
    return std::nullopt;
}

// Whether a line of a verbose record's description ends it: the next
// record's "changeset: rev:hash", or the patch "-p" prints after it. hg
// prints a description as written, blank lines included, so nothing else
// tells its end.
bool ends_description(std::string_view line) {
    if (line.starts_with(kChangesetField)) return rev_hash_word_follows(line, kChangesetField.size());
    return starts_with_any(line, {"diff -r ", "diff --git "});
}

// A note of a transfer at work that says nothing about the changesets: it
// leaves an open record open. "searching for changes" is counted; the
// remote compared with stays.
bool is_transfer_chatter(std::string_view line) {
    return starts_with_ignoring_ascii_case(line, "comparing with ") ||
           equals_ignoring_ascii_case(line, "searching for changes");
}

// The line a note of a transfer stands as: counted, or as written.
VcsDocLine transfer_chatter_line(std::string_view line) {
    if (equals_ignoring_ascii_case(line, "searching for changes")) return left_out_line(kHgTransferNoteLines, line);
    return VcsDocLine::Raw{std::string(line)};
}

// The record being collected: its items joined with blanks, empty when no
// record is open (an open record always holds its "CH:" item), and the
// lines read inside it that are none of its fields, written after its line.
class PendingRecord {
public:
    bool is_open() const { return !items_.empty(); }

    void open(std::string_view changeset, std::vector<VcsDocLine>& lines) {
        emit(lines);
        items_ = "CH:" + std::string(changeset);
    }

    void add(const std::string& item) { (items_ += ' ') += item; }

    void add_after(VcsDocLine line) { push_doc_line(after_, std::move(line)); }

    void emit(std::vector<VcsDocLine>& lines) {
        if (!is_open()) return;
        lines.emplace_back(VcsDocLine::Raw{std::move(items_)});
        items_.clear();
        for (VcsDocLine& line : after_) push_doc_line(lines, std::move(line));
        after_.clear();
    }

private:
    std::string items_;
    std::vector<VcsDocLine> after_;
};

}  // namespace

std::vector<VcsDocLine> parse_hg_changeset_like_records(std::string_view text, std::string_view echo) {
    const std::string repaired = enforce_hg_changeset_boundaries(text);
    std::vector<VcsDocLine> lines;
    PendingRecord record;
    EchoedCommandLine echoed(echo);
    // After "description:", every line up to the description's end is the
    // user's text, whatever it looks like.
    bool in_description = false;
    for (const std::string_view piece : split_lines_crlf_or_lf(repaired)) {
        const std::string_view line = trim_unicode_space(piece);
        if (line.empty()) continue;
        in_description = in_description && !ends_description(line);
        if (in_description) {
            lines.emplace_back(VcsDocLine::Raw{quoted_text(line)});
            continue;
        }
        if (echoed.takes(line)) continue;
        if (const auto changeset = strip_hg_field_prefix(line, kChangesetField)) {
            record.open(*changeset, lines);
            continue;
        }
        if (record.is_open()) {
            if (const auto item = record_item(line)) {
                record.add(*item);
                continue;
            }
        }
        if (is_transfer_chatter(line)) {
            if (record.is_open()) {
                record.add_after(transfer_chatter_line(line));
            } else {
                push_doc_line(lines, transfer_chatter_line(line));
            }
            continue;
        }
        record.emit(lines);
        lines.push_back(other_line(line));
        in_description = line == "description:";
    }
    record.emit(lines);
    return lines;
}

std::string enforce_hg_changeset_boundaries(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find(kChangesetField); at != std::string_view::npos;
         at = text.find(kChangesetField, at + kChangesetField.size())) {
        if (continues_a_line(text, at) && rev_hash_word_follows(text, at + kChangesetField.size())) {
            out.append(text.substr(copied, at - copied));
            out += '\n';
            copied = at;
        }
    }
    out.append(text.substr(copied));
    return out;
}

std::optional<std::string_view> strip_hg_field_prefix(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    return trim_start_unicode_space(line.substr(prefix.size()));
}

std::string extract_hg_author(std::string_view value) {
    const std::size_t open = value.find('<');
    const std::size_t close = value.find('>');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open + 1) {
        const std::string_view address = value.substr(open + 1, close - open - 1);
        const std::string_view mail_name = address.substr(0, address.find('@'));
        if (!mail_name.empty()) return std::string("@").append(mail_name);
    }
    if (const std::size_t at = value.find('@'); at != std::string_view::npos) {
        const std::string_view name = trim_unicode_space(value.substr(0, at));
        if (!name.empty()) return std::string("@").append(name);
    }
    return std::string(trim_unicode_space(value));
}

}  // namespace zantibrel::vcs_hg
