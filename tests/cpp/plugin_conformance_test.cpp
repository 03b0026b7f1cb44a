// Every built plugin is held to the plugin interface's promises on awkward
// slices; a plugin added to the registry is covered without touching this file.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/line_feed_endings/line_feed_endings.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"
#include "base/utils/utf8.hpp"
#include "long_lines_settle.hpp"
#include "plugin_harness.hpp"
#include "plugins/registry.hpp"

namespace zantibrel {
namespace {

std::string one_megabyte() {
    const std::string block =
        "2024-03-14T10:00:00Z INFO /home/dev/project/src/main.cpp:12 started \xE2\x9C\x93\n"
        "\x1B[31merror\x1B[0m: something failed\tat /usr/lib/x.so\r\n"
        "progress 10%\rprogress 100%\n"
        "    \n"
        "{\"level\":\"warn\",\"msg\":\"caf\xC3\xA9\"}\n";
    std::string text;
    while (text.size() < (1u << 20)) text += block;
    return text;
}

struct Slice {
    std::string name;
    std::string text;
};

const std::vector<Slice>& slices() {
    static const std::vector<Slice> all = {
        {"empty", ""},
        {"blank", "  \n\t\n\n"},
        {"1 MB", one_megabyte()},
        {"non-ASCII", "gr\xC3\xBC\xC3\x9F dich \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\nzweite Zeile\n"},
        {"CRLF", "first line\r\nsecond /var/log/app.log\r\n\r\n"},
        {"NUL", std::string("before\0after\n\0\0\n", 17)},
    };
    return all;
}

// Texts without any plugin's markers, each already ending every line with a
// line feed and holding no carriage return.
const std::vector<std::string>& marker_free_texts() {
    static const std::vector<std::string> all = {"", "plain words only\n", "two lines\nof plain text\n",
                                                 "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\n", "\n\n"};
    return all;
}

// A configuration value that no plugin recognises.
struct ForeignConfig {
    int value = 7;
};

std::string text_of(const PluginOutput& output) {
    std::string text;
    for (const Token& token : output.tokens) {
        if (token.is_text()) text += token.text_value();
    }
    return text;
}

void check_detect(const Plugin& plugin, const Slice& slice) {
    SliceInput input;
    input.text_storage = slice.text;
    Detection detection;
    EXPECT_NO_THROW(detection = plugin.detect(input)) << slice.name;
    EXPECT_FALSE(std::isnan(detection.confidence)) << slice.name;
    EXPECT_GE(detection.confidence, 0.0f) << slice.name;
    EXPECT_LE(detection.confidence, 1.0f) << slice.name;
}

void check_compaction(const Plugin& plugin, const Slice& slice, bool length_guarded) {
    testing::PluginHarness harness;
    TimestampConverter converter;
    SliceInput input;
    input.text_storage = slice.text;
    std::optional<PluginOutput> compressed;
    std::optional<PluginOutput> processed;
    EXPECT_NO_THROW(compressed = plugin.compress(input, harness.context, harness.scratch, harness.arena)) << slice.name;
    EXPECT_NO_THROW(processed = plugin.process(input, harness.context, harness.scratch, harness.arena, converter))
        << slice.name;
    for (const auto* output : {&compressed, &processed}) {
        if (!*output) continue;
        const std::string text = text_of(**output);
        EXPECT_TRUE(is_valid_utf8(text)) << slice.name;
        if (length_guarded) {
            EXPECT_LE(text.size(), slice.text.size()) << slice.name << ": output longer than its slice";
        }
    }
}

void check_restore_of_marker_free_text(const Plugin& plugin) {
    const Dictionary dict;
    for (const std::string& text : marker_free_texts()) {
        std::optional<std::string> restored;
        EXPECT_NO_THROW(restored = plugin.decompress(text, dict)) << text;
        if (restored) {
            EXPECT_EQ(*restored, text) << "a restore changed a text without its markers";
        }
    }
}

// The rehydration asks a restore only where the text holds what its
// description declares: elsewhere the restore must answer "unchanged".
void check_restore_description(const Plugin& plugin) {
    const Dictionary dict;
    const RestoreDescription description = plugin.restore_description();
    std::vector<std::string> texts = marker_free_texts();
    for (const Slice& slice : slices()) texts.push_back(slice.text);
    for (const std::string& text : texts) {
        if (calls_for_restore(text, description)) continue;
        std::optional<std::string> restored;
        EXPECT_NO_THROW(restored = plugin.decompress(text, dict)) << text;
        EXPECT_FALSE(restored.has_value()) << "a restore changes a text without its declared markers: " << text;
    }
}

// The line endings the rehydration's own rewrite meets: carriage returns
// before line feeds, alone, in runs, and ending a last line.
std::vector<std::string> with_line_ending_variants(std::vector<std::string> texts) {
    for (const std::string& text : std::vector<std::string>(texts)) {
        std::string crlf;
        for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        texts.push_back(crlf);
        if (text.ends_with('\n')) texts.push_back(text.substr(0, text.size() - 1));
        texts.push_back(text + "\r");
    }
    for (const char* odd : {"\r", "\r\r\r", "a\r\r\n", "a\rb\n\r\r\nc\r", "\r\n\r\n", "x\r\ry"}) texts.push_back(odd);
    return texts;
}

// Where the rehydration rewrites the line endings itself instead of asking
// the restore, the restore would have done exactly that.
void check_line_endings_left_to_the_rehydration(const Plugin& plugin) {
    const Dictionary dict;
    const RestoreDescription description = plugin.restore_description();
    std::vector<std::string> texts = marker_free_texts();
    for (const Slice& slice : slices()) texts.push_back(slice.text);
    for (const std::string& text : with_line_ending_variants(std::move(texts))) {
        if (!calls_for_restore(text, description) || !only_rewrites_line_endings(text, description)) continue;
        std::string in_place = text;
        drop_carriage_returns_in_place(in_place, description.final_carriage_return);
        if (gains_final_line_feed(text)) in_place += '\n';
        std::optional<std::string> restored;
        EXPECT_NO_THROW(restored = plugin.decompress(text, dict)) << text;
        EXPECT_EQ(restored.value_or(text), in_place) << "a restore does more than rewrite line endings: " << text;
    }
}

// What a text restores to, the text itself where the restore leaves it.
std::string restored_or_same(const Plugin& plugin, const std::string& text, const Dictionary& dict) {
    std::optional<std::string> restored;
    EXPECT_NO_THROW(restored = plugin.decompress(text, dict)) << text;
    return restored.value_or(text);
}

// The first line of the text that opens with one of the markers, as a text
// of its own ending with a line feed; none where no line does.
std::optional<std::string> first_marker_line(std::string_view text, const std::vector<std::string_view>& markers) {
    for (const std::string_view marker : markers) {
        if (text.starts_with(marker) || text.find("\n" + std::string(marker)) != std::string_view::npos) {
            return std::string(marker) + (marker.ends_with('\n') ? "" : "\n");
        }
    }
    return std::nullopt;
}

// A restore that states what it reads beyond a line restores a text cut at
// any line start as the rehydration restores a text that repeats a few
// lines, a part at a time: what it makes of the part after the cut, asked
// after a text that agrees with the text before the cut on what it reads
// (the whole text, or one line that opens with a marker where one stands
// before the cut), follows what it makes of that text, and joined to what
// it makes of the part before the cut gives what it makes of the whole.
void check_lines_read(const Plugin& plugin) {
    const RestoreDescription description = plugin.restore_description();
    if (description.lines_read == LinesRead::any) return;
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/a/b c");
    dict.macros.insert_or_assign("$M1", "two\r\nlines");
    std::string lines = "plain\r\r\n$P1 and $M1\n\n";
    for (const auto* starts : {&description.markers, &description.placeholders}) {
        for (const std::string_view start : *starts) {
            lines += std::string(start) + "|1|2|3|4|5|6|7\r\n" + std::string(start) + "1 x $P1\n";
            lines += "  " + std::string(start) + " $M1\n" + std::string(start) + "\n";
        }
    }
    lines += "after $P1\r\n";
    const auto after = [&](const std::string& before, std::string_view part) {
        const std::string restored_before = restored_or_same(plugin, before, dict);
        const std::string restored = restored_or_same(plugin, before + std::string(part), dict);
        EXPECT_TRUE(restored.starts_with(restored_before)) << before;
        return restored.substr(std::min(restored_before.size(), restored.size()));
    };
    for (const std::string& text : with_line_ending_variants({lines})) {
        const std::string whole = restored_or_same(plugin, text, dict);
        const std::string whole_text = text + (gains_final_line_feed(text) ? "\n" : "");
        for (std::size_t cut = text.find('\n'); cut != std::string::npos && cut + 1 < text.size();
             cut = text.find('\n', cut + 1)) {
            const std::string_view head = std::string_view(text).substr(0, cut + 1);
            const std::string_view tail = std::string_view(text).substr(cut + 1);
            const std::string around_tail = description.lines_read == LinesRead::the_line
                                                ? whole_text
                                                : first_marker_line(head, description.markers).value_or("plain\n");
            const std::string around_head = description.lines_read == LinesRead::the_line ? whole_text : "";
            EXPECT_EQ(after(around_head, head) + after(around_tail, tail), whole)
                << "a restore reads more than it states beyond a line: " << text << " cut after " << cut;
        }
    }
}

// A restore that settles on long lines is asked about lines of copies of
// texts that open with its markers and placeholders, after heads that do,
// and of names.
void check_long_lines_settle(const Plugin& plugin) {
    const RestoreDescription description = plugin.restore_description();
    if (!description.long_lines_settle) return;
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/a/b c");
    dict.macros.insert_or_assign("$M1", "one|two");
    testing::LinesOfCopies lines{{}, {""}, {"\n", "", "\r\n", "|t\n", ", patch=1:a->b\n"}};
    for (const auto* starts : {&description.markers, &description.placeholders}) {
        for (const std::string_view start : *starts) {
            const std::string tag(start);
            for (const std::string& text : {tag + "|a.py|3|f", tag + "|x", tag, tag + " $P1 ", tag + "|$M1|2",
                                            "x" + tag + "|y", tag + "|" + std::string(30, 'z')}) {
                lines.texts.push_back(text);
            }
            lines.heads.push_back(tag + "|");
            lines.heads.push_back(tag + "|a|b|");
        }
    }
    for (const std::string text : {"$P1", "$M1 x", "|", "a|b", "$P", "1 $M"}) lines.texts.push_back(text);
    lines.heads.push_back("x ");
    testing::expect_long_lines_settle([&](const std::string& text) { return restored_or_same(plugin, text, dict); },
                                      lines);
}

void check_normalize(const Plugin& plugin) {
    for (const Slice& slice : slices()) {
        std::string normalized;
        EXPECT_NO_THROW(normalized = plugin.normalize(slice.text)) << slice.name;
        EXPECT_TRUE(is_valid_utf8(normalized)) << slice.name;
    }
    EXPECT_EQ(plugin.normalize(""), "");
}

// The tokens of one compress call; none when it gives no output or throws
// (check_compaction reports a throw).
std::optional<std::vector<Token>> compressed_tokens(const Plugin& plugin, std::string_view text) {
    testing::PluginHarness harness;
    try {
        if (auto output = harness.compress(plugin, text)) return output->tokens;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A value the plugin does not recognise is refused or ignored; either way
// the plugin stays as it was.
void check_foreign_configuration(const std::function<std::unique_ptr<Plugin>()>& make) {
    const std::unique_ptr<Plugin> fresh = make();
    for (const std::any& foreign : {std::any(ForeignConfig{}), std::any(), std::any(42)}) {
        const std::unique_ptr<Plugin> configured = make();
        EXPECT_NO_THROW(configured->configure(foreign));
        EXPECT_EQ(configured->name(), fresh->name());
        EXPECT_EQ(configured->priority(), fresh->priority());
        for (const Slice& slice : slices()) {
            if (slice.text.size() > 1000) continue;
            SliceInput input;
            input.text_storage = slice.text;
            EXPECT_EQ(configured->detect(input), fresh->detect(input)) << slice.name;
            EXPECT_EQ(compressed_tokens(*configured, slice.text), compressed_tokens(*fresh, slice.text))
                << slice.name << ": configure changed the plugin";
        }
    }
}

void check_conformance(const std::function<std::unique_ptr<Plugin>()>& make, bool length_guarded) {
    const std::unique_ptr<Plugin> plugin = make();
    for (const Slice& slice : slices()) {
        check_detect(*plugin, slice);
        check_compaction(*plugin, slice, length_guarded);
    }
    check_restore_of_marker_free_text(*plugin);
    check_restore_description(*plugin);
    check_line_endings_left_to_the_rehydration(*plugin);
    check_lines_read(*plugin);
    check_long_lines_settle(*plugin);
    check_normalize(*plugin);
    check_foreign_configuration(make);
}

class PluginConformance : public ::testing::TestWithParam<PluginRegistration> {};

TEST_P(PluginConformance, KeepsTheInterfacePromises) {
    const PluginRegistration& row = GetParam();
    check_conformance(row.make, row.length_guarded);
}

INSTANTIATE_TEST_SUITE_P(EveryBuiltPlugin, PluginConformance, ::testing::ValuesIn(plugin_registrations()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PluginConformanceRows, CoverEveryPluginThatBuiltinPluginsBuilds) {
    const PluginList plugins = builtin_plugins();
    const auto rows = plugin_registrations();
    ASSERT_EQ(rows.size(), plugins.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, plugins[i]->name());
        EXPECT_EQ(rows[i].priority, plugins[i]->priority());
    }
}

// A plugin that keeps every promise, and deliberately broken variants that
// each break one: the check must say so.
class PromiseKeeper : public Plugin {
public:
    std::string_view name() const override { return "broken"; }
    std::uint8_t priority() const override { return 1; }
    Detection detect(const SliceInput&) const override { return {true, 0.5f}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext&, PluginScratch&,
                                         Arena&) const override {
        return PluginOutput::passthrough(slice.text());
    }
};

struct OverConfident : PromiseKeeper {
    Detection detect(const SliceInput&) const override { return {true, 1.5f}; }
};
struct ThrowsOnNul : PromiseKeeper {
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& c, PluginScratch& s,
                                         Arena& a) const override {
        if (slice.text().find('\0') != std::string_view::npos) throw std::runtime_error("NUL");
        return PromiseKeeper::compress(slice, c, s, a);
    }
};
struct Lengthens : PromiseKeeper {
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext&, PluginScratch&,
                                         Arena&) const override {
        return PluginOutput::passthrough(std::string(slice.text()) + "\n");
    }
};
struct RestoresWhatItNeverWrote : PromiseKeeper {
    std::optional<std::string> decompress(std::string_view text, const Dictionary&) const override {
        return std::string(text) + "\n";
    }
};
struct RestoresWithoutItsMarker : PromiseKeeper {
    RestoreDescription restore_description() const override { return RestoreDescription::own_markers_of({"$NEVER"}); }
    std::optional<std::string> decompress(std::string_view text, const Dictionary&) const override {
        return std::string(text);
    }
};
// States that it restores line by line, but a marker line stands for the
// lines after it too.
struct RestoresAcrossLines : PromiseKeeper {
    RestoreDescription restore_description() const override {
        return RestoreDescription::line_by_line(RestoreDescription::own_markers_of({"$AX"}));
    }
    std::optional<std::string> decompress(std::string_view text, const Dictionary&) const override {
        const std::size_t marker = text.find("$AX");
        if (marker == std::string_view::npos) return std::nullopt;
        return std::string(text.substr(0, marker)) + "[after the marker]";
    }
};
// States that its restore settles on long lines, but cuts a line that
// holds its marker past 200 bytes.
struct CutsLongLines : PromiseKeeper {
    RestoreDescription restore_description() const override {
        RestoreDescription description = RestoreDescription::line_by_line(RestoreDescription::own_markers_of({"$AX"}));
        description.long_lines_settle = true;
        return description;
    }
    std::optional<std::string> decompress(std::string_view text, const Dictionary&) const override {
        if (text.find("$AX") == std::string_view::npos || text.size() <= 200) return std::nullopt;
        return std::string(text.substr(0, 200));
    }
};
struct TakesAnyConfiguration : PromiseKeeper {
    std::uint8_t priority() const override { return priority_; }
    std::optional<std::string> configure(const std::any&) override {
        priority_ = 2;
        return std::nullopt;
    }
    std::uint8_t priority_ = 1;
};
struct CutsCharacters : PromiseKeeper {
    std::string normalize(std::string_view text) const override { return std::string(text.substr(0, 3)); }
};

template <class P>
std::unique_ptr<Plugin> make_plugin() {
    return std::make_unique<P>();
}

// The failure messages of one conformance check, kept from the running test.
std::string failures_of(const std::function<std::unique_ptr<Plugin>()>& make, bool length_guarded) {
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check_conformance(make, length_guarded);
    }
    std::string messages;
    for (int i = 0; i < results.size(); ++i) messages += std::string(results.GetTestPartResult(i).message()) + "\n";
    return messages;
}

TEST(PluginConformanceCheck, FailsForABrokenPlugin) {
    struct Case {
        std::string_view broken;
        std::unique_ptr<Plugin> (*make)();
        bool length_guarded;
        std::string_view message;
    };
    const Case cases[] = {
        {"confidence above 1", make_plugin<OverConfident>, false, "confidence"},
        {"compress throws", make_plugin<ThrowsOnNul>, false, "throws std::runtime_error"},
        {"guarded output lengthens", make_plugin<Lengthens>, true, "longer than its slice"},
        {"restore changes marker-free text", make_plugin<RestoresWhatItNeverWrote>, false, "without its markers"},
        {"restore asked without its markers", make_plugin<RestoresWithoutItsMarker>, false, "declared markers"},
        {"restore reads across lines", make_plugin<RestoresAcrossLines>, false, "reads more than it states"},
        {"restore of long lines unsettled", make_plugin<CutsLongLines>, false, "makes otherwise of more copies"},
        {"foreign configuration taken", make_plugin<TakesAnyConfiguration>, false, "priority"},
        {"normalize cuts a character", make_plugin<CutsCharacters>, false, "is_valid_utf8"},
    };
    for (const auto& c : cases) {
        const std::string failures = failures_of(c.make, c.length_guarded);
        EXPECT_NE(failures.find(c.message), std::string::npos) << c.broken << " passed; failures:\n" << failures;
    }
}

TEST(PluginConformanceCheck, PassesForAPluginThatKeepsThePromises) {
    EXPECT_EQ(failures_of(make_plugin<PromiseKeeper>, true), "");
}

}  // namespace
}  // namespace zantibrel
