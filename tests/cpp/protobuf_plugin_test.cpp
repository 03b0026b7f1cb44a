/*
 * Checks how the protobuf plugin recognises protoc output and how compact_protobuf shortens it.
 * With diagnostics present, a count line goes in second place, after the first input line, and
 * each diagnostic is rewritten as severity, path, line and message. Warnings are written only
 * while fewer than six diagnostic lines are out, whereas errors are still written after that.
 * Without diagnostics, a closing report line can stand for the status lines. Lines of other tools
 * keep their text and place in both forms. Most cases pass a context with a null dictionary
 * manager, which leaves paths spelled out.
 */
#include "plugins/protobuf_plugin/protobuf_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

TEST(ProtobufPlugin, DetectsTheCompilerByItsLinesNotByAWordInProse) {
    const ProtobufPlugin plugin;
    // The word protoc inside a sentence is not enough, but a command line is, even with a path
    // before the name, a "#" prompt or capitals. A diagnostic counts by its .proto file:
    // api.proto:12:5 matches where a.cc:7:5 does not.
    const std::pair<std::string_view, bool> cases[] = {
        {"using protocol v2\nstep 3 failed: timeout\n", false},
        {"2015-10-18 18:01:53,447 INFO [main] org.example.Server: protocol HTTP/1.1 ready", false},
        {"see the protoc manual for the options", false},
        {"a.cc:7:5: warning: field 'x' will be initialized after", false},
        {"the message type \"Foo\" is unknown", false},
        {"build\n  /usr/local/bin/protoc -I. api.proto", true},
        {"# protoc --version", true},
        {"libprotoc 3.21.12", true},
        {"api.proto:12:5: \"Bar\" is not defined.", true},
        {"  Type \"Foo\" is not defined.", true},
        {"$ PROTOC --go_out=. api.proto", true},
        {"proto", false},
        {"", false},
    };
    for (const auto& [text, matched] : cases) {
        // The confidence is compared too, and it is 0.9 for a slice that does not match as well.
        EXPECT_EQ(testing::detect_in(plugin, text), (Detection{matched, 0.9f})) << text;
    }
}

TEST(CompactProtobuf, TenWarningsGiveTheCountsAndSixLines) {
    std::string input = "$ protoc --go_out=. service_definitions.proto\n";
    for (int i = 1; i <= 10; ++i) {
        // The doubled blank after "field" must come out as one, and the column 5 must disappear
        // from the location.
        input += "service_definitions.proto:" + std::to_string(i) + ":5: warning: field  f" + std::to_string(i) +
                 " unused\n";
    }
    testing::PluginHarness harness;
    const std::string compacted = compact_protobuf(input, harness.context);
    // Interning the same path after the compaction must return the reference already used in the
    // compacted text. The "$P1" check below pins its spelling, while the command line keeps the
    // full file name.
    const std::string file = harness.manager->intern_path("service_definitions.proto");
    std::string expected = "$ protoc --go_out=. service_definitions.proto\nPROTOC: 0 errors, 10 warnings in this block";
    for (int i = 1; i <= 6; ++i) {
        expected += "\nwarning " + file + ":" + std::to_string(i) + ": field f" + std::to_string(i) + " unused";
    }
    // Ten warnings less the six written leave four for the note.
    EXPECT_EQ(compacted, expected + "\n(4 warning lines suppressed)");
    EXPECT_EQ(file, "$P1");
}

TEST(CompactProtobuf, OtherToolsFailureLinesTakeNoRoomAndErrorsAlwaysCount) {
    const std::string input =
        "$ protoc api.proto\n"
        "Fatal: plugin failed\n"
        "ERROR: bad import\n"
        "a.proto:1: warning: w1\n"
        "a.proto:2: warning: w2\n"
        "a.proto:3: warning: w3\n"
        "a.proto:4: warning: w4\n"
        "a.proto:5: warning: w5\n"
        "a.proto:6: warning: w6\n"
        "a.proto:7: warning: w7\n"
        "dir/b.proto:9:2: error: Type   \"Foo\" is not defined.\n";
    const PluginContext no_dictionary(nullptr);
    // "Fatal:" and "ERROR:" name no .proto location, so they stay as written and add nothing to
    // the error count. All six places therefore go to w1 to w6 and w7 is suppressed. The error
    // comes after the limit is reached and is written all the same, with the blanks in its message
    // collapsed.
    EXPECT_EQ(compact_protobuf(input, no_dictionary),
              "$ protoc api.proto\n"
              "PROTOC: 1 errors, 7 warnings in this block\n"
              "Fatal: plugin failed\n"
              "ERROR: bad import\n"
              "warning a.proto:1: w1\n"
              "warning a.proto:2: w2\n"
              "warning a.proto:3: w3\n"
              "warning a.proto:4: w4\n"
              "warning a.proto:5: w5\n"
              "warning a.proto:6: w6\n"
              "(1 warning lines suppressed)\n"
              "error dir/b.proto:9: Type \"Foo\" is not defined.");
}

TEST(CompactProtobuf, OtherToolsLinesStayWhereTheyStoodAndTakeNoWarningsRoom) {
    std::string input = "$ protoc api.proto\na.proto:1: error: e1\nStep 4/9 : RUN make proto\n";
    std::string expected =
        "$ protoc api.proto\nPROTOC: 1 errors, 6 warnings in this block\nerror a.proto:1: e1\n"
        "Step 4/9 : RUN make proto";
    for (int i = 2; i <= 7; ++i) {
        input += "a.proto:" + std::to_string(i) + ": warning: w\n";
        if (i <= 6) expected += "\nwarning a.proto:" + std::to_string(i) + ": w";
    }
    input += "  cp gen/api.pb.go /srv/gen/\n";
    // The note stands where the suppressed warning stood, ahead of the cp line, which keeps its
    // indentation.
    expected += "\n(1 warning lines suppressed)\n  cp gen/api.pb.go /srv/gen/";
    EXPECT_EQ(compact_protobuf(input, PluginContext(nullptr)), expected);
}

// Beside diagnostics no report line is written: the compiler's status lines
// are counted where they stood, and a later command line stays.
TEST(CompactProtobuf, StatusLinesBesideDiagnosticsAreCountedAndCommandLinesStay) {
    const std::string input =
        "$ protoc --version\nlibprotoc 25.1\nGenerated old.pb.go\n$ protoc -I. --go_out=gen api.proto\n"
        "api.proto:4:1: warning: Import \"google/protobuf/empty.proto\" is unused.\n";
    // The version line and the Generated line make up the two counted status lines. Their note
    // stands between the two commands, and no GENERATED report follows because a warning is
    // present.
    EXPECT_EQ(compact_protobuf(input, PluginContext(nullptr)),
              "$ protoc --version\nPROTOC: 0 errors, 1 warnings in this block\n(2 protoc status lines suppressed)\n"
              "$ protoc -I. --go_out=gen api.proto\n"
              "warning api.proto:4: Import \"google/protobuf/empty.proto\" is unused.");
}

TEST(CompactProtobuf, ACommandLineAndAnotherToolsLinesStandAsWrittenWhereTheyStood) {
    const PluginContext no_dictionary(nullptr);
    // In the first case the input opens with another tool's line, so the count line lands before
    // the protoc command instead of after it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Your code has been rated at 0.00/10\n$ protoc -I . api.proto\na.proto:1: error: e1\n",
         "Your code has been rated at 0.00/10\nPROTOC: 1 errors, 0 warnings in this block\n$ protoc -I . api.proto\n"
         "error a.proto:1: e1"},
        // The next command's code frame keeps its indentation: its caret, its column.
        {"$ protoc api.proto\na.proto:1: error: e1\n$ javac Cart.java\nCart.java:17: error: cannot find symbol\n"
         "        total += item.total();\n                     ^\n",
         "$ protoc api.proto\nPROTOC: 1 errors, 0 warnings in this block\nerror a.proto:1: e1\n$ javac Cart.java\n"
         "Cart.java:17: error: cannot find symbol\n        total += item.total();\n                     ^"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_protobuf(input, no_dictionary), expected) << input;
}

TEST(CompactProtobuf, OutputWithoutDiagnosticsGetsOneLineWhenItCan) {
    const PluginContext no_dictionary(nullptr);
    // Only lines starting with a capital "Generated" are counted, so four similar lines give 3
    // files and "generated c" stays. A descriptor set without an "Included files" line reports "?"
    // for its files. Where no report applies, as with the help text or a lone version line, the
    // input comes back whole, final line feed included; a reported output ends without one.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$ protoc --go_out=gen *.proto\nGenerated a.pb.go\nGenerated b.pb.go\ngenerated c\nGenerated c.pb.go\n",
         "$ protoc --go_out=gen *.proto\ngenerated c\nGENERATED: 3 files"},
        {"$ protoc -o set.pb\nWriting descriptor set\nIncluded files: a.proto b.proto\n",
         "$ protoc -o set.pb\nDESCRIPTOR: files=a.proto b.proto"},
        {"$ protoc -o set.pb\nWriting descriptor set\n", "$ protoc -o set.pb\nDESCRIPTOR: files=?"},
        {"$ protoc --version\nlibprotoc 25.1\n", "$ protoc --version\nlibprotoc 25.1"},
        {"libprotoc 25.1\n", "libprotoc 25.1\n"},
        {"$ protoc --help\nUsage: protoc\n", "$ protoc --help\nUsage: protoc\n"},
        // The report line stands for its kind of line; the compiler's other
        // status lines are counted where they stood.
        {"$ protoc --version && protoc --go_out=gen a.proto\nlibprotoc 25.1\nGenerated a.pb.go\n",
         "$ protoc --version && protoc --go_out=gen a.proto\n(1 protoc status lines suppressed)\nGENERATED: 1 files"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_protobuf(input, no_dictionary), expected) << input;
}

}  // namespace
}  // namespace zantibrel
