/*
 * Checks how the tool, subcommand and command family are read from the first non-blank line of a
 * text. Built-in names work with empty tables; aliases, parsed command lines and families need a
 * capability directory, whose content arrives as VcsRouteTables. The tests go from finding the
 * line, through naming the tool, to splitting the command and looking up its family by intents.
 * Where several functions answer the same question, their answers are compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "plugins/vcs/shared/route_capability/route_capability_loader.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"

namespace zantibrel {
namespace {

// Each test picks a subdirectory of this one as its capability directory.
const std::filesystem::path kRoutes = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities";

// Keeps only the alias and intent tables of the loaded command source.
VcsRouteTables tables_of(const char* dir) { return vcs_command_source_of(kRoutes / dir).tables; }

// Leading blanks include the no-break space and the ideographic space of the last row. Trailing
// blanks stay, and a carriage return is dropped only as part of a line ending: "last line\r" has
// no line feed and keeps it.
TEST(VcsRecognition, FirstNonBlankLineSkipsBlankLinesAndLeadingSpace) {
    struct Case {
        const char* text;
        std::optional<std::string_view> line;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {" \n\t\r\n\n", std::nullopt},
        {"\n  \t git status  \nnext", "git status  "},
        {"\r\nsvn log\r\nbody", "svn log"},
        {"last line\r", "last line\r"},
        {"\xC2\xA0\xE3\x80\x80 hg\n", "hg"},
    };
    for (const Case& c : cases) EXPECT_EQ(first_non_blank_line_lead_trimmed(c.text), c.line) << c.text;
}

// Names ignore case and outer blanks, but a blank inside, as in "g it", makes them unknown.
TEST(VcsRecognition, NamesAndAliasesGiveTheTool) {
    struct Case {
        const char* name;
        VcsKind kind;
    };
    const Case by_name[] = {
        {"git", VcsKind::Git},       {" Subversion ", VcsKind::Svn}, {"MERCURIAL", VcsKind::Hg},
        {"perforce", VcsKind::P4},   {"cvs", VcsKind::Cvs},          {"bazaar", VcsKind::Bzr},
        {"Fossil", VcsKind::Fossil}, {"darcs", VcsKind::Darcs},      {"gitx", VcsKind::Unknown},
        {"", VcsKind::Unknown},      {"g it", VcsKind::Unknown},
    };
    for (const Case& c : by_name) EXPECT_EQ(vcs_kind_from_name(c.name), c.kind) << c.name;

    // "gitx" is unknown by name and is found only through the alias table; with empty tables it is
    // unknown again.
    const VcsRouteTables tables = tables_of("vcs_aliases");
    EXPECT_EQ(lookup_vcs_kind("gitx", tables), VcsKind::Git);
    EXPECT_EQ(lookup_vcs_kind("TSVN", tables), VcsKind::Svn);
    EXPECT_EQ(lookup_vcs_kind("nothing", tables), VcsKind::Unknown) << "an alias naming no tool is dropped";
    EXPECT_EQ(tables.aliases.size(), 2u);
    EXPECT_EQ(lookup_vcs_kind("gitx", VcsRouteTables{}), VcsKind::Unknown);
}

// A directory that does not exist must behave like one with no capability: empty tables, not an
// error.
TEST(VcsRecognition, WithoutCapabilityBothTablesAreEmpty) {
    for (const char* dir : {"none", "does_not_exist", "mixed"}) {
        const VcsRouteTables tables = tables_of(dir);
        EXPECT_TRUE(tables.aliases.empty()) << dir;
        EXPECT_TRUE(tables.intents.empty()) << dir;
    }
    EXPECT_TRUE(make_vcs_route_tables(std::nullopt).aliases.empty());
}

// Only the first non-blank line counts, so "git diff" below "npm install" is not seen. A path and
// ".exe" are stripped before the name is compared, and quotes let the path contain blanks. Being
// no known tool is not the same as being another command: "Don't panic" opens a quote it never
// closes, and gives neither a tool nor a foreign command.
TEST(VcsRecognition, ToolOfTheEchoedCommandLine) {
    const VcsRouteTables none;
    struct Case {
        const char* text;
        VcsKind kind;
        bool non_vcs;
    };
    const Case cases[] = {
        {"git status\nOn branch main\n", VcsKind::Git, false},
        {"   GIT.EXE status\n", VcsKind::Git, false},
        {"\xEF\xBB\xBFhg log\n", VcsKind::Hg, true},
        {"\"C:\\Program Files\\Git\\bin\\git.exe\" log\n", VcsKind::Git, false},
        {"/usr/bin/svn info\r\n", VcsKind::Svn, false},
        {"npm install\ngit diff\n", VcsKind::Unknown, true},
        {"Don't panic\nr1 | a | b\n", VcsKind::Unknown, false},
        {"git\n", VcsKind::Git, false},
        {"\n\n", VcsKind::Unknown, false},
        {"On branch main\n", VcsKind::Unknown, true},
        {"\"\"\n", VcsKind::Unknown, false},
        {"npm test \t\r\n", VcsKind::Unknown, true},
        {"  git log  \n", VcsKind::Git, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vcs_kind_of_command_line(c.text, none), c.kind) << c.text;
        EXPECT_EQ(is_non_vcs_command_line(c.text, none), c.non_vcs) << c.text;
        // The combined reader must give the same two answers as the separate functions, since
        // callers may use either.
        const FirstCommandLine first = read_first_command_line(c.text, none);
        EXPECT_EQ(first.kind, c.kind) << c.text;
        EXPECT_EQ(first.non_vcs, c.non_vcs) << c.text;
    }
}

// The tool is normalised, so "Git.exe" becomes "git", but the subcommand keeps its case as
// "Commit". A byte order mark and repeated carriage returns are removed, and an empty quoted
// argument is dropped, leaving only "-m".
TEST(VcsRecognition, CommandLineIsParsedOnlyWithACapability) {
    const auto dir = kRoutes / "vcs_aliases";
    EXPECT_EQ(parse_vcs_command_line("git log --oneline -5\n", dir),
              (VcsCommandLine{"git", "log", {"--oneline", "-5"}}));
    EXPECT_EQ(parse_vcs_command_line(" \n\xEF\xBB\xBF  svn status\r\r\nM a.c\n", dir),
              (VcsCommandLine{"svn", "status", {}}));
    EXPECT_EQ(parse_vcs_command_line("Git.exe Commit -m \"\"\n", dir), (VcsCommandLine{"git", "Commit", {"-m"}}));
    EXPECT_EQ(parse_vcs_command_line("git\n", dir), std::nullopt) << "no subcommand";
    EXPECT_EQ(parse_vcs_command_line("npm install\n", dir), std::nullopt);
    EXPECT_EQ(parse_vcs_command_line("", dir), std::nullopt);
    EXPECT_EQ(parse_vcs_command_line("git log\n", std::nullopt), std::nullopt);
    EXPECT_EQ(parse_vcs_command_line("git log\n", kRoutes / "none"), std::nullopt);
    EXPECT_EQ(parse_vcs_command_line("git log\n"), std::nullopt) << "the build sets no capability directory";
}

// The capability every road's test reads names each tool's global options
// that take a value, so that the value is never read as the subcommand.
TEST(VcsRecognition, AGlobalOptionsValueIsNoSubcommand) {
    const auto dir = kRoutes / "vcs_tools";
    // "--non-interactive" takes no value and is skipped alone, while "--username" takes "author"
    // with it. Neither shows up in the arguments, which begin after the subcommand.
    EXPECT_EQ(parse_vcs_command_line("svn --non-interactive --username author annotate parser.c\n", dir),
              (VcsCommandLine{"svn", "annotate", {"parser.c"}}));
    EXPECT_EQ(parse_vcs_command_line("git -C repo -c color.ui=always blame x.c\n", dir),
              (VcsCommandLine{"git", "blame", {"x.c"}}));
    EXPECT_EQ(parse_vcs_command_line("hg --cwd repo --config ui.verbose=1 annotate x.c\n", dir),
              (VcsCommandLine{"hg", "annotate", {"x.c"}}));
    EXPECT_EQ(parse_vcs_command_line("cvs -d :pserver:me@host:/cvs -z 3 annotate x.c\n", dir),
              (VcsCommandLine{"cvs", "annotate", {"x.c"}}));
}

// Leading blanks and the carriage returns at the end go, but the two blanks inside "git  log"
// stay. A command on a later line is not looked for, and "gitx" counts only with the alias table.
TEST(VcsRecognition, EchoedCommandLineKeepsTheLineAsWritten) {
    const VcsRouteTables none;
    EXPECT_EQ(echoed_vcs_command_line("\n   git  log -5\r\r\nbody", none), "git  log -5");
    EXPECT_EQ(echoed_vcs_command_line("commit abc\ngit log\n", none), std::nullopt);
    EXPECT_EQ(echoed_vcs_command_line("", none), std::nullopt);
    EXPECT_EQ(echoed_vcs_command_line("gitx log\n", tables_of("vcs_aliases")), "gitx log");
}

// Other means the subcommand matches no listed intent, as with "blame", or with "Status", because
// case counts. Unknown means there is no family to give: no subcommand, no command, or "svn
// status", which does parse in this directory.
TEST(VcsRecognition, FamilyComesFromTheIntentsOfTheCommandsTool) {
    const VcsRouteTables tables = tables_of("vcs_aliases");
    const auto dir = kRoutes / "vcs_aliases";
    struct Case {
        const char* text;
        VcsCommandFamily family;
    };
    const Case cases[] = {
        {"git status\n", VcsCommandFamily::Status},  {"git diff HEAD\n", VcsCommandFamily::Diff},
        {"git log\n", VcsCommandFamily::Log},        {"git blame a.c\n", VcsCommandFamily::Other},
        {"git push\n", VcsCommandFamily::Other},     {"git Status\n", VcsCommandFamily::Other},
        {"cvs history -c\n", VcsCommandFamily::Log}, {"svn status\n", VcsCommandFamily::Unknown},
        {"git\n", VcsCommandFamily::Unknown},        {"nothing here\n", VcsCommandFamily::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vcs_command_family_of(parse_vcs_command_line(c.text, dir), tables), c.family) << c.text;
    }
    // With the tool and the text alone, and no tables passed in, even "git status" has no family.
    EXPECT_EQ(vcs_command_family(VcsKind::Git, "git status\n"), VcsCommandFamily::Unknown);
}

// The names stand in the order of kAllVcsKinds and are indexed by the same counter, so a kind
// added there needs its name at the same position here. The lookup must work both ways.
TEST(VcsRecognition, ToolNamesFollowTheKindOrder) {
    const char* names[] = {"git", "svn", "hg", "p4", "cvs", "bzr", "fossil", "darcs"};
    for (std::size_t i = 0; i < std::size(kAllVcsKinds); ++i) {
        EXPECT_EQ(vcs_kind_name(kAllVcsKinds[i]), names[i]);
        EXPECT_EQ(vcs_kind_from_name(names[i]), kAllVcsKinds[i]);
    }
    EXPECT_EQ(vcs_kind_name(VcsKind::Unknown), std::nullopt);
}

}  // namespace
}  // namespace zantibrel
