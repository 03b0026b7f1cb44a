// Where a reading of a text may begin again with only the text's first line before it.

#include "base/yaml/yaml_resume_lines.hpp"

#include <algorithm>

#include "base/yaml/yaml_lines.hpp"

namespace zantibrel {

// Only the first document can let its members resume, and only if it starts on node_line. A second
// document ends that for good, and its start also counts as the node after a pending plain scalar.
void YamlResumeWatch::document_start(YamlMark mark) {
    if (++documents_ == 1) {
        first_document_on_first_line_ = mark.line == found_.node_line;
        members_resume_ = first_document_on_first_line_;
        return;
    }
    // A later document reads nothing of the first but its end.
    members_resume_ = false;
    note_next_node(mark.line);
    // The first node of the first document settles this flag: a collection gives true, a leaf
    // false. So "text", then "---", adds no line unless the first line is itself a document mark,
    // while "a: 1", then "---", may.
    const bool first_holds_data =
        first_document_holds_data_.value_or(false) ||
        (line_text(found_.node_line) && is_yaml_document_mark_line(*line_text(found_.node_line)));
    if (first_document_on_first_line_ && first_holds_data && mark.line >= found_.first_lines &&
        document_resumes_at(mark.line)) {
        add_line(mark.line);
    }
}

// node() runs first, so this leaf is noted as the successor of the previous plain scalar before it
// may replace that scalar. Clearing next_node_line keeps the pair about the latest one.
void YamlResumeWatch::leaf(YamlMark mark, bool anchored, bool plain) {
    if (documents_ == 1 && !first_document_holds_data_) first_document_holds_data_ = false;
    node(mark, anchored);
    if (plain && std::all_of(open_.begin(), open_.end(), [](const Open& open) { return open.block; })) {
        found_.plain_scalar_line = mark.line;
        found_.next_node_line.reset();
    }
}

// The collection is counted as a member of its parent before it is pushed, so its own count starts
// at zero.
void YamlResumeWatch::collection_start(YamlMark mark, bool anchored, bool mapping, bool block) {
    if (documents_ == 1 && !first_document_holds_data_) first_document_holds_data_ = true;
    node(mark, anchored);
    open_.push_back({mark, mapping, block});
}

void YamlResumeWatch::collection_end() {
    if (!open_.empty()) open_.pop_back();
}

void YamlResumeWatch::node(YamlMark mark, bool anchored) {
    if (mark.line >= found_.first_lines && !first_node_line_) first_node_line_ = mark.line;
    note_next_node(mark.line);
    // Tested before the count goes up and before an anchor ends resuming, so the anchored member
    // itself may still be added.
    if (members_resume_ && member_resumes_at(mark)) add_line(mark.line);
    // The members before an anchor may be left out; none after it.
    if (anchored) members_resume_ = false;
    if (!open_.empty()) ++open_.back().members;
}

void YamlResumeWatch::note_next_node(std::size_t line) {
    if (found_.plain_scalar_line && !found_.next_node_line) found_.next_node_line = line;
}

void YamlResumeWatch::add_line(std::size_t line) {
    // Keeps the lines strictly ascending, without duplicates, when several nodes share a line.
    if (found_.lines.empty() || found_.lines.back() < line) found_.lines.push_back(line);
}

bool YamlResumeWatch::member_resumes_at(YamlMark mark) {
    if (mark.line < found_.first_lines || open_.empty()) return false;
    const Open& innermost = open_.back();
    // A member opens with a mapping's key or a sequence's item.
    if (!innermost.block || (innermost.mapping && innermost.members % 2 != 0)) return false;
    if (innermost.mark.line != found_.node_line && innermost.mark.line != first_node_line_) return false;
    const bool around_on_first_line = std::all_of(open_.begin(), open_.end() - 1, [&](const Open& open) {
        return open.block && open.mark.line == found_.node_line;
    });
    if (!around_on_first_line) return false;
    // A key stands where the mapping's first key stood; an item's node
    // after its "-", which stands where the sequence's first one stood.
    return innermost.mapping ? mark.column == innermost.mark.column && member_opens_line(mark.line, mark.column, '\0')
                             : member_opens_line(mark.line, innermost.mark.column, '-');
}

bool YamlResumeWatch::document_resumes_at(std::size_t line) {
    const std::optional<std::string_view> start = line_text(line);
    if (!start || !start->starts_with("---") || !is_yaml_document_mark_line(*start)) return false;
    // A directive before the start line is the document's own.
    for (std::size_t before = line; before-- > 0;) {
        // Dereferencing is sound here: line_text(line) succeeded, so every earlier line exists.
        // Blank and comment lines are passed over.
        const std::string_view text = *line_text(before);
        if (holds_yaml_content(text)) return !text.starts_with('%');
    }
    return true;
}

bool YamlResumeWatch::member_opens_line(std::size_t line, std::size_t column, char first) {
    const std::optional<std::string_view> text = line_text(line);
    if (!text || column >= text->size()) return false;
    const std::string_view before = text->substr(0, column);
    const char opening = (*text)[column];
    return std::all_of(before.begin(), before.end(), [](char c) { return c == ' '; }) &&
           (first == '\0' ? opening != ' ' && opening != '\t' : opening == first);
}

std::optional<std::string_view> YamlResumeWatch::line_text(std::size_t line) {
    while (line_starts_.size() <= line + 1) {
        const std::size_t previous = line_starts_.back();
        if (previous > text_.size()) return std::nullopt;
        const std::size_t feed = text_.find('\n', previous);
        line_starts_.push_back(feed == std::string_view::npos ? text_.size() + 1 : feed + 1);
    }
    if (line_starts_[line] > text_.size()) return std::nullopt;
    return text_.substr(line_starts_[line], line_starts_[line + 1] - 1 - line_starts_[line]);
}

}  // namespace zantibrel
