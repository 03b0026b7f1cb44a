#include <set>
#include <sstream>

#include <yaml-cpp/eventhandler.h>

#include "core/utils/line_rules.hpp"
#include "core/utils/regex.hpp"
#include "core/utils/unicode_pattern.hpp"
#include "core/utils/unicode_space.hpp"
#include "plugins/yaml_plugin/yaml_plugin.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kLinesLooked = 20;
constexpr std::size_t kYamlLinesNeeded = 4;
constexpr int kMaxNesting = 128;

const Regex& key_line_regex() {
    static const Regex regex(unicode_pattern("^[a-zA-Z0-9_-]+\\s*:"));
    return regex;
}

bool is_yaml_line(std::string_view line) {
    const std::string_view content = trim_start_unicode_space(line);
    return content.starts_with('-') || key_line_regex().is_match(content);
}

struct TooDeep {};

// Follows the event stream of the first document and stops it once
// containers nest deeper than the limit, before any tree is built.
class NestingWatch final : public YAML::EventHandler {
public:
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {
        enter();
    }
    void OnSequenceEnd() override { --depth_; }
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {
        enter();
    }
    void OnMapEnd() override { --depth_; }

private:
    void enter() {
        if (++depth_ > kMaxNesting) throw TooDeep{};
    }
    int depth_ = 0;
};

bool nests_within_limit(const std::string& text) {
    std::istringstream stream(text);
    YAML::Parser parser(stream);
    NestingWatch watch;
    try {
        parser.HandleNextDocument(watch);
    } catch (const TooDeep&) {
        return false;
    }
    return true;
}

bool looks_like_macro_placeholder(const std::string& key) {
    return key.size() > 2 && key.starts_with("$M") && key[2] >= '0' && key[2] <= '9';
}

// Walks the tree as the compaction will, aliases expanded, within a node
// budget and the nesting limit (an alias may point back at its own
// container); false at a repeated or placeholder-like key or past a limit.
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
                if (!keys.insert(key).second || looks_like_macro_placeholder(key)) return false;
            }
            if (!walk_checks_out(member.first, budget, depth + 1) || !walk_checks_out(member.second, budget, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool has_yaml_lines(std::string_view text) {
    std::size_t looked = 0;
    std::size_t counted = 0;
    for (std::size_t pos = 0; looked < kLinesLooked;) {
        const std::optional<LineCut> cut = next_line_dropping_final_cr(text, pos);
        if (!cut) break;
        ++looked;
        if (is_yaml_line(cut->line) && ++counted >= kYamlLinesNeeded) return true;
        pos = cut->next;
    }
    return false;
}

std::optional<YAML::Node> read_yaml_document(std::string_view text) {
    const std::string source(text);
    try {
        if (!nests_within_limit(source)) return std::nullopt;
        YAML::Node document = YAML::Load(source);
        // A lone scalar is a line of text, not a document worth rewriting.
        if (!document.IsMap() && !document.IsSequence()) return std::nullopt;
        std::size_t budget = text.size();
        if (!walk_checks_out(document, budget)) return std::nullopt;
        return document;
    } catch (const YAML::Exception&) {
        return std::nullopt;
    }
}

}  // namespace zantibrel
