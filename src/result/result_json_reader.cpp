// Reading the JSON form of a result back into its records: maps, dictionary, metadata, tokens.

#include "result/result_json_reader.hpp"

#include <utility>
#include <vector>

#include "base/json/string_object_members.hpp"
#include "result/json_record_reader.hpp"
#include "result/json_scalar_reader.hpp"
#include "result/token_list_reader.hpp"

namespace zantibrel {
namespace {

constexpr FieldSpec kOutputFields[] = {{"tokens"}, {"dictionary"}, {"metadata"}};
constexpr FieldSpec kDictionaryFields[] = {{"paths"},       {"packages"}, {"macros"}, {"files"},
                                           {"directories"}, {"flags"},    {"custom"}, {"aliases"}};
constexpr FieldSpec kMetadataFields[] = {{"original_size"},     {"compressed_size"},      {"original_tokens"},
                                         {"compressed_tokens"}, {"token_savings"},        {"compression_ratio"},
                                         {"token_ratio"},       {"slice_count"},          {"processing_time_ms"},
                                         {"order_info", true},  {"base_timestamp", true}, {"restores", true, true}};
constexpr FieldSpec kOrderInfoFields[] = {{"context_groups"}};

// The members are gathered first and the map is built once, so its index is
// sized for them all instead of being rebuilt as it grows; their list is
// sized once from a count of the object's strings, not grown by doubling,
// which would move every entry and fault in fresh pages at each step.
bool read_string_map(JsonCursor& cursor, StringMap& out) {
    std::vector<StringMap::Entry> entries;
    entries.reserve(string_object_members(cursor.text(), cursor.position()));
    const bool ok = read_map(cursor, [&](std::string&& key) {
        entries.emplace_back(std::move(key), std::string());
        return read_string_value(cursor, entries.back().second);
    });
    if (ok) out = StringMap(std::move(entries));
    return ok;
}

bool read_dictionary(JsonCursor& cursor, Dictionary& out) {
    StringMap* const plain_maps[] = {&out.paths,       &out.packages, &out.macros, &out.files,
                                     &out.directories, &out.flags,    nullptr,     &out.aliases};
    const RecordShape shape{"struct Dictionary", kDictionaryFields};
    return read_record(cursor, shape, [&](std::size_t field) {
        if (StringMap* map = plain_maps[field]) return read_string_map(cursor, *map);
        return read_map(cursor, [&](std::string&& key) {
            StringMap inner;
            if (!read_string_map(cursor, inner)) return false;
            out.custom.insert_or_assign(std::move(key), std::move(inner));
            return true;
        });
    });
}

bool read_order_info(JsonCursor& cursor, OrderInfo& out) {
    const RecordShape shape{"struct OrderInfo", kOrderInfoFields};
    return read_record(cursor, shape, [&](std::size_t) { return read_unsigned64(cursor, out.context_groups); });
}

// An optional field: null reads as absent, anything else as present.
template <class T, class ReadValue>
bool read_optional(JsonCursor& cursor, std::optional<T>& out, ReadValue read_value) {
    if (cursor.peek_after_whitespace() == 'n') {
        out.reset();
        return cursor.parse_literal("null");
    }
    out.emplace();
    return read_value(cursor, *out);
}

bool read_string_list(JsonCursor& cursor, std::vector<std::string>& out) {
    return read_list(cursor, [&] {
        out.emplace_back();
        return read_string_value(cursor, out.back());
    });
}

bool read_metadata(JsonCursor& cursor, CompressionMetadata& m) {
    std::uint64_t* const counts[] = {&m.original_size, &m.compressed_size, &m.original_tokens, &m.compressed_tokens,
                                     &m.token_savings};
    const RecordShape shape{"struct CompressionMetadata", kMetadataFields};
    return read_record(cursor, shape, [&](std::size_t field) {
        switch (field) {
            case 5:
                return read_float32(cursor, m.compression_ratio);
            case 6:
                return read_float32(cursor, m.token_ratio);
            case 7:
                return read_unsigned64(cursor, m.slice_count);
            case 8:
                return read_unsigned128(cursor, m.processing_time_ms);
            case 9:
                return read_optional(cursor, m.order_info, read_order_info);
            case 10:
                return read_optional(cursor, m.base_timestamp, read_string_value);
            case 11:
                return read_optional(cursor, m.restores, read_string_list);
            default:
                return read_unsigned64(cursor, *counts[field]);
        }
    });
}

// The dictionary of a large result, read on another core while the token
// list's pieces are read into place: where the list is followed straight
// by the dictionary's key, from the place its value then starts, by a
// cursor that refuses to skip values. The whole text's reader takes it only
// where it comes to that place at the same depth; else it reads it itself.
struct DictionaryAhead {
    std::size_t start = std::string_view::npos;
    int remaining_depth = 0;
    bool read = false;
    std::size_t stop = 0;
    Dictionary dictionary;

    void read_after_list(std::string_view json, std::size_t list_end, int depth) {
        constexpr std::string_view kKey = R"(,"dictionary":)";
        if (json.substr(list_end, kKey.size()) != kKey) return;
        start = list_end + kKey.size();
        remaining_depth = depth;
        JsonCursor cursor(json.substr(start), depth, true);
        read = read_dictionary(cursor, dictionary);
        stop = start + cursor.position();
    }

    bool take(JsonCursor& cursor, Dictionary& out) {
        if (!read || cursor.position() != start || cursor.remaining_depth() != remaining_depth) return false;
        out = std::move(dictionary);
        cursor.move_to(stop);
        return true;
    }
};

bool read_output(JsonCursor& cursor, RunCompressionOutput& out, const TokenListCut& cut) {
    const RecordShape shape{"struct CompressionOutput", kOutputFields};
    DictionaryAhead ahead;
    return read_record(cursor, shape, [&](std::size_t field) {
        switch (field) {
            case 0: {
                const int depth = cursor.remaining_depth();
                const std::string_view json = cursor.text();
                std::vector<std::vector<Token>> runs;
                if (!read_token_list(cursor, runs, cut,
                                     [&](std::size_t list_end) { ahead.read_after_list(json, list_end, depth); })) {
                    return false;
                }
                out.tokens = RunTokens(std::move(runs));
                return true;
            }
            case 1:
                return ahead.take(cursor, out.dictionary) || read_dictionary(cursor, out.dictionary);
            default:
                return read_metadata(cursor, out.metadata);
        }
    });
}

}  // namespace

Result<CompressionOutput, JsonReadError> read_compression_output(std::string_view json) {
    return read_compression_output(json, token_list_cut_for_this_pool());
}

Result<CompressionOutput, JsonReadError> read_compression_output(std::string_view json, const TokenListCut& cut) {
    auto read = read_compression_output_runs(json, cut);
    if (!read) return fail(read.error());
    return std::move(read.value()).gathered();
}

Result<RunCompressionOutput, JsonReadError> read_compression_output_runs(std::string_view json) {
    return read_compression_output_runs(json, token_list_cut_for_this_pool());
}

Result<RunCompressionOutput, JsonReadError> read_compression_output_runs(std::string_view json,
                                                                         const TokenListCut& cut) {
    JsonCursor cursor(json);
    RunCompressionOutput output;
    if (read_output(cursor, output, cut)) {
        if (cursor.peek_after_whitespace() == JsonCursor::kEnd) return output;
        cursor.fail_here("trailing characters");
    }
    return fail(*cursor.error());
}

}  // namespace zantibrel
