// TextSlicer: groups the lines of one run or chunk into slices for the dispatcher.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/observability/monitor_samples.hpp"
#include "core/stream_reader/line_iter.hpp"
#include "core/text_slicer/diff_hunk_tracker.hpp"
#include "core/text_slicer/framework_config_loader.hpp"
#include "core/text_slicer/xml_document_span.hpp"
#include "core/text_slicer/yaml_block_scalar_span.hpp"
#include "base/slice/slice_input.hpp"

namespace zantibrel {

class DictionaryManager;

// Groups the lines of one sequential run, or of one chunk, into slices for
// the dispatcher. Modes: 0 one slice per line; 1 paragraphs separated by
// blank lines; 2 (any other value) paragraphs, with markup, template,
// rule-file, diff and indented lines taken out as slices of their own.
//
// Use: push_line for every line in input order, dispatching the returned
// slices before the next line; finish once at the end. Each returned slice
// is one unit of output: slice texts carry no line ending of their own.
class TextSlicer {
public:
    static constexpr std::uint8_t kLineMode = 0;
    static constexpr std::uint8_t kParagraphMode = 1;
    static constexpr std::uint8_t kAutomaticMode = 2;
    static constexpr std::uint64_t kParagraphMaxLines = 2000;
    static constexpr std::uint64_t kParagraphMaxBytes = 131072;

    static TextSlicer with_dict_manager(bool suppress_separator_slices, std::uint8_t slicer_mode,
                                        std::shared_ptr<DictionaryManager> dict_manager);
    // As above, with the rule list that automatic mode consults instead of
    // the process-wide one.
    static TextSlicer with_framework_rules(bool suppress_separator_slices, std::uint8_t slicer_mode,
                                           std::shared_ptr<DictionaryManager> dict_manager,
                                           const FrameworkRules* framework_rules);

    // The slices this line completes, in dispatch order: none, one, two, or
    // more where it settles blank lines held in a block scalar before it.
    // Slices of a borrowed line may view its text. The line holds no line
    // feed (it was cut at one).
    std::vector<SliceInput> push_line(const InputLine& line);
    // The slices of the lines pushed so far that are still open: the blank
    // lines held in a block scalar, settled as at the end of the text (see
    // settle_held_blank_lines), then the open paragraph as one slice; none
    // when nothing is open. The slicer then goes on with the next line as if
    // a paragraph had just ended. For a line that bypasses the slicer, so
    // that the lines before it are dispatched first.
    std::vector<SliceInput> flush_open();
    // The last slices, as flush_open gives them.
    std::vector<SliceInput> finish();

private:
    TextSlicer(bool suppress_separator_slices, std::uint8_t slicer_mode,
               std::shared_ptr<DictionaryManager> dict_manager, const FrameworkRules* framework_rules);

    std::vector<SliceInput> push_paragraph_mode_line(const InputLine& line);
    // Adds the line's slices, in dispatch order, to `slices`.
    void take_paragraph_mode_line(const InputLine& line, bool breaks, std::vector<SliceInput>& slices);
    // Whether a blank line that would end the paragraph waits instead for the
    // next line: it stands in an open YAML block scalar, whose value it may
    // be part of. Paragraph mode only: in the others the scalar's indented
    // lines travel alone.
    bool holds_blank_line() const { return slicer_mode_ == kParagraphMode && paragraph_open() && yaml_block_.open(); }
    // The held blank lines, once the next line is known (`next`; none at the
    // end, or for a line that bypasses the slicer): part of the paragraph
    // where the block scalar goes on after them or keeps its trailing blank
    // lines; otherwise each ends the paragraph as any blank line does.
    void settle_held_blank_lines(std::optional<std::string_view> next, std::vector<SliceInput>& slices);
    // `breaks`: whether the line ends the open paragraph (breaks_paragraph).
    std::optional<SliceInput> push_paragraph_line(const InputLine& line, bool breaks);
    // Whether a blank line ends the open paragraph (or stands alone): one
    // outside an open XML document that is no blank context line of the
    // paragraph's hunk.
    bool breaks_paragraph(std::string_view blank_text) const;
    std::optional<SliceInput> flush_paragraph(std::uint64_t end_line, std::optional<std::string_view> source);
    SliceInput line_paragraph(const InputLine& line);
    // Notes what the slice's text holds (paths, compile commands, ...).
    void note_features(SliceInput& slice);
    SliceInput standalone_slice(const InputLine& line, SliceType slice_type);
    SliceInput separator_slice(const InputLine& line, std::size_t count);
    std::optional<SliceInput> detect_block(const InputLine& line);
    std::optional<SliceInput> slice_indented_line(const InputLine& line);

    // The open paragraph's cut (line_piece_ends of its text of `text_size`
    // bytes), from the line feeds laid between its lines; the slicer's list
    // is emptied for the next paragraph and keeps its room.
    std::vector<std::size_t> take_paragraph_line_ends(std::size_t text_size);

    bool paragraph_open() const { return !paragraph_buffer_.empty(); }
    std::uint64_t take_slice_id() { return next_slice_id_++; }
    void reset_paragraph_buffer();

    std::string paragraph_buffer_;
    // Where each piece of the open paragraph's text that a line feed ends
    // ends, after that line feed.
    std::vector<std::size_t> paragraph_line_ends_;
    std::optional<std::uint64_t> paragraph_first_line_;
    std::optional<std::uint64_t> paragraph_start_offset_;
    std::uint64_t next_slice_id_ = 1;
    std::uint64_t paragraph_line_count_ = 0;
    std::uint64_t paragraph_byte_count_ = 0;
    XmlDocumentSpan xml_document_;
    YamlBlockScalarSpan yaml_block_;
    // Blank lines in an open block scalar, held until the line after them
    // tells whether they belong to its value; owned copies.
    std::vector<InputLine> held_blank_lines_;
    std::shared_ptr<DictionaryManager> dict_manager_;
    // Whether the line being pushed, and any line of the open paragraph,
    // stands inside a diff hunk; a blank context line of a hunk stays in
    // its paragraph, so the hunk stays whole for its patch to apply.
    DiffHunkTracker hunks_;
    bool line_in_hunk_ = false;
    bool paragraph_in_hunk_ = false;
    bool suppress_separator_slices_;
    std::uint8_t slicer_mode_;
    const FrameworkRules* framework_rules_;
    // This slicer's timing samples, added to the process-wide table when it
    // is dropped.
    MonitorSampleBatch samples_;
};

}  // namespace zantibrel
