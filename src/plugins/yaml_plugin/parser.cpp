// YAML reading: lines that look like YAML, and a document read within the reader's budget.
#include <algorithm>
#include <set>

#include <yaml-cpp/eventhandler.h>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/stop_asking_stream.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/yaml_plugin/look_alikes.hpp"
#include "plugins/yaml_plugin/unreadable_lines.hpp"
#include "plugins/yaml_plugin/yaml_plugin.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kYamlLinesNeeded = 4;
constexpr int kMaxNesting = 128;
// The most the reader is handed per slice: a larger slice, or one of more
// events or (aliases expanded) nodes, is left as it is, so that reading and
// rewriting stay linear in the slice and small beside it.
constexpr std::size_t kMaxDocumentBytes = 256 * 1024;
constexpr std::size_t kMaxNodes = 20000;

// A name of ASCII letters, digits, "_" and "-", then spaces and a colon. A
// byte scan: the test runs on the first lines of every slice.
bool opens_with_key(std::string_view content) {
    std::size_t at = 0;
    while (at < content.size() && (is_ascii_word_char(content[at]) || content[at] == '-')) ++at;
    if (at == 0) return false;
    while (const std::size_t space = unicode_space_length(content, at)) at += space;
    return at < content.size() && content[at] == ':';
}

bool is_yaml_line(std::string_view line) {
    const std::string_view content = trim_start_unicode_space(line);
    return content.starts_with('-') || opens_with_key(content);
}

// Thrown to stop the reading early.
struct StopReading {};

// Follows the event stream of the first document and stops it once
// containers nest deeper than the limit, the events pass the budget, a
// plain value runs over several lines or a value sets an anchor, before any
// tree is built. A plain value written over lines is prose a tool wrapped (a
// list of test names under "failures:"), and rewriting it would join its
// lines. A rewrite writes no anchors, and the lines after the slice (past a
// blank line) may call on one.
class ReadingWatch final : public YAML::EventHandler {
public:
    explicit ReadingWatch(std::string_view text) : text_(text) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t anchor) override { count(anchor); }
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override { count(YAML::NullAnchor); }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override {
        count(anchor);
        if (tag == "?" && !written_in_one_piece(mark, value)) throw StopReading{};
    }
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        enter(anchor);
    }
    void OnSequenceEnd() override { --depth_; }
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        enter(anchor);
    }
    void OnMapEnd() override { --depth_; }

private:
    void count(YAML::anchor_t anchor) {
        if (++events_ > kMaxNodes || anchor != YAML::NullAnchor) throw StopReading{};
    }
    void enter(YAML::anchor_t anchor) {
        count(anchor);
        if (++depth_ > kMaxNesting) throw StopReading{};
    }
    // A plain value on one line stands in the text as it was read.
    bool written_in_one_piece(const YAML::Mark& mark, std::string_view value) const {
        if (mark.pos < 0 || static_cast<std::size_t>(mark.pos) > text_.size()) return false;
        return text_.substr(static_cast<std::size_t>(mark.pos)).starts_with(value);
    }

    std::string_view text_;
    int depth_ = 0;
    std::size_t events_ = 0;
};

// The text is one document the watch lets through. The reader stops at the
// end of its first document, so a second one ("---"), or a line the reader
// takes for no part of the first (a key left of the document's column), is
// looked for too: a rewrite of the first would drop it.
bool reads_as_one_document_within_budget(std::string_view text) {
    StopAskingStream stream(text);
    YAML::Parser parser(stream);
    ReadingWatch watch(text);
    try {
        parser.HandleNextDocument(watch);
        return !parser.HandleNextDocument(watch);
    } catch (const StopReading&) {
        return false;
    }
}

bool looks_like_macro_placeholder(const std::string& key) {
    return key.size() > 2 && key.starts_with("$M") && is_ascii_digit(key[2]);
}

// Walks the tree as the compaction will, aliases expanded, within a node
// budget and the nesting limit (an alias may point back at its own
// container); false at a repeated, placeholder-like or sentence-like key or
// past a limit.
bool walk_checks_out(const YAML::Node& node, std::size_t& budget, int depth = 0) {
    if (budget == 0 || depth > kMaxNesting) return false;
    --budget;
    if (node.IsSequence()) {
        for (const YAML::Node& item : node) {
            if (!walk_checks_out(item, budget, depth + 1)) return false;
        }
    } else if (node.IsMap()) {
        std::set<std::string> keys;
        for (const auto& member : node) {
            if (member.first.IsScalar()) {
                const std::string& key = member.first.Scalar();
                if (!keys.insert(key).second || looks_like_macro_placeholder(key) || reads_as_prose_key(key)) {
                    return false;
                }
            }
            if (!walk_checks_out(member.first, budget, depth + 1) ||
                !walk_checks_out(member.second, budget, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool has_yaml_lines(std::string_view text) {
    std::size_t counted = 0;
    return any_line_looked_at(
        text, [&](std::string_view line) { return is_yaml_line(line) && ++counted >= kYamlLinesNeeded; });
}

std::optional<YAML::Node> read_yaml_document(std::string_view text) {
    // The reader is slow beside the tests before it, so it is asked only
    // where they leave a document possible.
    if (text.size() > kMaxDocumentBytes || reads_as_log_lines(text) || opens_with_log_entry_key(text) ||
        has_line_no_yaml_reader_accepts(text)) {
        return std::nullopt;
    }
    try {
        if (!reads_as_one_document_within_budget(text)) return std::nullopt;
        // Read through a stream that asks the stop check: the reader is slow
        // beside a byte scan, and asks none of its own.
        StopAskingStream stream(text);
        YAML::Node document = YAML::Load(stream);
        // A lone scalar is a line of text, not a document worth rewriting.
        if (!document.IsMap() && !document.IsSequence()) return std::nullopt;
        if (reads_as_tool_record(document)) return std::nullopt;
        std::size_t budget = std::min(text.size(), kMaxNodes);
        if (!walk_checks_out(document, budget)) return std::nullopt;
        return document;
    } catch (const YAML::Exception&) {
        return std::nullopt;
    }
}

}  // namespace zantibrel
