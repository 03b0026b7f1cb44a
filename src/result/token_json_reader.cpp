// Reading one token of the result's list, the common forms without a name look-up.

#include "result/token_json_reader.hpp"

#include <array>

#include "result/json_record_reader.hpp"
#include "result/json_scalar_reader.hpp"

namespace zantibrel {
namespace {

constexpr std::array<std::string_view, 5> kTokenVariants = {"Text", "DictRef", "Repeat", "Marker", "Diff"};
constexpr std::size_t kRepeat = 2;
constexpr std::size_t kMarker = 3;

constexpr std::array<std::string_view, 5> kMarkerKinds = {"StackFrame", "LogLine", "HtmlBlock", "CodeBlock",
                                                          "JsonBlock"};

constexpr FieldSpec kRepeatFields[] = {{"token"}, {"count"}};
constexpr FieldSpec kMarkerFields[] = {{"kind"}, {"value"}};
constexpr FieldSpec kDiffFields[] = {{"base"}, {"patch"}};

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

constexpr std::size_t kNoWrittenOpening = kWrittenOpenings.size();

// Which written form opens at the cursor (kNoWrittenOpening for none). Each
// opening is named by a fixed index, so that its size is known where it is
// compared: the compare is then a few loads, not a call for each token.
std::size_t written_opening_at(const JsonCursor& cursor) {
    static_assert(kWrittenOpenings.size() == 2);
    if (cursor.next_bytes_are(kWrittenOpenings[0])) return 0;
    if (cursor.next_bytes_are(kWrittenOpenings[1])) return 1;
    return kNoWrittenOpening;
}

// A token in one of the written forms, read as the tagged object it is;
// false in `matched` where the token is in another form.
bool read_written_token(JsonCursor& cursor, Token& out, bool& matched) {
    const std::size_t variant = written_opening_at(cursor);
    matched = variant != kNoWrittenOpening;
    if (!matched) return false;
    // The nesting budget is taken at the '{', as for any other form.
    cursor.advance();
    if (!cursor.enter_nested()) return false;
    cursor.advance_by(kWrittenOpenings[variant].size() - 1);
    // The text as this system writes it, without escapes, is taken whole.
    std::string_view plain;
    if (cursor.peek() == '"' && cursor.take_plain_string_before('}', plain)) {
        cursor.leave_nested();
        std::string& payload =
            variant == 0 ? out.value.emplace<Token::Text>().text : out.value.emplace<Token::DictRef>().token;
        // Appended to the fresh payload: see next_member_key.
        payload.append(plain);
        return true;
    }
    return read_token_payload(cursor, variant, out) && close_tagged_object(cursor);
}

}  // namespace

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

}  // namespace zantibrel
