// cloud_log's "$CL|REC|" lines, one per record, and the compaction of their messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "plugins/cloud_log_plugin/types.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"

namespace zantibrel::cloud_log {

// "$CL|REC|" lines, one per record in input order, leaving out a record
// whose compacted time and normalised message this writer already wrote;
// error records get a leading "!". The repeats left out are counted where
// they stood, before the next line written.
class CloudRecordLines {
public:
    void append(std::string& out, const CloudRecord& record);

    // The note counting the repeats left out since the last line written.
    void append_repeats_note(std::string& out) { repeats_.append_note(out); }

private:
    std::unordered_set<std::string> seen_;
    LeftOutLines repeats_{"repeated record"};
};

// The records' lines written by one `CloudRecordLines`, with the note for
// the repeats at the end.
void append_cloud_record_messages(std::string& out, const std::vector<CloudRecord>& records);

// The message field by field: " | "-separated pieces regrouped into
// key=value items, long values cut, offer lists summarised.
std::string compact_cloud_record_message(std::string_view message);

// One value of a key=value item: offers summarised under an example key,
// otherwise cut to 360 (example keys: 240) characters.
std::string compact_structured_field_value(std::string_view key, std::string_view value);

// "[pos1:ShopA:19.99USD eta=2 days rating=4.5;...]" for a printed list of
// shop offers (at most three), none when the value names no shop.
std::optional<std::string> compact_offer_examples(std::string_view value);

// The value after 'key': or "key": in a printed object, quoted or bare.
std::optional<std::string> extract_object_field(std::string_view text, std::string_view key);

// The text trimmed and cut to `max_chars` Unicode scalar values, with
// "<TRUNCATED>" after a cut.
std::string compact_long_value(std::string_view text, std::size_t max_chars);

// The compacted message without the log prefixes (bracketed level, time and
// request id; bracketed time before " INFO: ") that differ between repeats.
std::string normalize_cloud_message_for_dedupe(std::string_view compacted);

// What two records share when the second repeats the first: the compacted
// time and the normalised compacted message.
std::string cloud_record_dedupe_key(std::string_view compact_time, std::string_view compacted_message);

// An ISO time shortened to "date clock" (no fraction, no "Z" or "+" offset);
// other texts trimmed.
std::string compact_cloud_time(std::string_view time);

// A source path shortened to its first two parts and the head of its last.
std::string compact_cloud_source(std::string_view source);

}  // namespace zantibrel::cloud_log
