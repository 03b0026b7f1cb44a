/*
 * Checks the plugin for .NET output: how it scores a text, how it shortens stack frames and
 * compiler errors, and how it normalizes paths and takes its configuration. The rewrite is tested
 * on its own through rewrite_dotnet_output and again through PluginHarness, where a result longer
 * than the input is dropped in favour of the input. Java frames are mixed in because they look
 * alike and must come through unchanged.
 */
#include "plugins/dotnet_plugin/dotnet_plugin.hpp"

#include <string>

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

// Has three leading blanks, an argument list and a location, so a rewrite shows in the indent and
// the parentheses while the location must survive.
constexpr std::string_view kFrame = "   at App.Program.Main(String[] args) in C:\\src\\App\\Program.cs:line 12";
constexpr std::string_view kCsError = "Program.cs(12,5): error CS0103:   The name 'x' does not exist";
// Frames of a Java trace: their parentheses say where they stand, not what they take.
constexpr std::string_view kJavaFrames =
    "\tat com.acme2.billing_v2.Ledger_v2.total(Ledger_v2.java:9)\n"
    "\tat java.lang.System.exit(Unknown Source)\n"
    "        at jdk.internal.reflect.NativeMethodAccessorImpl.invoke0(Native Method)\n"
    "  at com.acme.shop.CartKt.main(Cart.kt:4)\n";

TEST(DotnetPlugin, ScoresNamespacesFramesAndCompilerErrors) {
    const DotnetPlugin plugin;
    const std::string frame(kFrame), error(kCsError);
    // A namespace is worth 0.3, a frame 0.4 and a compiler error 0.5. All three would make 1.2,
    // which is capped at 1.0. A score of 0.3 is not yet a match and 0.5 is. The Java frames earn
    // 0.3 but nothing as frames, and a compiler warning earns nothing.
    const std::pair<std::string, Detection> cases[] = {
        {"type System.String only", {false, 0.3f}},
        {"System.Exception\n" + frame, {true, 0.3f + 0.4f}},
        {frame + "\n" + error, {true, 0.4f + 0.5f}},
        {"Microsoft.Extensions\n" + frame + "\n" + error, {true, 1.0f}},
        {"Program.cs(12,5): error\tCS0103:\tx", {true, 0.5f}},
        {std::string(kJavaFrames), {false, 0.3f}},
        {std::string(kJavaFrames) + frame, {true, 0.3f + 0.4f}},
        {"a.cs(1,1): warning CS0168: unused", {false, 0.0f}},
        {"", {false, 0.0f}},
    };
    for (const auto& [text, expected] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), expected) << text;
    }
}

TEST(DotnetRewrite, FramesLoseArgumentsAndErrorsTheirExtraBlanks) {
    const DotnetConfig on;
    // Line endings depend on whether a frame was rewritten. If one was, every line ends in "\n",
    // including a last line that had no ending, and "\r\n" is lost. If none was, as in the
    // backquote row and the row with only compiler messages, "\r\n" and a missing final line feed
    // stay as they were.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(kFrame), "  at App.Program.Main(...) in C:\\src\\App\\Program.cs:line 12\n"},
        {"\tat Lib.Thing.Run()\r\nplain\r\nlast", "  at Lib.Thing.Run(...)\nplain\nlast\n"},
        // The greedy argument group runs to the last ")", past the location.
        {"  at A.B(x) in C:\\a(1)\\f.cs:line 3", "  at A.B(...)\n"},
        // A backquote stops the method name before any "(".
        {"  at A.List`1.Add(T item)\r\n", "  at A.List`1.Add(T item)\r\n"},
        {std::string(kFrame) + "\n" + std::string(kJavaFrames),
         "  at App.Program.Main(...) in C:\\src\\App\\Program.cs:line 12\n" + std::string(kJavaFrames)},
        {"Foo.cs(3,7):   error   CS1002:   ; expected\r\nbar.cs(1,1): warning CS0168: x",
         "Foo.cs(3,7): error CS1002: ; expected\r\nbar.cs(1,1): warning CS0168: x"},
        {"Unhandled exception. System.InvalidOperationException: Sequence contains no elements\n"
         "   at System.Linq.ThrowHelper.ThrowNoElementsException()\n" +
             std::string(kFrame) + "\n" + std::string(kCsError) + " in the current context",
         "Unhandled exception. System.InvalidOperationException: Sequence contains no elements\n"
         "  at System.Linq.ThrowHelper.ThrowNoElementsException(...)\n"
         "  at App.Program.Main(...) in C:\\src\\App\\Program.cs:line 12\n"
         "Program.cs(12,5): error CS0103: The name 'x' does not exist in the current context\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(rewrite_dotnet_output(input, on), expected) << input;
    const std::string both = std::string(kFrame) + "\n" + std::string(kCsError);
    // With the first two switches off the text comes back byte for byte, without even a line feed
    // added at its end.
    EXPECT_EQ(rewrite_dotnet_output(both, DotnetConfig{false, false, true}), both);
}

TEST(DotnetPlugin, CompressNeverLengthens) {
    testing::PluginHarness harness;
    const DotnetPlugin plugin;
    // Rewritten, "at A.B()" would grow from 8 bytes to 14, counting the indent and the final line
    // feed.
    const std::pair<std::string_view, std::string_view> cases[] = {
        // "(...)" is longer than "()": the frame stays as written.
        {"at A.B()", "at A.B()"},
        {kFrame, "  at App.Program.Main(...) in C:\\src\\App\\Program.cs:line 12\n"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        const PluginOutput out = harness.run(plugin, input);
        EXPECT_EQ(testing::only_text(out), expected) << input;
        // The plugin puts its name on the output even when the text was left as it was.
        EXPECT_EQ(out.plugin_name, "dotnet");
    }
}

TEST(DotnetPlugin, NormalizeHidesWindowsUserDirectories) {
    const DotnetPlugin plugin;
    // The user's name is masked and the drive letter becomes C, so the same path under different
    // users or drives reads alike. The form with forward slashes is left alone.
    EXPECT_EQ(plugin.normalize("at D:\\Users\\ann\\src\\a.cs:line 1"), "at C:\\Users\\[USER]\\src\\a.cs:line 1");
    EXPECT_EQ(plugin.normalize("at D:/Users/ann/src/a.cs"), "at D:/Users/ann/src/a.cs");
}

TEST(DotnetPlugin, ConfigureTakesOnlyItsRecord) {
    DotnetPlugin plugin;
    // A value of the wrong type is answered with a message and changes nothing: compact_frames
    // keeps its default of true.
    EXPECT_EQ(plugin.configure(std::any(std::string("x"))), std::optional<std::string>("Invalid config type"));
    EXPECT_TRUE(plugin.config().compact_frames);
    EXPECT_EQ(plugin.configure(std::any(DotnetConfig{false, true, false})), std::nullopt);
    EXPECT_FALSE(plugin.config().compact_frames);
    testing::PluginHarness harness;
    // With compact_frames off, the frame keeps even its three-blank indent, which shows that the
    // new configuration reaches compression.
    EXPECT_EQ(testing::only_text(harness.run(plugin, std::string(kFrame))), kFrame);
}

}  // namespace
}  // namespace zantibrel
