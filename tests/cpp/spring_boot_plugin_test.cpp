/*
 * Checks how Spring Boot and Maven output is scored, shortened and normalised. A line builder
 * makes the log lines, and three of them serve as shared constants. Some tests go through the
 * plugin and a harness, others call compact_spring_boot_lines directly to choose the settings and
 * to run without a dictionary.
 */
#include "plugins/spring_boot_plugin/spring_boot_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

// The line feed is part of the result, so lines can be joined with a plus; a bare message added
// after them is a last line without an ending.
std::string log_line(std::string_view level, std::string_view logger, std::string_view message) {
    return "2024-01-15 10:00:00.123  " + std::string(level) + " 42 --- [main] " + std::string(logger) + " : " +
           std::string(message) + "\n";
}

const std::string kStarting = log_line("INFO", "com.example.App", "Starting application");
const std::string kExecutor =
    log_line("INFO", "o.s.s.c.ThreadPoolTaskExecutor", "Initializing ExecutorService 'applicationTaskExecutor'");
const std::string kWarning = log_line("WARN", "com.example.App", "Cache disabled");

TEST(SpringBootPlugin, SumsItsTelltalesAndClaimsAboveThePlainThreshold) {
    // A WARN line adds nothing by itself. The third text scores 1.5, which spring_boot_score
    // returns as it is and detect caps at 1.0.
    const std::pair<std::string, float> cases[] = {
        {"Starting application", 0.5f},
        {"Spring Boot\n" + kWarning + log_line("DEBUG", "a.B", "m"), 0.9f},
        {"Downloading from central: https://repo/x.jar\nSpring Boot " + kStarting, 1.5f},
        {kWarning, 0.0f},
        {"INFO --- no pattern", 0.0f},
    };
    for (const auto& [text, score] : cases) {
        // The score is a sum of floats, so it is compared with a tolerance for rounding.
        EXPECT_FLOAT_EQ(spring_boot_score(text), score) << text;
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(SpringBootPlugin().detect(slice), (Detection{score > 0.3f, std::min(score, 1.0f)})) << text;
    }
}

TEST(SpringBootPlugin, KeepsLoggerAndMessageOfInfoLinesAndShrinksBeanInitialisation) {
    testing::PluginHarness harness;
    // The INFO lines lose their time, level and thread, while the warning keeps all of them. The
    // stack line comes in without a line feed and leaves with one.
    const PluginOutput out = harness.run(SpringBootPlugin(), kStarting + kExecutor + kWarning + "\tat x.Y(Y.java:1)");
    EXPECT_EQ(testing::only_text(out),
              "com.example.App Starting application\n  Init bean $M1\n" + kWarning + "\tat x.Y(Y.java:1)\n");
    EXPECT_EQ(out.plugin_name, "spring_boot");
    EXPECT_EQ(*harness.manager->build_dictionary().macros.find("$M1"), "applicationTaskExecutor");
}

TEST(SpringBootPlugin, DownloadLinesKeepTheirVerbAndRepositoryAndTheirUrlAsAPath) {
    testing::PluginHarness harness;
    // Both https files lie in one directory and so share $P1. The ftp address and the line with a
    // prefix before its verb stay as written, save that the CR is dropped.
    const std::string input =
        "Downloading from central: https://repo.maven.apache.org/maven2/org/x/x-1.0.pom\n"
        "Downloaded from central: https://repo.maven.apache.org/maven2/org/x/x-1.0.jar\n"
        "Downloading from central: ftp://repo/x.jar\n"
        "[INFO] Downloading from central: https://repo/x.jar\r\n";
    EXPECT_EQ(compact_spring_boot_lines(input, SpringBootConfig{}, harness.context),
              "Downloading from central: $P1/x-1.0.pom\n"
              "Downloaded from central: $P1/x-1.0.jar\n"
              "Downloading from central: ftp://repo/x.jar\n"
              "[INFO] Downloading from central: https://repo/x.jar\n");
}

TEST(SpringBootPlugin, WithoutADictionaryValuesStayAsCapturedAndLoggersAreInternedOnlyWhenAsked) {
    // With a null manager there is nowhere to intern, so the bean name and the address are written
    // out in full.
    const PluginContext bare(nullptr);
    EXPECT_EQ(compact_spring_boot_lines(kExecutor + "Downloaded from c: https://h/a/b.jar", SpringBootConfig{}, bare),
              "  Init bean applicationTaskExecutor\nDownloaded from c: https://h/a/b.jar\n");
    // Empty input stays empty: no line feed is added, unlike for a last line that lacks one.
    EXPECT_EQ(compact_spring_boot_lines("", SpringBootConfig{}, bare), "");
    testing::PluginHarness harness;
    EXPECT_EQ(compact_spring_boot_lines(kStarting, SpringBootConfig{true, true, true}, harness.context),
              "$PK1 Starting application\n");
    // With the later two settings off the INFO line comes back whole, time and thread included.
    EXPECT_EQ(compact_spring_boot_lines(kStarting, SpringBootConfig{true, false, false}, harness.context), kStarting);
}

TEST(SpringBootPlugin, NormalizeMarksThreadsAndContextsAndConfigureTakesItsOwnRecord) {
    SpringBootPlugin plugin;
    EXPECT_EQ(plugin.normalize("[main] [x] GET /0123abcd/ok"), "[THREAD] [x] GET /[CTX]/ok");
    EXPECT_EQ(plugin.configure(std::any(std::string("x"))), "Invalid config type");
    // Read after the refused call, this shows that a wrong config type leaves the setting at its
    // default.
    EXPECT_FALSE(plugin.config().intern_logger_names);
    EXPECT_EQ(plugin.configure(std::any(SpringBootConfig{true, true, true})), std::nullopt);
    EXPECT_TRUE(plugin.config().intern_logger_names);
}

}  // namespace
}  // namespace zantibrel
