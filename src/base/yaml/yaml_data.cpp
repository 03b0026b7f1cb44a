// Whether a text given back in another form loads to the YAML data the text loads to.

#include "base/yaml/yaml_data.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/utils/command_prompt.hpp"
#include "base/yaml/yaml_line_shape.hpp"
#include "base/yaml/yaml_lines.hpp"
#include "base/yaml/yaml_tree.hpp"

namespace zantibrel {

namespace {

// YAML allows no control character but tab, line feed and carriage return
// (nor DEL and the C1 controls but NEL): a text holding one, such as a
// terminal's colour codes, is no YAML stream, whatever a lenient reader
// makes of it. Nor is a text whose carriage return stands inside a line: a
// terminal's line rewritten in place, not a line break.
bool holds_character_yaml_refuses(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\r' && at + 1 < text.size() && text[at + 1] != '\n') return true;
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f) return true;
        if (byte == 0xc2 && at + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[at + 1]);
            if (next >= 0x80 && next <= 0x9f && next != 0x85) return true;
        }
    }
    return false;
}

// What the reader reads in a text, read as lines that a line feed ends (a
// block scalar at the end reads its last line break): its documents, none
// where the text is no YAML stream, or the reader's refusal (also past the
// budget).
struct Reading {
    std::optional<YamlTree> tree;
    bool refused = false;
};

Reading read_documents(std::string_view text, YamlResumeLines* resume_lines = nullptr) {
    if (holds_character_yaml_refuses(text)) return {};
    if (text.size() > kMaxYamlJudgedBytes) return {std::nullopt, true};
    std::string ended;
    if (!text.ends_with('\n')) {
        ended.reserve(text.size() + 1);
        ended.append(text).push_back('\n');
        text = ended;
    }
    std::optional<YamlTree> tree = read_yaml_tree(text, resume_lines);
    if (!tree) return {std::nullopt, true};
    return {std::move(tree)};
}

using Kind = YamlTree::Kind;

bool is_collection(const YamlTree::Node& node) { return node.kind == Kind::sequence || node.kind == Kind::mapping; }

// Whether the text opens as a YAML stream says it is one: with a directive
// or a document's start or end line.
bool opens_as_yaml_stream(std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (holds_yaml_content(line)) return line.starts_with('%') || is_yaml_document_mark_line(line);
        start = end + 1;
    }
    return false;
}

// A stream holds data where a document of it is a collection, or where it
// says it is a YAML stream: other lone scalars are lines of text.
bool holds_data(const YamlTree& tree, std::string_view text) {
    return opens_as_yaml_stream(text) ||
           std::ranges::any_of(tree.documents, [&](std::size_t root) { return is_collection(tree.nodes[root]); });
}

// Whether a reading holds more than lines of "word: text" or "- text" give,
// which logs print as often as documents do: a collection inside another, or
// a scalar written quoted, as a block or with a tag, or holding a line feed
// (also a document's own).
// Looks at a budget of nodes, and answers yes past it.
bool holds_structure(const YamlTree& tree) {
    std::size_t budget = 20000;
    const auto structured = [&](std::size_t member) {
        if (budget == 0) return true;
        --budget;
        const YamlTree::Node& node = tree.nodes[member];
        if (node.kind != Kind::scalar) return node.kind != Kind::null;
        return node.tag != "?" || node.scalar.find('\n') != std::string::npos;
    };
    // A document that is one scalar is read as its own member.
    return std::ranges::any_of(tree.documents, [&](std::size_t root) {
        return is_collection(tree.nodes[root]) ? std::ranges::any_of(tree.nodes[root].members, structured)
                                               : structured(root);
    });
}

// Compares two readings node by node within the nesting limit and a node
// budget, so that aliases that nest a value in itself or repeat it many
// times end the comparison (as a difference) rather than the call.
class DataComparison {
public:
    DataComparison(const YamlTree& a, const YamlTree& b, std::size_t budget) : a_(a), b_(b), budget_(budget) {}

    bool same(std::size_t in_a, std::size_t in_b, std::size_t depth = 0) {
        if (depth > kMaxYamlNesting || budget_ == 0) return false;
        --budget_;
        const YamlTree::Node& a = a_.nodes[in_a];
        const YamlTree::Node& b = b_.nodes[in_b];
        if (a.kind != b.kind || a.tag != b.tag || a.scalar != b.scalar || a.members.size() != b.members.size()) {
            return false;
        }
        for (std::size_t at = 0; at < a.members.size(); ++at) {
            if (!same(a.members[at], b.members[at], depth + 1)) return false;
        }
        return true;
    }

private:
    const YamlTree& a_;
    const YamlTree& b_;
    std::size_t budget_;
};

}  // namespace

YamlJudgement judge_yaml_data(std::string_view text, std::string_view changed, YamlDataSought sought,
                              YamlResumeLines* resume_lines) {
    const Reading read = read_documents(text, resume_lines);
    if (read.refused) return YamlJudgement::unreadable;
    if (!read.tree || !holds_data(*read.tree, text) ||
        (sought == YamlDataSought::structured && !holds_structure(*read.tree))) {
        return YamlJudgement::no_data;
    }
    if (text == changed) return YamlJudgement::same_data;
    const Reading read_back = read_documents(changed);
    if (!read_back.tree || read_back.tree->documents.size() != read.tree->documents.size()) {
        return YamlJudgement::other_data;
    }
    // Every node stands for at least a byte of the text, but for aliases.
    DataComparison comparison(*read.tree, *read_back.tree, 2 * text.size() + 64);
    for (std::size_t at = 0; at < read.tree->documents.size(); ++at) {
        if (!comparison.same(read.tree->documents[at], read_back.tree->documents[at])) {
            return YamlJudgement::other_data;
        }
    }
    return YamlJudgement::same_data;
}

namespace {

// A document a command prints is read from the line after the command's
// line (`$ cat values.yaml`, `+ cat values.yaml`), where the rewrite leaves
// that line as it stands: the two texts past it.
void skip_shared_command_line(std::string_view& text, std::string_view& changed) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos || !is_command_line(text.substr(0, end))) return;
    if (!changed.starts_with(text.substr(0, end + 1))) return;
    text.remove_prefix(end + 1);
    changed.remove_prefix(end + 1);
}

}  // namespace

bool yaml_data_kept(std::string_view text, std::string_view changed) {
    if (changed == text) return true;
    skip_shared_command_line(text, changed);
    if (!has_yaml_document_lines(text)) return true;
    const YamlJudgement judgement = judge_yaml_data(text, changed, YamlDataSought::any);
    return judgement == YamlJudgement::same_data || judgement == YamlJudgement::no_data;
}

}  // namespace zantibrel
