/*
 * Runs the plugin dispatcher over fake plugins and checks who gets each slice, what comes back and
 * how the outcome is labelled. A test adds fakes to a Rig, which builds the dispatcher from them
 * at the first dispatch, then compares the output's tokens, label and plugin name with the fakes'
 * call counters. The outcome follows from the slice's text and flags, each fake's detection and
 * the sticky slot, which carries the last winner to the next slice. Slices such as "x: y" hold a
 * colon because a short text without a keyword is passed through before any plugin is asked.
 */
#include "core/plugin_dispatcher/plugin_dispatcher.hpp"

#include "base/utils/ansi.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory_resource>
#include <string>
#include <vector>

namespace zantibrel {
namespace {

// A plugin whose every answer is set by the test. By default process wraps
// the slice text as "<name>(<text>)" so that the result shows who ran on what.
class FakePlugin : public Plugin {
public:
    using Processor = std::function<std::optional<PluginOutput>(const FakePlugin&, std::string_view)>;
    using Preprocessor = std::function<std::optional<std::string>(std::string_view)>;
    using Detector = std::function<Detection(std::string_view)>;

    FakePlugin(std::string name, Detection detection) : name_(std::move(name)), detection_(detection) {}

    std::string_view name() const override { return name_; }
    // Equal for all fakes, so the winner in these tests follows from confidence and order of
    // registration, not from priority.
    std::uint8_t priority() const override { return 100; }
    Detection detect(const SliceInput& slice) const override {
        // Counted before the answer is chosen, so a refusal counts as a question too.
        ++detect_calls;
        return detector ? detector(slice.text()) : detection_;
    }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext&, PluginScratch&,
                                         Arena&) const override {
        // Counted and recorded before the processor runs, so a run that gives no output still
        // shows in process_calls. The last_ fields hold the most recent slice only.
        ++process_calls;
        last_slice_id = slice.slice_id;
        last_start_line = slice.start_line;
        last_slice_type = slice.slice_type;
        if (processor) return processor(*this, slice.text());
        return output_of({Token::text(name_ + "(" + std::string(slice.text()) + ")")});
    }
    std::vector<std::string_view> delegate_plugins() const override { return delegates; }
    bool reads_diff_hunks() const override { return diff_reader; }
    bool delegates_on_every_part() const override { return ungated; }
    std::optional<std::string> preprocess(std::string_view input) const override {
        return preprocessor ? preprocessor(input) : std::nullopt;
    }

    PluginOutput output_of(std::vector<Token> tokens) const {
        PluginOutput out;
        out.tokens = std::move(tokens);
        out.plugin_name = name_;
        return out;
    }

    // Receives the fake itself, so that one shared processor can build its output under the name
    // of whichever plugin runs it. Left empty, compress uses the wrapping form; to give no output
    // a processor must be set, as kNoOutput is.
    Processor processor;
    Preprocessor preprocessor;
    // Answers detect from the slice text when set.
    Detector detector;
    std::vector<std::string_view> delegates;
    bool diff_reader = false;
    bool ungated = false;
    // Mutable because the plugin interface calls detect and compress on a const plugin, while the
    // tests read what happened afterwards.
    mutable int detect_calls = 0;
    mutable int process_calls = 0;
    mutable std::uint64_t last_slice_id = 0;
    mutable std::uint64_t last_start_line = 0;
    mutable SliceType last_slice_type = SliceType::Unknown;

private:
    std::string name_;
    Detection detection_;
};

template <class T>
T& untouched() {
    // The fakes never use the context or the converter; this keeps the
    // dispatcher tests independent of how those are built.
    alignas(std::max_align_t) static std::byte storage[256];
    return *reinterpret_cast<T*>(storage);
}

// Builds the dispatcher over fakes and runs dispatches as a caller does.
class Rig {
public:
    // The returned reference stays good after the dispatcher is built: moving the list moves the
    // owning pointers, not the plugins they point to. A test can therefore read the counters
    // through it for as long as the Rig lives.
    FakePlugin& add(std::string name, Detection detection) {
        auto plugin = std::make_unique<FakePlugin>(std::move(name), detection);
        FakePlugin& ref = *plugin;
        list_.push_back(std::move(plugin));
        return ref;
    }
    const PluginDispatcher& dispatcher() {
        // The first call moves the list into the dispatcher, so a plugin added after it would
        // never be seen. Settings of a fake already added can still be changed through its
        // reference.
        if (!dispatcher_) dispatcher_.emplace(std::move(list_));
        return *dispatcher_;
    }
    PluginOutput dispatch(const SliceInput& slice, StickySlot& sticky) {
        return dispatcher().dispatch(
            slice, {untouched<PluginContext>(), scratch_, arena_, untouched<TimestampConverter>()}, sticky);
    }
    // Starts from an empty slot at each call, so no earlier dispatch can influence the result.
    // Tests about the remembered plugin use the overload that takes the slot.
    PluginOutput dispatch(std::string text) {
        StickySlot sticky;
        return dispatch(slice_of(std::move(text)), sticky);
    }
    static SliceInput slice_of(std::string text) {
        SliceInput slice;
        slice.text_storage = std::move(text);
        // The position and kind differ from the values a FakePlugin's last_ fields start with, so
        // the delegation test can tell what reached a delegate from what was never set.
        slice.slice_id = 7;
        slice.start_line = 3;
        slice.end_line = 4;
        slice.slice_type = SliceType::LogBlock;
        return slice;
    }

private:
    PluginList list_;
    std::optional<PluginDispatcher> dispatcher_;
    PluginScratch scratch_{ScratchSettings{}};
    std::pmr::monotonic_buffer_resource arena_;
};

// Joins the two outcome labels, as in "full/plugin_match". Metadata without either key makes at()
// throw, which fails the test instead of yielding a half label.
std::string label(const PluginOutput& out) {
    if (!out.metadata) return "<none>";
    return out.metadata->at("parse_tier") + "/" + out.metadata->at("parse_reason");
}

std::vector<std::string> texts(const PluginOutput& out) {
    std::vector<std::string> result;
    for (const Token& token : out.tokens) {
        // A token that is no text keeps its place in the list, so a comparison also checks the
        // number and order of tokens.
        result.push_back(token.is_text() ? token.text_value() : std::string("<other>"));
    }
    return result;
}

const FakePlugin::Processor kNoOutput = [](const FakePlugin&, std::string_view) {
    return std::optional<PluginOutput>();
};

const std::string kNoKeyword999 = [] {
    // Blocks of 8 bytes are added until the text reaches 1000 bytes, then one byte is cut off.
    // With only letters, digits and spaces it is the longest text that still takes the quick skip.
    std::string text;
    while (text.size() < 999) text += "abc 123 ";
    return text.substr(0, 999);
}();

TEST(PluginDispatcher, ASliceInADiffHunkIsOfferedOnlyToDiffReaders) {
    struct Case {
        bool in_hunk;
        bool sticky_on_format;
        std::vector<std::string> expected;
        int format_detects;
    };
    // The format plugin is the more confident one, 0.9 against 0.5, so diff can win only if format
    // is left out of the choice. The zero count of detect calls shows that it is left out before
    // being asked, not discarded afterwards.
    const Case cases[] = {
        {false, false, {"format(error: x)"}, 1},
        {true, false, {"diff(error: x)"}, 0},
        // The remembered plugin is not asked either.
        {true, true, {"diff(error: x)"}, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        FakePlugin& format = rig.add("format", {true, 0.9f});
        FakePlugin& diff = rig.add("diff", {true, 0.5f});
        diff.diff_reader = true;
        SliceInput slice = Rig::slice_of("error: x");
        slice.in_diff_hunk = c.in_hunk;
        StickySlot sticky;
        if (c.sticky_on_format) sticky = "format";
        EXPECT_EQ(texts(rig.dispatch(slice, sticky)), c.expected);
        EXPECT_EQ(format.detect_calls, c.format_detects);
    }
}

// The slicer hands over each slice as a terminal shows it, with its text as
// written beside it where the two differ.
SliceInput shown_slice(std::string shown, std::string written) {
    SliceInput slice = Rig::slice_of(std::move(shown));
    slice.written_storage = MaybeOwnedText(std::move(written));
    return slice;
}

TEST(PluginDispatcher, PluginsReadTheSliceAsShownAndOneNoneTakesComesBackAsWritten) {
    const std::string written = "\x1b[1;31mBuild\x1b[m failed: x";
    const std::string shown = "Build failed: x";
    struct Case {
        std::string name;
        Detection tool;
        FakePlugin::Processor processor;  // none: the fake's own form
        std::vector<std::string> expected;
    };
    const auto as_given = [](const FakePlugin& self, std::string_view text) {
        return std::optional(self.output_of({Token::text(std::string(text))}));
    };
    // The text as written comes back only where no plugin's output is taken. A plugin that returns
    // exactly what it was given still counts as having answered, so the second case ends with the
    // shown text, without the colour codes.
    const Case cases[] = {
        {"a form of the text as shown", {true, 0.8f}, nullptr, {"tool(Build failed: x)"}},
        {"the text as shown, given back", {true, 0.8f}, as_given, {shown}},
        {"no plugin claims it", {false, 0.0f}, nullptr, {written}},
        {"its plugin gives no output", {true, 0.8f}, kNoOutput, {written}},
    };
    for (const Case& c : cases) {
        Rig rig;
        FakePlugin& tool = rig.add("tool", c.tool);
        // Replaces the fixed detection so that the text handed to detect can be checked too; the
        // answer is the same one.
        tool.detector = [&](std::string_view text) {
            EXPECT_EQ(text, shown) << c.name;
            return c.tool;
        };
        // A null processor leaves the fake on its wrapping form, which puts the text it was given
        // into the result.
        tool.processor = c.processor;
        StickySlot sticky;
        EXPECT_EQ(texts(rig.dispatch(shown_slice(shown, written), sticky)), c.expected) << c.name;
    }
}

TEST(PluginDispatcher, QuickSkipPassesShortSlicesWithoutKeywordStraightThrough) {
    struct Case {
        std::string text;
        std::string expected_label;
    };
    // The skip needs both a length below 1000 bytes and no keyword. An empty slice takes it as
    // well and still yields one text token, an empty one.
    const Case cases[] = {
        {kNoKeyword999, "passthrough/quick_skip_no_keyword"},
        {kNoKeyword999.substr(0, 500) + "." + kNoKeyword999.substr(500), "full/plugin_match"},
        {kNoKeyword999 + "x", "full/plugin_match"},  // 1000 bytes: too long to skip
        {"", "passthrough/quick_skip_no_keyword"},
    };
    for (const auto& c : cases) {
        Rig rig;
        FakePlugin& plugin = rig.add("p", {true, 0.9f});
        const PluginOutput out = rig.dispatch(c.text);
        EXPECT_EQ(label(out), c.expected_label) << c.text.size();
        if (c.expected_label == "full/plugin_match") {
            EXPECT_EQ(out.plugin_name, "p");
            EXPECT_EQ(texts(out), std::vector<std::string>{"p(" + c.text + ")"});
        } else {
            // No detect call at all shows that the skip is decided before the plugins are asked,
            // although this one would have claimed the slice with 0.9.
            EXPECT_EQ(plugin.detect_calls, 0);
            EXPECT_FALSE(out.plugin_name);
            EXPECT_EQ(texts(out), std::vector<std::string>{c.text});
        }
    }
}

TEST(PluginDispatcher, CandidatesNeedAMatchAboveTheThresholdAndTheHighestWinsFirstRegisteredOnTies) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<Detection> detections;  // plugins "p0", "p1", ... in registration order
        std::string expected_label;
        std::optional<std::string> expected_plugin;
    };
    // The threshold itself is not enough: 0.1 is refused and 0.11 accepted. A confidence without a
    // match counts for nothing, so 0.99 unmatched loses to 0.2 matched. NaN is no candidate and
    // does not disturb the choice among the others: with NaN, 0.3 and 0.4 the last one wins. For
    // 0.6, 0.9, 0.9 the earlier of the two equals, p1, is taken.
    const Case cases[] = {
        {{{true, 0.1f}}, "passthrough/no_plugin_candidate", std::nullopt},
        {{{false, 0.9f}}, "passthrough/no_plugin_candidate", std::nullopt},
        {{{true, nan}}, "passthrough/no_plugin_candidate", std::nullopt},
        {{{true, 0.11f}}, "full/plugin_match", "p0"},
        {{{true, 0.6f}, {true, 0.9f}, {true, 0.9f}}, "full/plugin_match", "p1"},
        {{{true, 0.6f}, {true, 0.6f}}, "full/plugin_match", "p0"},
        {{{false, 0.99f}, {true, 0.2f}, {true, 0.1f}}, "full/plugin_match", "p1"},
        {{{true, nan}, {true, 0.3f}, {true, 0.4f}}, "full/plugin_match", "p2"},
    };
    for (const auto& c : cases) {
        Rig rig;
        for (std::size_t i = 0; i < c.detections.size(); ++i) rig.add("p" + std::to_string(i), c.detections[i]);
        const PluginOutput out = rig.dispatch("error: it broke");
        EXPECT_EQ(label(out), c.expected_label) << c.detections.size();
        EXPECT_EQ(out.plugin_name ? std::optional<std::string>(*out.plugin_name) : std::nullopt, c.expected_plugin);
    }
}

TEST(PluginDispatcher, NextCandidateRunsWhenOneGivesNoOutput) {
    struct Case {
        bool second_gives_output;
        std::string expected_label;
        std::vector<std::string> expected_texts;
    };
    // Candidates that all gave no output are told apart from having no candidate: the label is
    // degraded/plugin_failed instead of passthrough/no_plugin_candidate, though the text comes
    // back unchanged either way.
    const Case cases[] = {
        {true, "full/plugin_match", {"second(x: y)"}},
        {false, "degraded/plugin_failed", {"x: y"}},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.add("first", {true, 0.9f}).processor = kNoOutput;
        FakePlugin& second = rig.add("second", {true, 0.5f});
        if (!c.second_gives_output) second.processor = kNoOutput;
        StickySlot sticky;
        const PluginOutput out = rig.dispatch(Rig::slice_of("x: y"), sticky);
        EXPECT_EQ(label(out), c.expected_label);
        EXPECT_EQ(texts(out), c.expected_texts);
        // The slot remembers the plugin whose output was used, not the first one tried, and stays
        // empty when every candidate failed.
        EXPECT_EQ(sticky, c.second_gives_output ? StickySlot("second") : std::nullopt);
    }
}

// Writes every line of the slice at the margin, as a plugin that reads a
// document and writes it again does.
const FakePlugin::Processor kAtTheMargin = [](const FakePlugin& self, std::string_view text) {
    std::string out;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a line feed ends at the end of the text; start then moves past the
        // size and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // A line of blanks alone has no first character to find, so the position is clamped to the
        // line's length and an empty line is written. "  a: 1\n\n  b: 2\n" becomes "a: 1\n\nb:
        // 2\n".
        out.append(line.substr(std::min(line.find_first_not_of(" \t"), line.size())));
        if (end < text.size()) out.push_back('\n');
        start = end + 1;
    }
    return std::optional<PluginOutput>(self.output_of({Token::text(out)}));
};

TEST(PluginDispatcher, AFormThatMovesIndentedLinesToTheMarginIsNotUsed) {
    struct Case {
        std::string text;
        bool indented;
    };
    // A blank line does not count as a line at the margin, so "\n  a: 1\n" is still indented as a
    // whole. Lines of unequal depth share the smaller one: 4 and 6 spaces share 4. One line of
    // text at the margin is enough to end the sharing.
    const Case cases[] = {
        // A mapping's section cut off at a blank line, as manifests part theirs.
        {"  template:\n    spec:\n      containers: []\n", true},
        {"  a: 1\n\n  b: 2\n", true},
        {"\tmsg: the text\n\tcode: 3\n", true},
        {"    msg: the text\n      code: 3\n", true},
        // Lines at the margin share no indentation: the form is used (where
        // it keeps a YAML document's data, as below).
        {"Build step\n  replicas: 3\n", false},
        {"  a: 1\nb: 2\n", false},
        {"\n  a: 1\n", true},
    };
    for (const auto& c : cases) {
        // Each text runs with and without a second candidate. A refused form is handled like
        // missing output: the next candidate is tried, and without one the slice comes back with
        // no plugin name. Where the form is allowed, margin wins both rounds with 0.9 against 0.5.
        for (const bool fallback : {false, true}) {
            Rig rig;
            rig.add("margin", {true, 0.9f}).processor = kAtTheMargin;
            if (fallback) {
                rig.add("other", {true, 0.5f}).processor = [](const FakePlugin& self, std::string_view slice) {
                    return std::optional<PluginOutput>(self.output_of({Token::text(std::string(slice))}));
                };
            }
            StickySlot sticky;
            const PluginOutput out = rig.dispatch(Rig::slice_of(c.text), sticky);
            ASSERT_EQ(out.tokens.size(), 1u) << c.text;
            const std::string& text = out.tokens.front().text_value();
            if (!c.indented) {
                EXPECT_EQ(out.plugin_name, "margin") << c.text;
            } else if (fallback) {
                EXPECT_EQ(out.plugin_name, "other") << c.text;
            } else {
                EXPECT_EQ(text, c.text);
                EXPECT_FALSE(out.plugin_name.has_value()) << c.text;
            }
        }
    }
}

TEST(PluginDispatcher, AFormOfAYamlDocumentIsUsedOnlyWhereItLoadsToTheSameData) {
    // Wraps the slice in the plugin's name: a form of other data.
    const FakePlugin::Processor kWrapped = [](const FakePlugin& self, std::string_view text) {
        // The brackets go around the whole slice and its inner lines keep their indentation. That
        // is why this form passes for "error: 'a' not found\n  at main\n", while kAtTheMargin,
        // which pulls the second line to the margin, is refused for the same text.
        return std::optional<PluginOutput>(self.output_of({Token::text("x: [" + std::string(text) + "]")}));
    };
    struct Case {
        std::string text;
        FakePlugin::Processor processor;
        bool used;
    };
    const Case cases[] = {
        // Nested data, a block scalar, a plain value over lines: the form
        // loads to other data, and the slice comes back as written.
        {"spec:\n  replicas: 3\n", kAtTheMargin, false},
        {"run: |\n  make  \n  test\n", kWrapped, false},
        {"note: a b\n\n  c d\n", kWrapped, false},
        // Lines of "word: text", which logs print too, and text the reader
        // refuses: the plugin's to rewrite.
        {"error: it broke\nhint: try again\n", kWrapped, true},
        {"error: 'a' not found\n  at main\n", kWrapped, true},
        // Text that looks like a document the reader refuses: a form that
        // moves one of its lines to another indentation is not used.
        {"error: 'a' not found\n  at main\n", kAtTheMargin, false},
        {"k: [a, 'b' c]\n  j:\n    - x\n", kAtTheMargin, false},
        // The same data in another layout: the form is used.
        {"spec:\n    replicas: 3\n",
         [](const FakePlugin& self, std::string_view) {
             // Four spaces become two, yet both texts load to spec holding replicas 3. For a
             // document that can be read, the data decides and not the layout.
             return std::optional<PluginOutput>(self.output_of({Token::text("spec:\n  replicas: 3\n")}));
         },
         true},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.add("form", {true, 0.9f}).processor = c.processor;
        StickySlot sticky;
        const PluginOutput out = rig.dispatch(Rig::slice_of(c.text), sticky);
        // A plugin name on the output is the sign that the form was used; a slice passed back as
        // written has none.
        EXPECT_EQ(out.plugin_name.has_value(), c.used) << c.text;
        if (!c.used) {
            EXPECT_EQ(texts(out), std::vector<std::string>{c.text}) << c.text;
        }
    }
}

// A piece of a document the slicer read as YAML holds no document a form
// could keep: it comes back as written, whatever plugin would take it.
TEST(PluginDispatcher, APieceOfAYamlDocumentComesBackAsWritten) {
    // The round with the flag off is the control: same text, same plugin, and the form is used.
    // Only the flag makes the difference.
    for (const bool piece : {false, true}) {
        Rig rig;
        rig.add("form", {true, 0.9f});
        SliceInput slice = Rig::slice_of("  b: 1\n  c: 2");
        slice.piece_of_yaml_document = piece;
        StickySlot sticky;
        const PluginOutput out = rig.dispatch(slice, sticky);
        EXPECT_EQ(texts(out), std::vector<std::string>{piece ? "  b: 1\n  c: 2" : "form(  b: 1\n  c: 2)"});
    }
}

TEST(PluginDispatcher, AFormThatKeepsTheSharedIndentationIsUsed) {
    // The line that the keeper adds has two spaces, fewer than the four shared in the second text,
    // and the form is still used. A smaller shared indentation is not refused as long as no line
    // lands at the margin.
    const std::string texts[] = {"  a: 1\n  b: 2\n", "    msg: x\n\n    code: 3\n"};
    for (const auto& text : texts) {
        Rig rig;
        rig.add("keeper", {true, 0.9f}).processor = [](const FakePlugin& self, std::string_view slice) {
            return std::optional<PluginOutput>(self.output_of({Token::text(std::string(slice) + "  (kept)\n")}));
        };
        EXPECT_EQ(rig.dispatch(text).plugin_name, "keeper") << text;
    }
}

// A compact form that loses a line of trouble is not taken: the next
// candidate runs, and with none the slice comes back as written.
TEST(PluginDispatcher, AFormThatLosesALineOfTroubleIsNotTaken) {
    const std::string slice = "::group::Build\n[INFO] ----\n[ERROR] Tests run: 14, Failures: 1, Errors: 0\n";
    // Reports success and no errors although the slice holds an [ERROR] line with one failure. The
    // form is well made and comes from the most confident plugin, so it can be turned down only by
    // comparing it with the slice.
    const FakePlugin::Processor summary = [](const FakePlugin& plugin, std::string_view) {
        return std::optional<PluginOutput>(plugin.output_of({Token::text("CI|BLOCK SUMMARY|status=success errors=0")}));
    };
    struct Case {
        bool with_second;
        std::string expected_label;
        std::vector<std::string> expected_texts;
    };
    // Losing the line has the same result as giving no output at all, down to the label. The
    // second plugin's form is accepted because it wraps the whole slice and so still contains the
    // line.
    const Case cases[] = {
        {true, "full/plugin_match", {"second(" + slice + ")"}},
        {false, "degraded/plugin_failed", {slice}},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.add("first", {true, 0.9f}).processor = summary;
        if (c.with_second) rig.add("second", {true, 0.5f});
        const PluginOutput out = rig.dispatch(slice);
        EXPECT_EQ(label(out), c.expected_label);
        EXPECT_EQ(texts(out), c.expected_texts);
    }
}

TEST(PluginDispatcher, StickyPluginIsKeptWhileItsConfidenceStaysAboveOneHalf) {
    struct Case {
        StickySlot slot_before;
        float sticky_confidence;  // what "a" reports; "b" always reports 0.95
        std::string expected_label;
        std::string expected_plugin;
        std::string expected_slot_after;
    };
    // The remembered plugin is kept at 0.6 even though b offers 0.95, but 0.5 is not above the bar
    // and opens the choice to all. A name in the slot that no plugin has is passed over, and the
    // slot then takes the new winner.
    const Case cases[] = {
        {"a", 0.6f, "full/sticky_plugin", "a", "a"},
        {std::nullopt, 0.6f, "full/plugin_match", "b", "b"},  // a fresh slot, as on the sequential road
        {"a", 0.5f, "full/plugin_match", "b", "b"},
        {"unknown", 0.6f, "full/plugin_match", "b", "b"},
        {"b", 0.6f, "full/sticky_plugin", "b", "b"},
    };
    for (const auto& c : cases) {
        Rig rig;
        FakePlugin& a = rig.add("a", {true, c.sticky_confidence});
        rig.add("b", {true, 0.95f});
        StickySlot sticky = c.slot_before;
        const PluginOutput out = rig.dispatch(Rig::slice_of("x: y"), sticky);
        EXPECT_EQ(label(out), c.expected_label) << c.sticky_confidence;
        EXPECT_EQ(out.plugin_name, c.expected_plugin);
        EXPECT_EQ(sticky, c.expected_slot_after);
        // Guards against a run whose output is thrown away: when b wins, a must not have been run
        // at all.
        EXPECT_EQ(a.process_calls, c.expected_plugin == "a" ? 1 : 0);
    }
}

TEST(PluginDispatcher, TheRememberedPluginIsAskedOnceForEachTextOfTheSlice) {
    struct Case {
        Detection remembered;  // what "a", in the slot, reports
        std::string text;
        int expected_asked;  // of each plugin
    };
    // When the remembered plugin falls below the bar it becomes an ordinary candidate, and the
    // answer it already gave is used again. Without that reuse its detect would run twice on the
    // same text.
    const Case cases[] = {
        {{true, 0.6f}, "x: y", 1},                 // kept, no candidates asked
        {{true, 0.5f}, "x: y", 1},                 // below the bar, then a candidate
        {{false, 0.9f}, "x: y", 1},                // no longer claims the slice
        {{true, 0.5f}, "\x1b[31mx: y\x1b[0m", 1},  // read as shown only
    };
    for (const auto& c : cases) {
        Rig rig;
        FakePlugin& a = rig.add("a", c.remembered);
        FakePlugin& b = rig.add("b", {true, 0.3f});
        StickySlot sticky = "a";
        rig.dispatch(shown_slice(strip_ansi_codes(c.text), c.text), sticky);
        // Repeats the dispatcher's rule for keeping the plugin, a match and a confidence above the
        // bar, to work out whether b should have been asked.
        const bool kept = c.remembered.matched && c.remembered.confidence > PluginDispatcher::STICKY_MIN_CONFIDENCE;
        EXPECT_EQ(a.detect_calls, c.expected_asked) << c.remembered.confidence << " " << c.text;
        EXPECT_EQ(b.detect_calls, kept ? 0 : c.expected_asked) << c.remembered.confidence << " " << c.text;
    }
}

TEST(PluginDispatcher, StickyBelowTheBarStillWinsAsBestCandidate) {
    // At exactly 0.5 the slot gives a no advantage; it wins because 0.5 beats b's 0.2. The label
    // therefore reads plugin_match and not sticky_plugin.
    Rig rig;
    rig.add("a", {true, 0.5f});
    rig.add("b", {true, 0.2f});
    StickySlot sticky = "a";
    const PluginOutput out = rig.dispatch(Rig::slice_of("x: y"), sticky);
    EXPECT_EQ(label(out), "full/plugin_match");
    EXPECT_EQ(out.plugin_name, "a");
}

TEST(PluginDispatcher, SlotKeptAcrossSlicesReusesTheLastWinner) {
    Rig rig;
    FakePlugin& a = rig.add("a", {true, 0.9f});
    FakePlugin& b = rig.add("b", {true, 0.7f});
    StickySlot sticky;
    EXPECT_EQ(label(rig.dispatch(Rig::slice_of("one: 1"), sticky)), "full/plugin_match");
    EXPECT_EQ(sticky, "a");
    EXPECT_EQ(label(rig.dispatch(Rig::slice_of("two: 2"), sticky)), "full/sticky_plugin");
    EXPECT_EQ(a.process_calls, 2);
    EXPECT_EQ(b.process_calls, 0);
    // A slice that nobody takes leaves the slot as it was.
    EXPECT_EQ(label(rig.dispatch(Rig::slice_of("plain"), sticky)), "full/sticky_plugin");
    // The same text with an empty slot takes the quick skip, so the remembered plugin must be
    // asked before the skip is considered. A skipped slice leaves the slot empty.
    StickySlot other_slot;
    EXPECT_EQ(label(rig.dispatch(Rig::slice_of("plain"), other_slot)), "passthrough/quick_skip_no_keyword");
    EXPECT_FALSE(other_slot);
}

TEST(PluginDispatcher, RepeatedNameResolvesToTheLaterPlugin) {
    Rig rig;
    rig.add("dup", {true, 0.9f}).processor = [](const FakePlugin& self, std::string_view) {
        return std::optional(self.output_of({Token::text("earlier")}));
    };
    rig.add("dup", {true, 0.9f}).processor = [](const FakePlugin& self, std::string_view) {
        return std::optional(self.output_of({Token::text("later")}));
    };
    // The slot is looked up by name, where the later registration replaces the earlier. With an
    // empty slot these two would tie at 0.9 and the earlier one would win, so the slot is what
    // this test depends on.
    StickySlot sticky = "dup";
    EXPECT_EQ(texts(rig.dispatch(Rig::slice_of("x: y"), sticky)), std::vector<std::string>{"later"});
}

TEST(PluginDispatcher, DelegatesReplaceEveryTextTokenTheirDetectMatchesInTurn) {
    Rig rig;
    FakePlugin& outer = rig.add("outer", {true, 0.9f});
    outer.processor = [](const FakePlugin& self, std::string_view) {
        PluginOutput out =
            self.output_of({Token::text("a"), Token::marker(MarkerKind::LogLine, "m"), Token::text("b")});
        out.set_metadata("mode", "lossless");
        return std::optional(out);
    };
    // Each delegate works on what the one before it left, so a becomes inner(a) and then
    // late(inner(a)). A name without a plugin is passed over.
    outer.delegates = {"missing", "inner", "late"};
    // Below the 0.1 that a candidate needs, yet it runs as a delegate: there a match is enough.
    FakePlugin& inner = rig.add("inner", {true, 0.05f});
    // Ties with outer at 0.9, so outer has to be registered first to be the plugin that takes the
    // slice.
    FakePlugin& late = rig.add("late", {true, 0.9f});

    const PluginOutput out = rig.dispatch("x: y");
    EXPECT_EQ(texts(out), (std::vector<std::string>{"late(inner(a))", "<other>", "late(inner(b))"}));
    EXPECT_EQ(out.plugin_name, "outer");
    EXPECT_EQ(out.metadata->at("mode"), "lossless");
    EXPECT_EQ(label(out), "full/plugin_match");
    // One run for each of the two text tokens; the marker between them is not offered to a
    // delegate.
    EXPECT_EQ(inner.process_calls, 2);
    EXPECT_EQ(late.process_calls, 2);
    // The parts carry the position and kind of the slice they came from.
    EXPECT_EQ(late.last_slice_id, 0u);
    EXPECT_EQ(late.last_start_line, 3u);
    EXPECT_EQ(late.last_slice_type, SliceType::LogBlock);
}

TEST(PluginDispatcher, ADelegateLeavesThePartsItsDetectRefusesAsTheyAreExceptSmartPath) {
    Rig rig;
    FakePlugin& outer = rig.add("outer", {true, 0.9f});
    outer.processor = [](const FakePlugin& self, std::string_view) {
        return std::optional(self.output_of({Token::text("> quoted."), Token::text("more text.")}));
    };
    outer.delegates = {"picky", "later", "smart_path"};
    // Its confidence is high but it reports no match, so the count of zero runs below shows that
    // the match decides.
    FakePlugin& picky = rig.add("picky", {false, 0.9f});
    FakePlugin& later = rig.add("later", {true, 0.2f});
    FakePlugin& paths = rig.add("smart_path", {false, 0.0f});
    // Its detect reports no match, so its two runs cannot be due to that answer.
    paths.ungated = true;

    // A refused part counts as returned unchanged, so the next delegate is
    // still tried; smart_path, which says it runs on every part, is not asked.
    EXPECT_EQ(texts(rig.dispatch("x: y")),
              (std::vector<std::string>{"smart_path(later(> quoted.))", "smart_path(later(more text.))"}));
    EXPECT_EQ(picky.process_calls, 0);
    EXPECT_EQ(later.process_calls, 2);
    EXPECT_EQ(paths.process_calls, 2);
}

TEST(PluginDispatcher, DelegationStopsAtTheFirstDelegateThatReplacesNothing) {
    struct Case {
        std::vector<std::string_view> delegates;
        std::vector<std::string> expected_texts;
        int late_calls;
    };
    // A delegate that matches but gives no output ends the chain, so late never runs after silent.
    // A name that no plugin has does not end it. Unlike a part refused by detect, an attempt
    // without result is taken as replacing nothing.
    const Case cases[] = {
        {{"silent", "late"}, {"outer(x: y)"}, 0},
        {{"missing", "late"}, {"late(outer(x: y))"}, 1},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.add("outer", {true, 0.9f}).delegates = c.delegates;
        rig.add("silent", {true, 0.9f}).processor = kNoOutput;
        FakePlugin& late = rig.add("late", {true, 0.9f});
        EXPECT_EQ(texts(rig.dispatch("x: y")), c.expected_texts);
        EXPECT_EQ(late.process_calls, c.late_calls);
    }
}

TEST(PluginDispatcher, DelegationEndsBelowTheMaximumDepth) {
    Rig rig;
    FakePlugin& self = rig.add("self", {true, 0.9f});
    self.processor = [](const FakePlugin& plugin, std::string_view text) {
        // Adds one mark for each run instead of wrapping the text, so the marks in the result can
        // be counted as the number of nested runs.
        return std::optional(plugin.output_of({Token::text(std::string(text) + "+")}));
    };
    // The plugin delegates to itself, so each run starts another one level deeper, and nothing but
    // the depth limit ends it.
    self.delegates = {"self"};
    // Depths 0 to 5 run; the run at depth 6 gives nothing and leaves the text.
    EXPECT_EQ(texts(rig.dispatch("x: y")), std::vector<std::string>{"x: y++++++"});
    EXPECT_EQ(self.process_calls, 6);
}

TEST(PluginDispatcher, PreprocessMakesUpToFivePassesFirstReplacementWinning) {
    const FakePlugin::Preprocessor append_a_once = [](std::string_view text) -> std::optional<std::string> {
        if (text.find('A') != std::string_view::npos) return std::nullopt;
        return std::string(text) + "A";
    };
    const FakePlugin::Preprocessor append_b = [](std::string_view text) -> std::optional<std::string> {
        return std::string(text) + "B";
    };
    struct Case {
        std::vector<FakePlugin::Preprocessor> preprocessors;
        std::optional<std::string> expected;
    };
    // Every pass starts again at the first plugin and ends with the first replacement. With A
    // before B the first pass gives xA, then A declines and B fills the other four: xABBBB. With B
    // first, A is never reached. A pass without a replacement ends the work early, as with xA, and
    // no replacement at all gives no value instead of the input.
    const Case cases[] = {
        {{nullptr, nullptr}, std::nullopt},
        {{append_b}, "xBBBBB"},
        {{append_a_once}, "xA"},
        {{append_a_once, append_b}, "xABBBB"},
        {{append_b, append_a_once}, "xBBBBB"},
    };
    for (const auto& c : cases) {
        Rig rig;
        // None of these detections match, yet the preprocessors run: preprocessing does not depend
        // on a plugin claiming the text. Both plugins take part although they share a name.
        for (const auto& preprocessor : c.preprocessors) rig.add("p", {false, 0.0f}).preprocessor = preprocessor;
        EXPECT_EQ(rig.dispatcher().preprocess_input("x"), c.expected);
    }
}

TEST(PluginDispatcher, OutcomeLabelsKeepOtherMetadataAndOverwriteTheirOwn) {
    PluginOutput out;
    out.set_metadata("mode", "lossless");
    // A label left from earlier must be replaced, while mode, which is not an outcome label, has
    // to survive.
    out.set_metadata("parse_tier", "stale");
    out = record_dispatch_outcome(std::move(out), ParseTier::Degraded, "plugin_failed");
    const std::map<std::string, std::string> expected = {
        {"mode", "lossless"}, {"parse_reason", "plugin_failed"}, {"parse_tier", "degraded"}};
    EXPECT_EQ(out.metadata, expected);

    // An output without metadata gets it here, holding just the two labels.
    const PluginOutput fresh = record_dispatch_outcome(PluginOutput{}, ParseTier::Passthrough, "no_plugin_candidate");
    EXPECT_EQ(label(fresh), "passthrough/no_plugin_candidate");
    EXPECT_EQ(fresh.metadata->size(), 2u);
}

}  // namespace
}  // namespace zantibrel
