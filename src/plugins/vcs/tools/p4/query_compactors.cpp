// The compactors of p4's query commands: fstat, files, users, workspaces, depots and context diffs.
#include "plugins/vcs/tools/p4/query_compactors.hpp"

#include <algorithm>
#include <array>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/tools/p4/line_classifiers.hpp"
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"

namespace zantibrel::vcs_p4 {

namespace {

// Calls `rewrite` with every line `for_each_p4_output_line` visits, then
// keeps the echoed command once at the top of what it wrote; the input when
// no line was written.
template <class Rewrite>
std::string compact_query_lines(std::string_view text, Rewrite rewrite) {
    JoinedLines out(text.size());
    for_each_p4_output_line(text, out, [&](std::string_view line) { rewrite(line, out); });
    return apply_echo_line_rule(text, std::move(out).take_or(text));
}

// The file whose tagged fields are being read. Fields read before any file
// wait for the next one; at the end, with none, they stand on their own line.
class FstatRecord {
public:
    void open(std::string_view file, JoinedLines& out) {
        if (file_) flush(out);
        file_ = file;
    }

    // The field as "CODE:value", or its code alone when it has no value.
    void add_field(std::string_view code, std::string_view value) {
        if (!fields_.empty()) fields_.push_back(' ');
        fields_.append(code);
        if (!value.empty()) fields_.append(":").append(value);
    }

    void flush(JoinedLines& out) {
        if (!file_) {
            if (!fields_.empty()) out.add(fields_);
            fields_.clear();
            return;
        }
        std::string& line = out.open_line();
        if (fields_.empty()) {
            line.append(*file_);
        } else {
            line.append("DF:").append(*file_).append(" ").append(fields_);
            fields_.clear();
        }
        file_.reset();
    }

private:
    std::optional<std::string_view> file_;
    std::string fields_;
};

// "... headRev 3" (or after "…"): none when the line is no tagged field.
std::optional<std::string_view> tagged_field(std::string_view line) {
    if (line.starts_with("... ")) return trim_start_unicode_space(line.substr(4));
    if (line.starts_with("\u2026")) return trim_start_unicode_space(line.substr(3));
    return std::nullopt;
}

void read_tagged_field(std::string_view field, FstatRecord& record, JoinedLines& out) {
    const std::string_view name = text_before_space(field);
    if (field.empty()) return out.add("...");
    const std::string_view code = fstat_field_code(name);
    const std::string_view value = trim_unicode_space(field.substr(name.size()));
    if (code == "DF" && !value.empty()) {
        record.open(value, out);
    } else {
        record.add_field(code, value);
    }
}

// "//depot/a.c ... headRev 3 headType text": one whole record on its line.
void read_one_line_record(std::string_view line, std::size_t dots, FstatRecord& record, JoinedLines& out) {
    const std::string_view file = trim_unicode_space(line.substr(0, dots));
    record.open(file, out);
    const std::vector<std::string_view> words = split_unicode_space(trim_unicode_space(line.substr(dots + 5)));
    for (std::size_t key = 0; key < words.size(); key += 2) {
        // The record's file stands before the dots already.
        if (words[key] == "depotFile" && key + 1 < words.size() && words[key + 1] == file) continue;
        record.add_field(fstat_field_code(words[key]), key + 1 < words.size() ? words[key + 1] : std::string_view());
    }
    record.flush(out);
}

// "headRev 3" without its tag: written at once as "REV: 3".
void read_untagged_field(std::string_view line, JoinedLines& out) {
    const std::string_view name = text_before_space(line);
    if (name.size() == line.size()) {
        out.add(line);
        return;
    }
    out.open_line().append(fstat_field_code(name)).append(": ").append(trim_unicode_space(line.substr(name.size())));
}

void push_collapsed(std::string_view line, JoinedLines& out) { out.add(collapse_inline_whitespace(line)); }

std::optional<std::string_view> file_action_code(std::string_view action) {
    struct FileAction {
        std::string_view action;
        std::string_view code;
    };
    static constexpr std::array<FileAction, 7> kActions{{
        {"add", "A"},
        {"edit", "M"},
        {"delete", "D"},
        {"branch", "B"},
        {"move/add", "A"},
        {"move/delete", "D"},
        {"integrate", "I"},
    }};
    for (const FileAction& known : kActions) {
        if (equals_ignoring_ascii_case(action, known.action)) return known.code;
    }
    return std::nullopt;
}

bool is_star_rule(std::string_view line) {
    return line.size() > 4 && std::all_of(line.begin(), line.end(), [](char c) { return c == '*'; });
}

}  // namespace

std::string_view fstat_field_code(std::string_view name) {
    struct FieldCode {
        std::string_view name;
        std::string_view code;
    };
    static constexpr std::array<FieldCode, 7> kCodes{{
        {"depotFile", "DF"},
        {"headRev", "REV"},
        {"haveRev", "HAVE"},
        {"headType", "TYPE"},
        {"headTime", "TIME"},
        {"headAction", "ACT"},
        {"headChange", "CHANGE"},
    }};
    for (const FieldCode& field : kCodes) {
        if (field.name == name) return field.code;
    }
    return name;
}

std::string compact_p4_fstat(std::string_view text) {
    JoinedLines out(text.size());
    FstatRecord record;
    for_each_p4_output_line(text, out, [&](std::string_view line) {
        if (const auto field = tagged_field(line)) {
            read_tagged_field(*field, record, out);
        } else if (const std::size_t dots = line.find(" ... "); dots != std::string_view::npos) {
            read_one_line_record(line, dots, record, out);
        } else if (line.starts_with("//") && !contains(line, " ")) {
            out.add(line);
        } else {
            read_untagged_field(line, out);
        }
    });
    record.flush(out);
    return apply_echo_line_rule(text, std::move(out).take_or(text));
}

std::string compact_p4_depot(std::string_view text) {
    return compact_query_lines(text, [](std::string_view line, JoinedLines& out) {
        std::string collapsed = collapse_inline_whitespace(line);
        // The columns' header says nothing the rows under it do not.
        if (collapsed == "Depot depottype description") return out.leave_out("p4 column header", line);
        out.add(collapsed);
    });
}

std::string compact_p4_workspaces(std::string_view text) { return compact_query_lines(text, push_collapsed); }

std::string compact_p4_users(std::string_view text) {
    return compact_query_lines(text, [](std::string_view line, JoinedLines& out) {
        std::string& written = out.open_line();
        bool first = true;
        for_each_unicode_word(line, [&](std::string_view word) {
            if (!first) written.push_back(' ');
            first = false;
            written.append(word.substr(0, word.find('@')));
        });
    });
}

std::string compact_p4_files(std::string_view text) {
    return compact_query_lines(text, [](std::string_view line, JoinedLines& out) {
        const std::size_t dash = line.find(" - ");
        const auto code =
            dash == std::string_view::npos ? std::nullopt : file_action_code(trim_unicode_space(line.substr(dash + 3)));
        if (!code) {
            out.add(line);
            return;
        }
        out.open_line().append(*code).append(":").append(trim_unicode_space(cut_at_revision(line.substr(0, dash))));
    });
}

std::string compact_p4_context_diff(std::string_view text) {
    // A rule of stars is layout; a range line stays, it says where a hunk is.
    return compact_query_lines(text, [](std::string_view line, JoinedLines& out) {
        if (!is_star_rule(line)) out.add(line);
    });
}

}  // namespace zantibrel::vcs_p4
