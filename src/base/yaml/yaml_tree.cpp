// Building the documents of a YAML stream from the reader's events.

#include "base/yaml/yaml_tree.hpp"

#include <unordered_map>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include "base/utils/stop_asking_stream.hpp"

namespace zantibrel {

namespace {

// Thrown to stop a reading that passed a budget.
struct PastBudget {};

// Builds the tree as the events come, each node added to the container open
// around it. A text holds at least a byte for every node but an alias's,
// and an alias at least two: more events than that, or deeper nesting, is
// a reading gone astray.
class TreeBuilder final : public YAML::EventHandler {
public:
    TreeBuilder(YamlTree& tree, std::size_t text_size) : tree_(tree), events_left_(2 * text_size + 64) {}

    void OnDocumentStart(const YAML::Mark&) override { tree_.documents.push_back(kNone); }
    // A document that holds no node reads as null, as a document of nothing does.
    void OnDocumentEnd() override {
        if (tree_.documents.back() == kNone) add({}, YAML::NullAnchor);
    }
    void OnNull(const YAML::Mark&, YAML::anchor_t anchor) override { add({}, anchor); }
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override {
        const auto anchored = anchors_.find(anchor);
        if (anchored == anchors_.end()) throw PastBudget{};
        count();
        place(anchored->second);
    }
    void OnScalar(const YAML::Mark&, const std::string& tag, YAML::anchor_t anchor, const std::string& value) override {
        add({YamlTree::Kind::scalar, tag, value, {}}, anchor);
    }
    void OnSequenceStart(const YAML::Mark&, const std::string& tag, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open({YamlTree::Kind::sequence, tag, {}, {}}, anchor);
    }
    void OnSequenceEnd() override { open_.pop_back(); }
    void OnMapStart(const YAML::Mark&, const std::string& tag, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open({YamlTree::Kind::mapping, tag, {}, {}}, anchor);
    }
    void OnMapEnd() override { open_.pop_back(); }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void count() {
        if (events_left_ == 0) throw PastBudget{};
        --events_left_;
    }
    // The node's place: a member of the open container, or the document's root.
    void place(std::size_t node) {
        if (open_.empty()) {
            tree_.documents.back() = node;
        } else {
            tree_.nodes[open_.back()].members.push_back(node);
        }
    }
    std::size_t add(YamlTree::Node node, YAML::anchor_t anchor) {
        count();
        const std::size_t at = tree_.nodes.size();
        tree_.nodes.push_back(std::move(node));
        if (anchor != YAML::NullAnchor) anchors_[anchor] = at;
        place(at);
        return at;
    }
    void open(YamlTree::Node node, YAML::anchor_t anchor) {
        if (open_.size() >= kMaxYamlNesting) throw PastBudget{};
        open_.push_back(add(std::move(node), anchor));
    }

    YamlTree& tree_;
    std::size_t events_left_;
    std::vector<std::size_t> open_;
    std::unordered_map<YAML::anchor_t, std::size_t> anchors_;
};

}  // namespace

std::optional<YamlTree> read_yaml_tree(std::string_view text) {
    YamlTree tree;
    try {
        StopAskingStream stream(text);
        YAML::Parser parser(stream);
        TreeBuilder builder(tree, text.size());
        while (parser.HandleNextDocument(builder)) {
        }
    } catch (const YAML::Exception&) {
        return std::nullopt;
    } catch (const PastBudget&) {
        return std::nullopt;
    }
    return tree;
}

}  // namespace zantibrel
