#include "base/utils/command_prompt.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace zantibrel {
namespace {

TEST(CommandPrompt, ACommandLineIsAPromptWithItsCommandAtTheMargin) {
    const std::pair<std::string_view, bool> cases[] = {
        {"$ make check", true},
        {"me@box:~/src$ git status", true},
        {"[me@box src]$ make", true},
        {"root# systemctl restart nginx", true},
        {"C:\\repo> dir", true},
        {"PS C:\\repo> git status", true},
        {"+ make check", true},
        {"++ dirname /app/run.sh", true},
        {"$ make check\r", true},
        // A prompt alone types no command.
        {"$", false},
        {"$ ", false},
        {"me@box:~$", false},
        {"PS C:\\repo>", false},
        // Indented, it is a quote; a bare "#" or ">" is a heading, a comment or a quote.
        {"    $ make check", false},
        {"# Heading", false},
        {"> quoted", false},
        {"a > b", false},
        // What a diff adds is no traced command.
        {"+code", false},
        {"+    indented", false},
        {"+++ b/file", false},
        {"", false},
    };
    for (const auto& [line, command] : cases) EXPECT_EQ(is_command_line(line), command) << line;
}

TEST(CommandPrompt, TheFirstCommandsOutputEndsAtTheNextCommandLine) {
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"$ tail access.log\nGET /a 200\n$ php index.php\nerror\n", 29},
        {"GET /a 200\n+ make check\nok\n", 11},
        {"$ tail access.log\nGET /a 200\n    $ quoted\n", 42},
        {"$ tail access.log\n", 18},
        {"", 0},
    };
    for (const auto& [text, end] : cases) EXPECT_EQ(start_of_next_command(text), end) << text;
}

}  // namespace
}  // namespace zantibrel
