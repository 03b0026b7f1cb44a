// The reader's reading of the YAML values blank lines are held in, carried forward as the paragraph grows.

#include "core/text_slicer/yaml_value_reading.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "base/utils/saturating_sum.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/yaml/yaml_lines.hpp"
#include "base/yaml/yaml_resume_lines.hpp"

namespace zantibrel {

// The lines a reading hands the reader first: stretches of the paragraph,
// each after a line feed, and where each of their lines stands in the
// paragraph.
class YamlValueReading::PiecedLines {
public:
    explicit PiecedLines(std::string_view paragraph) : paragraph_(paragraph) {}

    void add(Stretch stretch) {
        if (!starts_.empty()) text_.push_back('\n');
        starts_.push_back(stretch.start);
        text_.append(paragraph_.substr(stretch.start, stretch.end - stretch.start));
        for (std::size_t feed = paragraph_.find('\n', stretch.start); feed < stretch.end;
             feed = paragraph_.find('\n', feed + 1)) {
            starts_.push_back(feed + 1);
        }
    }
    const std::string& text() const { return text_; }
    std::size_t last_line() const { return starts_.size() - 1; }
    // Where the line starts in the paragraph, and the line there.
    std::size_t start(std::size_t line) const { return starts_[line]; }
    Stretch stretch(std::size_t line) const {
        return {starts_[line], std::min(paragraph_.find('\n', starts_[line]), paragraph_.size())};
    }
    std::string_view line(std::size_t line) const {
        const Stretch at = stretch(line);
        return paragraph_.substr(at.start, at.end - at.start);
    }

private:
    std::string_view paragraph_;
    std::string text_;
    std::vector<std::size_t> starts_;
};

namespace {

std::size_t line_feeds_in(std::string_view paragraph, std::size_t start, std::size_t end) {
    return static_cast<std::size_t>(std::count(paragraph.begin() + static_cast<std::ptrdiff_t>(start),
                                               paragraph.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// Where the first line that starts at or past `from` and passes `test`
// starts; the paragraph's end where none does.
template <class LineTest>
std::size_t first_line_where(std::string_view paragraph, std::size_t from, LineTest&& test) {
    for (std::size_t start = from; start < paragraph.size();) {
        const std::size_t end = std::min(paragraph.find('\n', start), paragraph.size());
        if (test(paragraph.substr(start, end - start))) return start;
        start = end + 1;
    }
    return paragraph.size();
}

bool holds_text(std::string_view line) { return !is_blank(line); }

bool holds_yaml_text(std::string_view line) { return !is_blank(line) && holds_yaml_content(line); }

// Where the first line past the one `offset` stands in that holds more than
// blanks starts: the line that went on after blank lines, whichever of them
// the paragraph took; the paragraph's end where none does.
std::size_t first_line_of_text_past(std::string_view paragraph, std::size_t offset) {
    const std::size_t feed = paragraph.find('\n', offset);
    return feed == std::string_view::npos ? paragraph.size() : first_line_where(paragraph, feed + 1, holds_text);
}

}  // namespace

void YamlValueReading::take_in(std::size_t bytes) {
    budget_ = saturating_sum(budget_, saturating_product(kReadingsPerByte, saturating_sum(bytes, 1)));
}

std::optional<std::size_t> YamlValueReading::node_line_before(std::string_view paragraph,
                                                              const std::vector<std::size_t>& line_ends,
                                                              std::size_t indentation) {
    read_node_lines(paragraph, line_ends);
    const auto deeper = std::partition_point(node_lines_.begin(), node_lines_.end(),
                                             [&](const NodeLine& line) { return line.indentation < indentation; });
    if (deeper == node_lines_.begin()) return std::nullopt;
    return std::prev(deeper)->start;
}

void YamlValueReading::read_node_lines(std::string_view paragraph, const std::vector<std::size_t>& line_ends) {
    for (; lines_read_ <= line_ends.size(); ++lines_read_) {
        const std::size_t start = lines_read_ == 0 ? 0 : line_ends[lines_read_ - 1];
        const std::size_t end = lines_read_ < line_ends.size() ? line_ends[lines_read_] - 1 : paragraph.size();
        const std::string_view line = paragraph.substr(start, end - start);
        if (!opens_yaml_node(line)) continue;
        const std::size_t indentation = yaml_indentation(line);
        while (!node_lines_.empty() && node_lines_.back().indentation >= indentation) node_lines_.pop_back();
        node_lines_.push_back({indentation, start});
    }
}

YamlJudgement YamlValueReading::judge(std::string_view paragraph, std::size_t from, std::string_view held,
                                      std::optional<std::string_view> next) {
    take_in(held.size());
    if (next) take_in(next->size());
    Node& node = nodes_[from];
    // A node whose lines the reader refused before their last is refused
    // whatever lines come after them.
    if (node.refused) return YamlJudgement::unreadable;
    return read(node, paragraph, from, held, next);
}

YamlJudgement YamlValueReading::read(Node& node, std::string_view paragraph, std::size_t from, std::string_view held,
                                     std::optional<std::string_view> next) {
    YamlResumeLines found;
    const PiecedLines lines = lines_to_read(node, paragraph, from, found);
    std::string without = lines.text();
    std::string with_blank_lines = without;
    with_blank_lines.append(held);
    if (next) {
        without.append("\n").append(*next);
        with_blank_lines.append("\n").append(*next);
    }
    const std::size_t cost = with_blank_lines.size() + without.size();
    // Past its budget the paragraph's value is one the reader cannot read.
    if (cost > budget_) return YamlJudgement::unreadable;
    budget_ -= cost;
    const YamlJudgement judgement = judge_yaml_data(with_blank_lines, without, YamlDataSought::any, &found);
    carry_forward(node, found, lines, static_cast<std::size_t>(std::ranges::count(held, '\n')), paragraph.size());
    return judgement;
}

YamlValueReading::PiecedLines YamlValueReading::lines_to_read(Node& node, std::string_view paragraph, std::size_t from,
                                                              YamlResumeLines& opening) {
    // The node's own lines, the line that opens a plain scalar a reading
    // begins inside, then the lines from where the last reading left off.
    const std::size_t own_end = own_lines_end(node, paragraph, from);
    if (node.resume_past) {
        node.resume = first_line_of_text_past(paragraph, *std::exchange(node.resume_past, {}));
        node.scalar_opening.reset();
    }
    PiecedLines lines(paragraph);
    lines.add({from, own_end});
    opening.first_lines = lines.last_line() + 1;
    if (node.line_start) opening.node_line = line_feeds_in(paragraph, from, *node.line_start);
    if (node.scalar_opening) lines.add(*node.scalar_opening);
    const std::size_t body = std::max(node.resume.value_or(0), own_end + 1);
    if (body < paragraph.size()) lines.add({body, paragraph.size()});
    return lines;
}

void YamlValueReading::carry_forward(Node& node, const YamlResumeLines& found, const PiecedLines& lines,
                                     std::size_t held_lines, std::size_t paragraph_size) {
    // Only what is found of the paragraph's own lines and of the next line
    // holds for a later reading: the held blank lines are read again, or go.
    const std::size_t last = lines.last_line();
    if (found.refused_at && *found.refused_at < last) {
        node.refused = true;
        return;
    }
    // While a scalar or a flow collection the node's own lines open goes on,
    // every line read is one of them: there is nothing to begin again at.
    if (!node.own_lines_closed) return;
    if (std::ranges::find(found.lines, last + 1 + held_lines) != found.lines.end()) {
        node.resume_past = paragraph_size;
        return;
    }
    const auto past = std::upper_bound(found.lines.begin(), found.lines.end(), last);
    if (past != found.lines.begin() && *std::prev(past) >= found.first_lines) {
        const std::size_t member = lines.start(*std::prev(past));
        if (member > node.resume.value_or(0)) {
            node.resume = member;
            node.scalar_opening.reset();
        }
    }
    const std::optional<std::size_t> scalar = found.plain_scalar_line;
    const bool scalar_goes_on = scalar && *scalar <= last && (!found.next_node_line || *found.next_node_line > last);
    const bool on_node_line = scalar == found.node_line;
    if (!scalar_goes_on || (!on_node_line && std::ranges::find(found.lines, *scalar) == found.lines.end())) return;
    if (const std::optional<std::size_t> inside = plain_scalar_resume_line(lines, *scalar)) {
        node.resume = lines.start(*inside);
        node.scalar_opening = on_node_line ? std::nullopt : std::optional(lines.stretch(*scalar));
    }
}

// Of a plain scalar that opens on `opening`, whose lines the lines after it
// are: the first of the blank lines before the last of them (a reading that
// begins there folds the same line breaks), or the last itself after a line
// of the scalar. None where that is the line after `opening`, or where a
// comment or a document's start or end line stands among them.
std::optional<std::size_t> YamlValueReading::plain_scalar_resume_line(const PiecedLines& lines, std::size_t opening) {
    std::size_t resume = opening + 1;
    // The opening line is a line of the scalar's text.
    bool after_text = true;
    for (std::size_t line = opening + 1; line <= lines.last_line(); ++line) {
        const std::string_view text = lines.line(line);
        if (is_blank(text)) {
            if (after_text) resume = line;
            after_text = false;
            continue;
        }
        // A comment ends a plain scalar, a document's start or end line its document.
        if (!holds_yaml_content(text) || is_yaml_document_mark_line(text)) return std::nullopt;
        if (after_text) resume = line;
        after_text = true;
    }
    return resume > opening + 1 ? std::optional(resume) : std::nullopt;
}

std::size_t YamlValueReading::own_lines_end(Node& node, std::string_view paragraph, std::size_t from) {
    if (!node.own_end) {
        node.line_start = first_line_where(paragraph, from, holds_yaml_text);
        if (*node.line_start >= paragraph.size()) {
            node.line_start.reset();
            return paragraph.size();
        }
        node.own_end = std::min(paragraph.find('\n', *node.line_start), paragraph.size());
        node.own_span.step(paragraph.substr(*node.line_start, *node.own_end - *node.line_start));
    }
    while (!node.own_lines_closed) {
        if (!node.own_span.following()) {
            node.own_lines_closed = true;
            break;
        }
        // Blank lines stand inside the span where a line after them goes on with it.
        const std::size_t next_text = first_line_of_text_past(paragraph, *node.own_end);
        if (next_text >= paragraph.size()) break;
        const std::size_t end = std::min(paragraph.find('\n', next_text), paragraph.size());
        const std::string_view line = paragraph.substr(next_text, end - next_text);
        if (!node.own_span.goes_on_with(line)) {
            node.own_lines_closed = true;
            break;
        }
        node.own_span.step(line);
        node.own_end = end;
    }
    return *node.own_end;
}

void YamlValueReading::reset() {
    nodes_.clear();
    node_lines_.clear();
    lines_read_ = 0;
    budget_ = 0;
}

}  // namespace zantibrel
