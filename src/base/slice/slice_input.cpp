// A slice's lower-cased text and its line pieces, made once when first asked for.

#include "base/slice/slice_input.hpp"

#include <array>

#include "base/utils/ascii.hpp"

namespace zantibrel {

namespace {

constexpr std::array<std::string_view, 24> kSliceTypeNames = {
    "Line",
    "Paragraph",
    "CodeBlock",
    "HtmlBlock",
    "JsonBlock",
    "XmlBlock",
    "SqlBlock",
    "StackTrace",
    "LogBlock",
    "TemplateBlock",
    "VueComponent",
    "ReactComponent",
    "AngularComponent",
    "SvelteComponent",
    "JinjaTemplate",
    "ThymeleafTemplate",
    "FreemarkerTemplate",
    "ERBTemplate",
    "RazorTemplate",
    "BladeTemplate",
    "HandlebarsTemplate",
    "Binary",
    "GitDiffBlock",
    "Unknown",
};

}  // namespace

std::string_view SliceInput::lower_text() const {
    if (!lower_text_) lower_text_ = ascii_lower(text());
    return *lower_text_;
}

LinePieceView SliceInput::line_pieces() const {
    if (!line_piece_ends_) line_piece_ends_ = line_piece_ends(text());
    return {text(), *line_piece_ends_};
}

std::string_view slice_type_name(SliceType type) { return kSliceTypeNames[static_cast<std::size_t>(type)]; }

std::optional<SliceType> slice_type_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kSliceTypeNames.size(); ++i) {
        if (kSliceTypeNames[i] == name) return static_cast<SliceType>(i);
    }
    return std::nullopt;
}

}  // namespace zantibrel
