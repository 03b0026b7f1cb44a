// generic_text's tidying of a text, and the plugin's description functions.

#include "plugins/generic_text_plugin/generic_text_plugin.hpp"

#include <algorithm>

#include "base/utils/ansi.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/rewritten_line.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/yaml/yaml_data.hpp"
#include "base/yaml/yaml_multiline_scalar_span.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/progress_rewrites.hpp"

namespace zantibrel {

namespace {

constexpr float kConfidence = 0.11f;

std::string_view without_trailing_blanks(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return line.substr(0, end);
}

void append_line_content(std::string& out, std::string_view line, bool tabs_to_spaces) {
    const std::size_t start = out.size();
    out.append(line);
    if (tabs_to_spaces) std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\t', ' ');
}

}  // namespace

std::string tidy_text(std::string_view text, const GenericTextConfig& config) {
    const std::string cleaned = strip_ansi_codes(text);
    std::string out;
    out.reserve(cleaned.size());
    std::size_t blank_run = 0;
    // The blank lines the slicer kept inside a YAML block scalar are part of
    // its value: they stay as they stand.
    YamlMultilineScalarSpan block_scalar;
    // Most texts hold neither byte: one look at the whole text spares every
    // line its own search.
    const bool holds_cr = cleaned.find('\r') != std::string::npos;
    const bool tabs_to_spaces = config.tabs_to_spaces && cleaned.find('\t') != std::string::npos;
    // A carriage return before each line feed, and one ending the last line,
    // is dropped with the line ending; those left inside mark overwrites.
    for_each_line_piece(cleaned, [&](const LinePiece& piece) {
        std::string_view line = holds_cr ? last_shown_state(piece.content) : piece.content;
        if (holds_cr) append_earlier_error_states(out, piece.content, line);
        const bool blank = is_blank(line);
        if (!blank || !block_scalar.open()) {
            // Tabs count as trailing blanks whether or not they become blanks.
            if (config.strip_trailing_blanks) line = without_trailing_blanks(line);
            if (blank) {
                if (config.squeeze_blank_lines && blank_run > 0) return;
                ++blank_run;
            } else {
                blank_run = 0;
                block_scalar.step(line);
            }
        }
        append_line_content(out, line, tabs_to_spaces);
        if (piece.has_lf) out.push_back('\n');
    });
    return out;
}

Detection GenericTextDescription::detect(const SliceInput& slice) { return {!is_blank(slice.text()), kConfidence}; }

std::optional<PluginOutput> GenericTextDescription::compress(const SliceInput& slice,
                                                             const PluginContext& /*context*/) const {
    // Tidying never lengthens a text, so no length guard is needed. Blank
    // lines and trailing blanks may be a YAML value's own: where the tidied
    // text loads to other data, or the reader cannot tell, the slice stays
    // as written.
    if (!slice.cut_from_longer_paragraph) {
        std::string tidied = tidy_text(slice.text(), config);
        if (!yaml_data_kept(slice.text(), tidied)) tidied = std::string(slice.text());
        return text_output(NAME, std::move(tidied));
    }
    // A piece of a longer paragraph may open inside a YAML scalar, whose
    // blank lines, trailing blanks and tabs are its value, and read alone it
    // is no document the reader could judge: they stay as they stand.
    GenericTextConfig piece_config = config;
    piece_config.squeeze_blank_lines = false;
    piece_config.strip_trailing_blanks = false;
    piece_config.tabs_to_spaces = false;
    return text_output(NAME, tidy_text(slice.text(), piece_config));
}

}  // namespace zantibrel
