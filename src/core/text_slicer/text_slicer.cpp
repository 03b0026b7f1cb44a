// The text slicer: grouping lines into slices by mode, blocks and paragraphs.

#include "core/text_slicer/text_slicer.hpp"

#include <algorithm>
#include <chrono>
#include <utility>
#include <variant>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "core/observability/coarse_clock.hpp"
#include "core/observability/monitor_samples.hpp"
#include "core/observability/operation_monitor.hpp"
#include "core/text_slicer/block_detection.hpp"
#include "core/text_slicer/line_features.hpp"
#include "base/utils/command_prompt.hpp"
#include "base/utils/saturating_sum.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/yaml/yaml_data.hpp"
#include "base/yaml/yaml_line_shape.hpp"
#include "base/yaml/yaml_lines.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kParagraphBufferCapacity = 4096;

void set_features(SliceInput& slice, const LineFeatures& features) {
    slice.has_path = features.has_path;
    slice.has_compiler_flags = features.has_compiler_flags;
    slice.has_compile_command = features.has_compile_command;
    slice.has_stack_frame = features.has_stack_frame;
    slice.has_log_header = features.has_log_header;
}

std::optional<std::string_view> source_name(const InputLine& line) {
    if (line.source == nullptr) return std::nullopt;
    return line.source->name;
}

// A slice standing for one line: the line's position and source.
SliceInput line_slice(const InputLine& line, std::uint64_t slice_id, SliceType slice_type) {
    SliceInput slice;
    slice.slice_id = slice_id;
    slice.byte_offset = line.byte_offset;
    slice.start_line = line.line_number;
    slice.end_line = line.line_number;
    slice.source = source_name(line);
    slice.slice_type = slice_type;
    return slice;
}

bool reaches_paragraph_limits(std::uint64_t line_count, std::uint64_t byte_count) {
    return line_count >= TextSlicer::kParagraphMaxLines || byte_count >= TextSlicer::kParagraphMaxBytes;
}

}  // namespace

TextSlicer::TextSlicer(bool suppress_separator_slices, std::uint8_t slicer_mode,
                       std::shared_ptr<DictionaryManager> dict_manager, const FrameworkRules* framework_rules)
    : dict_manager_(std::move(dict_manager)),
      suppress_separator_slices_(suppress_separator_slices),
      slicer_mode_(slicer_mode),
      framework_rules_(framework_rules) {
    paragraph_buffer_.reserve(kParagraphBufferCapacity);
}

TextSlicer TextSlicer::with_dict_manager(bool suppress_separator_slices, std::uint8_t slicer_mode,
                                         std::shared_ptr<DictionaryManager> dict_manager) {
    const OperationMonitor monitor("text_slicer", "with_dict_manager");
    return TextSlicer(suppress_separator_slices, slicer_mode, std::move(dict_manager), nullptr);
}

TextSlicer TextSlicer::with_framework_rules(bool suppress_separator_slices, std::uint8_t slicer_mode,
                                            std::shared_ptr<DictionaryManager> dict_manager,
                                            const FrameworkRules* framework_rules) {
    return TextSlicer(suppress_separator_slices, slicer_mode, std::move(dict_manager), framework_rules);
}

// Names the line after any paragraph a step flushes, for the step's length.
class LineAfterParagraph {
public:
    LineAfterParagraph(std::optional<std::string_view>& slot, std::optional<std::string_view> line) : slot_(slot) {
        slot_ = line;
    }
    ~LineAfterParagraph() { slot_.reset(); }
    LineAfterParagraph(const LineAfterParagraph&) = delete;
    LineAfterParagraph& operator=(const LineAfterParagraph&) = delete;

private:
    std::optional<std::string_view>& slot_;
};

template <class Step>
std::vector<SliceInput> TextSlicer::step_readings(const Step& step) {
    std::vector<SliceInput> slices = step(*this);
    if (!prose_.slicer) return slices;
    for (SliceInput& slice : step(*prose_.slicer)) prose_.slices.push_back(std::move(slice));
    settle_readings(slices);
    return slices;
}

bool TextSlicer::parts_readings_at(const InputLine& written) const {
    if (is_prose_reading_ || document_reading_ != DocumentReading::none || !paragraph_open() || !reads_yaml_values()) {
        return false;
    }
    return paragraph_yaml_lines_.may_be_yaml() && !paragraph_yaml_lines_.looks_like_yaml() &&
           is_blank(ShownLine(written).text());
}

void TextSlicer::settle_readings(std::vector<SliceInput>& slices) {
    if (document_reading_ == DocumentReading::read && !paragraph_yaml_lines_.may_be_yaml()) {
        document_reading_ = DocumentReading::ended_as_prose;
    }
    if (document_reading_ == DocumentReading::read) return;
    if (document_reading_ == DocumentReading::ended_as_prose) {
        std::vector<SliceInput> waiting = std::move(prose_.slices);
        const std::unique_ptr<TextSlicer> prose = std::move(prose_.slicer);
        *this = std::move(*prose);
        is_prose_reading_ = false;
        for (SliceInput& slice : waiting) note_features(slice);
        slices = std::move(waiting);
    }
    prose_ = ProseReading();
    document_reading_ = DocumentReading::none;
}

bool TextSlicer::paragraph_read_as_document() const {
    return paragraph_yaml_lines_.looks_like_yaml() ||
           (document_reading_ == DocumentReading::read && paragraph_yaml_lines_.may_be_yaml());
}

bool TextSlicer::paragraph_ends_as_document() const {
    YamlLineShape with_line = paragraph_yaml_lines_;
    if (line_after_paragraph_) with_line.add_going_around(*line_after_paragraph_);
    if (with_line.looks_like_yaml()) return true;
    // Entries nested under a key holding blanks show a document where the
    // reader loads the paragraph: prose's deeper lines (a docstring's
    // fields under its quotes) it refuses or reads as no collection.
    return with_line.may_be_yaml() && with_line.opens_nested_entries() &&
           judge_yaml_data(paragraph_buffer_, paragraph_buffer_, YamlDataSought::any) == YamlJudgement::same_data;
}

std::vector<SliceInput> TextSlicer::push_line(const InputLine& written) {
    if (parts_readings_at(written)) {
        prose_.slicer = std::unique_ptr<TextSlicer>(new TextSlicer(*this));
        prose_.slicer->is_prose_reading_ = true;
        document_reading_ = DocumentReading::read;
    }
    return step_readings([&](TextSlicer& reading) { return reading.push_line_here(written); });
}

std::vector<SliceInput> TextSlicer::flush_open(std::optional<std::string_view> bypassing) {
    return step_readings([&](TextSlicer& reading) { return reading.flush_open_here(bypassing); });
}

std::vector<SliceInput> TextSlicer::finish_before_cut(std::string_view next) {
    return step_readings([&](TextSlicer& reading) { return reading.finish_before_cut_here(next); });
}

std::vector<SliceInput> TextSlicer::push_line_here(const InputLine& written) {
    std::vector<SliceInput> slices;
    const ShownLine line(written);
    line_in_hunk_ = hunks_.step(line.text());
    if (slicer_mode_ == kLineMode) {
        slices.push_back(standalone_slice(line, SliceType::Line));
        return slices;
    }
    if (slicer_mode_ != kParagraphMode) {
        // A line that travels alone leaves the open paragraph open: it goes
        // on collecting the lines after this one.
        std::optional<SliceInput> alone = detect_block(line);
        if (!alone) alone = slice_indented_line(line);
        if (alone) {
            // The paragraph sees no line after the held blank lines.
            settle_held_blank_lines(std::nullopt, slices);
            slices.push_back(std::move(*alone));
            return slices;
        }
    }
    return push_paragraph_mode_line(line);
}

std::vector<SliceInput> TextSlicer::push_paragraph_mode_line(const ShownLine& line) {
    std::vector<SliceInput> slices;
    const std::string_view text = line.text();
    const bool blank = is_blank(text);
    const LineAfterParagraph line_after(line_after_paragraph_, blank ? std::nullopt : std::optional(text));
    const bool breaks = blank && breaks_paragraph(text);
    if (breaks && holds_blank_line()) {
        held_blank_lines_.push_back(HeldLine::of(line));
        return slices;
    }
    // A blank line that ends the paragraph tells the held one no block goes on.
    settle_held_blank_lines(breaks ? std::nullopt : std::optional(text), slices);
    if (!blank) yaml_block_.step(text);
    take_paragraph_mode_line(line, breaks, slices);
    return slices;
}

void TextSlicer::take_paragraph_mode_line(const ShownLine& line, bool breaks, std::vector<SliceInput>& slices) {
    if (!breaks) close_at_limits(slices);
    if (!breaks && (xml_document_parts_before(line.text()) || pulumi_run_parts_before(line.text()))) {
        slices.push_back(*flush_paragraph(paragraph_last_line_, source_name(line.written())));
    }
    const bool was_open = paragraph_open();
    std::optional<SliceInput> slice = push_paragraph_line(line, breaks);
    if (!slice) return;
    if (!breaks) {
        slices.push_back(std::move(*slice));  // closed at a limit
    } else if (was_open) {
        slices.push_back(std::move(*slice));
        if (!suppress_separator_slices_) slices.push_back(separator_slice(line.written(), 2));
    } else if (!suppress_separator_slices_) {
        slices.push_back(separator_slice(line.written(), 1));  // the blank line's own slice is dropped
    }
}

bool TextSlicer::holds_blank_line() const {
    // Past a cut, the paragraph's open scalar or value goes on.
    if (!paragraph_open()) {
        return goes_on_from_cut_ && (block_scalar_holds_blank_lines() || yaml_value_may_hold_blank_lines());
    }
    return block_scalar_holds_blank_lines() || yaml_value_may_hold_blank_lines() ||
           (block_holds_more_blank_lines() && block_defers_blank_line());
}

bool TextSlicer::reads_yaml_values() const {
    return slicer_mode_ == kParagraphMode && suppress_separator_slices_ && !paragraph_in_hunk_;
}

std::optional<TextSlicer::HeldBlankLines> TextSlicer::yaml_value_fate_of_blank_lines(
    std::optional<std::string_view> next) {
    if (!yaml_value_may_hold_blank_lines()) return std::nullopt;
    // A line of blanks deeper than a block scalar's lines goes on with its
    // value too. Only then is the reader asked.
    const bool goes_on_with_a_value = next && goes_on_with_a_yaml_value(*next);
    const bool holds_blanks =
        std::ranges::any_of(held_blank_lines_, [](const HeldLine& held) { return !held.view().text().empty(); });
    if (!goes_on_with_a_value && !holds_blanks) return std::nullopt;
    // The reader reads the value from a node that holds it: the last line
    // that opens a node less deep than `next` (or at the margin).
    const std::size_t indentation = std::max<std::size_t>(next ? yaml_indentation(*next) : 0, 1);
    const std::optional<std::size_t> from =
        yaml_values_.node_line_before(paragraph_buffer_, paragraph_line_ends_, indentation);
    // In a piece of a longer paragraph the node may stand in a piece before
    // it, which the reader does not see: the blank lines stay, as the
    // pieces come back as written.
    if (!from && goes_on_from_cut_) return HeldBlankLines::Joined;
    std::string held;
    for (const HeldLine& line : held_blank_lines_) held.append("\n").append(line.view().text());
    const YamlJudgement judgement = yaml_values_.judge(paragraph_buffer_, from.value_or(0), held, next);
    // A paragraph that may be prose keeps its blank lines only where the
    // reader reads other data without them; else they end it, as in prose.
    if (!paragraph_read_as_document()) {
        return judgement == YamlJudgement::other_data ? std::optional(HeldBlankLines::Joined) : std::nullopt;
    }
    // Lines of blanks the reader cannot judge stay as written, and so do
    // blank lines before a line that goes on with a value it cannot read.
    if (judgement == YamlJudgement::other_data ||
        (judgement == YamlJudgement::unreadable && (holds_blanks || goes_on_with_a_value))) {
        return HeldBlankLines::Joined;
    }
    // Blank lines the value goes on past, none of its data, go: parted
    // there, the value's next lines would be read without its node.
    if (judgement == YamlJudgement::same_data && goes_on_with_a_value) return HeldBlankLines::Dropped;
    return std::nullopt;
}

bool TextSlicer::yaml_document_goes_on_with(std::string_view next) const {
    if (!reads_yaml_values() || !paragraph_read_as_document()) return false;
    // A node that goes on with an entry of the document (one deeper than the
    // margin, or a complex key's value): parted there, the lines after it
    // would be read without the nodes that hold them. Nor is a document whose
    // tags a directive names parted before its end.
    return goes_on_with_a_yaml_entry(next) ||
           (paragraph_yaml_lines_.names_tags_by_directive() && !is_yaml_document_mark_line(next));
}

bool TextSlicer::block_holds_more_blank_lines() const {
    // Most blocks go on past one blank line; a runner's step past any
    // number, as its tools print them.
    return held_blank_lines_.empty() || paragraph_block_.goes_on_past_blank_runs();
}

bool TextSlicer::block_defers_blank_line() const {
    // A separator slice would stand for the blank line where it is read:
    // only a slicer that writes none lets the blank line wait. In a diff
    // hunk a leading blank marks a context line, and the hunk keeps its own
    // blank lines.
    return suppress_separator_slices_ && !paragraph_in_hunk_ && paragraph_block_.may_go_on();
}

TextSlicer::HeldBlankLines TextSlicer::held_blank_lines_fate(std::optional<std::string_view> next) {
    if (block_scalar_holds_blank_lines() &&
        (yaml_block_.keeps_trailing_lines() || (next && yaml_block_.continues_with(*next)))) {
        return HeldBlankLines::Joined;
    }
    // A flow collection goes on past blank lines between its entries, none
    // of its data.
    if (next && slicer_mode_ == kParagraphMode && yaml_block_.following() && !yaml_block_.open() &&
        yaml_block_.goes_on_with(*next)) {
        return HeldBlankLines::Dropped;
    }
    if (const std::optional<HeldBlankLines> fate = yaml_value_fate_of_blank_lines(next)) return *fate;
    if (next && yaml_document_goes_on_with(*next)) return HeldBlankLines::Dropped;
    const bool block_holds_them = held_blank_lines_.size() == 1 || paragraph_block_.goes_on_past_blank_runs();
    if (block_holds_them && block_defers_blank_line() && next && paragraph_block_.goes_on_with(*next)) {
        return HeldBlankLines::Dropped;
    }
    return HeldBlankLines::Breaking;
}

std::optional<TextSlicer::HeldBlankLines> TextSlicer::settle_held_blank_lines(std::optional<std::string_view> next,
                                                                              std::vector<SliceInput>& slices) {
    if (held_blank_lines_.empty()) return std::nullopt;
    const HeldBlankLines fate = held_blank_lines_fate(next);
    if (fate != HeldBlankLines::Dropped) {
        const bool breaks = fate == HeldBlankLines::Breaking;
        for (const HeldLine& held : held_blank_lines_) take_paragraph_mode_line(held.view(), breaks, slices);
        if (fate == HeldBlankLines::Joined && !next) end_with_empty_line_kept();
    }
    held_blank_lines_.clear();
    return fate;
}

bool TextSlicer::xml_document_parts_before(std::string_view text) const {
    if (!paragraph_open()) return false;
    return xml_document_.ended() || (!xml_document_.open() && opens_with_xml_declaration(text));
}

bool TextSlicer::pulumi_run_parts_before(std::string_view text) const {
    return paragraph_open() && paragraph_block_.ends_before(text);
}

bool TextSlicer::breaks_paragraph(std::string_view blank_text) const {
    // A blank line inside an open XML document, or a blank context line of
    // a diff hunk, is part of the paragraph's text.
    return !xml_document_.open() && !(paragraph_open() && line_in_hunk_ && blank_text.starts_with(' '));
}

std::optional<SliceInput> TextSlicer::push_paragraph_line(const ShownLine& line, bool breaks) {
    // Read twice for every line: the coarse clock keeps the reads cheap.
    const auto started = CoarseSteadyClock::now();
    const auto sample = [&](std::string_view name) {
        const auto elapsed = CoarseSteadyClock::now() - started;
        samples_.record(
            name, static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    };
    const std::string_view text = line.text();
    const InputLine& written = line.written();
    if (breaks) {
        if (paragraph_open()) {
            auto slice = flush_paragraph(written.line_number > 0 ? written.line_number - 1 : 0, source_name(written));
            sample("slice_paragraph_flush_empty_time");
            return slice;
        }
        goes_on_from_cut_ = false;
        auto slice = standalone_slice(line, SliceType::Line);
        sample("slice_paragraph_empty_time");
        return slice;
    }
    if (!paragraph_open() && reaches_paragraph_limits(1, text.size())) {
        auto slice = line_paragraph(line);
        // The lines after it, up to a blank line, go on with its paragraph.
        goes_on_from_cut_ = true;
        sample("slice_paragraph_flush_time");
        return slice;
    }
    const bool opens = !paragraph_open();
    if (opens) {
        paragraph_first_line_ = written.line_number;
        paragraph_start_offset_ = written.byte_offset;
        xml_document_.start(text);
    } else {
        paragraph_byte_count_ = saturating_sum(paragraph_byte_count_, 1);
        xml_document_.add(text);
    }
    append_paragraph_text(line, !opens);
    paragraph_block_.add(text);
    read_yaml_lines_of(text);
    paragraph_in_hunk_ = paragraph_in_hunk_ || line_in_hunk_;
    paragraph_last_line_ = written.line_number;
    ++paragraph_line_count_;
    paragraph_byte_count_ = saturating_sum(paragraph_byte_count_, text.size());
    yaml_values_.take_in(text.size());
    // The paragraph closes at a line of text (the line break laid after a
    // slice is added only where its text does not already end with one),
    // once the next line tells whether it goes on.
    if (!is_blank(text) && reaches_paragraph_limits(paragraph_line_count_, paragraph_byte_count_)) {
        limits_reached_ = ParagraphEnd{written.line_number, source_name(written)};
        sample("slice_paragraph_flush_time");
        return std::nullopt;
    }
    sample("slice_paragraph_push_time");
    return std::nullopt;
}

void TextSlicer::read_yaml_lines_of(std::string_view text) {
    paragraph_yaml_lines_.add(text);
    // A command line opens the next command's output: a document it prints
    // (`$ cat values.yaml`) is read from the line after it, whatever stood
    // before. A line a document's value goes on with is the document's.
    if (!paragraph_yaml_lines_.may_be_yaml() && is_command_line(text)) paragraph_yaml_lines_.reset();
}

void TextSlicer::append_paragraph_text(const ShownLine& line, bool after_line_feed) {
    // Until a line shows other than it is written, the text as written is the text as shown.
    if (line.shown_where_other() && !paragraph_written_) paragraph_written_ = paragraph_buffer_;
    if (after_line_feed) {
        paragraph_buffer_ += '\n';
        paragraph_line_ends_.push_back(paragraph_buffer_.size());
        if (paragraph_written_) *paragraph_written_ += '\n';
    }
    paragraph_buffer_ += line.text();
    if (paragraph_written_) *paragraph_written_ += line.written().text();
}

std::optional<SliceInput> TextSlicer::flush_paragraph(std::uint64_t end_line, std::optional<std::string_view> source) {
    if (!paragraph_open()) return std::nullopt;
    if (document_reading_ == DocumentReading::read) {
        document_reading_ =
            paragraph_ends_as_document() ? DocumentReading::ended_as_document : DocumentReading::ended_as_prose;
    }
    SliceInput slice;
    slice.slice_id = take_slice_id();
    slice.text_storage = std::move(paragraph_buffer_);
    if (paragraph_written_) slice.written_storage = MaybeOwnedText(std::move(*paragraph_written_));
    slice.set_line_piece_ends(take_paragraph_line_ends(slice.text().size()));
    reset_paragraph_buffer();
    slice.start_line = paragraph_first_line_.value_or(end_line);
    slice.byte_offset = paragraph_start_offset_.value_or(0);
    paragraph_first_line_.reset();
    paragraph_start_offset_.reset();
    paragraph_line_count_ = 0;
    paragraph_byte_count_ = 0;
    slice.end_line = end_line;
    slice.source = source;
    slice.slice_type = SliceType::Paragraph;
    slice.in_diff_hunk = paragraph_in_hunk_;
    paragraph_in_hunk_ = false;
    slice.cut_from_longer_paragraph = goes_on_from_cut_;
    slice.piece_of_yaml_document = goes_on_from_cut_ && yaml_reading_holds(paragraph_yaml_lines_);
    goes_on_from_cut_ = false;
    limits_reached_.reset();
    paragraph_block_.reset();
    paragraph_yaml_lines_.reset();
    yaml_values_.reset();
    note_features(slice);
    return slice;
}

// A line long enough to close its paragraph by itself is the paragraph: a
// borrowed line is not copied, as a line of a hundred megabytes would be
// held twice while it is compacted.
SliceInput TextSlicer::line_paragraph(const ShownLine& line) {
    SliceInput slice = line_slice(line.written(), take_slice_id(), SliceType::Paragraph);
    slice.cut_from_longer_paragraph = goes_on_from_cut_;
    slice.text_storage = line.slice_text();
    slice.written_storage = line.slice_written_text();
    slice.set_line_piece_ends({line.text().size()});
    slice.in_diff_hunk = line_in_hunk_;
    note_features(slice);
    return slice;
}

void TextSlicer::close_at_limits(std::vector<SliceInput>& slices) {
    if (!limits_reached_) return;
    const auto [end_line, source] = *limits_reached_;
    // The next piece goes on with the paragraph: a document the slicer read
    // in it goes on being read so.
    const YamlLineShape yaml_lines = paragraph_yaml_lines_;
    SliceInput slice = *flush_paragraph(end_line, source);
    paragraph_yaml_lines_ = yaml_lines;
    slice.cut_from_longer_paragraph = true;
    slice.piece_of_yaml_document = yaml_reading_holds(yaml_lines);
    goes_on_from_cut_ = true;
    slices.push_back(std::move(slice));
}

void TextSlicer::note_features(SliceInput& slice) {
    // Noting interns the commands a slice holds: only a slice handed out
    // notes them, when it is, so the dictionary holds what it would hold
    // had the text been read once.
    if (is_prose_reading_ || document_reading_ == DocumentReading::ended_as_prose) return;
    set_features(slice, analyze_features_and_intern_commands(slice.text(), dict_manager_.get()));
}

void TextSlicer::end_with_empty_line_kept() {
    if (!paragraph_open() || !paragraph_buffer_.ends_with('\n')) return;
    paragraph_buffer_ += '\n';
    if (paragraph_written_) *paragraph_written_ += '\n';
    paragraph_line_ends_.push_back(paragraph_buffer_.size());
    paragraph_byte_count_ = saturating_sum(paragraph_byte_count_, 1);
}

std::vector<std::size_t> TextSlicer::take_paragraph_line_ends(std::size_t text_size) {
    // The line feeds between the lines are the text's only ones; a last line
    // left empty makes no piece.
    std::vector<std::size_t> ends;
    const bool last_line_holds_text = text_size > (paragraph_line_ends_.empty() ? 0 : paragraph_line_ends_.back());
    ends.reserve(paragraph_line_ends_.size() + (last_line_holds_text ? 1 : 0));
    ends.assign(paragraph_line_ends_.begin(), paragraph_line_ends_.end());
    if (last_line_holds_text) ends.push_back(text_size);
    paragraph_line_ends_.clear();
    return ends;
}

void TextSlicer::reset_paragraph_buffer() {
    xml_document_.reset();
    paragraph_written_.reset();
    paragraph_buffer_ = std::string();
    paragraph_buffer_.reserve(kParagraphBufferCapacity);
}

std::vector<SliceInput> TextSlicer::flush_open_here(std::optional<std::string_view> bypassing) {
    const LineAfterParagraph line_after(line_after_paragraph_, bypassing);
    const YamlLineShape with_bypassing = bypassing ? yaml_lines_with(*bypassing) : YamlLineShape();
    std::vector<SliceInput> slices;
    settle_held_blank_lines(std::nullopt, slices);
    // The slicer does not see the line that bypasses it: any block scalar
    // open is taken as ended.
    yaml_block_.reset();
    // A paragraph that reached the limits keeps the source of the line that did.
    const std::optional<std::string_view> source = limits_reached_ ? limits_reached_->source : std::nullopt;
    // A YAML document the line goes on with is parted around it: its
    // pieces, read alone, are no document a reader could judge, and come
    // back as written, as do the pieces of a longer paragraph. A document's
    // start or end line parts two documents, not one.
    const bool document_mark = bypassing && is_yaml_document_mark_line(*bypassing);
    const bool parts_yaml_document = yaml_reading_holds(with_bypassing) && !document_mark;
    if (auto open = flush_paragraph(paragraph_last_line_, source)) {
        open->cut_from_longer_paragraph = open->cut_from_longer_paragraph || parts_yaml_document;
        open->piece_of_yaml_document = open->piece_of_yaml_document || parts_yaml_document;
        slices.push_back(std::move(*open));
    }
    goes_on_from_cut_ = goes_on_from_cut_ || parts_yaml_document;
    // The next paragraph opens after a line that went around the slicer,
    // perhaps inside a document whose first lines were read before it: one
    // the slicer read as YAML goes on being read so, and another is read
    // from an unseen start; after a document's mark, the next lines open
    // the next document.
    if (document_mark) {
        paragraph_yaml_lines_.reset();
        paragraph_yaml_lines_.add(*bypassing);
    } else {
        paragraph_yaml_lines_ = with_bypassing;
        if (!parts_yaml_document) paragraph_yaml_lines_.open_unseen();
    }
    return slices;
}

std::vector<SliceInput> TextSlicer::finish() { return flush_open(); }

std::vector<SliceInput> TextSlicer::finish_before_cut_here(std::string_view next) {
    const LineAfterParagraph line_after(line_after_paragraph_, next);
    std::vector<SliceInput> slices;
    // The paragraph ends here, though the text goes on: an empty line it
    // took in last ends with its line feed.
    if (settle_held_blank_lines(next, slices) == HeldBlankLines::Joined) end_with_empty_line_kept();
    for (SliceInput& slice : flush_open_here(next)) slices.push_back(std::move(slice));
    return slices;
}

void TextSlicer::open_after_cut(const YamlReadingAtCut& reading) {
    if (slicer_mode_ != kParagraphMode) return;
    paragraph_yaml_lines_ = reading.lines;
    yaml_block_ = reading.span;
    goes_on_from_cut_ = true;
}

bool TextSlicer::keeps_with_yaml_document(std::string_view next, std::optional<std::string_view> after) const {
    // A line goes around the slicer as the text was read before.
    if (prose_.slicer) return prose_.slicer->keeps_with_yaml_document(next, after);
    if (slicer_mode_ != kParagraphMode) return false;
    if (yaml_block_.goes_on_with(next)) return true;
    YamlMultilineScalarSpan after_next = yaml_block_;
    after_next.step(next);
    if (after_next.following()) return true;
    // The pieces of a parted document come back as written (flush_open),
    // but blank lines at the cut would go: the slicer tells whether they
    // are a value's from the lines on both sides of them. A value that
    // goes on past the line would be read in neither piece; one that ends
    // with it ends in its own piece.
    const bool value_may_go_on_across =
        !held_blank_lines_.empty() || (after && (goes_on_with_a_yaml_value(*after) || is_blank(*after)));
    return value_may_go_on_across && yaml_reading_holds(yaml_lines_with(next));
}

YamlLineShape TextSlicer::yaml_lines_with(std::string_view line) const {
    YamlLineShape with_line = paragraph_yaml_lines_;
    with_line.add_going_around(line);
    return with_line;
}

SliceInput TextSlicer::standalone_slice(const ShownLine& line, SliceType slice_type) {
    SliceInput slice = line_slice(line.written(), take_slice_id(), slice_type);
    slice.text_storage = line.slice_text();
    slice.written_storage = line.slice_written_text();
    note_features(slice);
    slice.in_diff_hunk = line_in_hunk_;
    return slice;
}

SliceInput TextSlicer::separator_slice(const InputLine& line, std::size_t count) {
    SliceInput slice = line_slice(line, take_slice_id(), SliceType::Line);
    slice.text_storage = std::string(count, '\n');
    return slice;
}

std::optional<SliceInput> TextSlicer::detect_block(const ShownLine& line) {
    const auto type = detect_block_type(line.text(), framework_rules_);
    if (!type) return std::nullopt;
    return standalone_slice(line, *type);
}

std::optional<SliceInput> TextSlicer::slice_indented_line(const ShownLine& line) {
    if (!is_indented_code_line(line.text())) return std::nullopt;
    return standalone_slice(line, SliceType::CodeBlock);
}

}  // namespace zantibrel
