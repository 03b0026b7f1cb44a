#include "result/result_json_reader.hpp"

#include <algorithm>
#include <array>

#include "base/utils/byte_search.hpp"
#include "result/json_record_reader.hpp"
#include "result/json_scalar_reader.hpp"

namespace zantibrel {
namespace {

constexpr std::array<std::string_view, 5> kTokenVariants = {"Text", "DictRef", "Repeat", "Marker", "Diff"};
constexpr std::size_t kRepeat = 2;
constexpr std::size_t kMarker = 3;

constexpr std::array<std::string_view, 5> kMarkerKinds = {"StackFrame", "LogLine", "HtmlBlock", "CodeBlock",
                                                          "JsonBlock"};

constexpr FieldSpec kOutputFields[] = {{"tokens"}, {"dictionary"}, {"metadata"}};
constexpr FieldSpec kDictionaryFields[] = {{"paths"},       {"packages"}, {"macros"}, {"files"},
                                           {"directories"}, {"flags"},    {"custom"}, {"aliases"}};
constexpr FieldSpec kMetadataFields[] = {{"original_size"},     {"compressed_size"},      {"original_tokens"},
                                         {"compressed_tokens"}, {"token_savings"},        {"compression_ratio"},
                                         {"token_ratio"},       {"slice_count"},          {"processing_time_ms"},
                                         {"order_info", true},  {"base_timestamp", true}, {"restores", true, true}};
constexpr FieldSpec kOrderInfoFields[] = {{"context_groups"}};
constexpr FieldSpec kRepeatFields[] = {{"token"}, {"count"}};
constexpr FieldSpec kMarkerFields[] = {{"kind"}, {"value"}};
constexpr FieldSpec kDiffFields[] = {{"base"}, {"patch"}};

bool read_token(JsonCursor& cursor, Token& out);

// The members are gathered first and the map is built once, so its index is
// sized for them all instead of being rebuilt as it grows.
bool read_string_map(JsonCursor& cursor, StringMap& out) {
    std::vector<StringMap::Entry> entries;
    const bool ok = read_map(cursor, [&](std::string key) {
        entries.emplace_back(std::move(key), std::string());
        return read_string_value(cursor, entries.back().second);
    });
    if (ok) out = StringMap(std::move(entries));
    return ok;
}

bool read_marker_kind(JsonCursor& cursor, MarkerKind& out) {
    std::size_t index = 0;
    const int c = cursor.peek_after_whitespace();
    if (c == '"') {
        if (!read_variant_name(cursor, kMarkerKinds, index)) return false;
    } else if (c == '{') {
        const auto read_null_payload = [&](std::size_t found) {
            index = found;
            return read_unit(cursor);
        };
        if (!read_tagged_object(cursor, kMarkerKinds, read_null_payload)) return false;
    } else if (c == JsonCursor::kEnd) {
        return cursor.fail("EOF while parsing a value");
    } else {
        return cursor.fail_here("expected value");
    }
    out = static_cast<MarkerKind>(index);
    return true;
}

bool read_repeat(JsonCursor& cursor, Token& out) {
    Token inner;
    std::uint64_t count = 0;
    const RecordShape shape{"struct variant Token::Repeat", kRepeatFields};
    const bool ok = read_record(cursor, shape, [&](std::size_t field) {
        return field == 0 ? read_token(cursor, inner) : read_unsigned64(cursor, count);
    });
    if (ok) out = Token::repeat(std::move(inner), count);
    return ok;
}

bool read_marker(JsonCursor& cursor, Token& out) {
    Token::Marker marker;
    const RecordShape shape{"struct variant Token::Marker", kMarkerFields};
    const bool ok = read_record(cursor, shape, [&](std::size_t field) {
        return field == 0 ? read_marker_kind(cursor, marker.kind) : read_string_value(cursor, marker.value);
    });
    if (ok) out.value = std::move(marker);
    return ok;
}

bool read_diff(JsonCursor& cursor, Token& out) {
    Token::Diff::Texts diff;
    const RecordShape shape{"struct variant Token::Diff", kDiffFields};
    const bool ok = read_record(cursor, shape, [&](std::size_t field) {
        return read_string_value(cursor, field == 0 ? diff.base : diff.patch);
    });
    if (ok) out = Token::diff(std::move(diff.base), std::move(diff.patch));
    return ok;
}

bool read_token_payload(JsonCursor& cursor, std::size_t variant, Token& out) {
    switch (variant) {
        case 0:
            return read_string_value(cursor, out.value.emplace<Token::Text>().text);
        case 1:
            return read_string_value(cursor, out.value.emplace<Token::DictRef>().token);
        case kRepeat:
            return read_repeat(cursor, out);
        case kMarker:
            return read_marker(cursor, out);
        default:
            return read_diff(cursor, out);
    }
}

// The forms of the tokens nearly every result is made of, as this system
// writes them: read without looking their name up, millions of times. In
// the order of kTokenVariants.
constexpr std::array<std::string_view, 2> kWrittenOpenings = {R"({"Text":)", R"({"DictRef":)"};

// A token in one of the written forms, read as the tagged object it is;
// false in `matched` where the token is in another form.
bool read_written_token(JsonCursor& cursor, Token& out, bool& matched) {
    for (std::size_t variant = 0; variant < kWrittenOpenings.size(); ++variant) {
        if (!cursor.next_bytes_are(kWrittenOpenings[variant])) continue;
        matched = true;
        // The nesting budget is taken at the '{', as for any other form.
        cursor.advance();
        if (!cursor.enter_nested()) return false;
        cursor.advance_by(kWrittenOpenings[variant].size() - 1);
        // The text as this system writes it, without escapes, is taken whole.
        std::string_view plain;
        if (cursor.peek() == '"' && cursor.take_plain_string_before('}', plain)) {
            cursor.leave_nested();
            std::string& payload = variant == 0 ? out.value.emplace<Token::Text>().text
                                                : out.value.emplace<Token::DictRef>().token;
            payload.assign(plain);
            return true;
        }
        return read_token_payload(cursor, variant, out) && close_tagged_object(cursor);
    }
    matched = false;
    return false;
}

bool read_token(JsonCursor& cursor, Token& out) {
    const int c = cursor.peek_after_whitespace();
    if (c == '{') {
        bool matched = false;
        const bool read = read_written_token(cursor, out, matched);
        if (matched) return read;
        return read_tagged_object(cursor, kTokenVariants,
                                  [&](std::size_t variant) { return read_token_payload(cursor, variant, out); });
    }
    if (c == JsonCursor::kEnd) return cursor.fail("EOF while parsing a value");
    if (c != '"') return cursor.fail_here("expected value");
    // A variant name alone lacks the payload every token variant carries.
    std::size_t variant = 0;
    if (!read_variant_name(cursor, kTokenVariants, variant)) return false;
    return cursor.fail(variant < kRepeat ? "invalid type: unit variant, expected newtype variant"
                                         : "invalid type: unit variant, expected struct variant");
}

bool read_tokens(JsonCursor& cursor, std::vector<Token>& out) {
    return read_list(cursor, [&] {
        out.emplace_back();
        return read_token(cursor, out.back());
    });
}

bool read_dictionary(JsonCursor& cursor, Dictionary& out) {
    StringMap* const plain_maps[] = {&out.paths,       &out.packages, &out.macros, &out.files,
                                     &out.directories, &out.flags,    nullptr,     &out.aliases};
    const RecordShape shape{"struct Dictionary", kDictionaryFields};
    return read_record(cursor, shape, [&](std::size_t field) {
        if (StringMap* map = plain_maps[field]) return read_string_map(cursor, *map);
        return read_map(cursor, [&](std::string key) {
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

bool read_output(JsonCursor& cursor, CompressionOutput& out) {
    const RecordShape shape{"struct CompressionOutput", kOutputFields};
    return read_record(cursor, shape, [&](std::size_t field) {
        switch (field) {
            case 0:
                return read_tokens(cursor, out.tokens);
            case 1:
                return read_dictionary(cursor, out.dictionary);
            default:
                return read_metadata(cursor, out.metadata);
        }
    });
}

// As many tokens as the text can hold: each is an object, opened by a '{'
// and written in at least the bytes of {"Text":""} and a comma. The token
// list takes room for them up front and never moves while millions are
// read; room that is never written takes no memory.
std::size_t most_tokens(std::string_view json) {
    constexpr std::size_t kLeastTokenBytes = std::string_view(R"({"Text":""},)").size();
    return std::min(count_byte(json, '{'), json.size() / kLeastTokenBytes);
}

}  // namespace

Result<CompressionOutput, JsonReadError> read_compression_output(std::string_view json) {
    JsonCursor cursor(json);
    CompressionOutput output;
    output.tokens.reserve(most_tokens(json));
    if (read_output(cursor, output)) {
        if (cursor.peek_after_whitespace() == JsonCursor::kEnd) return output;
        cursor.fail_here("trailing characters");
    }
    return fail(*cursor.error());
}

}  // namespace zantibrel
