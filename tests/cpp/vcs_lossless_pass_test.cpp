/*
 * Checks a pass that shortens version control output line by line, and the steps applied to a
 * finished result. The pass writes a header for the tool, evens out line ends, shortens
 * indentation, limits blank lines and swaps directories for dictionary tokens. A DiffLineState
 * carried from line to line tells it when indentation has to stay, and the PluginContext supplies
 * the dictionary. The finishing steps compare a result with its input to put back the echoed
 * command line and to match the last line feed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plugins/vcs/plugin/finishing_steps.hpp"
#include "plugins/vcs/plugin/lossless_pass.hpp"
#include "plugins/vcs/shared/recognition/looks_like_path.hpp"
#include "plugins/vcs/shared/patterns/vcs_patterns.hpp"

namespace zantibrel {
namespace {

// The manager has to stand before the context: members are initialised in the order of their
// declaration, and the context is built from the manager.
struct WithDictionary {
    std::shared_ptr<DictionaryManager> manager = std::make_shared<DictionaryManager>();
    PluginContext context{manager};
};

// With a null manager the pass leaves paths as they are, so the other rules can be tested on their
// own.
const PluginContext kNoDictionary{nullptr};

std::string pass(std::string_view text, VcsKind tool, const VcsLosslessSettings& settings = {},
                 const PluginContext& context = kNoDictionary) {
    return lossless_line_pass(text, tool, settings, context);
}

TEST(VcsLooksLikePath, SeparatorsAndDottedNamesAreRecognised) {
    struct Case {
        const char* token;
        bool path;
    };
    // A separator is enough for a path unless a character such as "@", "=", "(" or "<" or a URL
    // scheme rules it out. Without a separator one dot is too few (main.rs) and two will do
    // (a.b.rs), but digits alone, as in 1.2.3, remain a version. Whole names such as Makefile and
    // package.json are known in exactly this case, and quotes around a name are ignored.
    const Case cases[] = {
        {"src/main.rs", true},
        {"C:\\work\\a.txt", true},
        {"release-1.2.3", true},
        {"archive.tar.gz", true},
        {"Makefile", true},
        {"\"Dockerfile\"", true},
        {"package.json", true},
        {"a.b.rs", true},
        {"dir/", true},
        {".config/x", true},
        {"..", true},
        {"main.rs", false},
        {"setup.cfg", false},
        {".gitignore", false},
        {".env_local", false},
        {"1.2.3", false},
        {"README", false},
        {"user@host:x/y", false},
        {"f(x)", false},
        {"a=b/c", false},
        {"<a/b>", false},
        {"http://x/y", false},
        {"https://x.org/a", false},
        {"", false},
        {"\"\"", false},
        {".", false},
        {"my file.txt", false},
        {"v 1.2.3", false},
        {".a.b c", true},
        {"1.2.3.tar", true},
        {"makefile", false},
        {"x.lock", false},
        {"a.b.lock", true},
    };
    for (const Case& c : cases) EXPECT_EQ(looks_like_path(c.token), c.path) << c.token;
}

TEST(VcsPatterns, FindThePathOfStatusAndDepotLines) {
    struct Case {
        const Regex& pattern;
        const char* line;
        std::optional<std::string_view> path;
    };
    // Labels are matched in lower case, and a no-break space or U+3000 counts as white space
    // around them. A status code has one or two characters, so "MMM" is refused. The depot path
    // stops before "#3", and the path token leaves out the colon behind it.
    const Case cases[] = {
        {vcs_status_path_pattern(), "\tmodified:   src/lib.rs", "src/lib.rs"},
        {vcs_status_path_pattern(),
         "\xC2\xA0new file:\xE3\x80\x80"
         "a/b.c",
         "a/b.c"},
        {vcs_status_path_pattern(), "Modified: a/b.c", std::nullopt},
        {vcs_status_code_pattern(), "M  notes.txt", "notes.txt"},
        {vcs_status_code_pattern(), "?? new/file.c", "new/file.c"},
        {vcs_status_code_pattern(), "MMM a.c", std::nullopt},
        {vcs_depot_path_pattern(), "... //depot/main/a.c#3 - edit", "//depot/main/a.c"},
        {vcs_depot_path_pattern(), "..//depot/a", std::nullopt},
        {vcs_path_token_pattern(), "see C:\\dir\\file.txt now", "C:\\dir\\file.txt"},
        {vcs_path_token_pattern(), "in src/\xC3\xA9t\xC3\xA9/a.c:", "src/\xC3\xA9t\xC3\xA9/a.c"},
        {vcs_path_token_pattern(), "no path here", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto match = c.pattern.find(c.line);
        // The group is found by its name, so the test does not depend on its place in each
        // pattern. A failed search becomes an empty optional, which the rows write as nullopt.
        const std::optional<std::string_view> path =
            match ? match->groups[c.pattern.group_index("path")] : std::optional<std::string_view>();
        EXPECT_EQ(path, c.path) << c.line;
    }
}

TEST(VcsLosslessPass, HeaderNamesTheToolAndEveryLineEndsWithALineFeed) {
    EXPECT_EQ(pass("one\ntwo\nthree", VcsKind::Git), "$VCS git\none\ntwo\nthree\n");
    // All carriage returns before the line feed go, not just one: "b\r\r\n" becomes "b\n".
    EXPECT_EQ(pass("a\r\nb\r\r\n", VcsKind::Darcs), "$VCS darcs\na\nb\n");
    // An unknown tool has no header, so empty text stays empty; with a known tool the header is
    // written even then.
    EXPECT_EQ(pass("", VcsKind::Unknown), "");
    EXPECT_EQ(pass("", VcsKind::Hg), "$VCS hg\n");
    EXPECT_EQ(pass("x\n", VcsKind::Unknown), "x\n");
    // Of the five blanks the first counts as the diff marker's column and the other four shrink to
    // one, which leaves two. Two tabs become a single blank.
    EXPECT_EQ(pass("hg update -C stable\n     resolving manifests\n\t\tgetting main.c\n1 files updated\n", VcsKind::Hg),
              "$VCS hg\nhg update -C stable\n  resolving manifests\n getting main.c\n1 files updated\n");
}

TEST(VcsLosslessPass, BlankRunsAreLimitedAfterIndentationIsCompacted) {
    // Between a and b stand five blank lines: two empty ones would look the same in any setting,
    // but the one with a blank and the one with two tabs show which lines survive and whether they
    // were compacted.
    const std::string text = "a\n\n \n\t\t\n\n\nb\n";
    struct Case {
        VcsLosslessSettings settings;
        const char* expected;
    };
    // A limit keeps the first lines of the run: one by default, and with three the empty line, the
    // blank and the two tabs, by then shortened to a blank.
    const Case cases[] = {
        {{}, "$VCS svn\na\n\nb\n"},
        {{.max_blank_lines = 0}, "$VCS svn\na\nb\n"},
        {{.max_blank_lines = 3}, "$VCS svn\na\n\n \n \nb\n"},
        {{.collapse_blank_lines = false}, "$VCS svn\na\n\n \n \n\n\nb\n"},
        {{.compact_leading_ws = false, .collapse_blank_lines = false}, "$VCS svn\na\n\n \n\t\t\n\n\nb\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(pass(text, VcsKind::Svn, c.settings), c.expected);
    // Three blanks keep the marker blank and one of the two after it.
    EXPECT_EQ(pass("   \nx\n", VcsKind::Unknown), "  \nx\n");
}

TEST(VcsLosslessPass, PythonDiffFilesKeepTheirIndentation) {
    // Indentation carries meaning in Python, so it is kept from a header naming a .py or .pyi file
    // until a header names another kind. "/dev/null" names no file and leaves the state alone.
    // Under lib.rs the nine blanks are one for the marker and eight that shrink to two, three in
    // all.
    const std::string text =
        "+++ b/app.py\n"
        "         return x\n"
        "+++ /dev/null\n"
        "         still python\n"
        "+++ b/lib.rs\n"
        "         let x;\n"
        "diff --git \"a/my file.pyi\" \"b/my file.pyi\"\n"
        "         kept\n";
    EXPECT_EQ(pass(text, VcsKind::Git),
              "$VCS git\n"
              "+++ b/app.py\n"
              "         return x\n"
              "+++ /dev/null\n"
              "         still python\n"
              "+++ b/lib.rs\n"
              "   let x;\n"
              "diff --git \"a/my file.pyi\" \"b/my file.pyi\"\n"
              "         kept\n");
}

TEST(VcsLosslessPass, DiffHeadersDecideWhetherIndentationMatters) {
    struct Case {
        const char* line;
        DiffLineState before;
        DiffLineState after;
    };
    // The states read as indent_sensitive, then diff_seen. A git header is judged by its second
    // name, so "a/x.py b/x.rs" turns the first flag off, and so does a header whose second name is
    // missing or unreadable. A "+++" line without a usable name keeps the flag it found. "Index:"
    // and "---" lines record only that a diff was seen, and a blank before "---" makes it an
    // ordinary line.
    const Case cases[] = {
        {"diff --git a/x.py b/x.py", {}, {true, true}},
        {"  diff --git a/x.py b/b/x.PY", {}, {true, true}},
        {"diff --git a/x.py b/x.rs", {true, false}, {false, true}},
        {"diff --git \"a/unclosed.py", {false, false}, {false, true}},
        {"diff --git a/only.py", {false, false}, {false, true}},
        {"diff --git \"a/q\\\"uote.py\" \"b/q\\\"uote.py\"", {}, {true, true}},
        {"+++ b/b/a/x.PYI", {}, {true, true}},
        {"+++ \"b/x.py\"", {}, {true, true}},
        {"+++ /dev/null", {true, false}, {true, true}},
        {"+++   ", {true, false}, {true, true}},
        {"+++ b/", {true, false}, {true, true}},
        {"Index: a.py", {}, {false, true}},
        {"--- a/x.py", {}, {false, true}},
        {" --- a/x.py", {}, {false, false}},
        {"plain line", {true, false}, {true, false}},
    };
    for (const Case& c : cases) {
        DiffLineState state = c.before;
        // The state is both input and output here; the test looks at what the call leaves in it.
        strip_diff_path_prefixes(c.line, state);
        EXPECT_EQ(state.indent_sensitive, c.after.indent_sensitive) << c.line;
        EXPECT_EQ(state.diff_seen, c.after.diff_seen) << c.line;
    }
}

TEST(VcsLosslessPass, LeadingWhiteSpaceRules) {
    struct Case {
        std::string line;
        std::string expected;
    };
    // The first column is kept as the marker and the blanks after it are counted. A multiple of
    // four is divided by four (8 gives 2), another even number is halved (6 gives 3), and an odd
    // number stays (3 in "    four"). Tabs follow their own rule: two become one blank, one stays.
    // The line with "a..b" loses its indentation whole, and file or hunk headers are not touched.
    const Case cases[] = {
        {" " + std::string(8, ' ') + "code", "   code"},
        {"+" + std::string(6, ' ') + "code", "+   code"},
        {"-  x", "- x"},
        {"   x", "  x"},
        {"    four", "    four"},
        {" x", " x"},
        {"+", "+"},
        {"\t\tgetting main.c", " getting main.c"},
        {"\xE3\x80\x80wide", " wide"},
        {"\tone tab", "\tone tab"},
        {"      a..b range", "a..b range"},
        {"\t\t../up", " ../up"},
        {"", ""},
        {"@@", "@@"},
        {"@@ -1,4 +1,4 @@", "@@ -1,4 +1,4 @@"},
        {"---    x", "---    x"},
        {"+++    x", "+++    x"},
        {"diff --cc a", "diff --cc a"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compact_leading_whitespace(c.line, DiffLineState{}).text(), c.expected) << c.line;
    }
    // The same two tabs that shrink to a blank above have to survive once the state says that
    // indentation matters.
    EXPECT_EQ(compact_leading_whitespace("\t\tx", DiffLineState{true, true}).text(), "\t\tx");
}

TEST(VcsLosslessPass, PathsBecomePlaceholdersOutsideChangedLinesAndUrls) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"\tmodified:   src/components/lib.rs", "\tmodified:   $P1/lib.rs"},
        {"M  notes.txt", "M  notes.txt"},
        {"... //depot/main/src/a.c#3 - edit", "... $P1/a.c#3 - edit"},
        {"+ include src/components/a.h", "+ include src/components/a.h"},
        {"-removed src/components/a.h", "-removed src/components/a.h"},
        {"+++ b/src/components/a.h", "+++ $P1/a.h"},
        {"see https://example.org/src/components/x.html", "see https://example.org/src/components/x.html"},
        {"copy src/components/a.c to src/components/b.c", "copy $P1/a.c to $P1/b.c"},
        {"renamed:    src/components/x.c -> src/components/y.c", "renamed:    $P1/x.c -> $P1/y.c"},
        {"nothing to see", "nothing to see"},
        {"v1.2.3 and main.rs", "v1.2.3 and main.rs"},
    };
    for (const Case& c : cases) {
        // Each row gets a new dictionary; with a shared one the numbers would run on, and later
        // rows would no longer start at $P1.
        WithDictionary dict;
        EXPECT_EQ(dictionaryize_vcs_line_paths({}, c.line, dict.context), c.expected) << c.line;
    }
    WithDictionary dict;
    const char* line = "\tmodified:   src/components/lib.rs";
    // Either the setting or a missing dictionary switches the replacement off, and the line then
    // comes back unchanged.
    EXPECT_EQ(dictionaryize_vcs_line_paths({.dictionaryize_paths = false}, line, dict.context), line);
    EXPECT_EQ(dictionaryize_vcs_line_paths({}, line, kNoDictionary), line);
}

TEST(VcsLosslessPass, PassTurnsPathsIntoPlaceholdersThroughTheDictionary) {
    WithDictionary dict;
    EXPECT_EQ(pass("M  src/components/a.c\r\nM  notes.txt\n", VcsKind::Svn, {}, dict.context),
              "$VCS svn\nM  $P1/a.c\nM  notes.txt\n");
    // The token has to lead back to the full directory, otherwise the shortened line would have
    // lost information.
    EXPECT_EQ(dict.manager->path_for_token("$P1"), "src/components");
}

TEST(VcsFinishingSteps, WordsCompareIgnoringCaseAndSpacing) {
    // Letters are lowered, the ends trimmed and each run of white space, U+3000 included, becomes
    // one blank.
    EXPECT_EQ(normalize_words("  GIT\t Log \xE3\x80\x80-5 "), "git log -5");
    EXPECT_EQ(normalize_words(""), "");
    EXPECT_TRUE(same_words_ignoring_case("git log", "GIT   LOG"));
    EXPECT_FALSE(same_words_ignoring_case("git log", "git log -5"));
    EXPECT_TRUE(same_words_ignoring_case(" ", ""));
}

TEST(VcsFinishingSteps, EchoedCommandLineIsPutBackWhenTheResultLacksIt) {
    struct Case {
        const char* input;
        const char* result;
        const char* expected;
    };
    // The command is put back unless the result's first line with text already has the same words
    // in any case, or starts with the same tool and subcommand in the same case. So "git log
    // --oneline" stands in for "git log -5", but "GIT LOG --oneline" does not. Blank lines are
    // skipped when looking and dropped when the command goes in front. A blank result gives the
    // command without a line feed, and an input such as "On branch main" is no command at all.
    const Case cases[] = {
        {"git log\ncommit abc\n", "GIT   LOG\nx\n", "GIT   LOG\nx\n"},
        {"git log\ncommit abc\n", "commit abc\n", "git log\ncommit abc\n"},
        {"git log -5\n", "git log --oneline\n", "git log --oneline\n"},
        {"git log -5\n", "GIT LOG --oneline\n", "git log -5\nGIT LOG --oneline\n"},
        {"git log -5\n", "\r\n\n  git log -5\r\n", "\r\n\n  git log -5\r\n"},
        {"git status\n", "gitstatus\n", "git status\ngitstatus\n"},
        {"git\n", "git\n", "git\n"},
        {"git\n", "GIT x\n", "git\nGIT x\n"},
        {"  svn log\r\nr1\n", "\r\n\nr1 | a\n", "svn log\nr1 | a\n"},
        {"git log\n", " \n\t", "git log"},
        {"git log\n", "", "git log"},
        {"On branch main\n", "x\n", "x\n"},
        {"", "x", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(keep_echoed_command_line(c.input, c.result), c.expected) << c.input;
}

TEST(VcsFinishingSteps, TrailingLineFeedFollowsTheInput) {
    struct Case {
        const char* input;
        const char* result;
        const char* expected;
    };
    // If the input ends with a line feed, one is added where the result has none, and extra ones
    // stay. Otherwise all line feeds at the end go and then at most one carriage return: "a\r\n\n"
    // gives "a", while "a\r\r" keeps one. An input ending in a bare carriage return counts as
    // having no line feed.
    const Case cases[] = {
        {"a\n", "a", "a\n"},   {"a\n", "", "\n"},     {"a\n", "a\n", "a\n"}, {"a\n", "a\n\n", "a\n\n"},
        {"a", "a\r\n\n", "a"}, {"a", "a\r\r", "a\r"}, {"a", "a\n", "a"},     {"", "a\n", "a"},
        {"a\r", "a\r", "a"},   {"a", "\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(match_trailing_newline(c.input, c.result), c.expected) << c.input;
}

}  // namespace
}  // namespace zantibrel
