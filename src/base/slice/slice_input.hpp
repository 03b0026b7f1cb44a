// The slice a plugin compacts: its kind, its text, and the views made of it once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/utils/line_pieces.hpp"
#include "base/utils/maybe_owned_text.hpp"

namespace zantibrel {

// The kind of a slice. The names are also read from rule files and used by the
// content analyzer, so their order and values are fixed.
enum class SliceType : std::uint8_t {
    Line,
    Paragraph,
    CodeBlock,
    HtmlBlock,
    JsonBlock,
    XmlBlock,
    SqlBlock,
    StackTrace,
    LogBlock,
    TemplateBlock,
    VueComponent,
    ReactComponent,
    AngularComponent,
    SvelteComponent,
    JinjaTemplate,
    ThymeleafTemplate,
    FreemarkerTemplate,
    ERBTemplate,
    RazorTemplate,
    BladeTemplate,
    HandlebarsTemplate,
    Binary,
    GitDiffBlock,
    Unknown,
};

std::string_view slice_type_name(SliceType type);
std::optional<SliceType> slice_type_from_name(std::string_view name);

// One slice of input as a plugin sees it. The text is either a view of text
// that lives elsewhere (the input, a chunk, the arena) or owned by the slice.
struct SliceInput {
    std::variant<std::string_view, std::string> text_storage;
    std::uint64_t slice_id = 0;
    std::uint64_t byte_offset = 0;
    std::uint64_t start_line = 0;
    std::uint64_t end_line = 0;
    std::optional<std::string_view> source;
    bool has_path = false;
    bool has_compiler_flags = false;
    bool has_compile_command = false;
    bool has_stack_frame = false;
    bool has_log_header = false;
    // Some line of the slice is a line of a unified-diff hunk: text that
    // only the plugins reading diffs may take.
    bool in_diff_hunk = false;
    // The slicer cut the slice out of a paragraph longer than a slice may
    // be: the paragraph's text goes on past the slice's end or began before
    // its start, so a document in it is only a piece of one.
    bool cut_from_longer_paragraph = false;
    // The slice is such a piece of a paragraph the slicer read as a YAML
    // document, or one a line that went around the slicer parted: read
    // alone, its data is no document's, and it comes back as written.
    bool piece_of_yaml_document = false;
    SliceType slice_type = SliceType::Paragraph;

    // The text as a terminal shows it: every decision reads it, and every
    // plugin compacts it.
    std::string_view text() const {
        if (const auto* view = std::get_if<std::string_view>(&text_storage)) return *view;
        return std::get<std::string>(text_storage);
    }

    // The text as written, where a line of it holds escape sequences that a
    // terminal consumes (colours, cursor moves, character sets, control
    // strings): what a slice comes back as where no plugin compacts it.
    std::optional<MaybeOwnedText> written_storage;
    std::string_view written_text() const { return written_storage ? written_storage->text() : text(); }
    // Whether the text reads as a terminal shows it: the slicer made it so
    // (the text as written kept beside it), or it holds no escape sequence a
    // terminal consumes. Asked once.
    bool reads_as_shown() const;
    // The slice as a terminal shows it, its text as written beside it.
    SliceInput as_shown() const;
    // A slice of the same place, kind and features holding another text.
    SliceInput with_text(std::variant<std::string_view, std::string> text) const;

    // The text with ASCII letters lower-cased, made on first use and shared by
    // every plugin that looks at this slice, so none makes its own copy.
    std::string_view lower_text() const;
    // Lets the lower-cased text go, made again if asked for: the detects that
    // share it have run, and a large slice's copy would otherwise be held
    // while a plugin compacts the slice.
    void release_lower_text() const { lower_text_.reset(); }

    // The text's pieces as for_each_line_piece cuts them, the cut made on
    // first use (or handed over by the slice's maker) and shared by every
    // plugin that walks this slice's lines.
    LinePieceView line_pieces() const;
    // Hands over the cut of the text, for a maker that laid the line feeds
    // itself: `ends` must be line_piece_ends(text()).
    void set_line_piece_ends(std::vector<std::size_t> ends) { line_piece_ends_ = std::move(ends); }

private:
    mutable std::optional<bool> reads_as_shown_;
    mutable std::optional<std::string> lower_text_;
    mutable std::optional<std::vector<std::size_t>> line_piece_ends_;
};

}  // namespace zantibrel
