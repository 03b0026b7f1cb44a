#include "core/text_slicer/text_slicer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "core/observability/monitor_samples.hpp"
#include "core/text_slicer/block_detection.hpp"
#include "core/text_slicer/line_features.hpp"
#include "base/utils/ansi.hpp"
#include "base/utils/regex.hpp"
#include "escape_notation.hpp"
#include "random_text.hpp"

namespace zantibrel {
namespace {

namespace fs = std::filesystem;

const SourceDescriptor kSource{"build.log", std::nullopt, std::nullopt, std::nullopt, 0, 0};

// Borrowed lines of a text, split at line feeds, numbered from 1.
std::vector<InputLine> lines_of(std::string_view text) {
    std::vector<InputLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(InputLine{MaybeOwnedText(text.substr(start, end - start)), start, lines.size() + 1, &kSource});
        start = end + 1;
    }
    return lines;
}

std::vector<SliceInput> slice_all(TextSlicer& slicer, const std::vector<InputLine>& lines) {
    std::vector<SliceInput> slices;
    for (const InputLine& line : lines) {
        for (SliceInput& slice : slicer.push_line(line)) slices.push_back(std::move(slice));
    }
    for (SliceInput& slice : slicer.finish()) slices.push_back(std::move(slice));
    return slices;
}

// What a test checks of a slice: text, id, byte offset, lines, type, source.
struct Expected {
    std::string text;
    std::uint64_t id;
    std::uint64_t offset;
    std::uint64_t start_line;
    std::uint64_t end_line;
    SliceType type;
    bool has_source = true;
};

void expect_slices(const std::vector<SliceInput>& got, const std::vector<Expected>& expected,
                   const std::string& label) {
    ASSERT_EQ(got.size(), expected.size()) << label;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const SliceInput& s = got[i];
        const Expected& e = expected[i];
        const std::string where = label + " slice " + std::to_string(i);
        EXPECT_EQ(s.text(), e.text) << where;
        EXPECT_EQ(s.slice_id, e.id) << where;
        EXPECT_EQ(s.byte_offset, e.offset) << where;
        EXPECT_EQ(s.start_line, e.start_line) << where;
        EXPECT_EQ(s.end_line, e.end_line) << where;
        EXPECT_EQ(s.slice_type, e.type) << where;
        EXPECT_EQ(s.source.has_value(), e.has_source) << where;
    }
}

LineFeatures features_of(const SliceInput& s) {
    return {s.has_path, s.has_compiler_flags, s.has_compile_command, s.has_stack_frame, s.has_log_header};
}

std::shared_ptr<DictionaryManager> new_manager() { return std::make_shared<DictionaryManager>(); }

// Lines coloured as tools colour them, each blank line a reset code alone,
// are cut into the slices of their twin without colour, in every mode: each
// slice holds the text as shown, and as written beside it.
TEST(TextSlicer, AColouredTextIsSlicedAsItsTwinWithoutColourAndKeptAsWritten) {
    const std::string texts[] = {
        "Plan: 1 to add, 0 to change.\n\nChanges to Outputs:\n  + region = \"eu-west-1\"\n",
        "Traceback (most recent call last):\n  File \"a.py\", line 1, in <module>\nValueError: x\n\n"
        "During handling of the above exception, another exception occurred:\n\n"
        "Traceback (most recent call last):\n  File \"a.py\", line 3, in <module>\nKeyError: y\n",
        "k: |\n  a\n\n  b\nj: 1\n\n\nnext: x\n",
        "diff --git a/x b/x\n--- a/x\n+++ b/x\n@@ -1,3 +1,3 @@\n a\n \n-b\n+c\n\nafter\n",
        "CMake Warning at CMakeLists.txt:3 (message):\n  first\n\n  second\n\n\nplain\n  <div>x</div>\n",
    };
    const struct {
        bool suppress_separators;
        std::uint8_t mode;
    } slicers[] = {{true, TextSlicer::kParagraphMode},
                   {false, TextSlicer::kParagraphMode},
                   {true, TextSlicer::kAutomaticMode},
                   {true, TextSlicer::kLineMode}};
    for (const std::string& plain : texts) {
        const std::string coloured = testing::coloured_lines(plain);
        for (const auto& settings : slicers) {
            TextSlicer plain_slicer =
                TextSlicer::with_dict_manager(settings.suppress_separators, settings.mode, nullptr);
            TextSlicer coloured_slicer =
                TextSlicer::with_dict_manager(settings.suppress_separators, settings.mode, nullptr);
            const std::vector<SliceInput> expected = slice_all(plain_slicer, lines_of(plain));
            const std::vector<SliceInput> got = slice_all(coloured_slicer, lines_of(coloured));
            const std::string label = plain + " in mode " + std::to_string(settings.mode);
            ASSERT_EQ(got.size(), expected.size()) << label;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].text(), expected[i].text()) << label << " slice " << i;
                EXPECT_EQ(got[i].start_line, expected[i].start_line) << label << " slice " << i;
                EXPECT_EQ(got[i].end_line, expected[i].end_line) << label << " slice " << i;
                EXPECT_EQ(got[i].slice_type, expected[i].slice_type) << label << " slice " << i;
                EXPECT_EQ(got[i].in_diff_hunk, expected[i].in_diff_hunk) << label << " slice " << i;
                EXPECT_FALSE(expected[i].written_storage) << label << " slice " << i;
                EXPECT_EQ(strip_ansi_codes(got[i].written_text()), got[i].text()) << label << " slice " << i;
                // A slice of lines holds their colours as written; a separator, which stands
                // for blank lines, holds none.
                const std::string_view text = got[i].text();
                const bool separator = !text.empty() && text.find_first_not_of('\n') == std::string_view::npos;
                EXPECT_EQ(got[i].written_storage.has_value(), !separator) << label << " slice " << i;
            }
        }
    }
}

TEST(TextSlicer, LineModeGivesOneBorrowedSlicePerLine) {
    const std::string text = "alpha\n\n  beta /x";
    auto slicer = TextSlicer::with_dict_manager(false, TextSlicer::kLineMode, new_manager());
    const auto lines = lines_of(text);
    const auto slices = slice_all(slicer, lines);
    expect_slices(slices,
                  {{"alpha", 1, 0, 1, 1, SliceType::Line},
                   {"", 2, 6, 2, 2, SliceType::Line},
                   {"  beta /x", 3, 7, 3, 3, SliceType::Line}},
                  "line mode");
    EXPECT_TRUE(std::holds_alternative<std::string_view>(slices[2].text_storage));
    EXPECT_EQ(slices[2].text().data(), text.data() + 7);
    EXPECT_TRUE(slices[2].has_path);
    EXPECT_FALSE(slices[0].has_path);

    // An owned line gives an owned copy.
    const InputLine owned{MaybeOwnedText(std::string("gamma")), 0, 1, nullptr};
    auto copy = slicer.push_line(owned);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::string>(copy[0].text_storage));
    EXPECT_EQ(copy[0].slice_id, 4u);
}

TEST(TextSlicer, ParagraphModeWithAndWithoutSeparators) {
    const std::string text = "a1\n  a2 \n\n \t\nb1";
    const auto lines = lines_of(text);
    struct Case {
        bool suppress;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        {false,
         {{"a1\n  a2 ", 1, 0, 1, 2, SliceType::Paragraph},
          {"\n\n", 2, 9, 3, 3, SliceType::Line},
          {"\n", 4, 10, 4, 4, SliceType::Line},  // id 3 went to the dropped blank-line slice
          {"b1", 5, 13, 5, 5, SliceType::Paragraph, false}}},
        {true, {{"a1\n  a2 ", 1, 0, 1, 2, SliceType::Paragraph}, {"b1", 3, 13, 5, 5, SliceType::Paragraph, false}}},
    };
    for (const Case& c : cases) {
        auto slicer = TextSlicer::with_dict_manager(c.suppress, TextSlicer::kParagraphMode, new_manager());
        expect_slices(slice_all(slicer, lines), c.expected, c.suppress ? "suppressed" : "separators");
    }
    auto empty = TextSlicer::with_dict_manager(false, TextSlicer::kParagraphMode, new_manager());
    EXPECT_TRUE(empty.finish().empty());
}

TEST(TextSlicer, ParagraphModeRecordsOneTimingSamplePerLineUnderItsKind) {
    // Each name's samples, counted from before the slicer: the table is the process's.
    const auto recorded = [](std::string_view name) {
        return monitor_sample_totals(name).value_or(MonitorSampleTotals{});
    };
    const std::vector<std::string_view> names = {"slice_paragraph_push_time", "slice_paragraph_flush_time",
                                                 "slice_paragraph_flush_empty_time", "slice_paragraph_empty_time"};
    std::vector<MonitorSampleTotals> before;
    for (const std::string_view name : names) before.push_back(recorded(name));

    std::string text = "a\nb\n\n\nc";
    for (std::size_t i = 0; i < TextSlicer::kParagraphMaxLines; ++i) text += "\nd";
    const auto started = std::chrono::steady_clock::now();
    {
        auto slicer = TextSlicer::with_dict_manager(false, TextSlicer::kParagraphMode, new_manager());
        slice_all(slicer, lines_of(text));
    }
    const auto spent_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);

    // a and b are pushed, the first blank line closes their paragraph and the
    // second stands alone; c and the d lines before the limit are pushed, the
    // d that reaches it closes the paragraph, and the last d opens another.
    const std::vector<std::uint64_t> expected_counts = {2 + TextSlicer::kParagraphMaxLines, 1, 1, 1};
    std::uint64_t total_ms = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const MonitorSampleTotals after = recorded(names[i]);
        EXPECT_EQ(after.count - before[i].count, expected_counts[i]) << names[i];
        total_ms += after.total_ms - before[i].total_ms;
    }
    // Whole milliseconds, within the time the slicing took and a clock tick.
    EXPECT_LE(total_ms, static_cast<std::uint64_t>(spent_ms.count()) + 100);
}

TEST(TextSlicer, ParagraphModeKeepsABlankContextLineInItsHunk) {
    struct Case {
        const char* text;
        std::vector<std::string> paragraphs;
    };
    const Case cases[] = {
        {"diff --git a/x b/x\n@@ -1,3 +1,3 @@\n a\n \n-b\n+c", {"diff --git a/x b/x\n@@ -1,3 +1,3 @@\n a\n \n-b\n+c"}},
        {"@@ -1,4 +1,4 @@ fn main\n \n \n-b\n+c\n \n\nnext", {"@@ -1,4 +1,4 @@ fn main\n \n \n-b\n+c\n ", "next"}},
        // the hunk's lines have all come
        {"@@ -1,1 +1,1 @@\n-a\n+b\n \nnext", {"@@ -1,1 +1,1 @@\n-a\n+b", "next"}},
        {"@@ -1 +1 @@\n x\n \nnext", {"@@ -1 +1 @@\n x", "next"}},
        // only new lines are left, so no context line can come
        {"@@ -1,1 +1,3 @@\n-a\n+b\n \n+c", {"@@ -1,1 +1,3 @@\n-a\n+b", "+c"}},
        // a line of no hunk form ends the hunk
        {"@@ -1,5 +1,5 @@\n a\nplain\n \nb", {"@@ -1,5 +1,5 @@\n a\nplain", "b"}},
        // an empty line or a tab is no context line
        {"@@ -1,3 +1,3 @@\n a\n\n b", {"@@ -1,3 +1,3 @@\n a", " b"}},
        {"@@ -1,3 +1,3 @@\n a\n\t\n b", {"@@ -1,3 +1,3 @@\n a", " b"}},
        // (the line after at the margin: an indented block would go on)
        {"@@ -1,x +1,3 @@\n a\n \nb", {"@@ -1,x +1,3 @@\n a", "b"}},
        {"text\n \nmore", {"text", "more"}},
    };
    for (const Case& c : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        std::vector<std::string> texts;
        for (const SliceInput& slice : slice_all(slicer, lines_of(c.text))) texts.emplace_back(slice.text());
        EXPECT_EQ(texts, c.paragraphs) << ::testing::PrintToString(std::string(c.text));
    }
}

TEST(TextSlicer, BlankLinesInsideAnXmlDocumentDoNotEndItsParagraph) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"<?xml version=\"1.0\"?><testsuites><testcase>\n<failure>a\n\n  "
         "\nb</failure>\n</testcase></testsuites>\n\nafter",
         {"<?xml version=\"1.0\"?><testsuites><testcase>\n<failure>a\n\n  \nb</failure>\n</testcase></testsuites>",
          "after"}},
        {"<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<report kind=\"x\">\n\n<item/>\n</report>\n\nnext",
         {"<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<report kind=\"x\">\n\n<item/>\n</report>", "next"}},
        {"<?xml version=\"1.0\"?><done/>\n\nnext", {"<?xml version=\"1.0\"?><done/>", "next"}},
        {"<?xml version=\"1.0\"?><r>x</r>\n\nnext", {"<?xml version=\"1.0\"?><r>x</r>", "next"}},
        {"<report>\n\n</report>", {"<report>", "</report>"}},
        {"see <?xml version=\"1.0\"?><r>\n\nnext", {"see <?xml version=\"1.0\"?><r>", "next"}},
    };
    for (const auto& [text, expected] : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        std::vector<std::string> texts;
        for (const SliceInput& slice : slice_all(slicer, lines_of(text))) texts.emplace_back(slice.text());
        EXPECT_EQ(texts, expected) << text;
    }
}

TEST(TextSlicer, AnXmlDocumentIsAParagraphFromItsDeclarationToItsRootsClose) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        // the lines after the root's close are the next text
        {"<?xml version=\"1.0\"?>\n<testsuite>\n\n</testsuite>\nNAME  STATUS\napi   CrashLoopBackOff",
         {"<?xml version=\"1.0\"?>\n<testsuite>\n\n</testsuite>", "NAME  STATUS\napi   CrashLoopBackOff"}},
        {"<?xml version=\"1.0\"?><r>x</r>\n$ kubectl get pods\nNAME",
         {"<?xml version=\"1.0\"?><r>x</r>", "$ kubectl get pods\nNAME"}},
        {"<?xml version=\"1.0\"?><done/>\nnext", {"<?xml version=\"1.0\"?><done/>", "next"}},
        // an element named as the root closes inside it
        {"<?xml version=\"1.0\"?>\n<s><s>\n</s>\n\n</s>\nnext",
         {"<?xml version=\"1.0\"?>\n<s><s>\n</s>\n\n</s>", "next"}},
        {"<?xml version=\"1.0\"?>\n<s><s/>\n\n</s>\nnext", {"<?xml version=\"1.0\"?>\n<s><s/>\n\n</s>", "next"}},
        {"<?xml version=\"1.0\"?>\n<suite><suites>\n\n</suites></suite>\nnext",
         {"<?xml version=\"1.0\"?>\n<suite><suites>\n\n</suites></suite>", "next"}},
        // a declaration opens a document after other lines
        {"$ cat report.xml\n<?xml version=\"1.0\"?>\n<note>a\n\nb</note>",
         {"$ cat report.xml", "<?xml version=\"1.0\"?>\n<note>a\n\nb</note>"}},
        {"[INFO] report\n<?xml version=\"1.0\"?>\n<note>a\n\nb</note>\nafter",
         {"[INFO] report", "<?xml version=\"1.0\"?>\n<note>a\n\nb</note>", "after"}},
        // not where it stands after the line's first byte
        {"data:\n  report.xml: |\n    <?xml version=\"1.0\"?>\n    <r/>",
         {"data:\n  report.xml: |\n    <?xml version=\"1.0\"?>\n    <r/>"}},
        {"see <?xml version=\"1.0\"?><r>\nmore", {"see <?xml version=\"1.0\"?><r>\nmore"}},
    };
    for (const auto& [text, expected] : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        std::vector<std::string> texts;
        for (const SliceInput& slice : slice_all(slicer, lines_of(text))) texts.emplace_back(slice.text());
        EXPECT_EQ(texts, expected) << text;
    }
}

// The text without its empty lines: a paragraph's text holds none.
std::string without_empty_lines(std::string text) {
    for (std::size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at)) text.erase(at, 1);
    return text;
}

TEST(TextSlicer, ABlockThatGoesOnPastABlankLineStaysOneParagraph) {
    const std::string chain =
        "Traceback (most recent call last):\n  File \"a.py\", line 3, in f\nKeyError: 'pricing'\n\n"
        "During handling of the above exception, another exception occurred:\n\n"
        "Traceback (most recent call last):\n  File \"a.py\", line 9, in g\nRuntimeError: no price";
    const std::string cause =
        "Traceback (most recent call last):\nValueError: x\n\n"
        "The above exception was the direct cause of the following exception:\n\n"
        "Traceback (most recent call last):\nConfigError: y";
    const std::string cmake =
        "CMake Error at CMakeLists.txt:12 (find_package):\n  By not providing \"FindFoo.cmake\".\n\n"
        "  Could not find a package configuration file:\n\n    FooConfig.cmake";
    const std::string report = "not ok 1\n  ---\n    Expected:\n\n    80 !== 79\n\n  code: x";
    const std::string jenkins = "[Pipeline] { (Lint)\n./a.py:1:1: F401 'json' imported but unused\n[Pipeline] }\n";
    // Gradle's blank lines: before a header that follows output, inside the
    // test task's report, and before its outcome's second header.
    const std::string gradle =
        "> Task :a:compileJava\nNote: Some input files use unchecked or unsafe operations.\n\n> Task :a:classes\n"
        "> Task :a:test\n\nShopTest > total() FAILED\n    java.lang.AssertionError at ShopTest.java:12\n\n"
        "3 tests completed, 1 failed\n\n> Task :a:test FAILED";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> paragraphs;
    };
    const Case cases[] = {
        // The block's blank lines go as those between paragraphs go.
        {"a chained traceback", chain + "\n\nnext", {without_empty_lines(chain), "next"}},
        {"a direct cause", cause, {without_empty_lines(cause)}},
        {"a CMake message's paragraphs",
         "gcc -c a.c\n" + cmake + "\n\n\n-- Configuring incomplete",
         {without_empty_lines("gcc -c a.c\n" + cmake), "-- Configuring incomplete"}},
        {"an indented block back at its first indentation", report, {without_empty_lines(report)}},
        // A runner's verdict on a step it closed before.
        {"a Jenkins stage and its verdict",
         jenkins + "\nERROR: script returned exit code 1\nFinished: FAILURE",
         {jenkins + "ERROR: script returned exit code 1\nFinished: FAILURE"}},
        {"a Travis fold and its exit",
         "travis_fold:start:lint\nx\ntravis_fold:end:lint\n\nThe command \"lint\" exited with 1.",
         {"travis_fold:start:lint\nx\ntravis_fold:end:lint\nThe command \"lint\" exited with 1."}},
        {"a pipeline's end and its result",
         jenkins + "[Pipeline] End of Pipeline\n\nFinished: SUCCESS",
         {jenkins + "[Pipeline] End of Pipeline\nFinished: SUCCESS"}},
        {"a line of blanks between", "CMake Warning:\n  one\n  \n  two", {"CMake Warning:\n  one\n  two"}},
        // A runner's step, whatever its tools print, up to its close or the next step's opening.
        {"a GitHub step to its verdict",
         "##[group]Run make\nmake\n##[endgroup]\nout\n\nmore\n\n##[error]Process completed with exit code 1.\n\nnext",
         {"##[group]Run make\nmake\n##[endgroup]\nout\nmore\n##[error]Process completed with exit code 1.", "next"}},
        {"a step to the next step's opening",
         "::group::a\nx\n\n\ny\n\n::group::b\nz",
         {"::group::a\nx\ny", "::group::b\nz"}},
        {"a GitLab section to its end",
         "section_start:1:build\nout\n\nmore\nsection_end:1:build\n\nnext",
         {"section_start:1:build\nout\nmore\nsection_end:1:build", "next"}},
        // A Gradle run, from a task's header to Gradle's close or the next command.
        {"a Gradle run to its failure report",
         "Starting a Gradle Daemon\n\n" + gradle + "\n\nFAILURE: Build failed with an exception.\n\n* What went wrong:",
         {"Starting a Gradle Daemon", without_empty_lines(gradle), "FAILURE: Build failed with an exception.",
          "* What went wrong:"}},
        {"a Gradle run to its verdict",
         "> Task :a:build\n\nBUILD SUCCESSFUL in 9s\n3 actionable tasks: 3 executed\n\nnext",
         {"> Task :a:build", "BUILD SUCCESSFUL in 9s\n3 actionable tasks: 3 executed", "next"}},
        {"a Gradle run to the next command", "> Task :a:run\n\nHello\n\n$ ls", {"> Task :a:run\nHello", "$ ls"}},
        {"a Gradle run closed inside its paragraph",
         "> Task :a:build\nBUILD SUCCESSFUL in 9s\n\nnext",
         {"> Task :a:build\nBUILD SUCCESSFUL in 9s", "next"}},
        {"no task header", "> Task:a\n\nnext", {"> Task:a", "next"}},
        // A pulumi run, from its heading over its parts (CI's rows with no
        // table too) to its time or the next command line, after which the
        // next tool's lines stand in a paragraph of their own.
        {"a pulumi run as CI prints it",
         "Updating (dev)\n\n +  aws:s3:Bucket b created (1s) \n\nOutputs:\n    id: [secret]\n\nDuration: 2s",
         {"Updating (dev)\n +  aws:s3:Bucket b created (1s) \nOutputs:\n    id: [secret]\nDuration: 2s"}},
        {"a pulumi run ended by its time",
         "Updating (dev)\n\nResources:\n    + 1 created\nDuration: 2s\nRelease \"app\" has been upgraded.",
         {"Updating (dev)\nResources:\n    + 1 created\nDuration: 2s", "Release \"app\" has been upgraded."}},
        {"a pulumi run ended by a command line",
         "Previewing update (dev)\n\nResources:\n    + 1 to create\n$ helm upgrade app ./chart\nNAME: app",
         {"Previewing update (dev)\nResources:\n    + 1 to create", "$ helm upgrade app ./chart\nNAME: app"}},
        // Other blank lines end the paragraph as before.
        {"a traceback then other text",
         "Traceback (most recent call last):\nKeyError: 'a'\n\nnext line",
         {"Traceback (most recent call last):\nKeyError: 'a'", "next line"}},
        {"a chain sentence without a traceback",
         "plain\n\nDuring handling of the above exception, another exception occurred:",
         {"plain", "During handling of the above exception, another exception occurred:"}},
        {"an indented block closed by a line at the margin",
         "CMake Error: x\n  y\nCall Stack:\n\n  z",
         {"CMake Error: x\n  y\nCall Stack:", "  z"}},
        {"indented text after text at the margin", "plain\n\n  indented", {"plain", "  indented"}},
        {"a line indented otherwise",
         "Changes:\n  (use \"git add\")\n\n\tmodified: a.c",
         {"Changes:\n  (use \"git add\")", "\tmodified: a.c"}},
        {"two blank lines", "CMake Error: x\n  y\n\n\n  z", {"CMake Error: x\n  y", "  z"}},
        {"a runner's line that is no verdict",
         jenkins + "\nnext stage",
         {jenkins.substr(0, jenkins.size() - 1), "next stage"}},
        {"a verdict after no close", "[Pipeline] sh\n\nFinished: FAILURE", {"[Pipeline] sh", "Finished: FAILURE"}},
        {"a verdict after two blank lines",
         jenkins + "\n\nFinished: FAILURE",
         {jenkins.substr(0, jenkins.size() - 1), "Finished: FAILURE"}},
        {"a blank line at the end", "CMake Error: x\n  y\n\n", {"CMake Error: x\n  y"}},
    };
    for (const Case& c : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        std::vector<std::string> texts;
        for (const SliceInput& slice : slice_all(slicer, lines_of(c.text))) texts.emplace_back(slice.text());
        EXPECT_EQ(texts, c.paragraphs) << c.name;
    }
    // A slicer that writes a slice for each blank line writes it where the
    // blank line is read: the paragraph ends there.
    auto with_separators = TextSlicer::with_dict_manager(false, TextSlicer::kParagraphMode, new_manager());
    std::vector<std::string> texts;
    for (const SliceInput& slice : slice_all(with_separators, lines_of("CMake Error: x\n  a\n\n  y"))) {
        texts.emplace_back(slice.text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"CMake Error: x\n  a", "\n\n", "  y"}));
}

TEST(TextSlicer, ABlockThatGoesOnPastABlankLineEndsAtItsLastLine) {
    // The dropped blank lines count among the block's lines, whether a blank
    // line or the end closes it.
    // (Messages, not YAML keys: in a YAML value the blank line is data.)
    const std::string text = "CMake Warning:\n  one\n\n  two\n\n\nnext step:\n  a\n\n  b";
    auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
    expect_slices(slice_all(slicer, lines_of(text)),
                  {{"CMake Warning:\n  one\n  two", 1, 0, 1, 4, SliceType::Paragraph},
                   {"next step:\n  a\n  b", 3, 30, 7, 10, SliceType::Paragraph, false}},
                  "blocks over blank lines");
}

TEST(TextSlicer, BlankLinesInAValueStayWhereALaterLineShowsADocument) {
    // A first key holding blanks opens a line as prose may: the blank lines
    // its value goes on past part or join the paragraph as a message's do,
    // unless another entry shows the document, whose value holds them.
    const std::string red = "\x1b[31m";
    const std::string reset = "\x1b[0m";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"an entry in the paragraph", "my key: one\n  two\n\n  three\nk: v", {"my key: one\n  two\n\n  three\nk: v"}},
        {"two values over blank lines",
         "my key: a\n  b\n\n  c\nk: d\n  e\n\n  f",
         {"my key: a\n  b\n\n  c\nk: d\n  e\n\n  f"}},
        {"two blank lines put back",
         "my key: a\n  b\n \n  c\n  d\n\n  e\n# note\nk: v",
         {"my key: a\n  b\n \n  c\n  d\n\n  e\n# note\nk: v"}},
        {"runs of blank lines", "my key: a\n  b\n\n \n  c\n\n\n  d\nk: v", {"my key: a\n  b\n\n \n  c\n\n\n  d\nk: v"}},
        {"a nested value", "my key:\n  sub: a\n    b\n\n    c\nk: v", {"my key:\n  sub: a\n    b\n\n    c\nk: v"}},
        {"entries nested under the key alone",
         "my key:\n  sub: a\n    b\n\n    c",
         {"my key:\n  sub: a\n    b\n\n    c"}},
        {"the entry after the paragraph's blank line",
         "my key: one\n  two\n\n  three\n\nk: v",
         {"my key: one\n  two\n\n  three", "k: v"}},
        {"a coloured entry",
         "my key: one\n  two\n\n  three\n" + red + "k: v" + reset,
         {"my key: one\n  two\n\n  three\n" + red + "k: v" + reset}},
        // Nothing shows a document: a message's paragraphs, as before.
        {"prose after",
         "Build failed: see below\n  two\n\n  three\nsee the log",
         {"Build failed: see below\n  two\n  three\nsee the log"}},
        {"no other line", "my key: one\n  two\n\n  three", {"my key: one\n  two\n  three"}},
        {"fields under quotes no reader loads",
         "def f(a):\n    \"\"\"Send.\n\n    a: the text\n    \"\"\"",
         {"def f(a):\n    \"\"\"Send.\n    a: the text\n    \"\"\""}},
        {"prose over two blank lines",
         "Build failed: see below\n  two\n\n\n  three\nsee the log",
         {"Build failed: see below\n  two", "  three\nsee the log"}},
    };
    for (const Case& c : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        std::vector<std::string> written;
        for (const SliceInput& slice : slice_all(slicer, lines_of(c.text))) {
            written.emplace_back(slice.written_text());
            EXPECT_EQ(strip_ansi_codes(slice.written_text()), slice.text()) << c.name;
            std::vector<std::size_t> handed;
            std::size_t at = 0;
            for (const LinePiece& piece : slice.line_pieces()) handed.push_back(at += piece.raw.size());
            EXPECT_EQ(handed, line_piece_ends(slice.text())) << c.name;
        }
        EXPECT_EQ(written, c.written) << c.name;
    }
}

TEST(TextSlicer, ADocumentACommandPrintsIsReadFromTheLineAfterTheCommand) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"$ cat v.yaml\nk: a\n  b\n\n  c\nj: 1", {"$ cat v.yaml\nk: a\n  b\n\n  c\nj: 1"}},
        {"+ cat v.yaml\nmy key: a\n  b\n\n  c\nj: 1", {"+ cat v.yaml\nmy key: a\n  b\n\n  c\nj: 1"}},
        {"$ ls\nv.yaml\n$ cat v.yaml\nk: a\n\n  c\nj: 1", {"$ ls\nv.yaml\n$ cat v.yaml\nk: a\n\n  c\nj: 1"}},
        // Lines after a command that are no document's, as before.
        {"$ make\nCMake Warning:\n  one\n\n  two\nnext", {"$ make\nCMake Warning:\n  one\n  two\nnext"}},
        {"$ ls\nv.yaml\n\nother", {"$ ls\nv.yaml", "other"}},
    };
    for (const auto& [text, paragraphs] : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        std::vector<std::string> texts;
        for (const SliceInput& slice : slice_all(slicer, lines_of(text))) texts.emplace_back(slice.text());
        EXPECT_EQ(texts, paragraphs) << text;
    }
}

TEST(TextSlicer, BlankLinesInsideAYamlScalarOverSeveralLinesStayInItsParagraph) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        // A script in a ConfigMap: the blank line inside is data; the one
        // after the block's last line, before a line no deeper than its key,
        // still parts paragraphs.
        {"data:\n  run.sh: |\n    #!/bin/sh\n\n    echo hi\n\nnext",
         {"data:\n  run.sh: |\n    #!/bin/sh\n\n    echo hi", "next"}},
        {"- |\n  a\n\n  \n  b\nafter", {"- |\n  a\n\n  \n  b\nafter"}},
        {"- name: x\n  run: |\n    a\n\n    b\n\n- name: y", {"- name: x\n  run: |\n    a\n\n    b", "- name: y"}},
        {"  script: |2- # the steps\n     a\n\n     b\n  other: x",
         {"  script: |2- # the steps\n     a\n\n     b\n  other: x"}},
        {"s: &run !!str >\n  a\n\n  b", {"s: &run !!str >\n  a\n\n  b"}},
        {"k: >-\n  a\n\n\nnext: 1", {"k: >-\n  a", "next: 1"}},
        // Keep chomping: the trailing blank lines are part of the value.
        {"k: |+\n  a\n\n\nnext: 1", {"k: |+\n  a\n\n\nnext: 1"}},
        // Its last line empty, the slice ends with that line's line feed.
        {"k: |+\n  a\n\n", {"k: |+\n  a\n\n"}},
        // The reader's judgement: a plain value over lines keeps the blank
        // lines inside it, a block scalar its lines of blanks deeper than
        // its own lines; between nodes a blank line parts paragraphs.
        {"k: a b\n\n  c d\nj: 1", {"k: a b\n\n  c d\nj: 1"}},
        {"- a\n\n\n  b\n- c", {"- a\n\n\n  b\n- c"}},
        {"k: |-\n  a\n   \nj: 1", {"k: |-\n  a\n   \nj: 1"}},
        {"k: a b\n\nj: 1", {"k: a b", "j: 1"}},
        // A header inside a block scalar is its content.
        {"a: |\n    b: |\n\n  c\n\nd", {"a: |\n    b: |\n\n  c", "d"}},
        // No block header: a pipe at the end of a command, a value before it.
        // (The indented block goes on past the blank line, which goes as the
        // blank lines between paragraphs go; after a key, the lines are a
        // plain value whose blank line is a line feed of it, and stays.)
        {"echo a |\n  b\n\n  c", {"echo a |\n  b\n  c"}},
        {"cmd: echo a |\n  b\n\n  c", {"cmd: echo a |\n  b\n\n  c"}},
        // A quoted scalar over several lines: each empty line is a line feed
        // of its value, up to the line that closes it.
        {"msg: 'one\n\n  two'\nnext: 1\n\nafter", {"msg: 'one\n\n  two'\nnext: 1", "after"}},
        {"- 'it''s\n\n\n  z'\n- q", {"- 'it''s\n\n\n  z'\n- q"}},
        {"\"k\": \"a \\\"b\n\n  c\"", {"\"k\": \"a \\\"b\n\n  c\""}},
        // Closed on its line, or a quote inside a key: nothing held.
        {"say: 'closed' then 'open\n\nnext", {"say: 'closed' then 'open", "next"}},
        {"don't: 'x\n\nnext", {"don't: 'x", "next"}},
        // A value the reader cannot read keeps the blank line it goes on past.
        {"k: |x\n  b\n\n  c", {"k: |x\n  b\n\n  c"}},
        // A block scalar in an indented block: its blank lines are data; after
        // it, the blank lines before the next node of the document go, and the
        // document is not parted there.
        {"  run: |\n    a\n\n    b", {"  run: |\n    a\n\n    b"}},
        {"  run: |\n    a\n\n  next: 1", {"  run: |\n    a\n  next: 1"}},
        {"  run: |\n    a\n\n\n  next: 1", {"  run: |\n    a\n  next: 1"}},
        {"top:\n  run: |\n    a\n\n\n  ? next\n  : 1\n\nafter: 2",
         {"top:\n  run: |\n    a\n  ? next\n  : 1", "after: 2"}},
        // A value on the line after its key goes on past blank lines that are
        // none of its data; so does a complex key with its value; a document
        // whose tags a directive names is not parted.
        {"k:\n\n  a\n\n  b", {"k:\n  a\n\n  b"}},
        {"? a\n\n\n: b\n\nc: d", {"? a\n: b", "c: d"}},
        {"%TAG !e! tag:yaml.org,2002:\n---\nk: !e!str a\n\nl: !e!str b",
         {"%TAG !e! tag:yaml.org,2002:\n---\nk: !e!str a\nl: !e!str b"}},
        // A scalar over lines inside a flow collection, quoted or plain, and
        // one a later line of the collection opens.
        {"a: ['x\n\n    y', 1]\nb: 1\n\nc", {"a: ['x\n\n    y', 1]\nb: 1", "c"}},
        {"a: {k: \"x \\\" [\n\n\n  y\"}\n\nc", {"a: {k: \"x \\\" [\n\n\n  y\"}", "c"}},
        {"- {k: x\n\n    y}\n\nc", {"- {k: x\n\n    y}", "c"}},
        {"k: &a !!seq [1,\n  'x\n\n  y', {m: [p\n\n    q]}]", {"k: &a !!seq [1,\n  'x\n\n  y', {m: [p\n\n    q]}]"}},
        {"--- {k: 'x\n\ny'}", {"--- {k: 'x\n\ny'}"}},
        {"[a, b\n\n  c]", {"[a, b\n\n  c]"}},
        // A blank line between entries is none of the data, and the collection
        // goes on past it; after text that is no flow collection, a blank line
        // before a line that goes on with it stays, as the reader cannot tell.
        {"a: [1,\n\n  2]", {"a: [1,\n  2]"}},
        {"a: [1, 'x'] y\n\n  z", {"a: [1, 'x'] y\n\n  z"}},
        {"a: [1, 'x' y\n\n    z]", {"a: [1, 'x' y\n\n    z]"}},
        {"methods: {\n  run() {\n    go\n\n    stop", {"methods: {\n  run() {\n    go\n\n    stop"}},
        // A quoted scalar goes on up to its closing quote, a flow collection
        // up to its closing bracket, at any indentation, as a reader reads them.
        {"a: ['x\n\nb: 1", {"a: ['x\n\nb: 1"}},
        {"k: \"a\n\nb c\"\nj: 1", {"k: \"a\n\nb c\"\nj: 1"}},
        {"x: [a, 'b\n\nc']\n\nj: 1", {"x: [a, 'b\n\nc']", "j: 1"}},
    };
    for (const auto& [text, expected] : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        std::vector<std::string> texts;
        for (const SliceInput& slice : slice_all(slicer, lines_of(text))) texts.emplace_back(slice.text());
        EXPECT_EQ(texts, expected) << text;
    }
}

// A paragraph the limits cut closes before the line that goes on with it,
// and both pieces are marked as pieces of a longer one; closed at the limit
// by a blank line or by the end, it is whole. A cut inside a YAML scalar
// leaves the blank lines after it to the next piece, which opens with them:
// each piece ends with a line of text.
TEST(TextSlicer, PiecesOfAParagraphLongerThanTheLimitsAreMarked) {
    struct Case {
        std::string label;
        std::vector<std::string> lines;
        std::vector<std::pair<std::uint64_t, bool>> starts_and_marks;
    };
    const std::vector<std::string> limit(TextSlicer::kParagraphMaxLines, "x");
    const auto with = [&](std::vector<std::string> before, std::vector<std::string> after) {
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    std::vector<std::string> in_scalar = {"k: 'a"};
    in_scalar.resize(TextSlicer::kParagraphMaxLines, "  b");
    const std::vector<Case> cases = {
        {"limit then a line", with(limit, {"y", "z", "", "w"}), {{1, true}, {2001, true}, {2004, false}}},
        {"limit then the end", limit, {{1, false}}},
        {"limit then a blank line", with(limit, {"", "y"}), {{1, false}, {2002, false}}},
        {"twice the limit", with(with(limit, limit), {"y"}), {{1, true}, {2001, true}, {4001, true}}},
        {"a long line",
         {"a", std::string(TextSlicer::kParagraphMaxBytes, 'z'), "b", "", "c"},
         {{1, true}, {3, true}, {5, false}}},
        // A line that fills a slice alone goes at once, as one line no
        // piece of a document: the lines after it go on from a cut.
        {"a long line alone",
         {std::string(TextSlicer::kParagraphMaxBytes, 'z'), "b", "", "c"},
         {{1, false}, {2, true}, {4, false}}},
        {"inside a YAML scalar", with(in_scalar, {"", "", "  c'", "", "d"}), {{1, true}, {2001, true}, {2005, false}}},
    };
    for (const Case& c : cases) {
        std::vector<InputLine> lines;
        for (const std::string& text : c.lines) {
            lines.push_back(InputLine{MaybeOwnedText(std::string_view(text)), 0, lines.size() + 1, nullptr});
        }
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        std::vector<std::pair<std::uint64_t, bool>> got;
        for (const SliceInput& slice : slice_all(slicer, lines)) {
            got.emplace_back(slice.start_line, slice.cut_from_longer_paragraph);
            EXPECT_FALSE(slice.text().ends_with('\n')) << c.label;
            if (c.label == "inside a YAML scalar" && slice.start_line == 2001) {
                EXPECT_EQ(slice.text(), "\n\n  c'");
            }
        }
        EXPECT_EQ(got, c.starts_and_marks) << c.label;
    }
}

// The pieces of a paragraph the slicer read as a YAML document, cut at its
// limits or parted by a line that went around the slicer, are marked: read
// alone they hold no document. A document's start line parts two documents.
TEST(TextSlicer, ThePiecesOfAYamlDocumentAreMarkedAsSuch) {
    std::vector<std::string> mapping;
    for (std::size_t i = 0; i < TextSlicer::kParagraphMaxLines + 10; ++i)
        mapping.push_back("k" + std::to_string(i) + ": v");
    const std::vector<std::string> log(TextSlicer::kParagraphMaxLines + 10, "a log line");
    const struct {
        std::string label;
        std::vector<std::string> lines;
        std::optional<std::size_t> bypassing;  // the line that goes around the slicer
        std::vector<bool> pieces;
    } cases[] = {
        {"a document past the limits", mapping, std::nullopt, {true, true}},
        {"a log past the limits", log, std::nullopt, {false, false}},
        {"a document parted", {"a:", "  b: 1", "  c: 2", "  d: 3"}, 2, {true, true}},
        {"two documents parted at a start line", {"a: 1", "b: 2", "---", "c: 3"}, 2, {false, false}},
    };
    for (const auto& c : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        std::vector<bool> pieces;
        const auto take = [&](const std::vector<SliceInput>& slices) {
            for (const SliceInput& slice : slices) pieces.push_back(slice.piece_of_yaml_document);
        };
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            if (c.bypassing == i) {
                take(slicer.flush_open(c.lines[i]));
                continue;
            }
            take(slicer.push_line(InputLine{MaybeOwnedText(std::string_view(c.lines[i])), 0, i + 1, nullptr}));
        }
        take(slicer.finish());
        EXPECT_EQ(pieces, c.pieces) << c.label;
    }
}

// A line that bypasses the slicer (a repeat of an earlier one) would end an
// open YAML scalar and part it from its blank lines: inside one, or opening
// one, a line keeps to the slicer.
TEST(TextSlicer, ALineInsideOrOpeningAYamlScalarKeepsToTheSlicer) {
    const std::pair<std::string, std::vector<bool>> cases[] = {
        {"note: 'open\n  more\n  end'\nnext: 1", {true, true, true, false}},
        {"a: ['x\n\n  y', 1]\nb: [1, 2]", {true, true, false}},
        {"run: |\n  a\nb: 1", {true, true, false}},
        {"plain: value\n- item", {false, false}},
    };
    for (const auto& [text, kept] : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        const std::vector<InputLine> lines = lines_of(text);
        std::vector<bool> got;
        for (const InputLine& line : lines) {
            if (!line.text().empty()) got.push_back(slicer.keeps_with_yaml_document(line.text(), std::nullopt));
            slicer.push_line(line);
        }
        EXPECT_EQ(got, kept) << text;
    }
    auto lines = TextSlicer::with_dict_manager(true, TextSlicer::kLineMode, new_manager());
    EXPECT_FALSE(lines.keeps_with_yaml_document("note: 'open", std::nullopt));
}

// In a YAML document a line may bypass the slicer only before a node and
// away from blank lines: next to blank lines the slicer tells from the
// lines on both sides whether they are a value's, and a value that goes on
// past the line is read in neither piece.
TEST(TextSlicer, ALineOfAYamlDocumentKeepsToTheSlicerWhereAValueMayGoOnPastIt) {
    const std::pair<std::string, std::vector<bool>> cases[] = {
        {"k: a b\n  c d\nj: 1", {true, false, false}},
        {"k: a b\n\n  c d\nj: 1", {true, true, false}},
        {"top:\n  k: 1\n  j: 2\nnext: 3", {false, false, false, false}},
        {"top:\n  # note\n  j: 2", {false, false, false}},
        {"top:\n  k:\n    deeper words\n    more\nnext: 3", {false, true, true, false, false}},
        {"prose that runs on\n  and on\n\nmore prose", {false, false, false}},
    };
    for (const auto& [text, kept] : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        const std::vector<InputLine> lines = lines_of(text);
        std::vector<bool> got;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::optional<std::string_view> after =
                i + 1 < lines.size() ? std::optional(lines[i + 1].text()) : std::nullopt;
            if (!lines[i].text().empty()) got.push_back(slicer.keeps_with_yaml_document(lines[i].text(), after));
            slicer.push_line(lines[i]);
        }
        EXPECT_EQ(got, kept) << text;
    }
}

// The pieces of a YAML document parted around a line that bypasses the
// slicer are read alone as no document: they come back as written. A
// paragraph of other text parted so is whole.
TEST(TextSlicer, ThePiecesOfAYamlDocumentPartedByABypassingLineComeBackAsWritten) {
    const std::pair<std::string, bool> cases[] = {
        {"top:\n  k: 1\n  j: 2\nnext: 3", true},
        {"prose that runs on\nand on\nstill prose\nthe end", false},
    };
    for (const auto& [text, pieces] : cases) {
        auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
        const std::vector<InputLine> lines = lines_of(text);
        std::vector<SliceInput> slices;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<SliceInput> got = i == 2 ? slicer.flush_open(lines[i].text()) : slicer.push_line(lines[i]);
            for (SliceInput& slice : got) slices.push_back(std::move(slice));
        }
        for (SliceInput& slice : slicer.finish()) slices.push_back(std::move(slice));
        ASSERT_EQ(slices.size(), 2U) << text;
        EXPECT_EQ(slices[0].cut_from_longer_paragraph, pieces) << text;
        EXPECT_EQ(slices[1].cut_from_longer_paragraph, pieces) << text;
    }
}

TEST(TextSlicer, BlankLinesAfterAYamlBlockScalarPartParagraphsAsAnyBlankLine) {
    // Held until the next line tells, they end the paragraph with the same
    // slices, separators, ids and lines as blank lines anywhere else.
    const std::string text = "k: |\n  a\n\n \t\nb";
    auto slicer = TextSlicer::with_dict_manager(false, TextSlicer::kParagraphMode, new_manager());
    expect_slices(slice_all(slicer, lines_of(text)),
                  {{"k: |\n  a", 1, 0, 1, 2, SliceType::Paragraph},
                   {"\n\n", 2, 9, 3, 3, SliceType::Line},
                   {"\n", 4, 10, 4, 4, SliceType::Line},
                   {"b", 5, 13, 5, 5, SliceType::Paragraph, false}},
                  "blank lines after a block scalar");
}

TEST(TextSlicer, FlushOpenEndsTheParagraphAndTheNextLineStartsAnother) {
    const std::string text = "a1\na2\nb1\nb2";
    const auto lines = lines_of(text);
    auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
    std::vector<SliceInput> slices;
    EXPECT_TRUE(slicer.flush_open().empty()) << "nothing open yet";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 2) {
            std::vector<SliceInput> open = slicer.flush_open();
            ASSERT_EQ(open.size(), 1U);
            slices.push_back(std::move(open.front()));
            EXPECT_TRUE(slicer.flush_open().empty()) << "flushed twice";
        }
        for (SliceInput& slice : slicer.push_line(lines[i])) slices.push_back(std::move(slice));
    }
    for (SliceInput& slice : slicer.finish()) slices.push_back(std::move(slice));
    expect_slices(
        slices,
        {{"a1\na2", 1, 0, 1, 2, SliceType::Paragraph, false}, {"b1\nb2", 2, 6, 3, 4, SliceType::Paragraph, false}},
        "flushed between a2 and b1");
}

TEST(TextSlicer, HandedOverLineCutIsTheCutOfTheSliceText) {
    // Blank lines kept inside an XML document or a diff hunk, carriage
    // returns and every mode: the cut laid while joining lines is the one a
    // search of the joined text finds.
    const std::vector<std::string> pieces = {
        "a",    " ",           "\r", "\n", "\n\n", "\n \n", "<?xml version=\"1.0\"?><r>", "</r>", "@@ -1,3 +1,3 @@\n",
        " ctx", "\n  at X.y()"};
    std::mt19937 random(11);
    for (const std::uint8_t mode : {TextSlicer::kLineMode, TextSlicer::kParagraphMode, TextSlicer::kAutomaticMode}) {
        for (int round = 0; round < 300; ++round) {
            const std::string text = testing::random_text(random, pieces, 30);
            auto slicer = TextSlicer::with_dict_manager(round % 2 == 0, mode, new_manager());
            for (const SliceInput& slice : slice_all(slicer, lines_of(text))) {
                std::vector<std::size_t> handed;
                std::size_t at = 0;
                for (const LinePiece& piece : slice.line_pieces()) handed.push_back(at += piece.raw.size());
                ASSERT_EQ(handed, line_piece_ends(slice.text())) << ::testing::PrintToString(text);
            }
        }
    }
}

TEST(TextSlicer, ParagraphLimitsCloseWithTheLineThatReachesThem) {
    struct Case {
        std::string label;
        std::vector<std::string> lines;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> line_ranges;
    };
    const std::vector<Case> cases = {
        {"2000 lines", std::vector<std::string>(2001, "x"), {{1, 2000}, {2001, 2001}}},
        {"1999 lines", std::vector<std::string>(1999, "x"), {{1, 1999}}},
        // 65536 + one line feed + 65535 = 131072 bytes.
        {"byte limit with the line feed", {std::string(65536, 'a'), std::string(65535, 'b'), "c"}, {{1, 2}, {3, 3}}},
        {"one byte short", {std::string(65536, 'a'), std::string(65534, 'b'), "c"}, {{1, 3}}},
        {"one long line", {"first", std::string(131072, 'z'), "c"}, {{1, 2}, {3, 3}}},
        {"one long line alone", {std::string(131072, 'z'), "c"}, {{1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<InputLine> lines;
        for (const std::string& text : c.lines) {
            lines.push_back(InputLine{MaybeOwnedText(std::string_view(text)), 0, lines.size() + 1, nullptr});
        }
        auto slicer = TextSlicer::with_dict_manager(false, TextSlicer::kParagraphMode, new_manager());
        const auto slices = slice_all(slicer, lines);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
        for (const SliceInput& s : slices) {
            EXPECT_EQ(s.slice_type, SliceType::Paragraph) << c.label;
            ranges.emplace_back(s.start_line, s.end_line);
        }
        EXPECT_EQ(ranges, c.line_ranges) << c.label;
    }
}

TEST(TextSlicer, ALineThatReachesTheByteLimitAloneIsItsParagraphWithoutACopy) {
    const std::string text = "first\n\n" + std::string(TextSlicer::kParagraphMaxBytes, 'z') + "\n\nlast";
    const auto lines = lines_of(text);
    const std::string_view long_line = lines[2].text();
    for (const std::uint8_t mode : {TextSlicer::kParagraphMode, TextSlicer::kAutomaticMode}) {
        auto slicer = TextSlicer::with_dict_manager(true, mode, new_manager());
        const auto slices = slice_all(slicer, lines);
        expect_slices(slices,
                      {{"first", 1, 0, 1, 1, SliceType::Paragraph},
                       {std::string(long_line), 2, 7, 3, 3, SliceType::Paragraph},
                       {"last", 4, text.size() - 4, 5, 5, SliceType::Paragraph, false}},
                      "mode " + std::to_string(mode));
        EXPECT_EQ(slices[1].text().data(), long_line.data());
        EXPECT_EQ(slices[1].line_pieces().size(), 1u);
    }
    // An owned line is copied: its text may go before the slice does.
    auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, new_manager());
    const auto owned = slicer.push_line(InputLine{MaybeOwnedText(std::string(long_line)), 0, 1, nullptr});
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::string>(owned[0].text_storage));
    EXPECT_EQ(owned[0].text(), long_line);
}

// A borrowed line that fills a paragraph alone is viewed where it stands;
// any other paragraph's text is its own copy. Either way the slices are the
// ones an owned copy of every line gives.
TEST(TextSlicer, ALineThatFillsAParagraphAloneIsViewedWhereItStands) {
    const auto piece_sizes = [](const SliceInput& slice) {
        std::vector<std::size_t> sizes;
        for (const LinePiece& piece : slice.line_pieces()) sizes.push_back(piece.raw.size());
        return sizes;
    };
    const std::string limit(TextSlicer::kParagraphMaxBytes, 'z');
    const std::string path_line = "/srv/app/" + std::string(TextSlicer::kParagraphMaxBytes, 'p') + ".py";
    struct Case {
        std::string label;
        std::vector<std::string> lines;
        std::vector<bool> viewed;  // for each slice
    };
    const std::vector<Case> cases = {
        {"a long line alone", {limit, "c"}, {true, false}},
        {"a long line naming a path", {path_line}, {true}},
        {"a long line after another", {"first", limit, "c"}, {false, false}},
        {"one byte short", {limit.substr(1), "c"}, {false}},
        {"long lines in turn", {limit, limit, "", limit}, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        std::vector<InputLine> borrowed;
        std::vector<InputLine> owned;
        for (const std::string& text : c.lines) {
            borrowed.push_back(InputLine{MaybeOwnedText(std::string_view(text)), 0, borrowed.size() + 1, nullptr});
            owned.push_back(InputLine{MaybeOwnedText(std::string(text)), 0, owned.size() + 1, nullptr});
        }
        auto borrowing_slicer = TextSlicer::with_dict_manager(false, TextSlicer::kParagraphMode, new_manager());
        auto owning_slicer = TextSlicer::with_dict_manager(false, TextSlicer::kParagraphMode, new_manager());
        const auto slices = slice_all(borrowing_slicer, borrowed);
        const auto copies = slice_all(owning_slicer, owned);
        ASSERT_EQ(slices.size(), c.viewed.size()) << c.label;
        ASSERT_EQ(copies.size(), slices.size()) << c.label;
        for (std::size_t i = 0; i < slices.size(); ++i) {
            const SliceInput& slice = slices[i];
            const SliceInput& copy = copies[i];
            const std::string where = c.label + " slice " + std::to_string(i);
            EXPECT_EQ(std::holds_alternative<std::string_view>(slice.text_storage), c.viewed[i]) << where;
            EXPECT_TRUE(std::holds_alternative<std::string>(copy.text_storage)) << where;
            EXPECT_EQ(slice.text(), copy.text()) << where;
            EXPECT_EQ(piece_sizes(slice), piece_sizes(copy)) << where;
            EXPECT_EQ(features_of(slice), features_of(copy)) << where;
            EXPECT_EQ(std::tie(slice.slice_id, slice.start_line, slice.end_line, slice.slice_type),
                      std::tie(copy.slice_id, copy.start_line, copy.end_line, copy.slice_type))
                << where;
        }
    }
}

TEST(LineFeatures, TableOfTexts) {
    struct Case {
        std::string text;
        LineFeatures with_manager;
    };
    const std::vector<Case> cases = {
        {"nothing to see here", {}},
        {"src/main.c", {true, false, false, false, false}},
        {"C:\\dir\\file", {true, false, false, false, false}},
        {"C:", {}},
        {"cc -O2 x", {false, true, false, false, false}},
        {"/usr/bin/gcc -DENABLE_FEATURE=1 -Iinclude/generated -O2 -c src/main.c -o build/main.o",
         {true, true, true, false, false}},
        {"    at com.example.Main.run(Main.java:10)", {false, false, false, true, false}},
        {"\tat\tcom.example.Main.run(Main.java:10)", {}},
        {"[2024-01-02T03:04:05.123Z] started", {false, false, false, false, true}},
        {"note [2024-01-02T03:04:05Z] later", {}},
        {"first line\n[2024-01-02T03:04:05Z] second", {}},
    };
    for (const Case& c : cases) {
        auto manager = new_manager();
        EXPECT_EQ(analyze_features_and_intern_commands(c.text, manager.get()), c.with_manager) << c.text;
        const LineFeatures path_only{c.with_manager.has_path, false, false, false, false};
        EXPECT_EQ(analyze_features_and_intern_commands(c.text, nullptr), path_only) << c.text;
    }
}

// A compile command is found exactly where its pattern matches, whatever
// the byte tests that spare most texts the pattern.
void expect_compile_command_as_pattern(const std::string& text) {
    auto manager = new_manager();
    EXPECT_EQ(analyze_features_and_intern_commands(text, manager.get()).has_compile_command,
              compile_command_regex().is_match(text))
        << ::testing::PrintToString(text);
}

TEST(LineFeatures, CompileCommandsAsThePatternFindsThem) {
    const std::string command = " -O2 -c a.c -o a.o";
    const std::string cases[] = {
        "/usr/bin/gcc" + command,
        "[2024-01-02T03:04:05Z] /usr/bin/g++" + command,
        "[2024-01-02T03:04:05Z]/usr/bin/g++" + command,
        "[\xD9\xA3\xD9\xA4] /usr/bin/gcc" + command,  // digits of another script
        "\xC3\xA9/gcc" + command,
        "_x/clang" + command,
        ".libs/ld" + command,
        "-/gcc" + command,
        "[9/200] /usr/bin/g++" + command,
        "[] /usr/bin/gcc" + command,
        "[12 /usr/bin/gcc" + command,
        "[12",
        "[",
        " /usr/bin/gcc" + command,
        "(gcc)" + command,
        "note: /usr/bin/gcc" + command,
        // The program's path names the compiler past its first byte.
        "gcc" + command,
        "build/x" + command,
        "cc/clang" + command,
        "xg++" + command,
        "/usr/bin/c++" + command,
        std::string(60, '-') + "\n/usr/bin/gcc" + command,
        "[1]\xC2\xA0 /usr/bin/gcc" + command,  // a Unicode blank after the stamp
        "[1] \xC3\xA9gcc" + command,
        "[1] /usr/bin/gcc\xC3\xA9" + command,
    };
    int commands = 0;
    for (const std::string& text : cases) {
        expect_compile_command_as_pattern(text);
        commands += compile_command_regex().is_match(text) ? 1 : 0;
    }
    EXPECT_GE(commands, 6);

    // Openings of every kind before a command.
    std::vector<std::string> pieces = {
        "[", "]", "12",           "-", ":", "T", "Z", "/", "x", "_", ".", " ", "\t", "\xD9\xA3", "\xC3\xA9", "\xC2\xA0",
        "(", "%", "/usr/bin/gcc", "ld"};
    // Pieces of the compiler's names, whole or apart.
    pieces.insert(pieces.end(), {"g", "++", "clang", "l", "d", "c"});
    std::mt19937 random(36);
    int matched = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = testing::random_text(random, pieces, 6);
        if (random() % 4 != 0) text += (random() % 2 == 0 ? " /usr/bin/gcc" : "gcc") + command;
        expect_compile_command_as_pattern(text);
        matched += compile_command_regex().is_match(text) ? 1 : 0;
    }
    // The draw reaches commands often enough to compare.
    EXPECT_GT(matched, 1000) << matched;
}

TEST(TextSlicer, CompilerFlagsAndCompileCommandsReachTheDictionary) {
    const std::string command = "/usr/bin/gcc -DENABLE_FEATURE=1 -Iinclude/generated -O2 -c src/main.c -o build/main.o";
    const std::string text = "[ 50%] Building C object\n" + command;
    auto manager = new_manager();
    auto slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, manager);
    const auto slices = slice_all(slicer, lines_of(text));
    ASSERT_EQ(slices.size(), 1u);
    // The command is not at the start of the paragraph, so only the flags count.
    EXPECT_TRUE(slices[0].has_compiler_flags);
    EXPECT_FALSE(slices[0].has_compile_command);

    auto line_slicer = TextSlicer::with_dict_manager(true, TextSlicer::kLineMode, manager);
    const auto line_slices = slice_all(line_slicer, lines_of(text));
    ASSERT_EQ(line_slices.size(), 2u);
    EXPECT_TRUE(line_slices[1].has_compile_command);

    const Dictionary dict = manager->build_dictionary();
    std::vector<std::string> macros;
    for (const auto& [token, value] : dict.macros) macros.push_back(value);
    // Flags under 10 bytes ("-Iinclude", "-O2") are found but not kept.
    EXPECT_EQ(macros, (std::vector<std::string>{"-DENABLE_FEATURE=1"}));
    ASSERT_EQ(dict.flags.size(), 1u);
    EXPECT_EQ(dict.flags.begin()->first, "$C1");
    EXPECT_EQ(dict.flags.begin()->second, command);
}

TEST(TextSlicer, AutomaticModeTakesOutStandaloneLinesAroundAnOpenParagraph) {
    const std::string text =
        "Building target\n"
        "diff --git a/x.c b/x.c\n"
        "<html lang=\"en\">\n"
        "    int x = 0;\n"
        "continues here\n"
        "\n"
        "SELECT a FROM t\n"
        "last";
    const auto rules = load_framework_configs(
        find_framework_config_dir_from(fs::path(ZANTIBREL_FIXTURES_DIR) / "frameworks" / "workdir", std::nullopt));
    ASSERT_TRUE(rules);
    auto slicer = TextSlicer::with_framework_rules(true, TextSlicer::kAutomaticMode, new_manager(), &rules.value());
    const auto slices = slice_all(slicer, lines_of(text));
    expect_slices(slices,
                  {{"diff --git a/x.c b/x.c", 1, 16, 2, 2, SliceType::GitDiffBlock},
                   {"<html lang=\"en\">", 2, 39, 3, 3, SliceType::HtmlBlock},
                   {"    int x = 0;", 3, 56, 4, 4, SliceType::CodeBlock},
                   {"Building target\ncontinues here", 4, 0, 1, 5, SliceType::Paragraph},
                   {"SELECT a FROM t", 5, 87, 7, 7, SliceType::SqlBlock},
                   {"last", 6, 103, 8, 8, SliceType::Paragraph, false}},
                  "automatic");
    EXPECT_EQ(features_of(slices[0]), (LineFeatures{true, false, false, false, false}));
    EXPECT_TRUE(std::holds_alternative<std::string_view>(slices[0].text_storage));
}

TEST(BlockDetection, KindsOfStandaloneLines) {
    const auto loaded = load_framework_configs(
        find_framework_config_dir_from(fs::path(ZANTIBREL_FIXTURES_DIR) / "frameworks" / "workdir", std::nullopt));
    ASSERT_TRUE(loaded);
    const FrameworkRules no_rules;
    struct Case {
        std::string line;
        std::optional<SliceType> without_rules;
        std::optional<SliceType> with_rules;
    };
    const std::vector<Case> cases = {
        {"<!DOCTYPE html>", SliceType::HtmlBlock, SliceType::HtmlBlock},
        {"<!doctype html>", std::nullopt, std::nullopt},
        {"<HTML>", std::nullopt, std::nullopt},
        {"   <html>", SliceType::HtmlBlock, SliceType::HtmlBlock},
        {"<svg width=\"10\">", SliceType::HtmlBlock, SliceType::HtmlBlock},
        {"<?xml version=\"1.0\"?>", SliceType::XmlBlock, SliceType::XmlBlock},
        {"<?xml version=\"1.0\"?><a/>", SliceType::XmlBlock, SliceType::XmlBlock},
        {"Hello ${name}", SliceType::HtmlBlock, SliceType::HtmlBlock},
        {"<br/>", SliceType::HtmlBlock, SliceType::HtmlBlock},
        {"if a < b: swap", SliceType::HtmlBlock, SliceType::HtmlBlock},
        {"key: a < b", std::nullopt, std::nullopt},
        {"Tom &amp; Jerry", SliceType::HtmlBlock, SliceType::HtmlBlock},
        {"Tom &amp; {{ name }}", SliceType::HtmlBlock, SliceType::BladeTemplate},
        {"SELECT a FROM t", std::nullopt, SliceType::SqlBlock},
        {"\tdiff --git a/x b/x", SliceType::GitDiffBlock, SliceType::GitDiffBlock},
        {"diff --gi", std::nullopt, std::nullopt},
        {" \t ", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detect_block_type(c.line, &no_rules), c.without_rules) << c.line;
        EXPECT_EQ(detect_block_type(c.line, &loaded.value()), c.with_rules) << c.line;
    }
    struct Indent {
        std::string line;
        bool code;
    };
    const std::vector<Indent> indents = {
        {"\tx", true}, {"\xE3\x80\x80x", true}, {"x ", false}, {"  \t", false}, {"", false}};
    for (const Indent& c : indents) EXPECT_EQ(is_indented_code_line(c.line), c.code) << c.line;
}

}  // namespace
}  // namespace zantibrel
