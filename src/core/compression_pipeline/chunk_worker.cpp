// The chunk worker of the parallel road: slicing, dispatching and collecting one chunk's tokens.

#include "core/compression_pipeline/chunk_worker.hpp"

#include <algorithm>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>

#include "base/utils/ansi.hpp"
#include "base/utils/released_list.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "core/compression_pipeline/chunk_placeholders.hpp"
#include "core/compression_pipeline/line_dispatch.hpp"
#include "core/compression_pipeline/repeat_placeholders.hpp"
#include "core/compression_pipeline/slice_joining.hpp"
#include "core/plugin_dispatcher/token_merging.hpp"
#include "core/plugin_interface/plugin_context.hpp"
#include "core/plugin_interface/plugin_scratch.hpp"
#include "core/stream_reader/chunk_line_iter.hpp"
#include "core/stream_reader/line_iter.hpp"
#include "core/text_slicer/text_slicer.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"

namespace zantibrel {

namespace {

std::shared_ptr<DictionaryManager> chunk_manager(const ChunkInputs& inputs) {
    if (inputs.interns_into_call) return inputs.dict_manager;
    auto manager = std::make_shared<DictionaryManager>();
    manager->avoid_placeholders_as(*inputs.dict_manager);
    return manager;
}

// A chunk makes about as many tokens as it has lines, seldom more: its list
// is reserved for that many, within these bounds, so that it is not grown,
// as a worker would hold the lists it outgrew until the call ends. Reserved
// room takes memory only once it is used.
constexpr std::uint64_t kLeastReservedEntries = 16384;
constexpr std::uint64_t kMostReservedEntries = std::uint64_t{1} << 20;

std::size_t reserved_entries(const PreparedChunk& prepared) {
    return static_cast<std::size_t>(
        std::clamp(prepared.keys.line_count + 1, kLeastReservedEntries, kMostReservedEntries));
}

// The state of one chunk's compaction. Nothing here is shared with another
// worker but what ChunkInputs lends.
class ChunkWorker {
public:
    ChunkWorker(const InputChunk& chunk, const PreparedChunk& prepared, const ChunkInputs& inputs)
        : chunk_(chunk),
          prepared_(prepared),
          inputs_(inputs),
          manager_(chunk_manager(inputs)),
          context_(manager_),
          scratch_(inputs.scratch),
          slicer_(TextSlicer::with_dict_manager(inputs.suppress_separator_slices, inputs.slicer_mode, manager_)),
          shown_as_written_(prepared.keys.text.find('\x1B') == std::string_view::npos) {
        if (prepared.reading_at_cut) slicer_.open_after_cut(*prepared.reading_at_cut);
        tokens_.reserve(reserved_entries(prepared));
        if (inputs.keeps_slice_outcomes) outcomes_.emplace();
        converter_.set_shortens_pipeline_tag(inputs.shortens_pipeline_tag);
    }

    ChunkResult run() {
        ChunkLineIter lines(prepared_.keys.text);
        std::uint64_t index = 0;
        // The line after each is read with it: whether a repeated line may
        // stand for itself by reference depends on what follows it.
        for (std::optional<ChunkLine> line = lines.next(); line;) {
            stop_if_asked_now_and_then();
            std::optional<ChunkLine> after = lines.next();
            read_line(*line, after, index++);
            line = after;
        }
        const std::optional<std::string>& after_cut = prepared_.text_after_cut;
        for (const SliceInput& slice : after_cut ? slicer_.finish_before_cut(*after_cut) : slicer_.finish()) {
            handle_slice(slice);
        }
        std::vector<Token> tokens = batch_text_tokens(std::move(tokens_));
        const std::size_t own_entries = inputs_.interns_into_call ? 0 : hand_entries_to_call(tokens);
        return ChunkResult{std::move(tokens), converter_.base(), std::move(stats_), std::move(outcomes_), own_entries};
    }

private:
    // Adopts the chunk's entries into the call's manager, leaving the chunk's
    // with none, and renames them in `tokens`; returns how many entries the
    // chunk's manager held. The chunk interns nothing more.
    std::size_t hand_entries_to_call(std::vector<Token>& tokens) {
        const ChunkPlaceholderNames names = adopt_chunk_entries(*inputs_.dict_manager, std::move(*manager_), tokens);
        rename_chunk_placeholders(tokens, names);
        return names.chunk_entries();
    }

    // `after`: the chunk's next line, if any.
    void read_line(const ChunkLine& line, const std::optional<ChunkLine>& after, std::uint64_t index) {
        if (prepared_.repeats.references[index]) {
            const std::uint32_t repeated = prepared_.repeats.repeated[next_repeat_++];
            // A line that would part a YAML value stays with the document's
            // lines: the value's blank lines and trailing blanks are read in
            // the whole.
            std::string storage;
            std::string after_storage;
            const std::string_view shown = shown_line(line.text, storage);
            const std::optional<std::string_view> shown_after =
                after ? std::optional(shown_line(after->text, after_storage)) : std::nullopt;
            if (!slicer_.keeps_with_yaml_document(shown, shown_after)) {
                append_repeated_line(shown, Token::dict_ref(placeholder_of(line, repeated)));
                record_repeated_line(outcomes_, line.text);
                return;
            }
        }
        const InputLine input{MaybeOwnedText(line.text), chunk_.start_offset, chunk_.first_line_number + index,
                              chunk_.source};
        dispatch_.line(slicer_, input, inputs_.line_mode && line.ends_with_line_feed,
                       [this](const SliceInput& slice) { handle_slice(slice); });
    }

    // The line as a terminal shows it, kept in `storage` where it differs.
    std::string_view shown_line(std::string_view written, std::string& storage) const {
        return shown_as_written_ ? written : shown_text(written, storage);
    }

    // The placeholder of a repeated line: the text with its line feed, if it
    // had one, whatever line ending it had. Equal lines repeat the same kept
    // line, so a line's text is read only at its first repeat in the chunk.
    const std::string& placeholder_of(const ChunkLine& line, std::uint32_t repeated) {
        return placeholders_.find_or_make(repeated, [&] {
            key_text_.assign(line.text);
            if (line.ends_with_line_feed) key_text_ += '\n';
            return context_.intern_macro(key_text_);
        });
    }

    // The reference stands for a line read after every line of the open
    // paragraph, so that paragraph goes out first. `shown`: the line as a
    // terminal shows it.
    void append_repeated_line(std::string_view shown, Token reference) {
        for (const SliceInput& open : slicer_.flush_open(shown)) handle_slice(open);
        append_slice_token(tokens_, std::move(reference));
    }

    void handle_slice(const SliceInput& slice) {
        dispatch_.slice(slice, {context_, scratch_, arena_, converter_}, sticky_);
    }

    const InputChunk& chunk_;
    const PreparedChunk& prepared_;
    const ChunkInputs& inputs_;
    std::pmr::monotonic_buffer_resource arena_;
    std::vector<Token> tokens_;
    std::shared_ptr<DictionaryManager> manager_;
    PluginContext context_;
    PluginScratch scratch_;
    // The placeholders of the repeated lines met so far, by the kept line they
    // repeat. Its room comes from the chunk's arena and goes with it at once:
    // a node taken from the heap and freed one by one for every distinct
    // repeated line cost more than finding it.
    RepeatPlaceholders placeholders_{&arena_};
    std::size_t next_repeat_ = 0;
    TextSlicer slicer_;
    // No escape byte stands in the chunk: each line is shown as written.
    const bool shown_as_written_;
    DispatchStats stats_;
    SliceOutcomes outcomes_;
    TimestampConverter converter_;
    // The plugin that last won stays first in line for the chunk's next slice.
    StickySlot sticky_;
    const LineDispatch dispatch_{inputs_.dispatcher, stats_, tokens_, outcomes_};
    std::string key_text_;
};

}  // namespace

PreparedChunk prepare_chunk(const InputChunk& chunk, const PluginDispatcher& dispatcher) {
    PreparedChunk prepared;
    if (std::optional<std::string> replaced = dispatcher.preprocess_input(chunk.text())) {
        prepared.replaced = std::make_unique<const std::string>(std::move(*replaced));
    }
    prepared.keys.text = prepared.replaced ? std::string_view(*prepared.replaced) : chunk.text();
    ChunkLineIter lines(prepared.keys.text);
    while (std::optional<ChunkLine> line = lines.next()) {
        stop_if_asked_now_and_then();
        prepared.keys.add_line(line->text, line->ends_with_line_feed);
    }
    prepared.keys.trim_lists();
    return prepared;
}

void decide_repeats(std::vector<PreparedChunk>& chunks) {
    std::vector<ChunkLineKeys*> keys;
    for (PreparedChunk& chunk : chunks) keys.push_back(&chunk.keys);
    std::vector<ChunkRepeats> repeats = LineRepeatCache::decide(keys);
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        chunks[c].repeats = std::move(repeats[c]);
        // The lines' places are not needed past the decision.
        release_list(chunks[c].keys.lines);
    }
}

void read_cuts_inside_documents(std::vector<PreparedChunk>& chunks) {
    std::vector<std::string_view> texts;
    for (const PreparedChunk& chunk : chunks) texts.push_back(chunk.keys.text);
    std::vector<std::optional<YamlReadingAtCut>> readings = yaml_readings_at_cuts(texts);
    for (std::size_t c = 1; c < chunks.size(); ++c) {
        if (!readings[c]) continue;
        chunks[c].reading_at_cut = std::move(readings[c]);
        chunks[c - 1].text_after_cut = first_line_of_text(texts[c]);
    }
}

ChunkResult compress_chunk(const InputChunk& chunk, const PreparedChunk& prepared, const ChunkInputs& inputs) {
    return ChunkWorker(chunk, prepared, inputs).run();
}

}  // namespace zantibrel
