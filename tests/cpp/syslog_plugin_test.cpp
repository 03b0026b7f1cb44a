/*
 * Checks how syslog lines are detected, shortened to "$SYS|time|host|process|pid|message" and
 * written back. Text goes through the plugin by way of a harness whose dictionary manager hands
 * out host macros; restoring needs a dictionary built from that manager after the run, since the
 * compact text holds only names such as "$M1". Some tests call compact_syslog_lines directly with
 * no manager, which leaves hosts literal and shows the line form by itself. Lines that don't parse
 * pass through with their line ending normalised to a line feed.
 */
#include "plugins/syslog_plugin/syslog_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

// Differs from kLine2 only in the second, so both lines must share one host macro.
constexpr std::string_view kLine1 = "Mar  3 10:00:01 webserver01.example worker[812]: reload done\n";
constexpr std::string_view kLine2 = "Mar  3 10:00:02 webserver01.example worker[812]: reload done\n";

Detection detect(std::string_view text) { return testing::detect_in(SyslogPlugin(), text); }

TEST(SyslogPlugin, DetectsTheShareOfSyslogLinesAmongTheFirstFive) {
    const std::string syslog(kLine1);
    // The share is matching lines over lines looked at, five at most: the first case gives 3/5 =
    // 0.6, where counting the sixth line would give 3/6. An empty line still counts in the
    // divisor, hence 2/3 for two headers around "\r\n". A share of 0.5 is accepted and 1/3 is not.
    const std::pair<std::string, Detection> cases[] = {
        // Three of five; the sixth line is not looked at.
        {syslog + "x\n" + syslog + "y\n" + syslog + "z\n", {true, 0.6f}},
        {syslog + "other", {true, 0.5f}},
        {syslog + "a\nb\n", {false, 1.0f / 3.0f}},
        {syslog + "\r\n" + syslog, {true, 2.0f / 3.0f}},
        {"", {false, 0.0f}},
        {"Mar  3 10:00:01 web01 /usr/sbin/cron[1]: job\n", {false, 0.0f}},
        // A module named in parentheses is part of the process.
        {"Jun 14 15:16:01 combo sshd(pam_unix)[19939]: authentication failure\n", {true, 1.0f}},
        // A header with Unicode digits or spaces counts as one written in ASCII.
        {"Mar \u0663 10:00:01 web01 cron: ok\nMar\u00A03 10:00:01 web01 cron: ok\n", {true, 1.0f}},
        // The message begins after one blank: a header spaced otherwise is no header.
        {"Mar  3 10:00:01 web01 cron: ok\nMar  3 10:00:01 web01 cron:\u00A0ok\n", {true, 0.5f}},
        {"Mar  3 10:00:01 w\u00E9b cron: x\n", {false, 0.0f}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(detect(text), expected) << text;
}

TEST(SyslogPlugin, LongHostsBecomeOneMacroAndEveryLineEndsWithALineFeed) {
    // Mixes a carriage return on an unmatched line with a last line that has no line feed, so both
    // normalisations show in the output.
    const std::string input =
        std::string(kLine1) + std::string(kLine2) + "not syslog\r\nMar  3 10:00:03 webserver01.example cron: ok";
    testing::PluginHarness harness;
    const PluginOutput out = harness.run(SyslogPlugin(), input);
    // A process without a pid leaves its field empty ("cron||ok"), which keeps the field count the
    // same for the restore.
    EXPECT_EQ(testing::only_text(out),
              "$SYS|Mar  3 10:00:01|$M1|worker|812|reload done\n"
              "$SYS|Mar  3 10:00:02|$M1|worker|812|reload done\n"
              "not syslog\n"
              "$SYS|Mar  3 10:00:03|$M1|cron||ok\n");
    EXPECT_EQ(out.plugin_name, "syslog");
    // Read only after the run, because the run is what registers the host.
    EXPECT_EQ(*harness.manager->build_dictionary().macros.find("$M1"), "webserver01.example");
}

TEST(SyslogPlugin, OutputLongerThanTheSliceGivesTheSliceBack) {
    testing::PluginHarness harness;
    // Without a manager no macro can shorten the host, so the compact line grows to 50 bytes
    // against the 47 of the input.
    harness.context.set_dict_manager(nullptr);
    const std::string input = "Mar  3 10:00:01 web01 worker[812]: reload done\n";
    EXPECT_EQ(compact_syslog_lines(input, harness.context), "$SYS|Mar  3 10:00:01|web01|worker|812|reload done\n");
    // The direct call above still returns the longer form; it is the full run that drops it and
    // hands back the input.
    EXPECT_EQ(testing::only_text(harness.run(SyslogPlugin(), input)), input);
}

TEST(SyslogPlugin, HeadersWithUnicodeSpacesAndDigitsReadLikeAsciiOnes) {
    testing::PluginHarness harness;
    harness.context.set_dict_manager(nullptr);
    // Unicode digits and blanks inside a header are copied as they are, never turned into ASCII.
    // Lines that fail to parse, such as a pid of "12a", a lower-case month or nothing after the
    // colon, come back unchanged but for the added line feed.
    const std::pair<std::string_view, std::string_view> cases[] = {
        // The restore writes one blank after the colon: other spacing stays as written.
        {"Mar  3 10:00:01 web01 cron:\tmsg: a|b", "Mar  3 10:00:01 web01 cron:\tmsg: a|b\n"},
        {"Mar  3 10:00:01 web01 worker[812]: \u00A0done", "$SYS|Mar  3 10:00:01|web01|worker|812|\u00A0done\n"},
        {"Mar  3 10:00:01 web01  cron: x", "Mar  3 10:00:01 web01  cron: x\n"},
        // A message's own indentation is the message's: traceback and core-dump frames stay indented.
        {"Dec 12 21:40:13 web1 shop[4242]:   File \"/srv/shop/app.py\", line 42, in handle",
         "$SYS|Dec 12 21:40:13|web1|shop|4242|  File \"/srv/shop/app.py\", line 42, in handle\n"},
        {"Dec 12 21:40:15 web1 systemd-coredump[4250]:     #0  0x00007f1 __strlen_avx2",
         "$SYS|Dec 12 21:40:15|web1|systemd-coredump|4250|    #0  0x00007f1 __strlen_avx2\n"},
        {"Mar\u00A03 10:00:01 web01 cron: ok", "$SYS|Mar\u00A03 10:00:01|web01|cron||ok\n"},
        {"Mar \u0663 10:00:01 web01 cron: ok", "$SYS|Mar \u0663 10:00:01|web01|cron||ok\n"},
        {"Mar  3 10:00:01 web01 cron[\u0663]: x", "$SYS|Mar  3 10:00:01|web01|cron|\u0663|x\n"},
        {"Mar  3 10:00:01 web01 cron[12a]: x", "Mar  3 10:00:01 web01 cron[12a]: x\n"},
        {"Mar  3 10:00:01 web01 cron:", "Mar  3 10:00:01 web01 cron:\n"},
        {"Mar  3 10:00:01 w\u00E9b cron: x", "Mar  3 10:00:01 w\u00E9b cron: x\n"},
        {"mar  3 10:00:01 web01 cron: x", "mar  3 10:00:01 web01 cron: x\n"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(compact_syslog_lines(line, harness.context), expected) << line;
}

TEST(SyslogPlugin, RestoreRewritesEveryLineAndKeepsWhatItDoesNotKnow) {
    Dictionary dict;
    dict.macros.insert_or_assign("$M1", "webserver01.example");
    // The message is the last field, so bars inside it survive ("job|ok"). A tagged line with too
    // few fields stays as it is, an unknown macro such as "$M9" is written literally, and the time
    // field isn't validated ("t"). The tag counts only at the start of a line and as a whole word,
    // which leaves "$SYSTEM" alone.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$SYS|Mar  3 10:00:02|web01|cron||job|ok\n$SYS|a|b|c", "Mar  3 10:00:02 web01 cron: job|ok\n$SYS|a|b|c\n"},
        {"$SYS|Mar  3 10:00:01|$M1|worker|812|reload done\r\nplain\r\n$SYS|t|$M9|p|1|m",
         "Mar  3 10:00:01 webserver01.example worker[812]: reload done\nplain\nt $M9 p[1]: m\n"},
        {"x $SYS|a|b|c|d|e\n$SYSTEM|a|b|c|d|e\n$SYS", "x $SYS|a|b|c|d|e\n$SYSTEM|a|b|c|d|e\n$SYS\n"},
    };
    for (const auto& [text, restored] : cases) EXPECT_EQ(SyslogPlugin().decompress(text, dict), restored) << text;
    // A text without the marker is not this plugin's to rewrite.
    EXPECT_EQ(SyslogPlugin().decompress("no $SYS marker\r\nlast", dict), std::nullopt);
    // Empty text also yields no value rather than an empty string.
    EXPECT_EQ(SyslogPlugin().decompress("", dict), std::nullopt);
}

TEST(SyslogPlugin, RoundTripRestoresSyslogLinesAsWritten) {
    const std::string pam = "Jun 14 15:16:02 webserver01.example sshd(pam_unix)[19937]: check pass; user unknown\n";
    // Every line ends in a plain line feed, since other endings would not come back as written.
    // The two blanks after "worker:" test that one belongs to the header and the other to the
    // message.
    const std::string input =
        std::string(kLine1) + std::string(kLine2) + pam + "Mar  3 10:00:03 webserver01.example worker:  a|b\n";
    testing::PluginHarness harness;
    const std::string compact = testing::only_text(harness.run(SyslogPlugin(), input));
    // A pam line left uncompacted would also survive the round trip, so its tagged form is checked
    // separately.
    EXPECT_NE(compact.find("$SYS|Jun 14 15:16:02|"), std::string::npos) << compact;
    EXPECT_EQ(SyslogPlugin().decompress(compact, harness.manager->build_dictionary()), input);
}

TEST(SyslogPlugin, DelegatesToSmartPath) {
    EXPECT_EQ(SyslogPlugin().delegate_plugins(), std::vector<std::string_view>{"smart_path"});
}

}  // namespace
}  // namespace zantibrel
