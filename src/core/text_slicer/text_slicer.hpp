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
#include "core/text_slicer/blank_spanning_block.hpp"
#include "core/text_slicer/diff_hunk_tracker.hpp"
#include "core/text_slicer/shown_line.hpp"
#include "core/text_slicer/framework_config_loader.hpp"
#include "core/text_slicer/xml_document_span.hpp"
#include "base/yaml/yaml_multiline_scalar_span.hpp"
#include "base/yaml/yaml_line_shape.hpp"
#include "base/yaml/yaml_lines.hpp"
#include "core/text_slicer/yaml_reading_at_cut.hpp"
#include "core/text_slicer/yaml_value_reading.hpp"
#include "base/slice/slice_input.hpp"

namespace zantibrel {

class DictionaryManager;

// Groups the lines of one sequential run, or of one chunk, into slices for
// the dispatcher. Modes: 0 one slice per line; 1 paragraphs separated by
// blank lines; 2 (any other value) paragraphs, with markup, template,
// rule-file, diff and indented lines taken out as slices of their own.
// Every line is read as a terminal shows it (ShownLine): a coloured line is
// sliced as its twin without colour, and each slice holds the text as shown
// beside the text as written (SliceInput::written_text).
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
    TextSlicer(TextSlicer&&) noexcept = default;
    TextSlicer& operator=(TextSlicer&&) noexcept = default;

    // The slices this line completes, in dispatch order: none, one, two, or
    // more where it settles blank lines held before it.
    // Slices of a borrowed line may view its text. The line holds no line
    // feed (it was cut at one).
    std::vector<SliceInput> push_line(const InputLine& line);
    // The slices of the lines pushed so far that are still open: the held
    // blank lines, settled as at the end of the text (see
    // settle_held_blank_lines), then the open paragraph as one slice; none
    // when nothing is open. The slicer then goes on with the next line as if
    // a paragraph had just ended. For a line that bypasses the slicer
    // (`bypassing`, as a terminal shows it), so that the lines before it are
    // dispatched first: where it goes on with a YAML document, the next
    // paragraph is read as the rest of that document.
    std::vector<SliceInput> flush_open(std::optional<std::string_view> bypassing = std::nullopt);
    // The last slices, as flush_open gives them.
    std::vector<SliceInput> finish();
    // The last slices where a chunk cut parts the text before `next`, the
    // first line of text after the cut, which goes on with the lines before
    // it: the held blank lines are settled with it as the line after them,
    // and a YAML document it goes on with is parted there, as around a line
    // that goes around the slicer (flush_open).
    std::vector<SliceInput> finish_before_cut(std::string_view next);
    // Before the first line: it goes on with lines a chunk cut left before
    // it, which `reading` tells of. A scalar or flow collection they opened
    // goes on, and the paragraph it opens is read as a piece of their
    // document, as past a cut at the limits.
    void open_after_cut(const YamlReadingAtCut& reading);
    // Whether the next line is to come through push_line rather than bypass
    // the slicer, which parts the paragraph around it: it stands inside a
    // YAML scalar or flow collection that spans lines, or opens one; or it
    // stands in a YAML document anywhere but before a node of it (it
    // settles blank lines held before it, or `after`, the line after it, is
    // blank or goes on with a value). Parted there, a value would lose the
    // blank lines and trailing blanks that are its data. Both lines as a
    // terminal shows them.
    bool keeps_with_yaml_document(std::string_view next, std::optional<std::string_view> after) const;

private:
    TextSlicer(bool suppress_separator_slices, std::uint8_t slicer_mode,
               std::shared_ptr<DictionaryManager> dict_manager, const FrameworkRules* framework_rules);
    // The prose reading starts as a copy of the slicer (ProseReading).
    TextSlicer(const TextSlicer&) = default;

    // The public steps, on this reading alone.
    std::vector<SliceInput> push_line_here(const InputLine& written);
    std::vector<SliceInput> flush_open_here(std::optional<std::string_view> bypassing);
    std::vector<SliceInput> finish_before_cut_here(std::string_view next);
    // Takes a step on this reading, and on the prose reading where one
    // runs; the slices of the reading that holds.
    template <class Step>
    std::vector<SliceInput> step_readings(const Step& step);
    // Whether `written` is the first blank line of a paragraph that may
    // still prove a YAML document, where the two readings part.
    bool parts_readings_at(const InputLine& written) const;
    // Once the open paragraph read as a document ended, or can no longer be
    // one: keeps this reading, or takes the prose reading's, its slices
    // standing for `slices`.
    void settle_readings(std::vector<SliceInput>& slices);
    // Whether the open paragraph is read as a YAML document: its lines look
    // so, or they may, and it is read as one (ProseReading).
    bool paragraph_read_as_document() const;
    // Whether the paragraph ends as a YAML document: its lines, with the
    // line after them where the step knows it, look so.
    bool paragraph_ends_as_document() const;

    std::vector<SliceInput> push_paragraph_mode_line(const ShownLine& line);
    // Adds the line's slices, in dispatch order, to `slices`.
    void take_paragraph_mode_line(const ShownLine& line, bool breaks, std::vector<SliceInput>& slices);
    // Whether a blank line that would end the paragraph waits instead for the
    // next line, which tells what becomes of it: it stands in an open YAML
    // block scalar (block_scalar_holds_blank_lines), also one that a cut at
    // the limits left open, or it is the first blank line after a block that
    // may go on past it (block_defers_blank_line; any in a row in a runner's
    // step).
    bool holds_blank_line() const;
    // Paragraph mode only: in the others the scalar's indented lines travel
    // alone. Every blank line in the scalar is held, whatever the separators.
    bool block_scalar_holds_blank_lines() const { return slicer_mode_ == kParagraphMode && yaml_block_.open(); }
    // A separator slice would stand for the blank line where it is read:
    // only a slicer that writes none lets it wait. A diff hunk keeps its own
    // blank lines.
    bool block_defers_blank_line() const;
    // Whether the open paragraph's block may hold one more blank line in a
    // row than those held.
    bool block_holds_more_blank_lines() const;
    // Blank lines after a paragraph that looks like a YAML document wait for
    // the next line: they may stand inside a value that goes on past them
    // (a plain scalar over lines), and where no separator slice stands for
    // them they would be lost.
    // So do those after a paragraph whose entries so far are keys holding
    // blanks, which may be a document's, but where it ends with a block
    // that may go on past them (a CMake message's paragraphs), whose own
    // reading settles them.
    bool yaml_value_may_hold_blank_lines() const {
        return reads_yaml_values() &&
               (paragraph_read_as_document() || (paragraph_yaml_lines_.may_be_yaml() && !paragraph_block_.may_go_on()));
    }
    // Whether the slicer reads the values of a paragraph whose lines look
    // so as a YAML document's: in paragraph mode, where no separator slice
    // stands for a blank line, outside a diff hunk.
    bool yaml_reading_holds(const YamlLineShape& paragraph_lines) const {
        return reads_yaml_values() && paragraph_lines.looks_like_yaml();
    }
    bool reads_yaml_values() const;
    // The open paragraph's YAML reading with `line`, which goes around the
    // slicer, added.
    YamlLineShape yaml_lines_with(std::string_view line) const;
    // What becomes of the held blank lines once the line after them is known.
    enum class HeldBlankLines {
        Joined,    // part of the paragraph's text: the block scalar's value
        Dropped,   // the paragraph goes on without them, as a block goes on past a blank line
        Breaking,  // each ends the paragraph as any blank line does
    };
    // `next`: the line after them that the paragraph may take; none at the
    // end, for a line that bypasses the slicer or travels alone, or for a
    // blank line that ends the paragraph. Joined where the block scalar goes
    // on with `next` or keeps its trailing blank lines; dropped where one
    // blank line stands between the block and `next`, which goes on with it.
    HeldBlankLines held_blank_lines_fate(std::optional<std::string_view> next);
    // What the reader makes of the held blank lines, with `next` after them
    // (none at the end), inside a value of the paragraph's YAML document:
    // joined where it reads other data without them, or cannot read it;
    // dropped where the value goes on past them with the same data; none
    // where they stand inside no value. The reading is carried forward
    // (YamlValueReading).
    std::optional<HeldBlankLines> yaml_value_fate_of_blank_lines(std::optional<std::string_view> next);
    // Whether the paragraph's YAML document goes on with `next`, coming after
    // held blank lines, which are then none of its data: the document is not
    // parted there.
    bool yaml_document_goes_on_with(std::string_view next) const;
    // Settles the held blank lines (none: nothing to do), adding their
    // slices to `slices`; what became of them, none where none were held.
    std::optional<HeldBlankLines> settle_held_blank_lines(std::optional<std::string_view> next,
                                                          std::vector<SliceInput>& slices);
    // `breaks`: whether the line ends the open paragraph (breaks_paragraph).
    std::optional<SliceInput> push_paragraph_line(const ShownLine& line, bool breaks);
    // Reads the paragraph's line for its YAML reading (paragraph_yaml_lines_).
    void read_yaml_lines_of(std::string_view text);
    // Adds the line's text to the open paragraph's, after a line feed
    // between it and the paragraph's last line where `after_line_feed`.
    void append_paragraph_text(const ShownLine& line, bool after_line_feed);
    // Whether a blank line ends the open paragraph (or stands alone): one
    // outside an open XML document that is no blank context line of the
    // paragraph's hunk.
    bool breaks_paragraph(std::string_view blank_text) const;
    // Whether the open paragraph ends before the line `text`, as an XML
    // document is a paragraph of its own: the paragraph's document closed
    // its root on the line before, or `text` opens a document with its
    // declaration after other lines.
    bool xml_document_parts_before(std::string_view text) const;
    // Whether a pulumi run the open paragraph holds ended before `text`.
    bool pulumi_run_parts_before(std::string_view text) const;
    std::optional<SliceInput> flush_paragraph(std::uint64_t end_line, std::optional<std::string_view> source);
    SliceInput line_paragraph(const ShownLine& line);
    // Before a line that goes on with a paragraph past its limits: closes
    // the paragraph as a piece of a longer one, as is the next (adding its
    // slice to `slices`). A paragraph that a blank line or the end closes
    // after its limits is whole.
    void close_at_limits(std::vector<SliceInput>& slices);
    // Notes what the slice's text holds (paths, compile commands, ...).
    void note_features(SliceInput& slice);
    SliceInput standalone_slice(const ShownLine& line, SliceType slice_type);
    SliceInput separator_slice(const InputLine& line, std::size_t count);
    std::optional<SliceInput> detect_block(const ShownLine& line);
    std::optional<SliceInput> slice_indented_line(const ShownLine& line);

    // The open paragraph's cut (line_piece_ends of its text of `text_size`
    // bytes), from the line feeds laid between its lines; the slicer's list
    // is emptied for the next paragraph and keeps its room.
    std::vector<std::size_t> take_paragraph_line_ends(std::size_t text_size);
    // A paragraph that ends with an empty line it kept (a YAML block
    // scalar's trailing line) ends with that line's line feed too: the
    // restore, which adds one where a text lacks it, cannot tell an empty
    // last line from none.
    void end_with_empty_line_kept();

    // A paragraph may open with an empty line: the value of a YAML scalar
    // that a cut at the limits left open goes on in the next paragraph.
    bool paragraph_open() const { return paragraph_first_line_.has_value(); }
    std::uint64_t take_slice_id() { return next_slice_id_++; }
    void reset_paragraph_buffer();

    // The open paragraph's text as shown, and as written where a line of it
    // shows other than it is written.
    std::string paragraph_buffer_;
    std::optional<std::string> paragraph_written_;
    // Where each piece of the open paragraph's text that a line feed ends
    // ends, after that line feed.
    std::vector<std::size_t> paragraph_line_ends_;
    std::optional<std::uint64_t> paragraph_first_line_;
    // The open paragraph's last line: past the blank lines dropped inside
    // it, its lines are not all counted.
    std::uint64_t paragraph_last_line_ = 0;
    std::optional<std::uint64_t> paragraph_start_offset_;
    std::uint64_t next_slice_id_ = 1;
    std::uint64_t paragraph_line_count_ = 0;
    std::uint64_t paragraph_byte_count_ = 0;
    // Where the open paragraph reached the limits: the line and its source.
    struct ParagraphEnd {
        std::uint64_t line = 0;
        std::optional<std::string_view> source;
    };
    std::optional<ParagraphEnd> limits_reached_;
    // The open paragraph, or the next one to open, goes on where the limits
    // cut the one before it; a blank line ends that.
    bool goes_on_from_cut_ = false;
    XmlDocumentSpan xml_document_;
    YamlMultilineScalarSpan yaml_block_;
    // Blank lines that would end the paragraph, held until the line after
    // them tells whether they belong to a block scalar's value or stand
    // inside a block that goes on past them (held_blank_lines_fate); owned
    // copies.
    std::vector<HeldLine> held_blank_lines_;
    std::shared_ptr<DictionaryManager> dict_manager_;
    // Whether the line being pushed, and any line of the open paragraph,
    // stands inside a diff hunk; a blank context line of a hunk stays in
    // its paragraph, so the hunk stays whole for its patch to apply.
    DiffHunkTracker hunks_;
    bool line_in_hunk_ = false;
    bool paragraph_in_hunk_ = false;
    // The open paragraph's block that may go on past a blank line.
    BlankSpanningBlock paragraph_block_;
    // Whether the open paragraph's lines look like a YAML document.
    YamlLineShape paragraph_yaml_lines_;
    // The reader's reading of the open paragraph's values that blank lines
    // are held in.
    YamlValueReading yaml_values_;
    bool suppress_separator_slices_;
    std::uint8_t slicer_mode_;
    const FrameworkRules* framework_rules_;
    // A paragraph whose entries so far are keys holding blanks may be a
    // YAML document or prose (a CMake message's paragraphs), and only a later
    // line may tell. From its first blank line the slicer reads it as a
    // document, keeping the blank lines a value holds, while a copy of the
    // slicer made there reads it as before, its slices waiting. Where the
    // paragraph ends as a document the copy goes; else its reading is taken,
    // slices and all: the text comes out as the copy reads it.
    struct ProseReading {
        std::unique_ptr<TextSlicer> slicer;
        std::vector<SliceInput> slices;
        ProseReading() = default;
        // A copy of the slicer reads alone.
        ProseReading(const ProseReading&) {}
        ProseReading(ProseReading&&) noexcept = default;
        ProseReading& operator=(ProseReading&&) noexcept = default;
    };
    ProseReading prose_;
    // The open paragraph is read as a document while the prose reading
    // runs (`read`); how it ended, until the readings are settled.
    enum class DocumentReading { none, read, ended_as_document, ended_as_prose };
    DocumentReading document_reading_ = DocumentReading::none;
    // This slicer is the prose reading of another: it parts no readings.
    bool is_prose_reading_ = false;
    // The line after any paragraph the step being taken flushes, where the
    // step knows it.
    std::optional<std::string_view> line_after_paragraph_;
    // This slicer's timing samples, added to the process-wide table when it
    // is dropped; a copy starts with none.
    struct OwnSamples : MonitorSampleBatch {
        OwnSamples() = default;
        OwnSamples(const OwnSamples&) : MonitorSampleBatch() {}
        OwnSamples(OwnSamples&&) noexcept = default;
        OwnSamples& operator=(OwnSamples&&) noexcept = default;
    };
    OwnSamples samples_;
};

}  // namespace zantibrel
