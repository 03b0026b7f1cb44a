// The version-control document's small helpers.
#include "plugins/vcs/shared/document/document.hpp"

#include <algorithm>
#include <iterator>

namespace zantibrel {

// Keeps the rule that a document is never empty for the parsers that end here.
std::optional<VcsDocument> to_doc_if_any(std::vector<VcsDocLine> lines) {
    if (lines.empty()) {
        return std::nullopt;
    }
    return VcsDocument{std::move(lines)};
}

VcsDocLine left_out_line(std::string_view kind, std::string_view line) {
    // The line is copied, but `kind` stays a view, so its text must outlive the document.
    return VcsDocLine::LeftOut{kind, {std::string(line)}};
}

void leave_out(std::vector<VcsDocLine>& lines, std::string_view kind, std::string_view line) {
    push_doc_line(lines, left_out_line(kind, line));
}

void push_doc_line(std::vector<VcsDocLine>& lines, VcsDocLine line) {
    auto* left_out = std::get_if<VcsDocLine::LeftOut>(&line.kind);
    // Only the last line is looked at: left-out lines of one kind with another line between them
    // stay two runs, which keeps the order as read.
    auto* run = left_out && !lines.empty() ? std::get_if<VcsDocLine::LeftOut>(&lines.back().kind) : nullptr;
    if (run && run->kind == left_out->kind) {
        std::move(left_out->lines.begin(), left_out->lines.end(), std::back_inserter(run->lines));
        return;
    }
    lines.push_back(std::move(line));
}

}  // namespace zantibrel
