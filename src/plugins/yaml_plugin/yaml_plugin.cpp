// The YAML compaction: a document written again with nesting, lengths and long strings limited.
#include <optional>
#include <set>

#include "base/utils/command_prompt.hpp"
#include "base/utils/error_words.hpp"
#include "base/utils/line_rules.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/rest_as_written.hpp"
#include "plugins/yaml_plugin/yaml_plugin.hpp"

namespace zantibrel {

namespace {

constexpr float kConfidence = 0.85f;
constexpr std::string_view kDepthNotice = "...depth limit...";

// A value written with an explicit tag is left as the input wrote it.
bool is_tagged(const YAML::Node& node) {
    const std::string& tag = node.Tag();
    return !tag.empty() && tag != "?" && tag != "!";
}

std::string write_yaml(const YAML::Node& node) {
    YAML::Emitter emitter;
    emitter << node;
    return emitter.c_str();
}

// Whether any scalar of the value holds an error word; such a value is kept
// where the limits would drop it.
bool holds_error(const YAML::Node& node) {
    if (node.IsScalar()) return holds_error_word(node.Scalar());
    if (node.IsSequence()) {
        for (const YAML::Node& item : node) {
            if (holds_error(item)) return true;
        }
    } else if (node.IsMap()) {
        for (const auto& member : node) {
            if (holds_error(member.first) || holds_error(member.second)) return true;
        }
    }
    return false;
}

YamlDraft plain_string(std::string text) {
    return YamlDraft{.kind = YamlDraft::Kind::scalar, .tag = "?", .text = std::move(text), .members = {}};
}

// Builds the draft of a document read from `text`: the values with the
// styles and columns the text gave them, compacted as the settings say.
class Compaction {
public:
    Compaction(std::string_view text, const YamlSettings& settings, const PluginContext& context)
        : text_(text), settings_(settings), context_(context) {}

    // Empty when two keys of one mapping come out equal, a key is a
    // collection, which the writer does not write, or a scalar is one the
    // reader misreads.
    std::optional<YamlDraft> at(const YAML::Node& node, std::uint64_t depth, bool compacting) const {
        if (node.IsScalar() && is_misread(node)) return std::nullopt;
        if (compacting && depth > settings_.max_depth) {
            return node.IsScalar() && holds_error(node) ? scalar(node, node.Scalar())
                                                        : plain_string(std::string(kDepthNotice));
        }
        // A value written with an explicit tag is left as the input wrote it.
        compacting = compacting && !is_tagged(node);
        if (node.IsScalar()) return compacting ? compact_scalar(node) : scalar(node, node.Scalar());
        if (node.IsSequence()) return sequence(node, depth, compacting);
        if (node.IsMap()) return mapping(node, depth, compacting);
        YamlDraft null;
        null.tag = node.Tag();
        return null;
    }

private:
    bool is_misread(const YAML::Node& node) const {
        const int position = node.Mark().pos;
        return position >= 0 && is_misread_at(text_, static_cast<std::size_t>(position));
    }

    ScalarStyle style_of(const YAML::Node& node) const {
        if (node.Tag() == "?") return ScalarStyle::plain;
        const int position = node.Mark().pos;
        // A quoted or block scalar of unknown place is a string: quoted.
        if (position < 0) return ScalarStyle::double_quoted;
        return scalar_style_at(text_, static_cast<std::size_t>(position));
    }

    YamlDraft scalar(const YAML::Node& node, std::string text) const {
        YamlDraft draft = plain_string(std::move(text));
        draft.tag = node.Tag();
        draft.style = style_of(node);
        return draft;
    }

    // The restore puts values back as stored, so only a text its style
    // writes as it is may become a placeholder.
    YamlDraft compact_scalar(const YAML::Node& node) const {
        const std::string& text = node.Scalar();
        if (text.size() <= settings_.max_string_len || context_.dict_manager() == nullptr ||
            !written_verbatim(text, style_of(node))) {
            return scalar(node, text);
        }
        return scalar(node, context_.tokenize_path(text));
    }

    std::optional<YamlDraft> key(const YAML::Node& node, bool compacting) const {
        if (node.IsNull()) return at(node, 0, false);
        if (!node.IsScalar() || is_misread(node)) return std::nullopt;
        if (!compacting || !settings_.intern_keys || !written_verbatim(node.Scalar(), style_of(node))) {
            return scalar(node, node.Scalar());
        }
        YamlDraft interned = scalar(node, context_.intern_macro(node.Scalar()));
        // Any tag on an interned key is dropped.
        if (is_tagged(node)) interned.tag = interned.style == ScalarStyle::plain ? "?" : "!";
        return interned;
    }

    YamlDraft collection(const YAML::Node& node, YamlDraft::Kind kind) const {
        YamlDraft draft;
        draft.kind = kind;
        draft.tag = node.Tag();
        // The reader marks a tagged collection at its tag, which may stand
        // apart from its keys or items.
        if (node.Style() == YAML::EmitterStyle::Block && !is_tagged(node)) {
            draft.column = static_cast<std::size_t>(node.Mark().column);
        }
        return draft;
    }

    std::optional<YamlDraft> sequence(const YAML::Node& node, std::uint64_t depth, bool compacting) const {
        YamlDraft out = collection(node, YamlDraft::Kind::sequence);
        std::uint64_t dropped = 0;
        for (const YAML::Node& item : node) {
            // Past the limit only the items that hold an error stay.
            if (compacting && out.members.size() >= settings_.max_items && !holds_error(item)) {
                ++dropped;
                continue;
            }
            std::optional<YamlDraft> compacted = at(item, depth + 1, compacting);
            if (!compacted) return std::nullopt;
            out.members.push_back(std::move(*compacted));
        }
        if (dropped > 0) {
            out.members.push_back(plain_string("... " + std::to_string(dropped) + " more elements truncated ..."));
        }
        return out;
    }

    std::optional<YamlDraft> mapping(const YAML::Node& node, std::uint64_t depth, bool compacting) const {
        YamlDraft out = collection(node, YamlDraft::Kind::mapping);
        std::set<std::string> written_keys;
        for (const auto& member : node) {
            std::optional<YamlDraft> compacted_key = key(member.first, compacting);
            if (!compacted_key) return std::nullopt;
            if (compacted_key->kind == YamlDraft::Kind::scalar && !written_keys.insert(compacted_key->text).second) {
                return std::nullopt;
            }
            std::optional<YamlDraft> value = at(member.second, depth + 1, compacting);
            if (!value) return std::nullopt;
            out.members.push_back(std::move(*compacted_key));
            out.members.push_back(std::move(*value));
        }
        return out;
    }

    std::string_view text_;
    const YamlSettings& settings_;
    const PluginContext& context_;
};

// The line that opens a document ("---") or closes one ("..."), alone but
// for blanks and a comment.
bool is_document_line(std::string_view line, std::string_view mark) {
    if (!line.starts_with(mark)) return false;
    const std::size_t rest = line.find_first_not_of(" \t\r", mark.size());
    return rest == std::string_view::npos || (rest > mark.size() && line[rest] == '#');
}

bool is_comment_or_blank(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

// The document lines the slice opens or closes with, past comments and
// blank lines.
DocumentFrame frame_of(std::string_view text) {
    DocumentFrame frame;
    std::string_view last_line;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (is_comment_or_blank(line)) continue;
        if (first) frame.opens_with_start_line = is_document_line(line, "---");
        first = false;
        last_line = line;
    }
    frame.closes_with_end_line = is_document_line(last_line, "...");
    return frame;
}

// Where the document's lines end: at the next command line (a prompt's or
// shell tracing's "+ cmd"), which opens the next tool's output, and before
// the comment at the margin that opens the run of such comments and blank
// lines the document's lines end with. The rewrite keeps no comment, and
// those after the document stand for no data of it: they may be the next
// tool's lines (a heading), which come back as written. Blank lines before
// them may be a block scalar's, and stay.
std::size_t document_lines_end(std::string_view slice_text) {
    const std::string_view text = slice_text.substr(0, start_of_next_command(slice_text));
    std::optional<std::size_t> trailing_comments;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        if (piece.content.starts_with('#')) {
            if (!trailing_comments) trailing_comments = static_cast<std::size_t>(piece.raw.data() - text.data());
        } else if (piece.content.find_first_not_of(" \t\r") != std::string_view::npos) {
            trailing_comments.reset();
        }
    });
    return trailing_comments.value_or(text.size());
}

// The document rewritten, or as written where the rewrite is no shorter or
// reads back as other data.
std::string compact_document(std::string_view text, const YamlSettings& settings, const PluginContext& context) {
    // A slice comes without the line feed that ends its last line in the
    // input, and which a block scalar there ends with.
    std::string ended_text;
    std::string_view document_text = text;
    if (!text.ends_with('\n')) {
        ended_text = std::string(text) + '\n';
        document_text = ended_text;
    }
    const std::optional<YAML::Node> document = read_yaml_document(document_text);
    std::optional<YamlDraft> draft;
    if (document) draft = compact_yaml_value(*document, document_text, settings, context);
    std::optional<std::string> written;
    if (draft) written = write_yaml_draft(*draft, frame_of(document_text));
    if (!written) return std::string(text);
    std::string kept = keep_shorter_text(text, std::string(YamlDescription::MARKER) + *written);
    // The rewrite stands only where a reader reads it as the slice's data
    // (the limits' cuts and notices aside); the slice stays as written
    // otherwise.
    if (kept != text && !reads_back_as(*written, *draft)) kept = std::string(text);
    return kept;
}

}  // namespace

std::optional<YamlDraft> compact_yaml_value(const YAML::Node& value, std::string_view text,
                                            const YamlSettings& settings, const PluginContext& context) {
    return Compaction(text, settings, context).at(value, 0, true);
}

Detection YamlDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    return {has_yaml_lines(text) && read_yaml_document(text).has_value(), kConfidence};
}

std::optional<PluginOutput> YamlDescription::compress(const SliceInput& slice, const PluginContext& context) const {
    const std::string_view text = slice.text();
    // A piece of a document longer than a slice would be written as if it
    // were the whole: its sequences cut short where the next piece goes on
    // with them.
    if (slice.cut_from_longer_paragraph) return text_output(NAME, std::string(text));
    const std::size_t end = document_lines_end(text);
    return text_output(NAME,
                       followed_as_written(compact_document(text.substr(0, end), config, context), text.substr(end)));
}

RestoreDescription YamlDescription::restore_description() {
    return RestoreDescription::line_by_line(RestoreDescription::own_markers_of({MARKER}),
                                            LinesRead::the_line_after_the_first_marker);
}

std::optional<std::string> YamlDescription::decompress(std::string_view text, const Dictionary& dict) {
    return restore_blocks_after_markers(text, MARKER, dict);
}

std::string YamlDescription::normalize(std::string_view text) {
    try {
        return write_yaml(YAML::Load(std::string(text)));
    } catch (const YAML::Exception&) {
        return std::string(text);
    }
}

}  // namespace zantibrel
