/*
 * Exercises the web log plugin from outside: detecting a slice, rewriting it into short $W|A| and
 * $W|E| lines, restoring those, and reporting many records as one $W|SUMMARY| line. The rewriting
 * tests pass the harness's context along, because its dictionary manager is what turns long values
 * into macros; some take the manager away so that values appear literally. Expected texts are
 * written out in full, so a change to the short format shows up on both the rewriting and the
 * restoring side.
 */
#include "plugins/web_log_plugin/web_log_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"
#include "plugins/web_log_plugin/access_rewrite.hpp"

namespace zantibrel::web_log {
namespace {

constexpr std::string_view kCombined =
    "192.168.10.20 - - [10/Oct/2000:13:55:36 -0700] \"GET /a.gif HTTP/1.1\" 200 2326 \"-\" \"Mozilla/5.0 (X11)\"";
constexpr std::string_view kShortAddress =
    "10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET /a.gif HTTP/1.1\" 200 2326 \"-\" \"curl/8.0\"";
constexpr std::string_view kNginxError = "2024/01/15 10:30:45 [error] 12#12: *7 open() failed | retry";

Detection detect(std::string_view text) { return testing::detect_in(WebLogPlugin(), text); }

// The expected detection for hits out of lines: positive from a ratio of 0.25 up, with a
// confidence of ratio plus 0.2, at most 1. One hit in four is detected at 0.45; one in five is
// not, though its confidence is 0.4. The line count must not be zero, so the empty slice spells
// out its result.
Detection share(std::size_t hits, std::size_t lines) {
    const float ratio = static_cast<float>(hits) / static_cast<float>(lines);
    return {ratio >= 0.25f, std::min(ratio + 0.2f, 1.0f)};
}

std::string repeat_line(std::string_view line, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out.append(line).append("\n");
    return out;
}

TEST(WebLogPlugin, DetectsTheShareOfAccessLinesAmongTheFirstTwelve) {
    const std::string w3c_header = "#Fields: date time cs-method cs-uri-stem sc-status";
    // The final line feed of a text opens no further line, so three fillers after a hit make a
    // denominator of four. In the W3C case the header and the record count as hits while the
    // comment between them stays in the denominator, giving two out of three.
    const std::pair<std::string, Detection> cases[] = {
        {"", {false, 0.0f}},
        {std::string(kCombined) + "\na\nb\nc\n", share(1, 4)},
        {std::string(kCombined) + "\na\nb\nc\nd\n", share(1, 5)},
        // Blank lines count in the denominator.
        {std::string(kCombined) + "\n\n\n\n\n", share(1, 5)},
        // Only the first twelve lines are read.
        {repeat_line("plain", 12) + repeat_line(kCombined, 5), share(0, 12)},
        {repeat_line(kCombined, 12) + "plain\n", share(12, 12)},
        {std::string(kNginxError) + "\r\nplain\n", share(1, 2)},
        // A header and the lines it explains; a comment is no hit.
        {w3c_header + "\n# Software: IIS\n2024-01-15 10:30:45 GET /a 200\n", share(2, 3)},
        // W3C lines without their header are not records.
        {"2024-01-15 10:30:45 GET /a 200\nplain\n", share(0, 2)},
        {"time,method,path,status\n2024-01-15T10:30:45Z,GET,/a,200\n", share(2, 2)},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(detect(text), expected) << text;
}

TEST(WebLogPlugin, CombinedLinesBecomeAccessLinesWithTheirLongValuesAsMacros) {
    testing::PluginHarness harness;
    const std::string input = std::string(kCombined) + "\n" + std::string(kShortAddress) + "\n" +
                              std::string(kNginxError) + "\nplain line\r\n";
    EXPECT_EQ(rewrite_access_lines(input, harness.context),
              "$W|A|$M1|10/Oct/2000:13:55:36 -0700|GET|/a.gif|200|2326|-|$M2\n"
              "$W|A|10.0.0.1|10/Oct/2000:13:55:36 -0700|GET|/a.gif|200|2326|-|curl/8.0\n"
              "$W|E|2024/01/15 10:30:45|error|12: *7 open() failed | retry\n"
              "plain line\n");
    // Macros are numbered in the order their values were met, so the address, which stands before
    // the agent, holds $M1.
    const Dictionary dict = harness.manager->build_dictionary();
    EXPECT_EQ(*dict.macros.find("$M1"), "192.168.10.20");
    EXPECT_EQ(*dict.macros.find("$M2"), "Mozilla/5.0 (X11)");

    // Without a manager the values stand as they are.
    harness.context.set_dict_manager(nullptr);
    EXPECT_EQ(rewrite_access_lines(kCombined, harness.context),
              "$W|A|192.168.10.20|10/Oct/2000:13:55:36 -0700|GET|/a.gif|200|2326|-|Mozilla/5.0 (X11)\n");
}

TEST(WebLogPlugin, ErrorLinesKeepTheirProcessThreadAndConnectionNumbers) {
    testing::PluginHarness harness;
    // Process and thread numbers that are equal shrink to one, so 10841#10841 becomes 10841, and
    // restoring a single number writes it twice. Different numbers must both stay. The pair
    // 108#1084 shares its opening digits, which a comparison of prefixes instead of whole numbers
    // would wrongly merge.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2026/12/12 21:40:13 [error] 10841#10841: *231 connect() failed",
         "$W|E|2026/12/12 21:40:13|error|10841: *231 connect() failed\n"},
        {"2026/12/12 21:40:13 [warn] 10841#10842: *2 x", "$W|E|2026/12/12 21:40:13|warn|10841#10842: *2 x\n"},
        {"2026/12/12 21:40:13 [warn] 108#1084: *2 x", "$W|E|2026/12/12 21:40:13|warn|108#1084: *2 x\n"},
    };
    for (const auto& [line, rewritten] : cases) {
        EXPECT_EQ(rewrite_access_lines(line, harness.context), rewritten);
        EXPECT_EQ(WebLogPlugin().decompress(rewritten, Dictionary{}), std::string(line) + "\n");
    }
}

TEST(WebLogPlugin, ALineWhoseSplitFieldsHoldABarStaysAsItWas) {
    testing::PluginHarness harness;
    harness.context.set_dict_manager(nullptr);
    // Restoring splits an access line at its bars, so a bar in the path, time or referer would
    // push the later fields out of place; such lines gain a line feed and nothing else. Everything
    // after the ninth bar belongs to the agent, so a bar there does no harm.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"10.0.0.1 - - [t] \"GET /search?q=a|b HTTP/1.1\" 200 1 \"-\" \"ua\"",
         "10.0.0.1 - - [t] \"GET /search?q=a|b HTTP/1.1\" 200 1 \"-\" \"ua\"\n"},
        {"10.0.0.1 - - [t|u] \"GET /a HTTP/1.1\" 200 1 \"-\" \"ua\"",
         "10.0.0.1 - - [t|u] \"GET /a HTTP/1.1\" 200 1 \"-\" \"ua\"\n"},
        {"10.0.0.1 - - [t] \"GET /a HTTP/1.1\" 200 1 \"http://x/?a|b\" \"ua\"",
         "10.0.0.1 - - [t] \"GET /a HTTP/1.1\" 200 1 \"http://x/?a|b\" \"ua\"\n"},
        // The user agent is the last field: its bar survives the round trip.
        {"10.0.0.1 - - [t] \"GET /a HTTP/1.1\" 200 1 \"-\" \"ua|x\"", "$W|A|10.0.0.1|t|GET|/a|200|1|-|ua|x\n"},
    };
    for (const auto& [line, rewritten] : cases) EXPECT_EQ(rewrite_access_lines(line, harness.context), rewritten);
}

// The access line holds no identity, user or protocol but "-", "-" and
// "HTTP/1.1", and nothing after the user agent: a line its restore would
// not give back as it was stays as written.
TEST(WebLogPlugin, ALineTheAccessLineCannotHoldStaysAsWritten) {
    testing::PluginHarness harness;
    harness.context.set_dict_manager(nullptr);
    // Each line departs from the accepted form in one spot, which the restore would fill with its
    // fixed text: HTTP/1.0 would return as HTTP/1.1 and alice as a dash. The last line has a
    // second space after the address, which would come back as one.
    const std::string_view lines[] = {
        "10.0.0.1 - - [t] \"GET /a HTTP/1.0\" 200 1 \"-\" \"ua\"",
        "10.0.0.1 - alice [t] \"GET /a HTTP/1.1\" 200 1 \"-\" \"ua\"",
        "10.0.0.1 ident - [t] \"GET /a HTTP/1.1\" 200 1 \"-\" \"ua\"",
        "10.0.0.1 - - [t] \"GET /a HTTP/2.0\" 200 1 \"-\" \"ua\"",
        "10.0.0.1 - - [t] \"GET /a HTTP/1.1\" 200 1 \"-\" \"ua\" 1534",
        "10.0.0.1  - - [t] \"GET /a HTTP/1.1\" 200 1 \"-\" \"ua\"",
    };
    for (const std::string_view line : lines) {
        EXPECT_EQ(rewrite_access_lines(line, harness.context), std::string(line) + "\n") << line;
    }
}

// The compaction measures the rewrite, interning its values, and writes it
// only when it is kept: the measure is the written length, and writing
// after measuring gives the same text and dictionary as writing alone.
TEST(WebLogPlugin, MeasuredRewriteHasTheWrittenLengthAndLeavesTheSameDictionary) {
    const std::string_view lines[] = {
        kCombined,
        kShortAddress,
        kNginxError,
        "plain line",
        "",
        "10.0.0.1 - - [t] \"GET /search?q=a|b HTTP/1.1\" 200 1 \"-\" \"ua\"",
        "2026/12/12 21:40:13 [error] 10841#10841: *231 connect() failed",
        "192.168.1.2 - - [t] \"GET /caf\xC3\xA9/src/main.c HTTP/1.1\" 200 1 \"-\" \"Mozilla/5.0 (\xE2\x82\xAC)\" 0.2",
        "192.168.1.3 - - [t] \"GET /usr/local/lib/x.so HTTP/1.1\" 404 - \"http://a/b\" \"curl/8.0 long agent\"",
        // An agent and a path met again, as the lines of a slice mostly are.
        kCombined,
        "192.168.1.4 - - [t] \"GET /usr/local/lib/x.so HTTP/1.1\" 200 7 \"-\" \"curl/8.0 long agent\"",
    };
    // Separate harnesses keep the two dictionaries apart, so comparing them at the end shows
    // whether measuring first changed which values were interned or how they were numbered.
    testing::PluginHarness measured;
    testing::PluginHarness written;
    // One slice's values serve every measure and write of its lines; each
    // line written alone asks the context afresh.
    RewriteValues measured_values(measured.context);
    std::string after_measure;
    std::string alone;
    for (const std::string_view line : lines) {
        const CombinedReading reading = read_combined_reading(line);
        // Measuring interns the values, so the dictionary already holds this line's macros when
        // the write below runs, and that write must use the same ones.
        const std::size_t size = rewritten_line_size(reading, measured_values);
        const std::size_t before = after_measure.size();
        append_rewritten_line(after_measure, reading, measured_values);
        EXPECT_EQ(after_measure.size() - before, size) << line;
        RewriteValues written_values(written.context);
        append_rewritten_line(alone, reading, written_values);
    }
    EXPECT_EQ(after_measure, alone);
    EXPECT_EQ(measured.manager->build_dictionary(), written.manager->build_dictionary());
    // Two empty dictionaries would also compare equal; this makes sure the lines really interned
    // something.
    EXPECT_FALSE(written.manager->build_dictionary().macros.empty());
}

TEST(WebLogPlugin, RestoreRebuildsAccessAndErrorLinesAndEndsEveryLineWithALineFeed) {
    Dictionary dict;
    dict.macros.insert_or_assign("$M1", "192.168.10.20");
    dict.macros.insert_or_assign("$M2", "Mozilla/5.0 (X11)");
    // An access line needs ten pieces and an error line five, counted from $W, and the marker must
    // open the line: behind an x it is plain text. A line that opens with the marker but has too
    // few pieces still yields text equal to its input, not nullopt.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$W|A|$M1|10/Oct/2000:13:55:36 -0700|GET|/a.gif|200|2326|-|$M2",
         "192.168.10.20 - - [10/Oct/2000:13:55:36 -0700] \"GET /a.gif HTTP/1.1\" 200 2326 \"-\" "
         "\"Mozilla/5.0 (X11)\"\n"},
        {"$W|A|ip|t|GET|/a|200|1|-|ua|with|bars\r\n", "ip - - [t] \"GET /a HTTP/1.1\" 200 1 \"-\" \"ua|with|bars\"\n"},
        // Fewer than ten pieces: an ordinary line.
        {"$W|A|ip|t|GET|/a|200|1|-\n", "$W|A|ip|t|GET|/a|200|1|-\n"},
        {"$W|E|2024/01/15 10:30:45|error|10841#10841: *231 connect() failed | retry\n",
         "2024/01/15 10:30:45 [error] 10841#10841: *231 connect() failed | retry\n"},
        {"$W|E|t|error|10841: *231 m\n", "t [error] 10841#10841: *231 m\n"},
        {"$W|E|t|error|10841#10842: *231 m\n", "t [error] 10841#10842: *231 m\n"},
        // Written before the message kept its numbers: none are made up.
        {"$W|E|2024/01/15 10:30:45|error|open() failed\n", "2024/01/15 10:30:45 [error] open() failed\n"},
        {"$W|E|t|error\n", "$W|E|t|error\n"},
        {"abc", "abc\n"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"x $W|A|ip|t|GET|/a|200|1|-|ua\n$W|E|t|l|m", "x $W|A|ip|t|GET|/a|200|1|-|ua\nt [l] m\n"},
    };
    for (const auto& [text, restored] : cases) EXPECT_EQ(WebLogPlugin().decompress(text, dict), restored) << text;
    // Text the restore would give back byte for byte is left alone.
    for (const std::string_view same : {"", "abc\n", "x $W|A|a|b|c|d|e|f|g|h\n", "\n\n"}) {
        // Nullopt means that nothing had to change. The final line feed matters: abc without one
        // is restored to a longer text in the table above, while abc with one is left untouched.
        EXPECT_EQ(WebLogPlugin().decompress(same, dict), std::nullopt) << same;
    }
}

TEST(WebLogPlugin, CompressChoosesTheReportOrTheRewrite) {
    const std::string health =
        "127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET /health HTTP/1.1\" 200 2326 \"-\" \"curl/8.0\"";
    struct Case {
        std::string_view why;
        std::string input;
        std::string output;
    };
    // Twenty equal records collapse into one summary, whereas a single record is rewritten. Lines
    // without referer and agent count as records yet have no short form, so two of them return
    // unchanged. In the last case everything from the line with the dollar prompt on follows the
    // summary, #0 and #1 included, instead of being counted as comments.
    const Case cases[] = {
        {"empty slice", "", ""},
        {"twenty healthy lines", repeat_line(health, 20),
         "$W|SUMMARY|records=20|2xx=20|3xx=0|4xx=0|5xx=0|TOP_URL=GET /health:20|TOP_IP=127.0.0.1:20"
         "|TOP_UA=curl/8.0:20\n"},
        {"one record: the rewrite", std::string(kCombined) + "\n",
         "$W|A|$M1|10/Oct/2000:13:55:36 -0700|GET|/a.gif|200|2326|-|$M2\n"},
        {"common lines are records but no rewrite",
         "10.0.0.1 - - [t] \"GET /a HTTP/1.1\" 404 1\n10.0.0.1 - - [t] \"GET /a HTTP/1.1\" 200 1\n",
         "10.0.0.1 - - [t] \"GET /a HTTP/1.1\" 404 1\n10.0.0.1 - - [t] \"GET /a HTTP/1.1\" 200 1\n"},
        {"the log ends at the next command line: its output comes back as written, its lines of \"#\" too",
         repeat_line(health, 20) +
             "$ php public/index.php\nPHP Fatal error:  Uncaught Error\n#0 index.php(12): boot()\n"
             "#1 {main}\n-------\n",
         "$W|SUMMARY|records=20|2xx=20|3xx=0|4xx=0|5xx=0|TOP_URL=GET /health:20|TOP_IP=127.0.0.1:20"
         "|TOP_UA=curl/8.0:20\n$ php public/index.php\nPHP Fatal error:  Uncaught Error\n#0 index.php(12): boot()\n"
         "#1 {main}\n-------\n"},
    };
    for (const Case& c : cases) {
        testing::PluginHarness harness;
        const PluginOutput out = harness.run(WebLogPlugin(), c.input);
        EXPECT_EQ(testing::only_text(out), c.output) << c.why;
        EXPECT_EQ(out.plugin_name, "web_log");
    }
}

// The report does without headers, comments and table borders: they are
// counted beside the lines it passes through.
TEST(WebLogPlugin, HeadersCommentsAndTableNoiseAreCounted) {
    // The count of three covers the #Fields header, the comment and the border; the blank line
    // shows up neither in the output nor in the count. The header has no agent column, so the
    // summary reports the agent as a dash.
    const std::string text =
        "#Fields: date time c-ip cs-method cs-uri-stem sc-status\n"
        "# a comment\n"
        "+------+\n"
        "\n"
        "kept as it is\n"
        "2024-01-15 10:30:45 10.0.0.1 GET /a 200\n"
        "2024-01-15 10:30:46 10.0.0.1 GET /a 200\n";
    EXPECT_EQ(compress_access_records(text),
              "kept as it is\n(3 header and comment lines suppressed)\n"
              "$W|SUMMARY|records=2|2xx=2|3xx=0|4xx=0|5xx=0|TOP_URL=GET /a:2|TOP_IP=10.0.0.1:2|TOP_UA=-:2\n");
    // The same kind of line without its #Fields header is no record, and with nothing to report
    // the function returns nullopt.
    EXPECT_EQ(compress_access_records("2024-01-15 10:30:45 10.0.0.1 GET /a 200\n"), std::nullopt);
}

TEST(WebLogPlugin, ACommentThatReportsAnErrorPassesThrough) {
    const std::string text =
        "#Fields: date time c-ip cs-method cs-uri-stem sc-status\n"
        "2024-01-15 10:30:45 10.0.0.1 GET /a 200\n"
        "# ERROR: log rotated badly\n"
        "2024-01-15 10:30:46 10.0.0.1 GET /a 200\n";
    // The count is one because the error comment is kept as text, which leaves the #Fields header
    // as the one suppressed line.
    EXPECT_EQ(compress_access_records(text),
              "# ERROR: log rotated badly\n(1 header and comment lines suppressed)\n"
              "$W|SUMMARY|records=2|2xx=2|3xx=0|4xx=0|5xx=0|TOP_URL=GET /a:2|TOP_IP=10.0.0.1:2|TOP_UA=-:2\n");
}

}  // namespace
}  // namespace zantibrel::web_log
