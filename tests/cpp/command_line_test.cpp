/*
 * Follows an echoed command line from raw text to a version-control tool and its subcommand.
 * split_command_words cuts the line into words, normalize_tool_name reduces the first word to a
 * bare program name, and resolve_vcs_command uses the capabilities loaded from a directory to skip
 * global options and return the arguments from the subcommand on. The earlier steps are tested
 * alone first, so a failure in the resolving tests alone points at the option handling or the
 * fixtures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/vcs/shared/command_line/command_words.hpp"
#include "plugins/vcs/shared/command_line/tool_name.hpp"
#include "plugins/vcs/shared/command_line/vcs_command.hpp"
#include "plugins/vcs/shared/route_capability/route_capability_loader.hpp"

namespace zantibrel {
namespace {

using Words = std::vector<std::string>;

// The build must define ZANTIBREL_FIXTURES_DIR. The resolving tests depend on the capability files
// below this directory, so editing those files can change the expected results.
const std::filesystem::path kRoutes = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities";

// Quoted and bare pieces that touch form one word, and empty quoted words are dropped. A backslash
// escapes a quote or another backslash inside double quotes; elsewhere it is an ordinary
// character, which keeps C:\tools\git.exe whole. An unclosed quote gives no result at all, which
// differs from the empty list of an empty line.
TEST(CommandWords, SplitsLikeAShell) {
    struct Case {
        const char* line;
        std::optional<Words> words;
    };
    // Some literals are cut right after a hex escape because the escape would otherwise swallow
    // the next letter: in "\x80b" the b is a hex digit too.
    const Case cases[] = {
        {"  git   log\t--oneline ", Words{"git", "log", "--oneline"}},
        {"'it''s'", Words{"its"}},
        {"a'b c'\"d e\"f", Words{"ab cd ef"}},
        {R"("a\\b")", Words{R"(a\b)"}},
        {R"("a\nb")", Words{R"(a\nb)"}},
        {R"("say \"hi\"")", Words{R"(say "hi")"}},
        {R"('a\"b')", Words{R"(a\"b)"}},
        {R"(C:\tools\git.exe status)", Words{R"(C:\tools\git.exe)", "status"}},
        {"x \"\" y ''", Words{"x", "y"}},
        {"a\xE3\x80\x80"
         "b\xC2\xA0"
         "c",
         Words{"a", "b", "c"}},  // U+3000, U+00A0 separate
        {"a\xE2\x80\x8B"
         "b",
         Words{"a\xE2\x80\x8B"
               "b"}},  // U+200B does not
        {"", Words{}},
        {"commit -m \"fix it", std::nullopt},
        {"'open", std::nullopt},
        {R"("ends with \")", std::nullopt},
        {"\"trailing backslash\\", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_command_words(c.line), c.words) << c.line;
        // Keeping fewer words still reads every quote of the line.
        std::optional<Words> first = c.words;
        // The size check matters for the empty line: resizing its empty list to 1 would add an
        // empty word that the splitter does not return.
        if (first && first->size() > 1) first->resize(1);
        EXPECT_EQ(split_command_words(c.line, 1), first) << c.line;
    }
}

TEST(ToolName, NormalizesPathsCaseAndLauncherSuffixes) {
    struct Case {
        const char* word;
        const char* name;
    };
    // One launcher suffix is removed, once: "x.exe.exe" becomes "x.exe", and ".exe" leaves an
    // empty name. A word that is just a root or ends in a dot entry has no file name to take, so
    // "C:\", "/" and "tools/.." stay whole apart from lower-casing.
    const Case cases[] = {
        {"git", "git"},
        {"GIT.EXE", "git"},
        {R"(C:\Git\cmd\git.exe)", "git"},
        {"/usr/bin/git/", "git"},
        {"C:git", "git"},
        {R"(""git.cmd")", "git"},
        {"./tools/./svn.bat", "svn"},
        {R"(\\server\share\bin\hg.ps1)", "hg"},
        {"x.exe.exe", "x.exe"},
        {".exe", ""},
        {"git.EXEC", "git.exec"},
        {"Tool.Com", "tool"},
        {"\xC3\x84pp.exe", "\xC3\x84pp"},  // only ASCII letters change case
        {"C:", "c:"},
        {"C:\\", "c:\\"},
        {R"(\\server\share)", R"(\\server\share)"},
        {"/", "/"},
        {".", "."},
        {"tools/..", "tools/.."},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_tool_name(c.word), c.name) << c.word;
    }
}

// The limit of 4096 bytes is inclusive and applies to the first word, not to the line: 4096
// letters followed by " status" pass at 4103 bytes. A tab ends the word as a blank does.
TEST(ToolName, AFirstWordPastThePathLimitNamesNoProgram) {
    const std::string at_limit(4096, 'g');
    const std::string past_limit(4097, '\x1b');
    const std::pair<std::string, bool> cases[] = {
        {"git status", true}, {at_limit + " status", true},    {at_limit + "\tstatus", true},
        {past_limit, false},  {past_limit + " status", false}, {"", true},
    };
    // The message prints the size because the lines themselves run to thousands of characters.
    for (const auto& [line, named] : cases) EXPECT_EQ(may_name_a_program(line), named) << line.size();
}

// The name of the first word the shell splitter gives, as program_name_of
// read every line before lines without quotes were read without it.
std::optional<std::string> program_name_by_splitting(std::string_view line) {
    if (!may_name_a_program(line)) return std::nullopt;
    // Asking for one word is enough for the name, but an unclosed quote later in the line still
    // makes the split fail, and with it the name.
    const auto words = split_command_words(line, 1);
    if (!words || words->empty()) return std::nullopt;
    return normalize_tool_name(words->front());
}

TEST(ToolName, ProgramNameOfALineWithoutQuotesIsTheSplittersFirstWord) {
    // No expected names are written down; both routes must agree, even on cut or invalid UTF-8.
    // The explicit length 10 keeps the zero byte in the string, since building it from the bare
    // literal would stop after "git".
    const std::string cases[] = {
        "",
        "   ",
        "git status",
        "  \tGIT.EXE log",
        "\xC2\xA0hg\xC2\xA0log",  // no-break spaces around the word
        "svn\xE3\x80\x80up",      // an ideographic space ends it
        "p4\xC2\x85sync",         // and a next-line character
        "C:\\Tools\\Git\\git.exe diff",
        "/usr/bin/",
        "\xE2\x80",  // a cut character
        "git\xFF status",
        std::string("git\0status", 10),
        "\x1b[1mgit\x1b[0m status",
        "{\"msg\":\"ok\"} is quoted",  // quotes go through the splitter
        "it's",
        std::string(4097, 'g'),
    };
    for (const std::string& line : cases) EXPECT_EQ(program_name_of(line), program_name_by_splitting(line)) << line;
}

TEST(ResolveVcsCommand, ReadsEchoedCommandLines) {
    struct Case {
        const char* line;
        std::optional<ResolvedVcsCommand> result;
    };
    const auto git = [](Words args) { return ResolvedVcsCommand{"git", std::move(args)}; };
    // Options before the subcommand are dropped, and whether one takes a value depends on the
    // tool: "-C repo" is skipped whole for git, while for svn "repo" becomes the subcommand. After
    // "--" the next word is the subcommand even if it starts with a dash. A line left without a
    // subcommand, such as "git --version", gives no result.
    const Case cases[] = {
        {"git log --oneline", git({"log", "--oneline"})},
        {"  git   log  --oneline  ", git({"log", "--oneline"})},
        {"GIT.EXE Status", git({"Status"})},
        {R"("C:\Program Files\Git\cmd\git.exe" status)", git({"status"})},
        {R"(C:\tools\git.exe status)", git({"status"})},
        {R"('"git"' status)", git({"status"})},
        {"git -C repo log", git({"log"})},
        {"git -c repo log", git({"log"})},
        {"svn -C repo log", ResolvedVcsCommand{"svn", {"repo", "log"}}},
        {"git -Crepo log", git({"log"})},
        {"git --git-dir=x log", git({"log"})},
        {"git -- log", git({"log"})},
        {"git -- -x", git({"-x"})},
        {"git --", std::nullopt},
        {"git --version", std::nullopt},
        {"git", std::nullopt},
        {" \t ", std::nullopt},
        {R"(git commit -m "fix it")", git({"commit", "-m", "fix it"})},
        {R"(git commit -m "")", git({"commit", "-m"})},
        {R"(git commit -m "fix it)", std::nullopt},
        {"hg log", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve_vcs_command(c.line, kRoutes / "vcs"), c.result) << c.line;
    }
}

// A directory that is absent or does not exist must lead to an empty result, not to an exception,
// even for lines that resolve with the regular fixtures.
TEST(ResolveVcsCommand, NoCapabilityDirectoryResolvesNothing) {
    for (const char* line : {"git log --oneline", "svn status", "git -- -x"}) {
        EXPECT_EQ(resolve_vcs_command(line, std::nullopt), std::nullopt) << line;
        EXPECT_EQ(resolve_vcs_command(line, kRoutes / "does_not_exist"), std::nullopt) << line;
    }
}

TEST(ResolveVcsCommand, FirstCandidateDecidesAndFallbacksNeverAnswer) {
    const auto dir = kRoutes / "vcs_order";
    // The first candidate reads -C as taking a value, so no subcommand is
    // left; the later capability that would find "log" is not tried.
    EXPECT_EQ(resolve_vcs_command("git -C log", dir), std::nullopt);
    // The counterpart of the case above: without -C the same directory does resolve git, so the
    // empty result there comes from the option taking "log" as its value.
    EXPECT_EQ(resolve_vcs_command("git log", dir), (ResolvedVcsCommand{"git", {"log"}}));
    // "VCS" in capitals is not the version-control name, and a catch-all
    // capability is never chosen, whatever it lists.
    EXPECT_EQ(resolve_vcs_command("hg log", dir), std::nullopt);
}

TEST(ResolveVcsCommand, InlineValuesAndSubcommandIndex) {
    // front() needs at least one loaded capability, so the fixture directory must not be empty.
    // The element is copied, so it does not depend on the lifetime of the returned list.
    const auto capability = load_route_capabilities(kRoutes / "vcs").front();
    EXPECT_TRUE(takes_inline_value(capability, "git", "--work-tree=x"));
    EXPECT_TRUE(takes_inline_value(capability, "svn", "--Config=x"));
    EXPECT_TRUE(takes_inline_value(capability, "git", "-cx"));
    EXPECT_FALSE(takes_inline_value(capability, "git", "-C"));  // a prefix must be shorter
    EXPECT_FALSE(takes_inline_value(capability, "svn", "-Cx"));
    EXPECT_FALSE(takes_inline_value(capability, "GIT", "-Cx"));  // hint keys compare exactly
    // "-p" is skipped alone and "--git-dir" takes "d" with it, which leaves index 3. The empty
    // argument there counts as the subcommand and is not passed over in favour of "x".
    EXPECT_EQ(find_subcommand_index(capability, "git", {"-p", "--git-dir", "d", "", "x"}), 3u);
    EXPECT_EQ(find_subcommand_index(capability, "git", {"-C"}), std::nullopt);
}

}  // namespace
}  // namespace zantibrel
