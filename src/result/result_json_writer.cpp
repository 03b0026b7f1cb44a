// Writing a result's compact JSON text: measured first, then written in place, long lists on all cores.

#include "result/result_json_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <oneapi/tbb/parallel_for.h>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/freed_pages.hpp"
#include "base/utils/utf8_counts.hpp"
#include "result/result_json_writer_escape.hpp"
#include "result/shortest_number_text.hpp"

namespace zantibrel {
namespace {

// The byte sizes of the ranges of each long list, in the order the lists
// are met: found while measuring, used to place each range while writing.
using ListPlans = decltype(JsonListPlans::sizes);

// Adds the characters of a text that is not all ASCII to the shape;
// escaping writes ASCII only, so the text's characters are those of its
// escaped form less the escapes.
void count_characters(JsonTextShape& shape, std::string_view text) {
    const Utf8Counts counts = count_utf8(text);
    shape.ascii = false;
    shape.continuation_bytes += counts.continuation_bytes;
    shape.char_width = std::max(shape.char_width, counts.char_width());
}

// Counts what would be written, and whether all of it is ASCII.
struct CountingSink {
    JsonTextShape shape;
    ListPlans* plans;

    // The writer's single characters are JSON syntax, which is ASCII.
    void operator+=(char) { ++shape.size; }
    void operator+=(std::string_view text) {
        shape.size += text.size();
        if (!is_ascii_text(text)) count_characters(shape, text);
    }
    // The JSON syntax the writer spells out is ASCII.
    template <std::size_t N>
    void operator+=(const char (&)[N]) {
        shape.size += N - 1;
    }
};

void append_escaped(CountingSink& out, std::string_view text) {
    const EscapedSize escaped = measure_escaped_json_string(text);
    out.shape.size += escaped.size;
    if (!escaped.ascii) count_characters(out.shape, text);
}

// Writes into a buffer its caller sized by a CountingSink, with the plans
// that sink made.
struct BufferSink {
    char* next;
    const ListPlans* plans;
    std::size_t next_plan = 0;

    void operator+=(char c) { *next++ = c; }
    void operator+=(std::string_view text) {
        std::memcpy(next, text.data(), text.size());
        next += text.size();
    }
    template <std::size_t N>
    void operator+=(const char (&syntax)[N]) {
        std::memcpy(next, syntax, N - 1);
        next += N - 1;
    }
};

void append_escaped(BufferSink& out, std::string_view text) { out.next = write_escaped_json_string(text, out.next); }

// Into a text that grows as it is written.
void append_escaped(std::string& out, std::string_view text) { append_escaped_json_string(out, text); }

// Lists of at least two ranges are measured and written range by range on
// the task pool; each range lands at the place its measured size gives, so
// the text is the same as written in one go.
constexpr std::size_t kItemsPerRange = 4096;

// A list whose items can go as they are written is written this many ranges
// at a time, and told after each wave how many items are written: the text
// then grows as the list shrinks, rather than on top of all of it.
constexpr std::size_t kRangesPerWave = 16;

// For a list whose items stay when written.
struct KeepsWrittenItems {
    void operator()(std::size_t) const {}
};

// Items [first, end) of a list, each but the list's first after a ','.
template <class Out, class It, class AppendItem>
void append_items(Out& out, It begin, std::size_t first, std::size_t end, const AppendItem& append_item) {
    for (std::size_t i = first; i < end; ++i) {
        if (i != 0) out += ',';
        append_item(out, begin[i]);
    }
}

// The items [0, count) joined by ',', each range [first, end) written by
// `append_range`; written into a buffer, `written_before(end)` is told
// after each wave that the items before `end` are written.
template <class AppendRange, class WrittenBefore = KeepsWrittenItems>
void append_joined(CountingSink& out, std::size_t count, const AppendRange& append_range, const WrittenBefore& = {}) {
    const std::size_t ranges = (count + kItemsPerRange - 1) / kItemsPerRange;
    if (ranges < 2) {
        append_range(out, 0, count);
        return;
    }
    std::vector<JsonTextShape> shapes(ranges);
    oneapi::tbb::parallel_for(std::size_t{0}, ranges, [&](std::size_t range) {
        CountingSink local{{}, nullptr};
        append_range(local, range * kItemsPerRange, std::min(count, (range + 1) * kItemsPerRange));
        shapes[range] = local.shape;
    });
    std::vector<std::size_t>& sizes = out.plans->emplace_back();
    for (const JsonTextShape& shape : shapes) {
        sizes.push_back(shape.size);
        out.shape += shape;
    }
}

template <class AppendRange, class WrittenBefore = KeepsWrittenItems>
void append_joined(BufferSink& out, std::size_t count, const AppendRange& append_range,
                   const WrittenBefore& written_before = {}) {
    const std::size_t ranges = (count + kItemsPerRange - 1) / kItemsPerRange;
    if (ranges < 2) {
        append_range(out, 0, count);
        written_before(count);
        return;
    }
    const std::vector<std::size_t>& sizes = (*out.plans)[out.next_plan++];
    std::vector<char*> starts(ranges);
    for (std::size_t range = 0; range < ranges; ++range) {
        starts[range] = out.next;
        out.next += sizes[range];
    }
    const std::size_t wave = std::is_same_v<WrittenBefore, KeepsWrittenItems> ? ranges : kRangesPerWave;
    for (std::size_t first = 0; first < ranges; first += wave) {
        const std::size_t end = std::min(ranges, first + wave);
        oneapi::tbb::parallel_for(first, end, [&](std::size_t range) {
            BufferSink local{starts[range], nullptr};
            append_range(local, range * kItemsPerRange, std::min(count, (range + 1) * kItemsPerRange));
        });
        written_before(std::min(count, end * kItemsPerRange));
    }
}

// Into a text that grows as it is written, the list goes in one piece.
template <class AppendRange, class WrittenBefore = KeepsWrittenItems>
void append_joined(std::string& out, std::size_t count, const AppendRange& append_range, const WrittenBefore& = {}) {
    append_range(out, 0, count);
}

template <class Out>
void append_json_string_to(Out& out, std::string_view text);

template <class Out>
void append_key(Out& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

template <class Out>
void append_ratio(Out& out, float value) {
    if (std::isfinite(value)) {
        std::string digits;
        append_shortest_float(digits, value);
        out += digits;
    } else {
        out += "null";
    }
}

template <class Out>
void append_number(Out& out, uint128 value) {
    std::string digits;
    append_decimal(digits, value);
    out += digits;
}

// A JSON object of `count` string members: member(i) gives the i-th's key
// and value. Written into a buffer, `written_before(end)` is told as the
// members before `end` are written.
template <class Out, class Member, class WrittenBefore = KeepsWrittenItems>
void append_string_object(Out& out, std::size_t count, const Member& member, const WrittenBefore& written_before = {}) {
    out += '{';
    append_joined(
        out, count,
        [&member](auto& sink, std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i) {
                if (i != 0) sink += ',';
                const auto [key, value] = member(i);
                append_json_string_to(sink, key);
                sink += ':';
                append_json_string_to(sink, value);
            }
        },
        written_before);
    out += '}';
}

template <class Out>
void append_string_map(Out& out, const StringMap& map) {
    append_string_object(out, map.size(), [&map](std::size_t i) {
        const StringMap::Entry& entry = map.begin()[static_cast<std::ptrdiff_t>(i)];
        return std::pair<std::string_view, std::string_view>{entry.first, entry.second};
    });
}

// A list the writer may let go of (not const) hands back the pages of its
// entries as they are written.
template <class Out, class List>
void append_section_list(Out& out, List& list) {
    const auto member = [&list](std::size_t i) { return std::pair{list.key(i), list.value(i)}; };
    if constexpr (std::is_const_v<List>) {
        append_string_object(out, list.size(), member);
    } else {
        std::size_t gone = 0;
        append_string_object(out, list.size(), member, [&list, &gone](std::size_t written) {
            list.let_go_of(gone, written);
            gone = written;
        });
    }
}

template <class Out>
void append_leaf_token(Out& out, const Token& token) {
    std::visit(
        [&out](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, Token::Text>) {
                out += "{\"Text\":";
                append_json_string_to(out, payload.text);
            } else if constexpr (std::is_same_v<T, Token::DictRef>) {
                out += "{\"DictRef\":";
                append_json_string_to(out, payload.token);
            } else if constexpr (std::is_same_v<T, Token::Marker>) {
                out += "{\"Marker\":{\"kind\":\"";
                out += marker_kind_name(payload.kind);
                out += "\",\"value\":";
                append_json_string_to(out, payload.value);
                out += '}';
            } else if constexpr (std::is_same_v<T, Token::Diff>) {
                out += "{\"Diff\":{\"base\":";
                append_json_string_to(out, payload.texts->base);
                out += ",\"patch\":";
                append_json_string_to(out, payload.texts->patch);
                out += '}';
            }
        },
        token.value);
    out += '}';
}

// Nested repeats are walked in a loop so that no depth of nesting can exhaust
// the stack.
template <class Out>
void append_token(Out& out, const Token& token) {
    if (!std::holds_alternative<Token::Repeat>(token.value)) {
        append_leaf_token(out, token);
        return;
    }
    std::vector<std::uint64_t> open_counts;
    const Token* current = &token;
    while (const auto* repeat = std::get_if<Token::Repeat>(&current->value)) {
        out += "{\"Repeat\":{\"token\":";
        open_counts.push_back(repeat->count);
        current = &*repeat->token;
    }
    append_leaf_token(out, *current);
    for (auto it = open_counts.rbegin(); it != open_counts.rend(); ++it) {
        out += ",\"count\":";
        append_number(out, *it);
        out += "}}";
    }
}

// A Text token right after another belongs to the same run: each run is
// written as one Text token holding its texts in order, so a list whose runs
// were never gathered into one string reads as the gathered list.
template <class Tokens>
bool continues_text_run(const Tokens& tokens, std::size_t i) {
    return i != 0 && tokens[i].is_text() && tokens[i - 1].is_text();
}

// The first token at or after `i` that starts an item of the written list.
template <class Tokens>
std::size_t item_start_from(const Tokens& tokens, std::size_t i) {
    while (i < tokens.size() && continues_text_run(tokens, i)) ++i;
    return i;
}

// Frees the texts written so far. The allocator keeps small freed texts
// among pages still in use, so every so many bytes of them the pages go back
// to the system, and the result grows into memory the texts left; a large
// text has pages of its own, which go back as it is freed. Only a list
// written whole on the caller's thread hands pages back: ranges written at
// once on all cores would queue at the allocator's locks.
class WrittenTextReleaser {
public:
    explicit WrittenTextReleaser(bool returns_pages) : returns_pages_(returns_pages) {}

    void release(std::string& text) {
        if (text.capacity() < kOwnPagesFrom) pending_ += text.capacity();
        std::string().swap(text);
        if (!returns_pages_ || pending_ < kReturnPagesEvery) return;
        return_freed_pages();
        pending_ = 0;
    }

private:
    static constexpr std::size_t kOwnPagesFrom = std::size_t{128} << 10;
    static constexpr std::size_t kReturnPagesEvery = std::size_t{256} << 10;
    bool returns_pages_;
    std::size_t pending_ = 0;
};

// The items that start in [first, end), each with all of its run. A text is
// released once written where the caller hands its tokens over, so the
// result and the texts it holds do not add up.
template <class Out, class Tokens>
void append_token_items(Out& out, Tokens& tokens, std::size_t first, std::size_t end) {
    WrittenTextReleaser releaser(first == 0 && end == tokens.size());
    const std::size_t stop = item_start_from(tokens, end);
    for (std::size_t i = item_start_from(tokens, first); i < stop; ++i) {
        auto& token = tokens[i];
        if (!token.is_text()) {
            if (i != 0) out += ',';
            append_token(out, token);
            continue;
        }
        if (!continues_text_run(tokens, i)) out += i != 0 ? ",{\"Text\":\"" : "{\"Text\":\"";
        append_escaped(out, token.text_value());
        if constexpr (!std::is_const_v<Tokens>) releaser.release(std::get<Token::Text>(token.value).text);
        if (i + 1 == tokens.size() || !continues_text_run(tokens, i + 1)) out += "\"}";
    }
}

template <class Out, class Tokens>
void append_tokens(Out& out, Tokens& tokens) {
    out += '[';
    append_joined(out, tokens.size(), [&tokens](auto& sink, std::size_t first, std::size_t end) {
        append_token_items(sink, tokens, first, end);
    });
    out += ']';
}

// The numbered sections a result holds in lists rather than in its
// dictionary, if any.
const SectionEntries* numbered_lists(const CompressionOutput&) { return nullptr; }
const SectionEntries* numbered_lists(const RunCompressionOutput& output) {
    return output.numbered_entries ? &*output.numbered_entries : nullptr;
}
// Those of a result the caller is done with, let go of as they are written.
SectionEntries* numbered_lists(RunCompressionOutput& output) {
    return output.numbered_entries ? &*output.numbered_entries : nullptr;
}

// A section of the dictionary, from the list that holds it where the
// result holds its numbered sections in lists.
template <class Out, class Lists>
void append_section(Out& out, const Dictionary& dict, StringMap Dictionary::*section, Lists* lists) {
    const auto numbered = std::find(kNumberedSections.begin(), kNumberedSections.end(), section);
    if (lists && numbered != kNumberedSections.end()) {
        append_section_list(out, (*lists)[static_cast<std::size_t>(numbered - kNumberedSections.begin())]);
    } else {
        append_string_map(out, dict.*section);
    }
}

template <class Out, class Lists>
void append_dictionary(Out& out, const Dictionary& dict, Lists* lists) {
    const std::pair<std::string_view, StringMap Dictionary::*> plain_maps_before_custom[] = {
        {"paths", &Dictionary::paths}, {"packages", &Dictionary::packages},       {"macros", &Dictionary::macros},
        {"files", &Dictionary::files}, {"directories", &Dictionary::directories}, {"flags", &Dictionary::flags},
    };
    out += '{';
    for (const auto& [name, section] : plain_maps_before_custom) {
        append_key(out, name);
        append_section(out, dict, section, lists);
        out += ',';
    }
    append_key(out, "custom");
    out += '{';
    bool first = true;
    for (const auto& [key, map] : dict.custom) {
        if (!first) out += ',';
        first = false;
        append_json_string_to(out, key);
        out += ':';
        append_string_map(out, map);
    }
    out += "},";
    append_key(out, "aliases");
    append_string_map(out, dict.aliases);
    out += '}';
}

template <class Out>
void append_metadata(Out& out, const CompressionMetadata& m) {
    const std::pair<std::string_view, std::uint64_t> counts[] = {
        {"original_size", m.original_size},     {"compressed_size", m.compressed_size},
        {"original_tokens", m.original_tokens}, {"compressed_tokens", m.compressed_tokens},
        {"token_savings", m.token_savings},
    };
    out += '{';
    for (const auto& [name, value] : counts) {
        append_key(out, name);
        append_number(out, value);
        out += ',';
    }
    append_key(out, "compression_ratio");
    append_ratio(out, m.compression_ratio);
    out += ',';
    append_key(out, "token_ratio");
    append_ratio(out, m.token_ratio);
    out += ',';
    append_key(out, "slice_count");
    append_number(out, m.slice_count);
    out += ',';
    append_key(out, "processing_time_ms");
    append_number(out, m.processing_time_ms);
    out += ',';
    append_key(out, "order_info");
    if (m.order_info) {
        out += "{\"context_groups\":";
        append_number(out, m.order_info->context_groups);
        out += '}';
    } else {
        out += "null";
    }
    out += ',';
    append_key(out, "base_timestamp");
    if (m.base_timestamp) {
        append_json_string_to(out, *m.base_timestamp);
    } else {
        out += "null";
    }
    if (m.restores) {
        out += ',';
        append_key(out, "restores");
        out += '[';
        append_items(out, m.restores->begin(), 0, m.restores->size(),
                     [](auto& sink, const std::string& name) { append_json_string_to(sink, name); });
        out += ']';
    }
    out += '}';
}

template <class Out>
void append_json_string_to(Out& out, std::string_view text) {
    out += '"';
    append_escaped(out, text);
    out += '"';
}

template <class Out, class Output>
void append_output(Out& out, Output& output) {
    out += "{\"tokens\":";
    append_tokens(out, output.tokens);
    out += ",\"dictionary\":";
    append_dictionary(out, output.dictionary, numbered_lists(output));
    out += ",\"metadata\":";
    append_metadata(out, output.metadata);
    out += '}';
}

// Room for the token texts as they stand and a little syntax around each,
// with some for the dictionary and metadata: a small result mostly fits it,
// so its text is not moved again and again as it grows.
std::size_t likely_result_size(const RunTokens& tokens) {
    constexpr std::size_t kSyntaxPerToken = 16;
    constexpr std::size_t kDictionaryAndMetadata = 1024;
    std::size_t size = kDictionaryAndMetadata;
    for (const std::vector<Token>& run : tokens.runs()) {
        for (const Token& token : run) size += kSyntaxPerToken + (token.is_text() ? token.text_value().size() : 0);
    }
    return size;
}

template <class Output>
JsonTextShape measured_output(const Output& output, JsonListPlans& plans) {
    CountingSink counter{{}, &plans.sizes};
    append_output(counter, output);
    return counter.shape;
}

}  // namespace

JsonTextShape& JsonTextShape::operator+=(const JsonTextShape& more) {
    size += more.size;
    ascii = ascii && more.ascii;
    continuation_bytes += more.continuation_bytes;
    char_width = std::max(char_width, more.char_width);
    return *this;
}

void append_json_string(std::string& out, std::string_view text) { append_json_string_to(out, text); }

JsonTextShape measure_compression_output(const CompressionOutput& output, JsonListPlans& plans) {
    return measured_output(output, plans);
}

JsonTextShape measure_compression_output(const RunCompressionOutput& output, JsonListPlans& plans) {
    return measured_output(output, plans);
}

void write_compression_output_into(const CompressionOutput& output, const JsonListPlans& plans, char* buffer) {
    BufferSink sink{buffer, &plans.sizes};
    append_output(sink, output);
}

void write_compression_output_releasing(RunCompressionOutput& output, const JsonListPlans& plans, char* buffer) {
    BufferSink sink{buffer, &plans.sizes};
    append_output(sink, output);
    // Their pages went as they were written: what is left of them is not read.
    output.numbered_entries.reset();
}

std::string write_compression_output_releasing(RunCompressionOutput& output) {
    std::string out;
    out.reserve(likely_result_size(output.tokens));
    append_output(out, output);
    return out;
}

std::string write_compression_output(const CompressionOutput& output) {
    JsonListPlans plans;
    std::string out(measure_compression_output(output, plans).size, '\0');
    write_compression_output_into(output, plans, out.data());
    return out;
}

}  // namespace zantibrel
