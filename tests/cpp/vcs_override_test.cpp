/*
 * Exercises VCS override settings from text to final result: the JSON and TOML readers, the choice
 * between them by extension, the guarded file read, the layering of repo, local and environment
 * configs, and the merge into the default settings. Most tests walk a table of cases and compare
 * whole configs and whole error texts, so a change in wording or column counts as a failure. Tests
 * that touch the disk share the VcsOverrideFiles fixture, which gives each test its own temporary
 * directory. Failures in the layers arrive as messages through a callback, and tests collect these
 * in order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "base/utils/guarded_file.hpp"
#include "base/utils/stderr_line.hpp"
#include "plugins/vcs/plugin/override_apply.hpp"
#include "plugins/vcs/plugin/override_config.hpp"
#include "plugins/vcs/plugin/override_file.hpp"
#include "plugins/vcs/plugin/override_json_reader.hpp"
#include "plugins/vcs/plugin/override_layers.hpp"
#include "plugins/vcs/plugin/override_toml_reader.hpp"

namespace zantibrel {
namespace {

namespace fs = std::filesystem;

// Takes a vector of pairs rather than a map because the order of the tools is part of what the
// readers must preserve, and a key may occur more than once.
VcsToolKeyedLists lists(std::vector<std::pair<std::string, std::vector<std::string>>> entries) {
    return VcsToolKeyedLists(std::move(entries));
}

// Sets one field and leaves the others at their defaults, so comparing with the result also proves
// that a reader set nothing else.
VcsOverrideConfig with_max_blank_lines(std::uint64_t count) {
    VcsOverrideConfig config;
    config.max_blank_lines = count;
    return config;
}

// Both true and false are present values here; false is not the same as leaving the switch out.
VcsOverrideConfig with_compact_leading_ws(bool on) {
    VcsOverrideConfig config;
    config.compact_leading_ws = on;
    return config;
}

// One input text with its full expected outcome. Rows that succeed leave the error empty, since it
// is compared only when config is none.
struct ReadCase {
    std::string text;
    std::optional<VcsOverrideConfig> config;  // none: the read fails
    std::string error;                        // the whole error text when it fails
};

// Takes the reader as a plain function pointer, so the JSON and TOML tests share one way of
// checking. Both readers therefore need the same signature.
void expect_reads(const std::vector<ReadCase>& cases,
                  Result<VcsOverrideConfig, std::string> (*read)(std::string_view)) {
    for (const auto& c : cases) {
        const auto got = read(c.text);
        if (c.config) {
            // The fatal form is needed because value() is read on the next line. It returns from
            // this helper at the first wrong outcome, so later rows of the table are then not
            // checked.
            ASSERT_TRUE(got.ok()) << c.text << "\n" << got.error();
            EXPECT_EQ(got.value(), *c.config) << c.text;
        } else {
            // Fatal for the same reason as above: error() has a meaning only when the read failed.
            ASSERT_FALSE(got.ok()) << c.text;
            EXPECT_EQ(got.error(), c.error) << c.text;
        }
    }
}

// Covers the two shapes a JSON config may take: an object with named fields, or an array that
// gives the fields by position.
TEST(VcsOverrideJson, ReadsObjectAndArrayForms) {
    VcsOverrideConfig example = with_max_blank_lines(2);
    example.command_whitelists = lists({{"git", {"status", "log"}}});
    // Expected result of the four-element array. Its null at the third place sets nothing, so the
    // 3 after it still lands in max_blank_lines.
    VcsOverrideConfig array_form;
    array_form.dictionaryize_paths = true;
    array_form.compact_leading_ws = false;
    array_form.max_blank_lines = 3;
    // Extends the short form with the places five to eight: command_whitelists, signatures,
    // replace_command_whitelists, replace_signatures. The empty object at place five leaves the
    // whitelists empty, and the final false equals the default of replace_signatures.
    VcsOverrideConfig full_array = array_form;
    full_array.signatures = lists({{"svn", {"r1"}}});
    full_array.replace_command_whitelists = true;
    VcsOverrideConfig replace_only;
    replace_only.replace_signatures = true;
    VcsOverrideConfig repeated_tool;
    repeated_tool.command_whitelists = lists({{"hg", {"c"}}, {"git", {"b"}}});
    // Null counts as absent for the switches and the number, and a shorter array leaves the
    // remaining fields at their defaults. Field names are matched with their exact letter case:
    // "Max_Blank_Lines" is an unknown key, so its string value raises no type error.
    const std::vector<ReadCase> cases = {
        {"{}", VcsOverrideConfig{}, ""},
        {R"({"max_blank_lines": 2, "command_whitelists": {"git": ["status", "log"]}})", example, ""},
        {R"({"max_blank_lines": null, "dictionaryize_paths": null, "collapse_blank_lines": null})", VcsOverrideConfig{},
         ""},
        {"[]", VcsOverrideConfig{}, ""},
        {" [true, false, null, 3] \n", array_form, ""},
        {R"([true, false, null, 3, {}, {"svn": ["r1"]}, true, false])", full_array, ""},
        {R"({"unknown": [1, {"deep": null}], "Max_Blank_Lines": "x", "replace_signatures": true})", replace_only, ""},
        // A tool given twice keeps its first place and its last list.
        {R"({"command_whitelists": {"hg": ["a"], "git": ["b"], "hg": ["c"]}})", repeated_tool, ""},
    };
    expect_reads(cases, read_vcs_override_json);
}

// One bad value makes the whole read fail, so no partly filled config comes back.
TEST(VcsOverrideJson, RefusesWholeFileOnAnyFault) {
    // The column of a type error is that of the value's last character: in {"max_blank_lines": -1}
    // the minus stands at column 21 and the digit at 22, and 22 is reported. Null is refused for
    // the lists and the replace flags, although the optional fields accept it. The array form must
    // also end after its eighth element, and an empty text is reported at column 0.
    const std::vector<ReadCase> cases = {
        {R"({"max_blank_lines": -1})", std::nullopt, "invalid value: integer `-1`, expected u64 at line 1 column 22"},
        {R"({"max_blank_lines": 1.5})", std::nullopt,
         "invalid type: floating point `1.5`, expected u64 at line 1 column 23"},
        {R"({"max_blank_lines": "2"})", std::nullopt, "invalid type: string \"2\", expected u64 at line 1 column 23"},
        {R"({"signatures": null})", std::nullopt, "invalid type: null, expected a map at line 1 column 19"},
        {R"({"replace_signatures": null})", std::nullopt, "invalid type: null, expected a boolean at line 1 column 27"},
        {R"({"command_whitelists": {"git": [1]}})", std::nullopt,
         "invalid type: integer `1`, expected a string at line 1 column 33"},
        {R"({"command_whitelists": {"git": "status"}})", std::nullopt,
         "invalid type: string \"status\", expected a sequence at line 1 column 39"},
        {"{\"max_blank_lines\": 1,\n \"max_blank_lines\": 2}", std::nullopt,
         "duplicate field `max_blank_lines` at line 2 column 19"},
        {R"({"compact_leading_ws": true} x)", std::nullopt, "trailing characters at line 1 column 30"},
        {R"("x")", std::nullopt, "invalid type: string \"x\", expected struct VcsOverrideConfig at line 1 column 3"},
        {"[null, null, null, null, null]", std::nullopt, "invalid type: null, expected a map at line 1 column 29"},
        {"[true, true, true, 1, {}, {}, true, true, true]", std::nullopt, "trailing characters at line 1 column 42"},
        {"", std::nullopt, "EOF while parsing a value at line 1 column 0"},
    };
    expect_reads(cases, read_vcs_override_json);
}

// The expected lists name hg before git, as the document does; a reader that sorted its keys would
// give git first and fail the comparison.
TEST(VcsOverrideToml, ReadsTablesInDocumentOrder) {
    VcsOverrideConfig tables = with_max_blank_lines(2);
    tables.command_whitelists = lists({{"hg", {"a"}}, {"git", {"b"}}});
    tables.signatures = lists({{"svn", {"x"}}});
    VcsOverrideConfig switches;
    switches.dictionaryize_paths = false;
    switches.collapse_blank_lines = true;
    switches.replace_command_whitelists = true;
    // The second row mixes an inline table with a headed one, and the third mixes LF and CRLF line
    // ends. The unknown key with a float value is skipped without an error.
    const std::vector<ReadCase> cases = {
        {"", VcsOverrideConfig{}, ""},
        {"max_blank_lines = 2\nsignatures = { svn = [\"x\"] }\n[command_whitelists]\nhg = [\"a\"]\ngit = [\"b\"]\n",
         tables, ""},
        {"other = 1.5\ndictionaryize_paths = false\r\ncollapse_blank_lines = true\nreplace_command_whitelists = true\n",
         switches, ""},
    };
    expect_reads(cases, read_vcs_override_toml);
}

// Unlike the JSON reader, which reports the end of a value, the TOML reader reports its start, and
// it quotes the offending line.
TEST(VcsOverrideToml, ReportsSyntaxAndTypeErrorsWithTheirLine) {
    const std::vector<ReadCase> cases = {
        {"\nmax_blank_lines = -1\n", std::nullopt,
         "TOML parse error at line 2, column 19: invalid value: integer `-1`, expected u64; the line reads: "
         "max_blank_lines = -1"},
        {"dictionaryize_paths = 1", std::nullopt,
         "TOML parse error at line 1, column 23: invalid type: integer `1`, expected a boolean; the line reads: "
         "dictionaryize_paths = 1"},
        {"[command_whitelists]\ngit = \"status\"\n", std::nullopt,
         "TOML parse error at line 2, column 7: invalid type: string \"status\", expected a sequence; the line "
         "reads: git = \"status\""},
        {"signatures = [\"x\"]", std::nullopt,
         "TOML parse error at line 1, column 14: invalid type: sequence, expected a map; the line reads: "
         "signatures = [\"x\"]"},
        {"command_whitelists = { git = [\"a\", 2] }", std::nullopt,
         "TOML parse error at line 1, column 36: invalid type: integer `2`, expected a string; the line reads: "
         "command_whitelists = { git = [\"a\", 2] }"},
    };
    expect_reads(cases, read_vcs_override_toml);
}

TEST(VcsOverrideToml, SyntaxErrorShowsALineFitForOneMessageLine) {
    // Only the start and end of these messages are fixed, leaving out the column and the parser's
    // own wording in the middle.
    struct Case {
        std::string text;
        std::string begins;
        std::string ends;
    };
    // A repeated key is an error quoted with its second line. A control character is shown as
    // U+FFFD in the quoted line, and a line of 204 characters is cut and ends in an ellipsis.
    const std::vector<Case> cases = {
        {"max_blank_lines = 1\nmax_blank_lines = 2\n", "TOML parse error at line 2, column ",
         "; the line reads: max_blank_lines = 2"},
        {"a = \x01", "TOML parse error at line 1, column ", "; the line reads: a = \xEF\xBF\xBD"},
        {"a = " + std::string(200, '"'), "TOML parse error at line 1, column ", "\"\xE2\x80\xA6"},
    };
    for (const auto& c : cases) {
        const auto got = read_vcs_override_toml(c.text);
        ASSERT_FALSE(got.ok()) << c.text;
        EXPECT_TRUE(got.error().starts_with(c.begins)) << got.error();
        EXPECT_TRUE(got.error().ends_with(c.ends)) << got.error();
        // The quoted line must bring no line feed with it, since each message is meant to take up
        // one line of output.
        EXPECT_EQ(got.error().find('\n'), std::string::npos) << got.error();
        // A generous ceiling that still fails if the long line were quoted in full together with
        // repeated context from the parser.
        EXPECT_LT(got.error().size(), 400u) << got.error();
    }
}

// The extension decides the format, not the content: valid JSON under a .toml name fails.
TEST(VcsOverrideFile, ChoosesTheReaderByExtensionAfterReading) {
    struct Case {
        std::string path;
        std::string text;
        bool ok;
    };
    // Letter case of the extension does not matter. A file called just ".json" has no extension
    // under std::filesystem rules, and a dot in the directory name does not count either, so both
    // are refused although their content would parse.
    const std::vector<Case> cases = {
        {"dir/vcs_plugin.json", "{\"max_blank_lines\": 4}", true},
        {"dir/vcs_plugin.JSON", "{\"max_blank_lines\": 4}", true},
        {"dir/vcs_plugin.Toml", "max_blank_lines = 4", true},
        {"dir/vcs_plugin.toml", "{\"max_blank_lines\": 4}", false},
        {"dir/vcs.yaml", "max_blank_lines: 4", false},
        {"dir/.json", "{\"max_blank_lines\": 4}", false},
        {"dir/vcs_plugin.", "{\"max_blank_lines\": 4}", false},
        {"dir/vcs_plugin", "{\"max_blank_lines\": 4}", false},
        {"dir.json/vcs_plugin", "{\"max_blank_lines\": 4}", false},
    };
    for (const auto& c : cases) {
        const auto got = parse_vcs_override_config(c.path, c.text);
        EXPECT_EQ(got.ok(), c.ok) << c.path;
        // The value may be read only after success; a wrong outcome was already recorded by the
        // non-fatal check before it.
        if (got.ok()) {
            EXPECT_EQ(got.value(), with_max_blank_lines(4)) << c.path;
        }
    }
    // With an empty text the answer is still about the format, so an unsupported extension is
    // reported rather than a parse error.
    EXPECT_EQ(parse_vcs_override_config("vcs.yaml", "").error(), "Unsupported VCS config format");
}

// Gives each test an empty directory of its own and a fixed locale variable, and puts both back
// afterwards so that tests do not affect one another.
class VcsOverrideFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; after the call it holds the name of the created directory.
        std::string pattern = (fs::temp_directory_path() / "vcs_override_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        const char* locale = std::getenv("KORVELIN_LOCALE");
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        if (locale) saved_locale_ = locale;
        ::setenv("KORVELIN_LOCALE", "en_US.UTF-8", 1);
    }
    void TearDown() override {
        // The overload with an error code does not throw on a failed removal, so the locale is
        // still restored afterwards.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        // None means the variable was not set before the test, and setting it to an empty value
        // would not be the same as removing it.
        if (saved_locale_) {
            ::setenv("KORVELIN_LOCALE", saved_locale_->c_str(), 1);
        } else {
            ::unsetenv("KORVELIN_LOCALE");
        }
    }

    // Creates missing parent directories, so a case can name a nested path directly. Binary mode
    // keeps the bytes as given, which the invalid UTF-8 case relies on.
    fs::path write(const std::string& relative, const std::string& text) const {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the content is on file
        // before the path is handed to a reader.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path make_directory(const std::string& relative) const {
        fs::create_directories(root_ / relative);
        return root_ / relative;
    }
    // Nothing ever writes to this FIFO, so a reader that opened it in the ordinary blocking way
    // would hang the test instead of failing it.
    fs::path make_fifo(const std::string& relative) const {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    fs::path root_;
    // Value of the locale variable before the test, or none if it was not set.
    std::optional<std::string> saved_locale_;
};

// Each refusal has the form E_VCS_OVERRIDE_READ:path:reason, with the path as it was given.
TEST_F(VcsOverrideFiles, RefusesWhatIsNotASmallRegularUtf8File) {
    struct Case {
        fs::path path;
        std::string reason;
    };
    // Two bytes of JSON plus kMaxGuardedFileBytes - 2 blanks give a file of exactly the limit.
    // Blanks after the object are legal JSON, so size alone decides between acceptance and
    // refusal.
    const std::string one_mib_object = "{}" + std::string(kMaxGuardedFileBytes - 2, ' ');
    // Building the table also creates the files. The missing .yaml shows that reading comes before
    // the check of the extension: the error names the missing file, not the format. /dev/zero
    // would never reach an end if it were read like a regular file, and the single byte E9 is not
    // valid UTF-8.
    const std::vector<Case> cases = {
        {root_ / "missing.json", "No such file or directory"},
        {root_ / "missing.yaml", "No such file or directory"},
        {make_directory("dir.json"), "Is a directory"},
        {make_fifo("fifo/vcs_plugin.json"), "not a regular file"},
        {fs::path("/dev/zero"), "not a regular file"},
        {write("big/vcs_plugin.json", one_mib_object + " "), "file larger than 1 MiB"},
        {write("big/vcs_plugin.toml", std::string(2 << 20, '#')), "file larger than 1 MiB"},
        {write("latin1.json", "{\"signatures\": {\"git\": [\"caf\xE9\"]}}"), "stream did not contain valid UTF-8"},
    };
    for (const auto& c : cases) {
        const auto got = read_vcs_override_file(c.path);
        ASSERT_FALSE(got.ok()) << c.path;
        EXPECT_EQ(got.error(), "E_VCS_OVERRIDE_READ:" + c.path.string() + ":" + c.reason);
    }
    // The limit itself is still allowed; the same content with one more blank is refused in the
    // table.
    const auto exactly_the_limit = read_vcs_override_file(write("edge/vcs_plugin.json", one_mib_object));
    ASSERT_TRUE(exactly_the_limit.ok()) << exactly_the_limit.error();
    EXPECT_EQ(exactly_the_limit.value(), VcsOverrideConfig{});
}

// A directory layout together with what loading it must yield: the configs handed on and the
// messages, both in order.
struct LayerCase {
    std::string name;
    // The text "<fifo>" is special too and makes a FIFO.
    std::vector<std::pair<std::string, std::string>> files;  // relative path -> text; text "<dir>" makes a directory
    // None means that the variable is not set at all, which differs from a blank value.
    std::optional<std::string> environment;                  // "{root}" stands for the test directory
    std::vector<VcsOverrideConfig> applied;
    std::vector<std::string> messages;  // "{root}" stands for the test directory
};

std::string with_root(std::string text, const fs::path& root) {
    const std::string marker = "{root}";
    // The search goes on behind the inserted path, so a root that itself contained the marker
    // could not keep the loop going. With root "/tmp/v", "{root}/env.json" becomes
    // "/tmp/v/env.json" and the search resumes at offset 6.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
        text.replace(at, marker.size(), root.string());
        at += root.string().size();
    }
    return text;
}

// Checks the order repo, local, environment, and that one failing layer does not stop the layers
// after it.
TEST_F(VcsOverrideFiles, LayersApplyInOrderAndReportEveryFailure) {
    const std::string valid_json = R"({"max_blank_lines": 3})";
    const std::string valid_toml = "max_blank_lines = 5\n";
    const std::string bad_toml = "max_blank_lines = \n";
    // Comes once after the messages of the single files, and only if the layer had a file but none
    // of them was valid; a layer with no files at all stays silent.
    const std::string no_valid_repo =
        "[zantibrel:vcs] no valid repo vcs_plugin config found; using previous defaults/overrides";
    // Within a layer the JSON file is tried first, and a valid one means the TOML file is not
    // reported on even if it is broken. An invalid JSON file is reported and the TOML file then
    // gets its turn. A plain file named "config" makes the layer absent, not faulty. The
    // environment path is used untrimmed, yet a value of blanks alone, including U+3000, counts as
    // not set, and one that is not UTF-8 is passed over without a message.
    const std::vector<LayerCase> cases = {
        {"nothing set up", {}, std::nullopt, {}, {}},
        {"a file where the repo layer's directory would be",
         {{"config", valid_json}, {".zantibrel/vcs_plugin.json", valid_json}},
         std::nullopt,
         {with_max_blank_lines(3)},
         {}},
        {"json wins over toml",
         {{"config/vcs_plugin.json", valid_json}, {"config/vcs_plugin.toml", bad_toml}},
         std::nullopt,
         {with_max_blank_lines(3)},
         {}},
        {"invalid json falls back to toml",
         {{"config/vcs_plugin.json", "{"}, {"config/vcs_plugin.toml", valid_toml}},
         std::nullopt,
         {with_max_blank_lines(5)},
         {"[zantibrel:vcs] invalid repo config {root}/config/vcs_plugin.json: EOF while parsing an object at line 1 "
          "column 1"}},
        {"only a bad toml",
         {{"config/vcs_plugin.toml", bad_toml}},
         std::nullopt,
         {},
         {"[zantibrel:vcs] invalid repo config {root}/config/vcs_plugin.toml: TOML parse error at line 1, column 19: "
          "Error while parsing key-value pair: expected value, saw '\\n'; the line reads: max_blank_lines = ",
          no_valid_repo}},
        {"a directory named like the file",
         {{"config/vcs_plugin.json", "<dir>"}},
         std::nullopt,
         {},
         {"[zantibrel:vcs] invalid repo config {root}/config/vcs_plugin.json: "
          "E_VCS_OVERRIDE_READ:{root}/config/vcs_plugin.json:Is a directory",
          no_valid_repo}},
        {"a FIFO and a huge file in the local layer",
         {{"config/vcs_plugin.toml", valid_toml},
          {".zantibrel/vcs_plugin.json", "<fifo>"},
          {".zantibrel/vcs_plugin.toml", std::string(2 << 20, '#')}},
         std::nullopt,
         {with_max_blank_lines(5)},
         {"[zantibrel:vcs] invalid local config {root}/.zantibrel/vcs_plugin.json: "
          "E_VCS_OVERRIDE_READ:{root}/.zantibrel/vcs_plugin.json:not a regular file",
          "[zantibrel:vcs] invalid local config {root}/.zantibrel/vcs_plugin.toml: "
          "E_VCS_OVERRIDE_READ:{root}/.zantibrel/vcs_plugin.toml:file larger than 1 MiB",
          "[zantibrel:vcs] no valid local vcs_plugin config found; using previous defaults/overrides"}},
        {"repo then local then environment",
         {{"config/vcs_plugin.json", valid_json},
          {".zantibrel/vcs_plugin.toml", "compact_leading_ws = false"},
          {"env/override.TOML", "max_blank_lines = 7"}},
         "{root}/env/override.TOML",
         {with_max_blank_lines(3), with_compact_leading_ws(false), with_max_blank_lines(7)},
         {}},
        {"environment path with a blank after it is read untrimmed",
         {{"env.json", valid_json}},
         "{root}/env.json ",
         {},
         {"[zantibrel:vcs] invalid ZANTIBREL_VCS_CONFIG: E_VCS_OVERRIDE_READ:{root}/env.json :No such file or "
          "directory"}},
        {"environment naming a yaml file",
         {{"vcs.yaml", "max_blank_lines: 1"}},
         "{root}/vcs.yaml",
         {},
         {"[zantibrel:vcs] invalid ZANTIBREL_VCS_CONFIG: Unsupported VCS config format"}},
        {"blank environment value", {}, " \t\xE3\x80\x80", {}, {}},
        {"environment value that is not UTF-8", {}, "{root}/\xFF.json", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty directory, since a file left over from the case before
        // would change which layer wins.
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const auto& [relative, text] : c.files) {
            if (text == "<dir>") {
                make_directory(relative);
            } else if (text == "<fifo>") {
                make_fifo(relative);
            } else {
                write(relative, text);
            }
        }
        VcsOverrideSources sources{root_, std::nullopt};
        // The marker is replaced here because the temporary directory is not known when the table
        // text is written.
        if (c.environment) sources.environment_value = with_root(*c.environment, root_);
        std::vector<VcsOverrideConfig> applied;
        std::vector<std::string> messages;
        // Configs and messages come through two callbacks, so a failed file adds to messages and
        // leaves applied untouched.
        load_vcs_override_layers(
            sources, [&](VcsOverrideConfig config) { applied.push_back(std::move(config)); },
            [&](std::string_view message) { messages.emplace_back(message); });
        std::vector<std::string> expected_messages;
        for (const auto& message : c.messages) expected_messages.push_back(with_root(message, root_));
        // Comparing whole vectors checks order and number as well, so an extra or repeated message
        // fails the case.
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(messages, expected_messages);
    }
}

// A message is one line of a readable size whatever the paths it quotes:
// a line feed in the environment value or in the current directory is
// written as an escape, and a long value is cut.
TEST_F(VcsOverrideFiles, PathsInMessagesKeepTheMessageOneShortLine) {
    // 313 characters long: 13 for the directory part and 300 for the name. The message keeps the
    // first 200, which is the directory and 187 of the x characters, followed by three dots.
    const std::string long_name = "/nonexistent/" + std::string(300, 'x');
    struct Case {
        std::string name;
        VcsOverrideSources sources;
        std::string message;
    };
    // In the expected text the doubled backslash stands for two visible characters, a backslash
    // and an n or r, where the path holds a real control character. The reason after the path is
    // kept even when the path is cut.
    const Case cases[] = {
        {"a line feed in the environment value",
         {std::nullopt, "/nonexistent/a\nb\r.json"},
         "[zantibrel:vcs] invalid ZANTIBREL_VCS_CONFIG: E_VCS_OVERRIDE_READ:/nonexistent/a\\nb\\r.json:No such file "
         "or directory"},
        {"a long environment value",
         {std::nullopt, long_name},
         "[zantibrel:vcs] invalid ZANTIBREL_VCS_CONFIG: E_VCS_OVERRIDE_READ:" + long_name.substr(0, 200) +
             "...:No such file or directory"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        load_vcs_override_layers(
            c.sources, [](VcsOverrideConfig) {}, [&](std::string_view message) { messages.emplace_back(message); });
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.name;
    }
    const fs::path directory = root_ / "a\nb";
    // A directory takes the place of the config file, so the read fails and a message has to quote
    // the path with the line feed in it.
    fs::create_directories(directory / "config" / "vcs_plugin.json");
    std::vector<std::string> messages;
    load_vcs_override_layers(
        VcsOverrideSources{directory.string(), std::nullopt}, [](VcsOverrideConfig) {},
        [&](std::string_view message) { messages.emplace_back(message); });
    // The failed file gives one message and the layer without a valid file gives the second.
    ASSERT_EQ(messages.size(), 2u);
    const std::string file = (root_ / "a\\nb" / "config" / "vcs_plugin.json").string();
    EXPECT_EQ(messages[0],
              "[zantibrel:vcs] invalid repo config " + file + ": E_VCS_OVERRIDE_READ:" + file + ":Is a directory");
}

// Without a known directory the repo and local layers are skipped silently.
TEST_F(VcsOverrideFiles, UnknownCurrentDirectoryStillReadsTheEnvironmentLayer) {
    // A valid repo file that must stay unread: if it were picked up, a config with 3 would be
    // applied before the one with 9.
    write("config/vcs_plugin.json", R"({"max_blank_lines": 3})");
    const fs::path env_file = write("env.json", R"({"max_blank_lines": 9})");
    std::vector<VcsOverrideConfig> applied;
    std::vector<std::string> messages;
    load_vcs_override_layers(
        VcsOverrideSources{std::nullopt, env_file.string()},
        [&](VcsOverrideConfig config) { applied.push_back(std::move(config)); },
        [&](std::string_view message) { messages.emplace_back(message); });
    EXPECT_EQ(applied, std::vector<VcsOverrideConfig>{with_max_blank_lines(9)});
    EXPECT_TRUE(messages.empty());
}

// The lists by tool as values, so that two settings compare by their words.
using ListsByTool = std::vector<std::optional<std::vector<std::string>>>;

// Yields one entry per tool in the order of kAllVcsKinds. None means that the tool has no list,
// which is kept apart from a list without words.
ListsByTool lists_by_tool(const VcsToolWordLists& lists) {
    ListsByTool out;
    for (const VcsKind tool : kAllVcsKinds) {
        const auto* words = vcs_tool_words(lists, tool);
        // Copies the words, so a snapshot does not change when the settings it came from are
        // modified later.
        out.push_back(words ? std::optional(*words) : std::nullopt);
    }
    return out;
}

// A comparable copy of the settings; the word lists are held by value and the defaulted operator
// compares them all.
struct SettingsSnapshot {
    VcsLosslessSettings settings;
    ListsByTool command_whitelists;
    ListsByTool signatures;
    friend bool operator==(const SettingsSnapshot&, const SettingsSnapshot&) = default;
};

SettingsSnapshot snapshot(const VcsOverridableSettings& settings) {
    return {settings.settings, lists_by_tool(settings.command_whitelists), lists_by_tool(settings.signatures)};
}

// Used to index vectors that lists_by_tool fills in the order of kAllVcsKinds, so the numeric
// value of each tool has to equal its position there.
std::size_t tool_index(VcsKind tool) { return static_cast<std::size_t>(tool); }

TEST(VcsOverrideDefaults, HoldBothFullTables) {
    const SettingsSnapshot defaults = snapshot(default_vcs_overridable_settings());
    EXPECT_EQ(defaults.settings, VcsLosslessSettings{});
    // One count per tool, by position. Adding a command to a built-in table means changing its
    // number here.
    const std::vector<std::size_t> command_counts = {23, 28, 44, 35, 14, 14, 14, 16};
    for (std::size_t i = 0; i < command_counts.size(); ++i) {
        // Checked before the dereference in the next line, because a tool without a list is held
        // as an empty optional.
        ASSERT_TRUE(defaults.command_whitelists[i]) << i;
        EXPECT_EQ(defaults.command_whitelists[i]->size(), command_counts[i]) << i;
        ASSERT_TRUE(defaults.signatures[i]) << i;
        EXPECT_EQ(defaults.signatures[i]->size(), 3u) << i;
    }
    EXPECT_EQ(defaults.command_whitelists[tool_index(VcsKind::Git)]->back(), "submodule");
    EXPECT_EQ(defaults.command_whitelists[tool_index(VcsKind::Darcs)]->back(), "obliterate");
    EXPECT_EQ(*defaults.signatures[tool_index(VcsKind::P4)],
              (std::vector<std::string>{"perforce", "client error:", "... //"}));
}

// Several configs in one case stand for several layers applied to the same settings.
struct ApplyCase {
    std::string name;
    std::vector<VcsOverrideConfig> configs;  // applied in turn
    SettingsSnapshot expected;
    std::vector<std::string> messages;
};

// Expected results are built by changing a copy of the defaults, so anything an override should
// leave alone is compared too.
TEST_F(VcsOverrideFiles, ApplyingMergesSwitchesAndReplacesToolLists) {
    const SettingsSnapshot defaults = snapshot(default_vcs_overridable_settings());
    const std::size_t git = tool_index(VcsKind::Git);
    const std::size_t svn = tool_index(VcsKind::Svn);
    const std::size_t hg = tool_index(VcsKind::Hg);

    // False and 0 are real values here. An implementation that tested for truth instead of
    // presence would leave the defaults in place.
    VcsOverrideConfig switches;
    switches.dictionaryize_paths = false;
    switches.collapse_blank_lines = false;
    switches.max_blank_lines = 0;
    SettingsSnapshot switched = defaults;
    switched.settings.dictionaryize_paths = false;
    switched.settings.collapse_blank_lines = false;
    switched.settings.max_blank_lines = 0;

    VcsOverrideConfig tool_keys;
    // Keys are trimmed and matched without regard to letter case, and "mercurial" is another name
    // for hg. The misspelt "gti" is reported and skipped, while the remaining keys still apply.
    tool_keys.command_whitelists = lists({{" MerCurial ", {"up"}}, {"gti", {"status"}}, {"git", {}}});
    tool_keys.signatures = lists({{"nope ", {"x"}}});
    SettingsSnapshot keyed = defaults;
    keyed.command_whitelists[hg] = std::vector<std::string>{"up"};
    // An empty list from the file replaces the built-in one; it does not remove the entry or fall
    // back to the defaults.
    keyed.command_whitelists[git] = std::vector<std::string>{};

    VcsOverrideConfig same_tool_twice;
    // The two keys differ as text, so both reach the apply step, where they resolve to the same
    // tool.
    same_tool_twice.signatures = lists({{"mercurial", {"first"}}, {"hg", {"second"}}});
    SettingsSnapshot second_wins = defaults;
    second_wins.signatures[hg] = std::vector<std::string>{"second"};

    VcsOverrideConfig only_svn_signatures;
    only_svn_signatures.replace_signatures = true;
    only_svn_signatures.signatures = lists({{"subversion", {"r1 |"}}});
    SettingsSnapshot svn_only = defaults;
    // One empty optional per tool: with the replace flag the tools that the file does not name end
    // up without a list.
    svn_only.signatures = ListsByTool(defaults.signatures.size());
    svn_only.signatures[svn] = std::vector<std::string>{"r1 |"};

    VcsOverrideConfig set_git_words;
    set_git_words.command_whitelists = lists({{"git", {"status"}}});
    // The flag without any lists of its own clears the whole table, including what the config
    // before it had set for git.
    VcsOverrideConfig drop_all_words;
    drop_all_words.replace_command_whitelists = true;
    SettingsSnapshot no_words = defaults;
    no_words.command_whitelists = ListsByTool(defaults.command_whitelists.size());

    SettingsSnapshot three_and_false = defaults;
    three_and_false.settings.max_blank_lines = 3;
    three_and_false.settings.compact_leading_ws = false;

    // Unknown keys are quoted as written, so the message for "nope " keeps its trailing blank. The
    // last case applies two configs that touch different fields and expects both to last.
    const std::vector<ApplyCase> cases = {
        {"an empty override changes nothing", {VcsOverrideConfig{}}, defaults, {}},
        {"present switches overwrite, absent ones stay", {switches}, switched, {}},
        {"tool keys are resolved, unknown ones reported as written",
         {tool_keys},
         keyed,
         {"[zantibrel:vcs] unknown VCS tool key in command_whitelists: gti",
          "[zantibrel:vcs] unknown VCS tool key in signatures: nope "}},
        {"two keys for one tool: the later entry of the file wins", {same_tool_twice}, second_wins, {}},
        {"replacing signatures keeps only the tools the file names", {only_svn_signatures}, svn_only, {}},
        {"a later replace flag removes lists an earlier layer set", {set_git_words, drop_all_words}, no_words, {}},
        {"later layers keep what they leave absent",
         {with_max_blank_lines(3), with_compact_leading_ws(false)},
         three_and_false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings for each case, but shared by the configs within it, which is how the
        // effect of later layers on earlier ones shows.
        VcsOverridableSettings settings = default_vcs_overridable_settings();
        std::vector<std::string> messages;
        for (const auto& config : c.configs) {
            apply_vcs_overrides(settings, config, [&](std::string_view message) { messages.emplace_back(message); });
        }
        EXPECT_EQ(snapshot(settings), c.expected);
        EXPECT_EQ(messages, c.messages);
    }
    // The built-in tables are shared, never changed by an override.
    EXPECT_EQ(snapshot(default_vcs_overridable_settings()), defaults);
}

// The order of the messages is the proof: the unknown key of the repo file is found only when that
// config is applied, and it must be reported before the local file's parse error.
TEST_F(VcsOverrideFiles, LoadingAppliesEachLayerBeforeReadingTheNext) {
    write("config/vcs_plugin.json", R"({"max_blank_lines": 3, "signatures": {"gti": ["x"]}})");
    // An integer where a boolean is expected, so the local layer fails; the value 1 stands at
    // column 22.
    write(".zantibrel/vcs_plugin.toml", "compact_leading_ws = 1");
    std::vector<std::string> messages;
    const auto loaded = load_vcs_overridable_settings(
        VcsOverrideSources{root_, std::nullopt}, [&](std::string_view message) { messages.emplace_back(message); });
    VcsLosslessSettings expected;
    // The unknown tool key next to it does not keep the number from taking effect, and the failed
    // local layer leaves compact_leading_ws at its default.
    expected.max_blank_lines = 3;
    EXPECT_EQ(loaded.settings, expected);
    // One message for the unknown key, one for the bad file and one for the local layer that has
    // no valid file.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "[zantibrel:vcs] unknown VCS tool key in signatures: gti");
    EXPECT_TRUE(messages[1].starts_with("[zantibrel:vcs] invalid local config " + root_.string() +
                                        "/.zantibrel/vcs_plugin.toml: TOML parse error at line 1, column 22: "))
        << messages[1];
    EXPECT_EQ(messages[2], "[zantibrel:vcs] no valid local vcs_plugin config found; using previous defaults/overrides");
}

// The files of a layer are named as a path joins them: a directory given
// with a separator at its end gets no second one.
TEST_F(VcsOverrideFiles, ADirectoryEndingInASeparatorNamesItsFilesWithOneSeparator) {
    write("config/vcs_plugin.json", "{");
    const std::string expected_file = (root_ / "config" / "vcs_plugin.json").string();
    // The same directory in both spellings must lead to the same file name in the message.
    for (const fs::path& directory : {root_, fs::path(root_.string() + "/")}) {
        std::vector<std::string> messages;
        load_vcs_override_layers(
            VcsOverrideSources{directory, std::nullopt}, [](VcsOverrideConfig) {},
            [&](std::string_view message) { messages.emplace_back(message); });
        // Fatal, because the first message is read right after it.
        ASSERT_FALSE(messages.empty()) << directory;
        EXPECT_TRUE(messages[0].starts_with("[zantibrel:vcs] invalid repo config " + expected_file + ": "))
            << messages[0];
    }
}

TEST(VcsOverrideMessages, StderrSinkWritesEachMessageAsOneLine) {
    testing::internal::CaptureStderr();
    write_line_to_stderr("[zantibrel:vcs] first");
    // An empty message still writes its line feed, which is the second one at the end of the
    // expected text.
    write_line_to_stderr("");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "[zantibrel:vcs] first\n\n");
}

TEST(VcsOverrideMessages, TheProcessSinkTellsEachMessageOnce) {
    testing::internal::CaptureStderr();
    // Six calls with two texts must give two lines. Since the calls alternate, remembering just
    // the latest message would not be enough to suppress the repeats.
    for (int call = 0; call < 3; ++call) {
        write_line_to_stderr_once("[zantibrel:vcs] told once");
        write_line_to_stderr_once("[zantibrel:vcs] told once too");
    }
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "[zantibrel:vcs] told once\n[zantibrel:vcs] told once too\n");
}

}  // namespace
}  // namespace zantibrel
