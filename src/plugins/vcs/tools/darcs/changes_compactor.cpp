// darcs log and darcs changes compacted: one line per patch.
#include "plugins/vcs/tools/darcs/changes_compactor.hpp"

#include <optional>
#include <vector>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"

namespace zantibrel::vcs_darcs {
namespace {

// A date darcs writes on the patch line itself: "2024-01-15 10:30:00".
constexpr std::size_t kPatchLineDateBytes = 19;

struct PatchRecord {
    std::string message;
    std::vector<std::string_view> files;
    std::optional<std::string_view> hash;
    std::optional<std::string_view> author;
    std::optional<std::string_view> date;

    void add_to_message(std::string_view piece) {
        if (!message.empty()) message.push_back(' ');
        message += quoted_text(piece);
    }
};

// Which record the walk is inside: a patch opened by a "patch" line, or an
// author block opened by an "Author:" line without one.
enum class RecordKind { None, Patch, Author };

bool opens_patch(std::string_view line) { return line.starts_with("patch ") || line.starts_with("patch\t"); }

bool is_file_line(std::string_view line) { return starts_with_any(line, {"M ", "A ", "R ", "D "}); }

std::string_view after_first_colon(std::string_view line) {
    return trim_unicode_space(line.substr(line.find(':') + 1));
}

PatchRecord open_patch_record(std::string_view line) {
    PatchRecord record;
    const std::string_view rest = trim_unicode_space(line.substr(std::string_view("patch").size()));
    if (rest.size() >= kPatchLineDateBytes && rest.starts_with("20")) {
        // Cut back to a character boundary: a stray wide character in the
        // date's place never leaves half a character behind.
        record.date = truncate_utf8(rest, kPatchLineDateBytes);
    } else {
        record.hash = text_before_space(rest);
    }
    return record;
}

PatchRecord open_author_record(std::string_view line) {
    PatchRecord record;
    record.author = after_first_colon(line);
    return record;
}

void read_patch_line(PatchRecord& record, std::string_view line) {
    if (starts_with_ignoring_ascii_case(line, "author:")) {
        record.author = after_first_colon(line);
    } else if (starts_with_ignoring_ascii_case(line, "date:") || starts_with_ignoring_ascii_case(line, "timestamp:")) {
        record.date = after_first_colon(line);
    } else if (line.starts_with("* ")) {
        record.add_to_message(trim_unicode_space(line.substr(line.find_first_not_of('*'))));
    } else if (is_file_line(line)) {
        record.files.push_back(line);
    } else {
        record.add_to_message(line);
    }
}

void read_author_line(PatchRecord& record, std::string_view line) {
    if (starts_with_ignoring_ascii_case(line, "date:")) {
        record.date = after_first_colon(line);
    } else if (is_file_line(line)) {
        record.files.push_back(line);
    } else {
        record.add_to_message(line);
    }
}

bool ends_record(RecordKind kind, std::string_view line) {
    switch (kind) {
        case RecordKind::Patch:
            return opens_patch(line);
        case RecordKind::Author:
            return line.starts_with("Author:") || line.starts_with("patch ");
        case RecordKind::None:
            return true;
    }
    return true;
}

void add_part(std::string& summary, std::string_view tag, std::optional<std::string_view> value) {
    if (!value) return;
    if (!summary.empty()) summary.push_back(' ');
    summary += tag;
    summary += *value;
}

void render_record(const PatchRecord& record, JoinedLines& out) {
    std::string summary;
    add_part(summary, "CR:", record.date);
    add_part(summary, "OW:@", record.author);
    add_part(summary, "@", record.hash);
    if (!record.message.empty()) add_part(summary, "CM:", record.message);
    out.add(summary);
    for (const std::string_view file : record.files) out.add("  ", file);
}

}  // namespace

std::string compact_darcs_changes_output(std::string_view text) {
    JoinedLines out(text.size());
    std::optional<PatchRecord> record;
    RecordKind kind = RecordKind::None;
    // Whether the record's indented body (its message and files) has begun:
    // after it, a line at the margin is no longer the record's.
    bool body_begun = false;
    for_each_output_line(text, [&](std::string_view raw, std::string_view line) {
        const bool indented = raw.size() != trim_start_unicode_space(raw).size();
        if (kind != RecordKind::None && !ends_record(kind, line) && (indented || !body_begun)) {
            body_begun = body_begun || indented;
            return (kind == RecordKind::Patch ? read_patch_line : read_author_line)(*record, line);
        }
        if (record) render_record(*record, out);
        record.reset();
        kind = RecordKind::None;
        body_begun = false;
        if (opens_patch(line)) {
            kind = RecordKind::Patch;
            record = open_patch_record(line);
        } else if (starts_with_ignoring_ascii_case(line, "author:")) {
            kind = RecordKind::Author;
            record = open_author_record(line);
        } else {
            // The echoed command, and any line outside a record, as written.
            out.add(line);
        }
    });
    if (record) render_record(*record, out);
    std::string compacted = std::move(out).take();
    if (size_without_quote_marks(compacted) >= text.size()) return quoted_text(text);
    return compacted;
}

}  // namespace zantibrel::vcs_darcs
