// What every chunk worker of one parallel run borrows from the pipeline, and a chunk made ready for it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/compression_pipeline/line_repeat_cache.hpp"
#include "core/compression_pipeline/slice_outcomes.hpp"
#include "core/dictionary_manager/dictionary_manager.hpp"
#include "core/plugin_dispatcher/dispatch_stats.hpp"
#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "core/plugin_interface/scratch_settings.hpp"
#include "core/stream_reader/chunk_splitter.hpp"
#include "core/text_slicer/yaml_reading_at_cut.hpp"
#include "core/timestamp_converter/rfc3339.hpp"
#include "result/token.hpp"

namespace zantibrel {

// What every chunk worker of one parallel run borrows from the pipeline. The
// dispatcher is only read. The call's manager is concurrent: it lends the
// input's words that placeholders keep apart from, and takes in each chunk's
// entries once the chunk is done.
struct ChunkInputs {
    std::shared_ptr<DictionaryManager> dict_manager;
    const ScratchSettings& scratch;
    bool suppress_separator_slices;
    std::uint8_t slicer_mode;
    const PluginDispatcher& dispatcher;
    bool line_mode;  // every line break becomes a line-feed token
    bool shortens_pipeline_tag;
    bool keeps_slice_outcomes = false;
    // The chunk interns straight into the call's manager, which must have
    // handed out no id and take no other chunk's entries: then it hands out
    // the ids a manager of the chunk's own would, and the entries are not
    // held twice.
    bool interns_into_call = false;
};

// A chunk made ready for the repeat decisions: its text after the plugins'
// preprocessing, where each of its lines stands with its hash (until the
// decision) and, once decided, which lines become references of which line.
struct PreparedChunk {
    // Held apart so that the keys' text stays valid when the chunk moves;
    // empty when preprocessing changed nothing.
    std::unique_ptr<const std::string> replaced;
    ChunkLineKeys keys;
    ChunkRepeats repeats;
    // Where the cut before the chunk falls inside lines that go on with the
    // ones before it, in a YAML document: what those lines tell of it.
    std::optional<YamlReadingAtCut> reading_at_cut;
    // Where the cut after the chunk falls so: the first line of text after it.
    std::optional<std::string> text_after_cut;
};

// Preprocesses the chunk and hashes its lines; runs on any thread.
PreparedChunk prepare_chunk(const InputChunk& chunk, const PluginDispatcher& dispatcher);

// Records in every chunk which of its lines become references.
void decide_repeats(std::vector<PreparedChunk>& chunks);

// Records on both sides of every cut that falls inside a YAML document's
// lines that go on with the ones before (a scalar longer than a chunk) what
// the chunk's slicer learns of the other side, so that the lines on either
// side are read as the document reads them.
void read_cuts_inside_documents(std::vector<PreparedChunk>& chunks);

// One chunk's share of the output, owning all its text.
struct ChunkResult {
    std::vector<Token> tokens;
    std::optional<UtcInstant> timestamp_base;
    DispatchStats stats;
    SliceOutcomes outcomes;  // kept only when the inputs ask for them
    // How many entries the chunk's own manager held: they are freed with it.
    // None where the chunk interned into the call's manager.
    std::size_t own_entries = 0;
};

// Compacts one prepared chunk on the calling thread with state of its own
// (its dictionary entries too, adopted into the call's manager at the end):
// the lines decided as repeats become one reference each, the others are
// sliced and dispatched. The tokens restore the chunk's lines in their order;
// the chunk's last line carries no line break of its own.
ChunkResult compress_chunk(const InputChunk& chunk, const PreparedChunk& prepared, const ChunkInputs& inputs);

}  // namespace zantibrel
