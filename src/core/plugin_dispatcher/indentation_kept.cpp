// Whether a plugin's compact form of a slice keeps the indentation of the slice's lines.

#include "core/plugin_dispatcher/indentation_kept.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/utils/line_rules.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kIndentBytes = " \t";
// What else a blank line may hold besides its indentation.
constexpr std::string_view kBlankBytes = " \t\r\v\f";

// The indentation that opens the line; none for a blank line.
std::optional<std::string_view> line_indentation(std::string_view line) {
    const std::size_t lead = line.find_first_not_of(kIndentBytes);
    if (lead == std::string_view::npos || line.find_first_not_of(kBlankBytes, lead) == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(0, lead);
}

std::string_view shared_start(std::string_view a, std::string_view b) {
    const auto differ = std::ranges::mismatch(a, b);
    return a.substr(0, static_cast<std::size_t>(differ.in1 - a.begin()));
}

// The slice's lines without their indentation: the lines a form that reads
// and writes them again gives back at the margin.
std::unordered_set<std::string_view> dedented_lines(std::string_view text) {
    std::unordered_set<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const LinePiece piece = line_piece_at(text, start);
        start += piece.raw.size();
        if (const auto indentation = line_indentation(piece.content)) {
            lines.insert(piece.content.substr(indentation->size()));
        }
    }
    return lines;
}

// Whether a line the output writes (perhaps cut short by the end of its
// token) moves a line of the slice off the indentation: it lacks the
// indentation and is one of the slice's lines without theirs. A line of the
// form's own (a marker, a summary) is no line moved. The slice's lines are
// gathered only once a line lacks the indentation.
class MovedLineTest {
public:
    MovedLineTest(std::string_view slice_text, std::string_view indentation)
        : slice_text_(slice_text), indentation_(indentation) {}

    bool moves(std::string_view line) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with(indentation_) || indentation_.starts_with(line)) return false;
        const auto own = line_indentation(line);
        if (!own) return false;
        if (!dedented_) dedented_ = dedented_lines(slice_text_);
        return dedented_->contains(line.substr(own->size()));
    }

private:
    std::string_view slice_text_;
    std::string_view indentation_;
    std::optional<std::unordered_set<std::string_view>> dedented_;
};

}  // namespace

std::string_view common_indentation(std::string_view text) {
    // Nearly every slice opens at the margin: it is told by its first byte.
    if (text.empty() || (kBlankBytes.find(text.front()) == std::string_view::npos && text.front() != '\n')) return {};
    std::optional<std::string_view> common;
    for (std::size_t start = 0; start < text.size();) {
        const LinePiece piece = line_piece_at(text, start);
        start += piece.raw.size();
        const std::optional<std::string_view> indentation = line_indentation(piece.content);
        if (!indentation) continue;
        common = common ? shared_start(*common, *indentation) : *indentation;
        if (common->empty()) return {};
    }
    return common.value_or(std::string_view{});
}

bool keeps_common_indentation(std::string_view slice_text, const PluginOutput& output) {
    const std::string_view indentation = common_indentation(slice_text);
    if (indentation.empty()) return true;
    MovedLineTest test(slice_text, indentation);
    bool at_line_start = true;
    for (const Token& token : output.tokens) {
        // What another kind of token stands for is read from elsewhere: the
        // line it opens is not judged.
        if (!token.is_text()) {
            at_line_start = false;
            continue;
        }
        const std::string_view text = token.text_value();
        std::size_t start = at_line_start ? 0 : text.find('\n');
        if (!at_line_start && start != std::string_view::npos) ++start;
        while (start != std::string_view::npos && start < text.size()) {
            const std::size_t end = text.find('\n', start);
            if (test.moves(text.substr(start, end == std::string_view::npos ? end : end - start))) return false;
            start = end == std::string_view::npos ? end : end + 1;
        }
        if (!text.empty()) at_line_start = text.back() == '\n';
    }
    return true;
}

bool keeps_every_line_indentation(std::string_view slice_text, std::string_view form) {
    // Each of the slice's lines past its indentation, with the indentations it has.
    std::unordered_map<std::string_view, std::vector<std::string_view>> indentations;
    for (std::size_t start = 0; start < slice_text.size();) {
        const LinePiece piece = line_piece_at(slice_text, start);
        start += piece.raw.size();
        if (const auto indentation = line_indentation(piece.content)) {
            indentations[piece.content.substr(indentation->size())].push_back(*indentation);
        }
    }
    for (std::size_t start = 0; start < form.size();) {
        const LinePiece piece = line_piece_at(form, start);
        start += piece.raw.size();
        const auto indentation = line_indentation(piece.content);
        if (!indentation) continue;
        const auto kept = indentations.find(piece.content.substr(indentation->size()));
        if (kept != indentations.end() && std::ranges::find(kept->second, *indentation) == kept->second.end()) {
            return false;
        }
    }
    return true;
}

}  // namespace zantibrel
