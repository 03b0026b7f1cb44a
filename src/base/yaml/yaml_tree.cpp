// Building the documents of a YAML stream from the reader's events.

#include "base/yaml/yaml_tree.hpp"

#include <algorithm>
#include <unordered_map>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include "base/utils/stop_asking_stream.hpp"
#include "base/yaml/yaml_resume_lines.hpp"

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
    TreeBuilder(YamlTree& tree, std::size_t text_size, YamlResumeWatch* watch)
        : tree_(tree), events_left_(2 * text_size + 64), watch_(watch) {}

    void OnDocumentStart(const YAML::Mark& mark) override {
        tree_.documents.push_back(kNone);
        if (watch_ != nullptr) watch_->document_start(at(mark));
    }
    // A document that holds no node reads as null, as a document of nothing does.
    void OnDocumentEnd() override {
        if (tree_.documents.back() == kNone) add({}, YAML::NullAnchor);
    }
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        add({}, anchor);
        leaf(mark, anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        const auto anchored = anchors_.find(anchor);
        if (anchored == anchors_.end()) throw PastBudget{};
        count();
        place(anchored->second);
        leaf(mark, YAML::NullAnchor);
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override {
        add({YamlTree::Kind::scalar, tag, value, {}}, anchor);
        // The reader tags a plain scalar without a tag of its own "?".
        leaf(mark, anchor, tag == "?");
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value style) override {
        open({YamlTree::Kind::sequence, tag, {}, {}}, anchor);
        if (watch_ != nullptr) watch_->collection_start(at(mark), anchored(anchor), false, is_block(style));
    }
    void OnSequenceEnd() override { close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value style) override {
        open({YamlTree::Kind::mapping, tag, {}, {}}, anchor);
        if (watch_ != nullptr) watch_->collection_start(at(mark), anchored(anchor), true, is_block(style));
    }
    void OnMapEnd() override { close(); }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    static YamlMark at(const YAML::Mark& mark) {
        return {static_cast<std::size_t>(std::max(mark.line, 0)), static_cast<std::size_t>(std::max(mark.column, 0))};
    }
    static bool anchored(YAML::anchor_t anchor) { return anchor != YAML::NullAnchor; }
    // A collection the reader reads in block style: the reader tells no
    // other style apart from flow.
    static bool is_block(YAML::EmitterStyle::value style) { return style != YAML::EmitterStyle::Flow; }

    void leaf(const YAML::Mark& mark, YAML::anchor_t anchor, bool plain = false) {
        if (watch_ != nullptr) watch_->leaf(at(mark), anchored(anchor), plain);
    }
    void close() {
        open_.pop_back();
        if (watch_ != nullptr) watch_->collection_end();
    }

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
    YamlResumeWatch* watch_;
    std::vector<std::size_t> open_;
    std::unordered_map<YAML::anchor_t, std::size_t> anchors_;
};

}  // namespace

std::optional<YamlTree> read_yaml_tree(std::string_view text, YamlResumeLines* resume_lines) {
    YamlTree tree;
    std::optional<YamlResumeWatch> watch;
    if (resume_lines != nullptr) watch.emplace(text, *resume_lines);
    try {
        StopAskingStream stream(text);
        YAML::Parser parser(stream);
        TreeBuilder builder(tree, text.size(), watch ? &*watch : nullptr);
        while (parser.HandleNextDocument(builder)) {
        }
    } catch (const YAML::Exception& refusal) {
        if (resume_lines != nullptr && !refusal.mark.is_null() && refusal.mark.line >= 0) {
            resume_lines->refused_at = static_cast<std::size_t>(refusal.mark.line);
        }
        return std::nullopt;
    } catch (const PastBudget&) {
        return std::nullopt;
    }
    return tree;
}

}  // namespace zantibrel
