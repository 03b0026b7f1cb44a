#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/vcs_block_end.hpp"
#include "plugins/vcs/plugin/vcs_plugin.hpp"
#include "sample_files.hpp"
#include "vcs_trouble_survival.hpp"

namespace zantibrel {
namespace {

const std::filesystem::path kReal = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real";

// Another program's output, with the command that printed it.
struct Follower {
    std::string_view command;
    std::string_view output;
};

const Follower kFollowers[] = {
    {"python run.py",
     "Traceback (most recent call last):\n  File \"/app/run.py\", line 12, in <module>\n    main()\n"
     "  File \"/app/calc.py\", line 3, in compute\n    return sum(i.price for i in items) / len(items)\n"
     "ZeroDivisionError: division by zero\n"},
    {"javac -d out src/shop/Cart.java",
     "src/shop/Cart.java:14: error: cannot find symbol\n        return total + item.totl();\n"
     "                           ^\n  symbol:   method totl()\n  location: variable item of type Item\n1 error\n"},
    {"gcc -Wall -c main.c",
     "main.c: In function 'main':\nmain.c:3:5: error: 'x' undeclared (first use in this function)\n"
     "    3 |     x = 1;\n      |     ^\n"},
    {"curl -s http://localhost:8080/api/orders",
     "{\n  \"error\": {\n    \"code\": 503,\n    \"status\": \"UNAVAILABLE\"\n  }\n}\n"},
};

// Each real diff sample under its echoed command, with another program's
// output after it, straight on and after that program's command line: on
// every road, the other program's lines come back as written and in their
// order. The hunk ends when its counts are used up, and a command line ends
// the tool's block.
TEST(VcsDiffFollowers, TheNextCommandsOutputComesBackAsWrittenOnEveryRoad) {
    static const VcsCommandSource source =
        vcs_command_source_of(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_tools");
    const VcsPlugin plugin(default_vcs_overridable_settings(), source);
    const std::pair<std::string_view, std::string_view> diffs[] = {
        {"git/diff.txt", "git diff"},    {"hg/diff.txt", "hg diff"},   {"svn/diff.txt", "svn diff"},
        {"cvs/diff.txt", "cvs diff -u"}, {"bzr/diff.txt", "bzr diff"}, {"fossil/diff.txt", "fossil diff"},
        {"darcs/diff.txt", "darcs diff"}};
    for (const auto& [sample, command] : diffs) {
        std::string diff = std::string(command) + "\n" + testing::read_file(kReal / sample);
        if (!diff.ends_with('\n')) diff += '\n';
        for (const Follower& follower : kFollowers) {
            for (const bool prompt : {false, true}) {
                const std::string after =
                    (prompt ? "$ " + std::string(follower.command) + "\n" : "") + std::string(follower.output);
                const std::vector<std::string_view> wanted = split_lines_crlf_or_lf(after);
                for (std::uint8_t family = 0; family <= 4; ++family) {
                    const std::string restored = testing::restored_on_road(plugin, diff + after, family);
                    const std::vector<std::string_view> got = split_lines_crlf_or_lf(restored);
                    auto at = got.begin();
                    for (const std::string_view line : wanted) {
                        at = std::find(at, got.end(), line);
                        if (at == got.end()) {
                            ADD_FAILURE() << sample << " family " << int(family) << (prompt ? " prompt" : "")
                                          << " lost \"" << line << "\":\n"
                                          << restored;
                            break;
                        }
                        ++at;
                    }
                }
            }
        }
    }
}

TEST(VcsBlockEnd, EndsAtTheNextCommandLineOrWhereTheLastHunkEnds) {
    const std::string_view diff = "git diff\ndiff --git a/x b/x\n--- a/x\n+++ b/x\n@@ -1,2 +1,2 @@\n a\n-b\n+c\n";
    const std::pair<std::string, std::optional<std::size_t>> cases[] = {
        {std::string(diff), std::nullopt},
        {"git status\nOn branch main\nnothing to commit", std::nullopt},
        // The lines after the hunk's counts are used up, and those from the
        // next command line on, are another program's.
        {std::string(diff) + "Traceback (most recent call last):\n  File \"run.py\"\n", diff.size()},
        {std::string(diff) + "$ python run.py\nTraceback (most recent call last):\n", diff.size()},
        {"git status\nOn branch main\n+ make check\nmake: *** [check] Error 1", 26},
        {"git status\nOn branch main\nme@box:~/src$ make\n", 26},
        // Between hunks the tool's own lines go on; a note on the last line is the hunk's.
        {std::string(diff) +
             "diff --git a/y b/y\n--- a/y\n+++ b/y\n@@ -1 +1 @@\n-d\n+e\n\\ No newline at end of file\n",
         std::nullopt},
        // A line a hunk counts is the user's, whatever it looks like; an
        // indented prompt is a quote, and a prompt alone is no command.
        {"git diff\n@@ -1,2 +1,3 @@\n a\n+ make check\n+$ make\n", std::nullopt},
        {"@@ -1,2 +1,3 @@\n a\n+ make check\n+$ make\n", std::nullopt},
        {"git log\ncommit 1a2b3c4\n\n    $ make check\n    me@box:~$\n", std::nullopt},
        {"git log\ncommit 1a2b3c4\n$\nme@box:~$\n", std::nullopt},
    };
    for (const auto& [text, end] : cases) EXPECT_EQ(vcs_block_end(text), end) << ::testing::PrintToString(text);
}

}  // namespace
}  // namespace zantibrel
