// Whether a text given back in another form loads to the YAML data the text loads to.

#include "base/yaml/yaml_data.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "base/utils/stop_asking_stream.hpp"
#include "base/yaml/yaml_lines.hpp"

namespace zantibrel {

namespace {

// Readers of nested data stop at this depth.
constexpr std::size_t kMaxNesting = 128;

using Documents = std::vector<YAML::Node>;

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
// budget). The reader asks no stop check of its own: the stream asks it.
struct Reading {
    std::optional<Documents> documents;
    bool refused = false;
};

Reading read_documents(std::string_view text) {
    if (holds_character_yaml_refuses(text)) return {};
    if (text.size() > kMaxYamlJudgedBytes) return {std::nullopt, true};
    std::string ended;
    if (!text.ends_with('\n')) {
        ended.reserve(text.size() + 1);
        ended.append(text).push_back('\n');
        text = ended;
    }
    try {
        StopAskingStream stream(text);
        return {YAML::LoadAll(stream)};
    } catch (const YAML::Exception&) {
        return {std::nullopt, true};
    }
}

bool is_collection_stream(const Documents& documents) {
    return !documents.empty() && (documents.front().IsMap() || documents.front().IsSequence());
}

// Whether a reading holds more than lines of "word: text" or "- text" give,
// which logs print as often as documents do: a collection inside another, or
// a scalar written quoted, as a block or with a tag, or holding a line feed.
// Looks at `budget` nodes at most, and answers yes past them.
bool holds_structure(const YAML::Node& collection, std::size_t& budget) {
    const auto structured = [&](const YAML::Node& node) {
        if (budget == 0) return true;
        --budget;
        return !node.IsScalar() ? !node.IsNull() : node.Tag() != "?" || node.Scalar().find('\n') != std::string::npos;
    };
    for (auto member = collection.begin(); member != collection.end(); ++member) {
        if (collection.IsSequence() ? structured(*member) : structured(member->first) || structured(member->second)) {
            return true;
        }
    }
    return false;
}

bool holds_structure(const Documents& documents) {
    std::size_t budget = 20000;
    return std::ranges::any_of(documents, [&](const YAML::Node& document) {
        return !document.IsScalar() && !document.IsNull() && holds_structure(document, budget);
    });
}

// Compares two readings node by node within the nesting limit and a node
// budget, so that aliases that nest a value in itself or repeat it many
// times end the comparison (as a difference) rather than the call.
class DataComparison {
public:
    explicit DataComparison(std::size_t budget) : budget_(budget) {}

    bool same(const YAML::Node& a, const YAML::Node& b, std::size_t depth = 0) {
        if (depth > kMaxNesting || budget_ == 0) return false;
        --budget_;
        if (a.Type() != b.Type() || a.Tag() != b.Tag()) return false;
        if (a.IsScalar()) return a.Scalar() == b.Scalar();
        if (a.IsSequence()) return same_sequences(a, b, depth);
        if (a.IsMap()) return same_mappings(a, b, depth);
        return true;
    }

private:
    bool same_sequences(const YAML::Node& a, const YAML::Node& b, std::size_t depth) {
        if (a.size() != b.size()) return false;
        for (auto in_a = a.begin(), in_b = b.begin(); in_a != a.end(); ++in_a, ++in_b) {
            if (!same(*in_a, *in_b, depth + 1)) return false;
        }
        return true;
    }

    bool same_mappings(const YAML::Node& a, const YAML::Node& b, std::size_t depth) {
        if (a.size() != b.size()) return false;
        for (auto in_a = a.begin(), in_b = b.begin(); in_a != a.end(); ++in_a, ++in_b) {
            if (!same(in_a->first, in_b->first, depth + 1) || !same(in_a->second, in_b->second, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    std::size_t budget_;
};

}  // namespace

YamlJudgement judge_yaml_data(std::string_view text, std::string_view changed, YamlDataSought sought) {
    const Reading read = read_documents(text);
    if (read.refused) return YamlJudgement::unreadable;
    if (!read.documents || !is_collection_stream(*read.documents) ||
        (sought == YamlDataSought::structured && !holds_structure(*read.documents))) {
        return YamlJudgement::no_data;
    }
    if (text == changed) return YamlJudgement::same_data;
    const Reading read_back = read_documents(changed);
    if (!read_back.documents || read_back.documents->size() != read.documents->size()) {
        return YamlJudgement::other_data;
    }
    // Every node stands for at least a byte of the text, but for aliases.
    DataComparison comparison(2 * text.size() + 64);
    for (std::size_t at = 0; at < read.documents->size(); ++at) {
        if (!comparison.same((*read.documents)[at], (*read_back.documents)[at])) return YamlJudgement::other_data;
    }
    return YamlJudgement::same_data;
}

bool yaml_data_kept(std::string_view text, std::string_view changed) {
    if (changed == text || !has_yaml_document_lines(text)) return true;
    const YamlJudgement judgement = judge_yaml_data(text, changed, YamlDataSought::any);
    return judgement == YamlJudgement::same_data || judgement == YamlJudgement::no_data;
}

bool yaml_structure_kept(std::string_view text, std::string_view changed) {
    if (changed == text || !has_yaml_document_lines(text)) return true;
    return judge_yaml_data(text, changed, YamlDataSought::structured) != YamlJudgement::other_data;
}

}  // namespace zantibrel
