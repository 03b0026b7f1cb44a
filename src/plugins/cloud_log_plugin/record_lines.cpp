// cloud_log's record lines: messages and structured fields compacted, repeats left out.

#include "plugins/cloud_log_plugin/record_lines.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "base/utils/error_words.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"

namespace zantibrel::cloud_log {
namespace {

// Turns parsed cloud records into output lines and drops those that say the same thing twice.
// CloudRecordLines::append compacts the message field by field, shortens the time, joins both into
// a key and writes the record only if its set of keys did not hold that key yet. A repeat is
// merely counted, and the count goes out before the next written line, so append_repeats_note must
// also run after the last record. A record with as_written text skips compaction and the key
// check. Keys and count belong to one CloudRecordLines object, so repeats are found only among
// records passed to the same one.
constexpr std::size_t kFieldValueLimit = 360;
constexpr std::size_t kExampleValueLimit = 240;
constexpr std::size_t kMaxOfferItems = 3;
// Counted in bytes, unlike the two value limits above, which count Unicode scalar values.
constexpr std::size_t kSourceTailBytes = 8;
constexpr std::size_t kMaxPrefixStrips = 3;
constexpr std::string_view kFieldSeparator = " | ";
constexpr std::string_view kTruncationMark = "<TRUNCATED>";

// Keys whose values are lists of examples: summarised as offers when they
// are, cut shorter than other values when not.
constexpr std::array<std::string_view, 5> EXAMPLE_FIELD_KEYS = {"examples", "samples", "example", "sample",
                                                                "\u793a\u4f8b"};

// The pieces of a text between occurrences of a separator, in order; a text
// without it is one piece.
std::vector<std::string_view> split_at(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    // The separator must not be empty: the search would then find it at the same place forever.
    // The pieces are views into the text, and there is at least one, so callers may take the first
    // or last unchecked.
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, begin)) {
        pieces.push_back(text.substr(begin, found - begin));
        begin = found + separator.size();
    }
    pieces.push_back(text.substr(begin));
    return pieces;
}

// The " | " pieces regrouped: a piece with "=" opens a field, one without
// continues the field before it.
std::vector<std::string> group_message_fields(std::string_view message) {
    std::vector<std::string> elements;
    for (const std::string_view raw_piece : split_at(message, kFieldSeparator)) {
        const std::string_view piece = trim_unicode_space(raw_piece);
        // The first piece opens an element even without "=", since there is none to continue yet.
        // "a=1 | b | c=2" gives "a=1 / b" and "c=2", so a later cut measures a value together with
        // its continuations.
        if (contains(piece, "=") || elements.empty()) {
            elements.emplace_back(piece);
        } else {
            elements.back() += " / ";
            elements.back() += piece;
        }
    }
    return elements;
}

// Splits at the first "=", so "url=/a?b=c" has the key "url" and the value "/a?b=c". The key is
// trimmed only for the lookup among example keys and is written with its inner blanks. An item
// without "=" is never cut, whatever its length.
std::string compact_message_field(std::string_view element) {
    const std::string_view field = trim_unicode_space(element);
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) return std::string(field);
    const std::string_view key = field.substr(0, equals);
    std::string compacted(key);
    compacted += '=';
    compacted += compact_structured_field_value(trim_unicode_space(key), field.substr(equals + 1));
    return compacted;
}

// A bare "None" or "null" reads as no value.
bool is_shown_offer_value(std::string_view value) { return !value.empty() && value != "None" && value != "null"; }

// Missing fields become "-" or nothing, so the position, shop and price slots stay in place. An
// item with 'pos': 1, 'shop': 'ShopA', 'price_value': 19.99, 'currency': 'USD', 'rating': None
// reads "pos1:ShopA:19.99USD".
std::string offer_item_text(std::string_view item) {
    const auto field_or = [&](std::string_view key, std::string_view fallback) {
        return extract_object_field(item, key).value_or(std::string(fallback));
    };
    std::string price = extract_object_field(item, "price_value").value_or(field_or("price_text", "-"));
    const std::string eta = field_or("delivery_eta", "");
    const std::string rating = field_or("rating", "");
    std::string text =
        "pos" + field_or("pos", "-") + ":" + field_or("shop", "-") + ":" + price + field_or("currency", "");
    if (is_shown_offer_value(eta)) text += " eta=" + eta;
    if (is_shown_offer_value(rating)) text += " rating=" + rating;
    return text;
}

// Splits "[INFO] <time> <request id> <rest>" at single blanks; the rest
// when the time holds a "T" and the id a "-".
std::optional<std::string_view> strip_bracket_level_prefix(std::string_view m) {
    if (!m.starts_with("[INFO] ")) return std::nullopt;
    std::array<std::string_view, 4> parts;
    std::string_view rest = m;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        parts[i] = rest.substr(0, blank);
        rest = rest.substr(blank + 1);
    }
    // Two blanks in a row leave an empty part, which fails the check below, so such a line keeps
    // its prefix.
    parts[3] = rest;
    if (!contains(parts[1], "T") || !contains(parts[2], "-")) return std::nullopt;
    return parts[3];
}

std::optional<std::string_view> strip_bracket_time_info_prefix(std::string_view m) {
    static constexpr std::string_view kInfoMark = "] INFO: ";
    const std::size_t mark = m.find(kInfoMark);
    if (!m.starts_with('[') || mark == std::string_view::npos) return std::nullopt;
    return m.substr(mark + kInfoMark.size());
}

}  // namespace

std::string compact_long_value(std::string_view text, std::size_t max_chars) {
    const std::string_view t = trim_unicode_space(text);
    std::size_t end = 0;
    // Steps by whole characters so that a cut never splits a UTF-8 sequence. A text of exactly
    // max_chars characters reaches its end here and gets no mark.
    for (std::size_t chars = 0; chars < max_chars && end < t.size(); ++chars) end = next_char_boundary(t, end);
    if (end >= t.size()) return std::string(t);
    std::string cut(t.substr(0, end));
    cut += kTruncationMark;
    return cut;
}

std::optional<std::string> extract_object_field(std::string_view text, std::string_view key) {
    std::size_t found = text.find(std::string("'").append(key).append("':"));
    if (found == std::string_view::npos) found = text.find(std::string("\"").append(key).append("\":"));
    if (found == std::string_view::npos) return std::nullopt;
    // The 3 covers the two quotes around the key and the colon.
    const std::string_view rest = trim_start_unicode_space(text.substr(found + key.size() + 3));
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
        // The value ends at the next quote of the kind that opened it, so "it's" in double quotes
        // stays whole. Without a closing quote there is no value.
        const std::size_t close = rest.find(rest.front(), 1);
        if (close == std::string_view::npos) return std::nullopt;
        return std::string(rest.substr(1, close - 1));
    }
    // A bare value runs to the first comma, else to the first "}", else to the end of the text.
    // The last case is usual for offer items, whose closing brace went with the "}," they were
    // split at.
    std::size_t end = rest.find(',');
    if (end == std::string_view::npos) end = rest.find('}');
    return std::string(trim_unicode_space(rest.substr(0, end)));
}

std::optional<std::string> compact_offer_examples(std::string_view value) {
    if (!contains(value, "'shop'") && !contains(value, "\"shop\"")) return std::nullopt;
    const std::vector<std::string_view> items = split_at(value, "},");
    std::string summary = "[";
    for (std::size_t i = 0; i < std::min(items.size(), kMaxOfferItems); ++i) {
        if (i > 0) summary += ';';
        summary += offer_item_text(items[i]);
    }
    summary += ']';
    return summary;
}

std::string compact_structured_field_value(std::string_view key, std::string_view value) {
    // Keys are compared exactly, letter case included: "Examples" gets the longer limit and no
    // offer summary.
    if (std::find(EXAMPLE_FIELD_KEYS.begin(), EXAMPLE_FIELD_KEYS.end(), key) == EXAMPLE_FIELD_KEYS.end()) {
        return compact_long_value(value, kFieldValueLimit);
    }
    if (auto offers = compact_offer_examples(trim_unicode_space(value))) return *offers;
    return compact_long_value(value, kExampleValueLimit);
}

std::string compact_cloud_record_message(std::string_view message) {
    std::vector<std::string> fields = group_message_fields(message);
    for (std::string& field : fields) field = compact_message_field(field);
    return join_with(fields, kFieldSeparator);
}

std::string normalize_cloud_message_for_dedupe(std::string_view compacted) {
    std::string_view m = trim_unicode_space(compacted);
    // Prefixes may be nested, so each strip looks at what the last one left: "[INFO] 10T11 a-1 [x]
    // INFO: done" becomes "[x] INFO: done", then "done". The result serves only the key; the
    // written line keeps its prefixes.
    for (std::size_t strips = 0; strips < kMaxPrefixStrips; ++strips) {
        auto stripped = strip_bracket_level_prefix(m);
        if (!stripped) stripped = strip_bracket_time_info_prefix(m);
        if (!stripped) break;
        m = *stripped;
    }
    return std::string(m);
}

std::string compact_cloud_time(std::string_view time) {
    const std::string_view t = trim_unicode_space(time);
    const std::size_t separator = t.find('T');
    if (separator == std::string_view::npos) return std::string(t);
    // Only an ISO date (ending in a digit) is split at its "T": in other
    // texts that pass for times ("Task: failed", "10:00 UTC") the "T" is a
    // letter of a word and cutting there would lose it.
    const std::string_view date = t.substr(0, separator);
    if (date.empty() || !is_ascii_digit(date.back())) return std::string(t);
    const std::string_view rest = t.substr(separator + 1);
    // "2024-05-01T10:20:30.123Z" becomes "2024-05-01 10:20:30". A "-" offset is cut only when a
    // fraction stands before it.
    const std::string_view clock = rest.substr(0, rest.find_first_of("+.Z"));
    if (clock.empty()) return std::string(t);
    std::string compacted(date);
    compacted += ' ';
    compacted += clock;
    return compacted;
}

std::string compact_cloud_source(std::string_view source) {
    const std::vector<std::string_view> parts = split_at(source, "/");
    if (parts.size() < 3) return std::string(source);
    std::string_view tail = parts.back();
    // When byte 8 continues a character, cutting there would split it, so the last part stays
    // whole. "/aws/lambda/my-function" has an empty first part and becomes "/aws/my-funct".
    if (tail.size() > kSourceTailBytes && !is_utf8_continuation(static_cast<unsigned char>(tail[kSourceTailBytes]))) {
        tail = tail.substr(0, kSourceTailBytes);
    }
    std::string compacted(parts[0]);
    compacted += '/';
    compacted += parts[1];
    compacted += '/';
    compacted += tail;
    return compacted;
}

// Level and source do not enter the key, so records differing only in those count as repeats.
std::string cloud_record_dedupe_key(std::string_view compact_time, std::string_view compacted_message) {
    std::string key(compact_time);
    key += '|';
    key += normalize_cloud_message_for_dedupe(compacted_message);
    return key;
}

namespace {

// The lines a record spans where it stood: a multi-line export's record
// holds its line breaks in its message.
std::size_t input_lines(const CloudRecord& record) {
    // Trailing line breaks are trimmed first, so "a\nb\n" counts as two lines, not three.
    const std::string_view message = trim_end_unicode_space(record.message);
    return 1 + static_cast<std::size_t>(std::count(message.begin(), message.end(), '\n'));
}

}  // namespace

void CloudRecordLines::append(std::string& out, const CloudRecord& record) {
    if (record.as_written) {
        append_repeats_note(out);
        out.append(*record.as_written).push_back('\n');
        return;
    }
    const std::string message = compact_cloud_record_message(record.message);
    const std::string compact_time = compact_cloud_time(record.time);
    // The insertion both tests and records the key, so the first record of a kind is the one
    // written.
    if (!seen_.insert(cloud_record_dedupe_key(compact_time, message)).second) {
        repeats_.leave_out(input_lines(record));
        return;
    }
    append_repeats_note(out);
    // A given level decides alone: the message is searched for error words only when the record
    // has none.
    const bool error = record.level ? is_error_level(*record.level) : holds_error_word(message);
    if (error) out += '!';
    out += "$CL|REC|";
    if (!record.time.empty()) out += "t=" + compact_time + "|";
    if (record.level) out += "lvl=" + *record.level + "|";
    if (record.source) out += "src=" + compact_cloud_source(*record.source) + "|";
    out += "msg=";
    out += trim_end_unicode_space(message);
    out += '\n';
}

void append_cloud_record_messages(std::string& out, const std::vector<CloudRecord>& records) {
    CloudRecordLines lines;
    for (const CloudRecord& record : records) lines.append(out, record);
    // Repeats at the very end have no later line to bring out their count.
    lines.append_repeats_note(out);
}

}  // namespace zantibrel::cloud_log
