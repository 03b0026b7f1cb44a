/*
 * Pins down how a shell transcript is recognised, cut into segments at its prompts and shortened,
 * from single functions up to a full dispatcher run. The parser tests compare the whole segment
 * list, so a lost or moved line break fails as surely as a wrong cut. What happens to output lines
 * depends on the command above them, which is why classification has its own table. The last two
 * tests go through the plugin, where a segment becomes a token and the dispatcher may hand it to a
 * delegate that rewrites it.
 */
#include "plugins/shell_session_plugin/shell_session_plugin.hpp"

#include <gtest/gtest.h>

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"
#include "plugin_harness.hpp"
#include "plugins/registry.hpp"
#include "plugins/shell_session_plugin/parser.hpp"

namespace zantibrel {
namespace {

using Segments = std::vector<std::string>;

std::string repeated(std::string_view line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

TEST(ShellSessionPlugin, DetectsAnyPromptMarkAtOneLowConfidence) {
    const std::pair<std::string_view, bool> cases[] = {
        {"$ make", true},
        {"root# ls", true},
        {"PS C:", true},
        {"me@box:~$", true},
        {"out\n[me@box src]$ make", true},
        {"out\r\nme@box:~$\r\n", true},
        {"C:\\Users\\me> dir", true},
        {"plain text\n", false},
        {"", false},
        // The marks inside a line or without a prompt before them are not prompts.
        {"a > b", false},
        {"C:\\Users", false},
        {"# Title\n", false},
        {"> quoted text", false},
        {"=> nil", false},
        {"total $ 40 in cash", false},
        {"see issue # 12", false},
        // A colour code's letters name no user: a compiler's coloured arrow is no prompt.
        {"  \x1b[1m\x1b[94m--> \x1b[0msrc/lib.rs:11:57", false},
        {"\x1b[32mme@box:~$\x1b[0m ls", true},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        // The confidence is expected to be 0.4 for refused texts too, so a caller must go by the
        // matched flag and not by the number.
        EXPECT_EQ(ShellSessionPlugin().detect(slice), (Detection{matched, 0.4f})) << text;
    }
}

// Assignments in front are passed over, so A=1 B=2 env is judged by env, but --opt=1 opens like an
// option and makes its line Other. The word is not stripped of its directory: /bin/ls is Other
// though ls is a listing. A line of assignments alone leaves no command to judge.
TEST(ClassifyShellCommand, SkipsAssignmentsAndComparesTheLowerCasedFirstWordWhole) {
    const std::pair<std::string_view, ShellCommandKind> cases[] = {
        {"  LANG=C ls -l", ShellCommandKind::DirectoryListing},
        {"A=1 B=2 env", ShellCommandKind::Environment},
        {"--opt=1 ls", ShellCommandKind::Other},
        {"Get-Process", ShellCommandKind::ProcessList},
        {"/bin/ls", ShellCommandKind::Other},
        {"unzip a.zip", ShellCommandKind::Archive},
        {"ROBOCOPY a b", ShellCommandKind::Robocopy},
        {"du -sh", ShellCommandKind::DiskUsage},
        {"wget x", ShellCommandKind::Download},
        {"X=1", ShellCommandKind::Other},
        {"", ShellCommandKind::Other},
    };
    for (const auto& [command, kind] : cases) EXPECT_EQ(classify_shell_command(command), kind) << command;
}

// The plus lines try the trace mark: +added and the line with four spaces after its plus stay with
// git diff, while a plus, one space and a word opens a segment of its own.
TEST(ParseShellSession, CutsOneSegmentPerCommandWithTextBeforeTheFirstPrompt) {
    const std::string input =
        "Last login: today\n"
        "dev@build-01:~/src$ make\n"
        "gcc -c a.c\n"
        "dev@build-01:~/src$ git diff\n"
        "diff --git a/x b/x\n"
        "+++ b/x\n"
        "+added\n"
        "+    indented\n"
        "+ traced command\n"
        "dev@build-01:~/src$ exit";
    // Joined together, the five segments give back the input byte for byte: cutting alone neither
    // drops text nor adds a break after the last line, which has none.
    EXPECT_EQ(parse_shell_session(input),
              (Segments{"Last login: today\n", "dev@build-01:~/src$ make\ngcc -c a.c\n",
                        "dev@build-01:~/src$ git diff\ndiff --git a/x b/x\n+++ b/x\n+added\n+    indented\n",
                        "+ traced command\n", "dev@build-01:~/src$ exit"}));
}

TEST(ParseShellSession, FoldsEmptyPromptsAndMasksSecrets) {
    const std::string input =
        repeated("user@host:~$ \n", 3) + "user@host:~$ export\nAPI_TOKEN=abcdefghijkl\nHOME=/home/user\n";
    // The count covers the whole run, the prompt still shown included: three empty prompts become
    // one line saying 3. The export after them opens a new segment, where API_TOKEN loses its
    // value and HOME does not.
    EXPECT_EQ(parse_shell_session(input), (Segments{"user@host:~$  [3 empty prompts skipped]\n",
                                                    "user@host:~$ export\nAPI_TOKEN=[REDACTED]\nHOME=/home/user\n"}));
    // A single empty prompt is no run, so it keeps its own segment without a note.
    EXPECT_EQ(parse_shell_session("user@host:~$ \nuser@host:~$ ls\n"),
              (Segments{"user@host:~$ \n", "user@host:~$ ls\n"}));
}

// Neither name nor value decides alone. DB_PASS is masked at only four characters, yet an empty
// AUTH_HEADER stays as it is. The same long path survives under PATH and PASSWORD_FILE but not
// under SSH_KEY_PATH, and LS_COLORS, whose name tells of no secret, is masked for its value.
TEST(ParseShellSession, MasksAssignmentsByNameAndValue) {
    const std::string long_path = "/usr/local/bin:/usr/bin:/bin:/opt/tool/bin";
    const std::pair<std::string, std::string> cases[] = {
        {"DB_PASS=1234", "DB_PASS=[REDACTED]"},
        {"AUTH_HEADER=", "AUTH_HEADER="},
        {"HOME=/home/user", "HOME=/home/user"},
        {"PATH=" + long_path, "PATH=" + long_path},
        {"LS_COLORS=rs=0:di=01;34:ln=01;36:mh=00:pi=40;33", "LS_COLORS=[REDACTED]"},
        {"PASSWORD_FILE=" + long_path, "PASSWORD_FILE=" + long_path},
        {"SSH_KEY_PATH=" + long_path, "SSH_KEY_PATH=[REDACTED]"},
        {"WIN_CERT=C:\\certs\\very\\long\\path\\to\\the\\file.pem",
         "WIN_CERT=C:\\certs\\very\\long\\path\\to\\the\\file.pem"},
        {"not an assignment", "not an assignment"},
    };
    for (const auto& [line, kept] : cases) {
        EXPECT_EQ(parse_shell_session("$ x\nme@pc:~$ env\n" + line + "\n"),
                  (Segments{"$ x\n", "me@pc:~$ env\n" + kept + "\n"}))
            << line;
    }
}

// A kept line or the end of the segment writes the count out, and counting then starts again. In
// the tar case two entries, an error and two more entries give 2, the error and 2, not one total
// of 4. The last count ends in a line break even though the input does not.
TEST(ParseShellSession, CountsProgressLinesUntilTheNextKeptLine) {
    const std::pair<std::string, Segments> cases[] = {
        {"C:\\data>robocopy a b\n  100%        New File               1024        a.txt\n  done\n",
         {"C:\\data>robocopy a b\n  [... skipped 1 file lines ...]\n  done\n"}},
        {"me@pc:~$ curl -O x\n  % Total\n100  1024  100  1024    0     0   2048      0 --:--:--\n"
         " 50  512K   50  256K    0     0   1000      0 --:--:--\nme@pc:~$ ls\n",
         {"me@pc:~$ curl -O x\n  % Total\n  [... compressed 2 progress bar updates ...]\n", "me@pc:~$ ls\n"}},
        // The error naming a path stays readable between the counted entries.
        {"me@pc:~$ tar xvf a.tar\nx src/a.c\nsrc/b.c\ntar: src/x: Cannot open: No such file or directory\n"
         "  inflating: src/c.c\nExtracting  d.c",
         {"me@pc:~$ tar xvf a.tar\n  [... extracted 2 files ...]\n"
          "tar: src/x: Cannot open: No such file or directory\n  [... extracted 2 files ...]\n"}},
    };
    for (const auto& [input, segments] : cases) EXPECT_EQ(parse_shell_session(input), segments) << input;
}

TEST(ParseShellSession, SqueezesListingsAndKeepsEveryOtherLineAsWritten) {
    const std::string listing =
        " Volume in drive C is OS\n"
        " Volume Serial Number is 1234\n"
        "a\x1b[1m    b\x1b[0m\n"
        "  2 File(s)     1,024 bytes\n";
    // Under dir a run of spaces shrinks to one, at the start of a line too, and colour codes are
    // dropped, so the bold line with four spaces reads "a b".
    EXPECT_EQ(parse_shell_session("C:\\Users\\me>dir\n" + listing),
              (Segments{"C:\\Users\\me>dir\n Volume in drive C is OS\n Volume Serial Number is 1234\na b\n"
                        " 2 File(s) 1,024 bytes\n"}));
    // cls is no listing command, so the same lines come back with their spaces and colour codes
    // intact.
    EXPECT_EQ(parse_shell_session("C:\\Users\\me>cls\n" + listing), (Segments{"C:\\Users\\me>cls\n" + listing}));
    EXPECT_EQ(parse_shell_session("PS C:\\Users\\me> ps\n  PID   TTY\n\x1b[32m  1    pts\x1b[0m\n"),
              (Segments{"PS C:\\Users\\me> ps\n PID TTY\n 1 pts\n"}));
}

TEST(ShellSessionPlugin, WritesOneTokenPerSegment) {
    testing::PluginHarness harness;
    const ShellSessionPlugin plugin;
    const PluginOutput out = harness.run(plugin, "a\nme@pc:~$ ls\nb\n");
    ASSERT_EQ(out.tokens.size(), 2u);
    EXPECT_EQ(out.tokens[1].text_value(), "me@pc:~$ ls\nb\n");
    EXPECT_EQ(out.plugin_name, "shell_session");
    const std::string listing_lines = " Volume in drive C\n  1 Dir(s)  5 bytes free\n";
    // Without a prompt no command marks these lines as a listing, so their double spaces stay.
    EXPECT_EQ(harness.run(plugin, listing_lines).tokens.at(0).text_value(), listing_lines);
    EXPECT_EQ(plugin.delegate_plugins(),
              (std::vector<std::string_view>{"rust_go", "git_diff", "kubernetes_docker", "pytest", "nodejs",
                                             "terraform", "maven", "bazel"}));
}

TEST(ShellSessionPlugin, EachSegmentGoesToTheRegisteredDelegateWhoseDetectMatchesIt) {
    std::string context_lines;
    for (int i = 0; i < 30; ++i) context_lines += " ctx line " + std::to_string(i) + "\n";
    // Thirty context lines, one changed line and thirty more make the 61 lines the hunk header
    // states for each side. The long runs of context give the diff plugin something to fold, which
    // is how its work is recognised below.
    const std::string diff =
        "diff --git a/src/app.c b/src/app.c\n--- a/src/app.c\n+++ b/src/app.c\n"
        "@@ -1,61 +1,61 @@\n" +
        context_lines + "-old line\n+new line\n" + context_lines;
    SliceInput slice;
    const std::string log = "me@host:~/src$ git log -1\ncommit 3f786850e387550fdab836ed7e6dc881de23001b\n";
    slice.text_storage = "> quoted.\nmore text.\nme@host:~/src$ git diff\n" + diff + log;
    const PluginDispatcher dispatcher(builtin_plugins());
    testing::PluginHarness harness;
    TimestampConverter converter;
    const std::optional<PluginOutput> out = dispatcher.run_with_delegates(
        ShellSessionPlugin(), slice, {harness.context, harness.scratch, harness.arena, converter}, 0);
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->tokens.size(), 3u);
    // No delegate claims the quote, so it stays as the session cut it.
    EXPECT_EQ(out->tokens[0].text_value(), "> quoted.\nmore text.\n");
    // The diff's segment went to the diff plugin, which folded its context.
    EXPECT_NE(out->tokens[1].text_value().find("context lines suppressed"), std::string::npos)
        << out->tokens[1].text_value();
    // A lone commit id is not enough for the container plugin to take it.
    EXPECT_EQ(out->tokens[2].text_value(), log);
    // The output still bears the session plugin's name, although a delegate rewrote one of its
    // tokens.
    EXPECT_EQ(out->plugin_name, "shell_session");
}

}  // namespace
}  // namespace zantibrel
