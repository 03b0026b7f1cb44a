/*
 * Pins down the exact text that a list of cloud records is turned into. Records built by hand, or
 * by the line parser in one test, go through append_cloud_record_messages, and the expected
 * strings show whole lines: an optional "!", the "$CL|REC" head, the parts that are present, then
 * the message. The later tests call the helpers for single parts of such a line directly: the
 * repeat key, the message, its long values and offer lists, the time and the source. A changed
 * rule in one helper can therefore show up in the whole-line tests too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/cloud_log_plugin/parser.hpp"
#include "plugins/cloud_log_plugin/record_lines.hpp"

namespace zantibrel::cloud_log {
namespace {

CloudRecord record(std::string time, std::string message, std::optional<std::string> level = std::nullopt,
                   std::optional<std::string> source = std::nullopt) {
    // The braces fill CloudRecord by position, where source comes before level, while the
    // parameters take level first. Both are optional strings, so a swap here would still compile
    // and only change the expected texts.
    return CloudRecord{"cloud", std::move(time), std::move(message), std::move(source), std::move(level)};
}

std::string lines_of(const std::vector<CloudRecord>& records) {
    std::string out;
    append_cloud_record_messages(out, records);
    return out;
}

std::string letters(std::size_t count) { return std::string(count, 'a'); }

TEST(CloudRecordLines, ALineKeepsTimeLevelShortSourceAndMessage) {
    // The leading "!" marks an error record. The time loses its fraction and "Z", and the source
    // keeps "/aws" plus the first eight bytes of its last part, "checkout".
    EXPECT_EQ(lines_of({record("2024-05-01T10:00:00.123Z", "payment failed | order_id=1234", "ERROR",
                               "/aws/lambda/checkout-service")}),
              "!$CL|REC|t=2024-05-01 10:00:00|lvl=ERROR|src=/aws/checkout|msg=payment failed | order_id=1234\n");
    // An empty time leaves out "t=", but a blank one still writes it with nothing behind. A level
    // or source is left out only when the optional is empty; an empty string prints "lvl=" or
    // "src=". A level that is present decides the "!": "disk error" gets none under WARNING, yet
    // gets one without a level.
    const std::pair<CloudRecord, std::string_view> cases[] = {
        {record("", "started"), "$CL|REC|msg=started\n"},
        {record("  ", "started"), "$CL|REC|t=|msg=started\n"},
        {record("t", "started", ""), "$CL|REC|t=t|lvl=|msg=started\n"},
        {record("", "started", std::nullopt, ""), "$CL|REC|src=|msg=started\n"},
        {record("", "disk error", "WARNING"), "$CL|REC|lvl=WARNING|msg=disk error\n"},
        {record("", "disk error"), "!$CL|REC|msg=disk error\n"},
        {record("", "all fine", "critical"), "!$CL|REC|lvl=critical|msg=all fine\n"},
        {record("", "ErrorCode=7"), "!$CL|REC|msg=ErrorCode=7\n"},
        {record("", "step one\nstep two  \n"), "$CL|REC|msg=step one\nstep two\n"},
        {record("", ""), "$CL|REC|msg=\n"},
    };
    for (const auto& [rec, expected] : cases) EXPECT_EQ(lines_of({rec}), expected) << rec.message;
    // The braces make an empty vector here, not a vector with one empty record, so nothing is
    // written, not even a line end.
    EXPECT_EQ(lines_of({}), "");
}

TEST(CloudRecordLines, RepeatsOfTimeToTheSecondAndMessageAreWrittenOnceAndCountedWhereTheyStood) {
    // Both times shorten to 10:00:00, so the two records share one key although their raw times
    // differ by 800 milliseconds.
    EXPECT_EQ(lines_of({record("2024-05-01T10:00:00.100Z", "Request failed"),
                        record("2024-05-01T10:00:00.900Z", "Request failed")}),
              "!$CL|REC|t=2024-05-01 10:00:00|msg=Request failed\n(1 repeated record lines suppressed)\n");
    // One second apart is enough for two keys, and both lines are written without a count.
    EXPECT_EQ(
        lines_of({record("2024-05-01T10:00:00Z", "Request failed"), record("2024-05-01T10:00:01Z", "Request failed")}),
        "!$CL|REC|t=2024-05-01 10:00:00|msg=Request failed\n!$CL|REC|t=2024-05-01 10:00:01|msg=Request failed\n");
    // A key stays known after other records come between. The second "x" is counted before "y" is
    // written, and the last "x" gets a new count after it, so each count covers one run of repeats
    // and not the total.
    EXPECT_EQ(lines_of({record("", "x"), record("", "x"), record("", "y"), record("", "x")}),
              "$CL|REC|msg=x\n(1 repeated record lines suppressed)\n$CL|REC|msg=y\n"
              "(1 repeated record lines suppressed)\n");
    // The prefixes are stripped for the key only: the first record's own
    // text is written.
    EXPECT_EQ(lines_of({record("2024-05-01T10:00:00Z", "[INFO] 2024-05-01T10:00:00Z 3f2a-9b1c Job started"),
                        record("2024-05-01T10:00:00Z", "[INFO] 2024-05-01T10:00:00Z 77aa-01bc Job started")}),
              "$CL|REC|t=2024-05-01 10:00:00|msg=[INFO] 2024-05-01T10:00:00Z 3f2a-9b1c Job started\n"
              "(1 repeated record lines suppressed)\n");
    // Level and source do not take part in the key.
    EXPECT_EQ(lines_of({record("", "x", "INFO", "a"), record("", "x", "ERROR", "b")}),
              "$CL|REC|lvl=INFO|src=a|msg=x\n(1 repeated record lines suppressed)\n");
}

TEST(CloudRecordLines, IdenticalParsedLinesBecomeOneErrorLine) {
    std::vector<CloudRecord> records;
    for (int i = 0; i < 6; ++i) {
        // The bracketed time pattern reads this line, so the optional holds a record and can be
        // dereferenced at once. Six equal records give one line and a count of 5.
        records.push_back(*parse_cloud_record("[2024-05-01 10:00:00,101] ERROR: Upstream timeout", std::nullopt));
    }
    EXPECT_EQ(
        lines_of(records),
        "!$CL|REC|t=2024-05-01 10:00:00,101|lvl=ERROR|msg=Upstream timeout\n(5 repeated record lines suppressed)\n");
}

TEST(CloudRecordLines, DedupeDropsAtMostThreeLogPrefixes) {
    // Two prefix forms are dropped, "[..] INFO: " and "[INFO] time id ", and they may be mixed.
    // The second form needs a "T" in the time, a hyphen in the id, single blanks and some text
    // behind it. With four prefixes in a row, three go and "[d] INFO: x" is left.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"[2024-05-01 10:00:00,123] INFO: Started", "Started"},
        {"x [2024] INFO: Started", "x [2024] INFO: Started"},
        {"  [INFO] 2024-05-01T10:00:00Z 3f2a-9b1c Job started  ", "Job started"},
        {"[INFO] 2024-05-01 3f2a-9b1c Job started", "[INFO] 2024-05-01 3f2a-9b1c Job started"},
        {"[INFO] 2024-05-01T10:00:00Z 3f2a9b1c Job started", "[INFO] 2024-05-01T10:00:00Z 3f2a9b1c Job started"},
        {"[INFO] T a-b", "[INFO] T a-b"},
        {"[INFO]  T a-b c", "[INFO]  T a-b c"},
        {"[a] INFO: [b] INFO: [c] INFO: [d] INFO: x", "[d] INFO: x"},
        {"[a] INFO: [INFO] 2024T x-y [b] INFO: z", "z"},
    };
    for (const auto& [message, expected] : cases) EXPECT_EQ(normalize_cloud_message_for_dedupe(message), expected);
}

TEST(CloudRecordLines, MessagesAreCompactedFieldByField) {
    const std::string detail = letters(400);
    const std::string query = letters(500);
    const std::string whole = std::string(2000, 'b');
    // The list is 402 characters long with its brackets, above both limits used below, 240 and
    // 360, so the cut position shows which limit a key gets.
    const std::string long_list = "[" + std::string(400, 'x') + "]";
    // Pieces are split at " | " with its blanks, so "a|b" stays whole. A piece without "=" is
    // joined to the one before by " / ", while a key=value piece keeps " | ". Only values behind a
    // "=" are cut, which is why 2000 plain letters pass untouched. The key is compared with its
    // letter case: "examples" is cut at 240, "Examples" at 360.
    const std::pair<std::string, std::string> cases[] = {
        {"a=1 | b | c=2", "a=1 / b | c=2"},
        {"a | b | c", "a / b / c"},
        {"a|b", "a|b"},
        {"  plain message  ", "plain message"},
        {"a |  | b=1", "a / | b=1"},
        {"user = 42", "user =42"},
        {"status=ok | detail=" + detail, "status=ok | detail=" + letters(360) + "<TRUNCATED>"},
        {"detail=" + letters(360), "detail=" + letters(360)},
        {"GET /search?q=" + query, "GET /search?q=" + letters(360) + "<TRUNCATED>"},
        {whole, whole},
        {"examples=" + long_list, "examples=" + long_list.substr(0, 240) + "<TRUNCATED>"},
        {"example=" + long_list, "example=" + long_list.substr(0, 240) + "<TRUNCATED>"},
        {"Examples=" + long_list, "Examples=" + long_list.substr(0, 360) + "<TRUNCATED>"},
        {"\u793a\u4f8b=" + long_list, "\u793a\u4f8b=" + long_list.substr(0, 240) + "<TRUNCATED>"},
    };
    for (const auto& [message, expected] : cases) EXPECT_EQ(compact_cloud_record_message(message), expected) << message;
}

TEST(CloudRecordLines, LongValuesAreCutInCharactersNeverInsideOne) {
    std::string e_acute;
    for (int i = 0; i < 362; ++i) e_acute += "\u00e9";
    std::string first_360;
    for (int i = 0; i < 360; ++i) first_360 += "\u00e9";
    // The input has 362 characters in 724 bytes of UTF-8. The limit counts characters, so 360 of
    // them remain, which are 720 bytes.
    EXPECT_EQ(compact_long_value(e_acute, 360), first_360 + "<TRUNCATED>");
    // Blanks are trimmed before counting, so a value of exactly 360 characters inside blanks gets
    // no mark.
    EXPECT_EQ(compact_long_value("  " + first_360 + "\n", 360), first_360);
    EXPECT_EQ(compact_long_value("", 360), "");
    EXPECT_EQ(compact_long_value("ab\u00e9c", 3), "ab\u00e9<TRUNCATED>");
}

TEST(CloudRecordLines, OfferListsAreSummarisedInAtMostThreeItems) {
    const std::string example =
        "[{'shop': 'ShopA', 'price_value': 19.99, 'currency': 'USD', 'pos': 1, 'delivery_eta': '2 days', "
        "'rating': 4.5}, {'shop': 'ShopB', 'price_text': '20 EUR', 'pos': 2, 'rating': None}]";
    // A price_value is joined with its currency, and price_text serves when there is no such
    // value. The second offer's rating of None is left out like a missing one.
    EXPECT_EQ(compact_offer_examples(example), "[pos1:ShopA:19.99USD eta=2 days rating=4.5;pos2:ShopB:20 EUR]");
    EXPECT_EQ(compact_cloud_record_message("query=shoes | examples=" + example),
              "query=shoes | examples=[pos1:ShopA:19.99USD eta=2 days rating=4.5;pos2:ShopB:20 EUR]");

    std::string five;
    for (int i = 1; i <= 5; ++i)
        five += "{\"shop\": \"S" + std::to_string(i) + "\", \"pos\": " + std::to_string(i) + "},";
    // Five offers go in and the first three come out. A missing price is written as "-", and the
    // comma after the last object adds no item.
    EXPECT_EQ(compact_cloud_record_message("samples=[" + five + "]"), "samples=[pos1:S1:-;pos2:S2:-;pos3:S3:-]");

    // A list whose objects hold no offer key gives no summary at all. Once there is one, gaps are
    // shown as "-" for position, shop and price, whereas an eta or rating that is null, None or
    // empty disappears.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"[{'name': 'x'}]", std::nullopt},
        {"[{'shop': 'A', 'rating': null, 'delivery_eta': None}]", "[pos-:A:-]"},
        {"[{'shop': 'A', 'rating': None }]", "[pos-:A:-]"},
        {"[{'shop': 'A', 'pos': 3, 'delivery_eta': ''}]", "[pos3:A:-]"},
        {"[{\"price_value\": 5, \"currency\": \"EUR\"}, {'shop'}]", "[pos-:-:5EUR;pos-:-:-]"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(compact_offer_examples(value), expected) << value;
}

TEST(CloudRecordLines, ObjectFieldsAreReadQuotedOrBare) {
    // A quoted value runs to its closing quote, so the comma in "v, w" stays, and a quote that
    // never closes gives nothing. A bare value ends at a comma, a brace or the end of the text.
    // The single-quoted key is preferred wherever it stands, hence "2" in the last row.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"{'k': 'v, w'}", "v, w"},     {"{\"k\": \"v\"}", "v"},     {"{'k': ''}", ""}, {"{'k': 'open", std::nullopt},
        {"{'k':  42 , 'm': 1}", "42"}, {"{'k': None}", "None"},     {"{'k': 7", "7"},  {"{'k':", ""},
        {"{'kk': 1}", std::nullopt},   {"{\"k\": 1, 'k': 2}", "2"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(extract_object_field(text, "k"), expected) << text;
}

TEST(CloudRecordLines, TimesAreShortenedToDateAndClock) {
    // A "+02:00" offset is cut off without converting the clock, while "-05:00" stays in the text.
    // A time without a "T" separator is only trimmed, so its ",123" survives.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2024-05-01T10:00:00.123Z", "2024-05-01 10:00:00"},
        {"2024-05-01T10:00:00+02:00", "2024-05-01 10:00:00"},
        {"2024-05-01T10:00:00-05:00", "2024-05-01 10:00:00-05:00"},
        {" 2024-05-01 10:00:00,123 ", "2024-05-01 10:00:00,123"},
        {"2024-05-01T", "2024-05-01T"},
        {"2024-05-01TZ", "2024-05-01TZ"},
        {"1714557600", "1714557600"},
        // A "T" that is a letter of a word is no date separator.
        {"Task: failed", "Task: failed"},
        {"Wed May 1 10:00:00 UTC 2024", "Wed May 1 10:00:00 UTC 2024"},
        {"", ""},
    };
    for (const auto& [time, expected] : cases) EXPECT_EQ(compact_cloud_time(time), expected) << time;
}

TEST(CloudRecordLines, SourcesKeepTwoPartsAndTheHeadOfTheLast) {
    // Splitting at "/" gives the empty text, "aws", "lambda" and "checkout-service" for the first
    // row; the first two pieces and eight bytes of the last are kept. Sources with fewer than
    // three pieces come back unchanged, blanks included.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/aws/lambda/checkout-service", "/aws/checkout"},
        {"my-stream", "my-stream"},
        {" group/stream ", " group/stream "},
        {"a/b/c/d/e", "a/b/e"},
        {"a/b/", "a/b/"},
        {"a/b/12345678", "a/b/12345678"},
        // Byte 8 inside a two-byte character: the whole last part stays.
        {"a/b/1234567\u00e9x", "a/b/1234567\u00e9x"},
        {"a/b/123456\u00e9xyz", "a/b/123456\u00e9"},
    };
    for (const auto& [source, expected] : cases) EXPECT_EQ(compact_cloud_source(source), expected) << source;
}

}  // namespace
}  // namespace zantibrel::cloud_log
