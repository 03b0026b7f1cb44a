// The result records of a compress call: tokens, dictionary, metadata and the restore steps needed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "result/dictionary.hpp"
#include "result/run_tokens.hpp"
#include "result/section_entries.hpp"
#include "result/token.hpp"

namespace zantibrel {

using uint128 = unsigned __int128;

struct OrderInfo {
    std::uint64_t context_groups = 0;
    friend bool operator==(const OrderInfo&, const OrderInfo&) = default;
};

struct CompressionMetadata {
    std::uint64_t original_size = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t original_tokens = 0;
    std::uint64_t compressed_tokens = 0;
    std::uint64_t token_savings = 0;
    float compression_ratio = 0.0f;
    float token_ratio = 0.0f;
    std::uint64_t slice_count = 0;
    uint128 processing_time_ms = 0;
    std::optional<OrderInfo> order_info;
    std::optional<std::string> base_timestamp;
    // The restore steps the result needs, by name, written only where the
    // input held a restore's marker: a step left out never reads the input's
    // own text as its marker. Absent, every step may run, as results written
    // before the list existed expect.
    std::optional<std::vector<std::string>> restores;

    friend bool operator==(const CompressionMetadata&, const CompressionMetadata&) = default;
};

// The result of compress and the input of decompress.
struct CompressionOutput {
    std::vector<Token> tokens;
    Dictionary dictionary;
    CompressionMetadata metadata;

    friend bool operator==(const CompressionOutput&, const CompressionOutput&) = default;
};

// A result with its tokens in runs (see RunTokens): as compress makes it,
// the lists its chunks made, for the writer; as decompress reads it, the
// lists its pieces were read into on all cores, walked where they lie.
// Gathered, the tokens are CompressionOutput's.
struct RunCompressionOutput {
    RunTokens tokens;
    Dictionary dictionary;
    CompressionMetadata metadata;
    // Compress leaves the numbered sections in the lists it renamed them in
    // (where they are held, the dictionary's numbered sections are empty):
    // the writer writes them from there, and only a gathered result makes
    // them maps, which would cost each entry several times its bytes beside
    // the written text. A result read from its text holds none.
    std::optional<SectionEntries> numbered_entries;

    CompressionOutput gathered() && {
        if (numbered_entries) fill_numbered_sections(dictionary, std::move(*numbered_entries));
        return {std::move(tokens).gathered(), std::move(dictionary), std::move(metadata)};
    }
};

// Gives `output` its numbered sections, in the form its record holds them.
inline void hold_numbered_entries(CompressionOutput& output, SectionEntries entries) {
    fill_numbered_sections(output.dictionary, std::move(entries));
}
inline void hold_numbered_entries(RunCompressionOutput& output, SectionEntries entries) {
    output.numbered_entries = std::move(entries);
}

}  // namespace zantibrel
