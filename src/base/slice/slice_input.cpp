// A slice's lower-cased text and its line pieces, made once when first asked for.

#include "base/slice/slice_input.hpp"

#include <array>

#include "base/utils/ansi.hpp"
#include "base/utils/ascii.hpp"

namespace zantibrel {

namespace {

// Derives cached views and altered copies of a slice, and maps slice kinds to names and back. The
// const getters fill mutable optionals from the text and later calls reuse them, so the text must
// not change once one is filled. Copies start with those caches empty. The table below is indexed
// by enum value, so its order must match SliceType.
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

// The view points into the cached string, so release_lower_text() ends its life.
std::string_view SliceInput::lower_text() const {
    if (!lower_text_) lower_text_ = ascii_lower(text());
    return *lower_text_;
}

bool SliceInput::reads_as_shown() const {
    // A kept written text settles the answer without scanning for escapes.
    if (!reads_as_shown_) reads_as_shown_ = written_storage.has_value() || !has_escape_sequence(text());
    return *reads_as_shown_;
}

SliceInput SliceInput::as_shown() const {
    SliceInput shown = with_text(strip_ansi_codes(text()));
    // Set after with_text, which leaves written_storage empty.
    shown.written_storage = MaybeOwnedText(std::string(text()));
    return shown;
}

// Fields are copied by hand, so a new one must be added here too; written_storage and the caches
// stay out because they belong to the old text.
SliceInput SliceInput::with_text(std::variant<std::string_view, std::string> text) const {
    SliceInput slice;
    slice.text_storage = std::move(text);
    slice.slice_id = slice_id;
    slice.byte_offset = byte_offset;
    slice.start_line = start_line;
    slice.end_line = end_line;
    slice.source = source;
    slice.has_path = has_path;
    slice.has_compiler_flags = has_compiler_flags;
    slice.has_compile_command = has_compile_command;
    slice.has_stack_frame = has_stack_frame;
    slice.has_log_header = has_log_header;
    slice.in_diff_hunk = in_diff_hunk;
    slice.cut_from_longer_paragraph = cut_from_longer_paragraph;
    slice.piece_of_yaml_document = piece_of_yaml_document;
    slice.slice_type = slice_type;
    return slice;
}

LinePieceView SliceInput::line_pieces() const {
    if (!line_piece_ends_) line_piece_ends_ = line_piece_ends(text());
    return {text(), *line_piece_ends_};
}

std::string_view slice_type_name(SliceType type) { return kSliceTypeNames[static_cast<std::size_t>(type)]; }

// Matching is exact, case included: "JsonBlock" is found at index 4 and becomes
// SliceType::JsonBlock, while "jsonblock" gives none.
std::optional<SliceType> slice_type_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kSliceTypeNames.size(); ++i) {
        if (kSliceTypeNames[i] == name) return static_cast<SliceType>(i);
    }
    return std::nullopt;
}

}  // namespace zantibrel
