#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "plugins/vcs/tools/git/git_ai_compactors.hpp"
#include "plugins/vcs/tools/git/parsers.hpp"
#include "plugins/vcs/tools/git/process_parser.hpp"
#include "sample_files.hpp"

namespace zantibrel::vcs_git {
namespace {

// A real git sample under the command that printed it.
std::string real_sample(std::string_view command, std::string_view file) {
    return std::string(command) + "\n" +
           testing::read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real" / "git" / file);
}

// Every path stays, under the header that says whether it is staged, and
// every line of no entry (the verdict, the state of a merge) with it; git's
// advice is counted where it stood.
TEST(GitRealOutput, StatusKeepsEveryPathAndCountsTheRest) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"status.txt",
         "git status\nBR:main\nChanges to be committed:\n(1 git hint lines suppressed)\nD README.md\n"
         "Changes not staged for commit:\n(2 git hint lines suppressed)\nM retry.py\n(1 git hint lines suppressed)\n"
         "? README.md\n? todo.txt"},
        {"docs_status.txt",
         "git status\nBR:main\nChanges not staged for commit:\n(2 git hint lines suppressed)\nM index.html\n"
         "(1 git hint lines suppressed)\n? notes.txt\nno changes added to commit (use \"git add\" and/or \"git commit "
         "-a\")"},
        // The conflicted path under "Unmerged paths:" stays, with its kind of
        // conflict and the state the merge waits in.
        {"conflict_status.txt",
         "git status\nBR:main\nYou have unmerged paths.\n(2 git hint lines suppressed)\nUnmerged paths:\n"
         "(1 git hint lines suppressed)\n[both modified] settings.ini\nno changes added to commit (use \"git add\" "
         "and/or \"git commit -a\")"},
    };
    for (const auto& [file, compacted] : cases) {
        EXPECT_EQ(compact_git_status_for_ai(real_sample("git status", file)), compacted) << file;
    }
}

TEST(GitRealOutput, MergeConflictWrittenShort) {
    EXPECT_EQ(process_parser(kGitMergeParser, real_sample("git merge feature", "merge_conflict.txt")),
              "git merge feature\nAuto-merging settings.ini\n!CONFLICT:settings.ini\n"
              "Automatic merge failed; fix conflicts and then commit the result.");
}

}  // namespace
}  // namespace zantibrel::vcs_git
