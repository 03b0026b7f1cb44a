// YamlTree: the documents a YAML reader reads in a text, built from its events within budgets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

struct YamlResumeLines;

// Readers of nested data stop at this depth.
inline constexpr std::size_t kMaxYamlNesting = 128;

// The nodes of a YAML stream as the reader reads them: each document's root,
// and every node with its tag (as the reader gives it: "?" for a plain
// scalar, "!" for a quoted or block one without a tag of its own) and its
// members (a mapping's keys and values in turn). An alias is its anchored
// node itself, shared, as a reader that builds nodes shares it.
struct YamlTree {
    enum class Kind { null, scalar, sequence, mapping };
    struct Node {
        Kind kind = Kind::null;
        std::string tag;
        std::string scalar;
        std::vector<std::size_t> members;
    };

    std::vector<Node> nodes;
    std::vector<std::size_t> documents;

    const Node& document(std::size_t at) const { return nodes[documents[at]]; }
};

// The text read as a YAML stream; none where the reader refuses it, or where
// it reads more events than the text could hold or nests deeper than the
// limit (a reader that loops on a text it misreads is stopped so). The
// reader asks no stop check of its own: the stream it reads through asks it.
// With `resume_lines`, where a later reading of a longer text that opens
// with this one may begin again, and where the reader refused it.
std::optional<YamlTree> read_yaml_tree(std::string_view text, YamlResumeLines* resume_lines = nullptr);

}  // namespace zantibrel
